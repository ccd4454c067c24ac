package org.lumora.standin;

// The EGL side of the stand-in GLSurfaceView, done by the test program (it
// registers these natives): an offscreen OpenGL ES 2 context made current on
// the calling thread, the buffer swap after a frame, the context's end.
public final class Gl {
    private Gl() {}
    public static native void makeCurrent(int width, int height);
    public static native void afterFrame();
    public static native void release();
}
