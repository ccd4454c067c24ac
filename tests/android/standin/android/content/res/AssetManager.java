package android.content.res;

import java.io.FileNotFoundException;
import java.io.IOException;
import java.io.InputStream;
import java.nio.file.Files;
import java.nio.file.Path;
import java.nio.file.Paths;
import java.util.ArrayList;
import java.util.HashMap;
import java.util.List;
import java.util.Map;
import java.util.stream.Stream;

// The APK's assets: a folder (the property rotorfall.assets). Counts how often
// each file is opened.
public final class AssetManager {
    private static final Map<String, Integer> sOpens = new HashMap<>();
    private final Path mRoot;

    public AssetManager(String root) { mRoot = Paths.get(root); }

    private Path file(String name) throws IOException {
        if (name.startsWith("/") || name.contains("..")) throw new FileNotFoundException(name);
        Path p = mRoot.resolve(name);
        if (!Files.isRegularFile(p)) throw new FileNotFoundException(name);
        synchronized (sOpens) { sOpens.merge(name, 1, Integer::sum); }
        return p;
    }

    public InputStream open(String fileName) throws IOException { return Files.newInputStream(file(fileName)); }

    public AssetFileDescriptor openFd(String fileName) throws IOException {
        Path p = file(fileName);
        return new AssetFileDescriptor(fileName, Files.size(p));
    }

    public String[] list(String path) throws IOException {
        Path dir = path.isEmpty() ? mRoot : mRoot.resolve(path);
        List<String> names = new ArrayList<>();
        try (Stream<Path> s = Files.list(dir)) { s.forEach(p -> names.add(p.getFileName().toString())); }
        names.sort(null);
        return names.toArray(new String[0]);
    }

    public static String[] standInPicturesOpenedAgain() { return standInOpenedAgain(".png"); }

    // "name count" of every file whose name ends with `suffix` opened more than once.
    public static String[] standInOpenedAgain(String suffix) {
        java.util.List<String> out = new ArrayList<>();
        synchronized (sOpens) {
            for (Map.Entry<String, Integer> e : sOpens.entrySet())
                if (e.getKey().endsWith(suffix) && e.getValue() > 1) out.add(e.getKey() + " " + e.getValue());
        }
        out.sort(null);
        return out.toArray(new String[0]);
    }

    // Opens of files whose name ends with `suffix`, all counted so far.
    public static int standInOpens(String suffix) {
        int n = 0;
        synchronized (sOpens) {
            for (Map.Entry<String, Integer> e : sOpens.entrySet()) if (e.getKey().endsWith(suffix)) n += e.getValue();
        }
        return n;
    }
}
