package android.content.res;

import java.io.Closeable;
import java.io.FileDescriptor;
import java.io.IOException;

public class AssetFileDescriptor implements Closeable {
    public final String standInName;
    private final long mLength;
    private boolean mClosed;
    AssetFileDescriptor(String name, long length) { standInName = name; mLength = length; }
    public FileDescriptor getFileDescriptor() { return new FileDescriptor(); }
    public long getStartOffset() { return 0; }
    public long getLength() { return mLength; }
    public boolean standInClosed() { return mClosed; }
    @Override public void close() throws IOException { mClosed = true; }
}
