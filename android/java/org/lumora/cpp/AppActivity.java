package org.lumora.cpp;

import java.util.ArrayList;
import java.util.List;

// The host activity as the module sees it, for tests on a desktop JVM: the
// seven methods the module calls record their calls; addGold is the module's.
public class AppActivity {
    public static final List<String> calls = new ArrayList<>();

    static {
        String module = System.getProperty("rotorfall.module");
        if (module != null) System.load(module);
    }

    public static native void addGold();

    private static synchronized void record(String call) { calls.add(call); }

    public static synchronized String[] takeCalls() {
        String[] out = calls.toArray(new String[0]);
        calls.clear();
        return out;
    }

    public static void showRank(int best, int total, int gold, int level) {
        record("showRank(" + best + "," + total + "," + gold + "," + level + ")");
    }
    public static void showAds2() { record("showAds2()"); }
    public static void hideAds2() { record("hideAds2()"); }
    public static void shareGame() { record("shareGame()"); }
    public static void rateGame() { record("rateGame()"); }
    public static void hideProduct() { record("hideProduct()"); }
    public static void showProduct() { record("showProduct()"); }

    // Grants gold twice from a Java thread that is not the game's.
    public static void grantTwiceFromOtherThread() throws InterruptedException {
        Thread t = new Thread(() -> { addGold(); addGold(); });
        t.start();
        t.join();
    }
}
