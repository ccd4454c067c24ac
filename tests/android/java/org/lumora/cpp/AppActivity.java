package org.lumora.cpp;

import java.io.IOException;
import java.nio.file.Files;
import java.nio.file.Path;
import java.nio.file.Paths;
import java.util.ArrayList;
import java.util.List;

// The host activity as the module sees it, for tests on a desktop JVM. The
// seven methods the game calls record their calls; the asset and sound
// services answer from a folder (the property rotorfall.assets) and record
// what they were asked; the natives are the module's entry points, declared
// as the phone's activity declares them.
public class AppActivity {
    public static final List<String> calls = new ArrayList<>();
    public static final List<String> sounds = new ArrayList<>();

    static {
        String module = System.getProperty("rotorfall.module");
        if (module != null) System.load(module);
    }

    public static native void addGold();
    public static native boolean nativeInit(String filesFolder, String language, long seed);
    public static native void nativeSurfaceCreated(int width, int height, float density);
    public static native void nativeSurfaceChanged(int width, int height);
    public static native void nativeDrawFrame(long nanos);
    public static native void nativeTouch(int phase, float x, float y);
    public static native void nativePause();
    public static native void nativeResume();
    public static native boolean nativeBackPressed();

    private static synchronized void record(String call) { calls.add(call); }

    public static synchronized String[] takeCalls() {
        String[] out = calls.toArray(new String[0]);
        calls.clear();
        return out;
    }

    public static synchronized String[] takeSounds() {
        String[] out = sounds.toArray(new String[0]);
        sounds.clear();
        return out;
    }

    public static void showRank(int best, int total, int gold, int level) {
        record("showRank(" + best + "," + total + "," + gold + "," + level + ")");
    }
    public static void showAds2() { record("showAds2()"); }
    public static void hideAds2() { record("hideAds2()"); }
    // When set, shareGame throws an IllegalStateException with this message.
    public static volatile String shareFails;
    public static void shareGame() {
        if (shareFails != null) throw new IllegalStateException(shareFails);
        record("shareGame()");
    }
    public static void rateGame() { record("rateGame()"); }
    public static void hideProduct() { record("hideProduct()"); }
    public static void showProduct() { record("showProduct()"); }

    // The APK's assets, here a folder; null for a file that is not there.
    public static byte[] readAsset(String name) {
        String root = System.getProperty("rotorfall.assets");
        if (root == null || name.contains("..")) return null;
        Path file = Paths.get(root, name);
        try {
            return Files.isRegularFile(file) ? Files.readAllBytes(file) : null;
        } catch (IOException e) {
            return null;
        }
    }

    private static synchronized void sound(String request) { sounds.add(request); }
    public static void playMusic(String name, boolean loop) { sound("music " + name + (loop ? " loop" : "")); }
    public static void stopMusic() { sound("stop music"); }
    public static void playEffect(String name, float volume, int voice) {
        sound("effect " + name + " " + volume + " voice " + voice);
    }
    public static void stopEffect(int voice) { sound("stop voice " + voice); }
    public static void setMusicVolume(float volume) { sound("music volume " + volume); }

    // Grants gold twice from a Java thread that is not the game's.
    public static void grantTwiceFromOtherThread() throws InterruptedException {
        Thread t = new Thread(() -> { addGold(); addGold(); });
        t.start();
        t.join();
    }
}
