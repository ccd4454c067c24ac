package org.lumora.cpp;

// Plays the Android host's part for the tests, through the module's entry
// points as the phone's activity calls them: a surface, frames at 60 a
// second of a clock of its own, a finger, pause and resume, a grant from
// another thread, the back key.
public final class TestHost {
    private static long now = 1_000_000_000L;

    private TestHost() {}

    public static void start(String filesFolder, String language, long seed) {
        AppActivity.nativeInit(filesFolder, language, seed);
    }

    public static void surface(int width, int height, float density) {
        AppActivity.nativeSurfaceCreated(width, height, density);
        AppActivity.nativeSurfaceChanged(width, height);
    }

    // `count` frames of the display, one every 1/60 s.
    public static void frames(int count) {
        for (int i = 0; i < count; ++i) {
            now += 16_666_667L;
            AppActivity.nativeDrawFrame(now);
        }
    }

    // A finger put down and lifted at (x, y) pixels, a frame apart.
    public static void tap(float x, float y) {
        AppActivity.nativeTouch(0, x, y);
        frames(1);
        AppActivity.nativeTouch(2, x, y);
        frames(1);
    }

    public static void pause() { AppActivity.nativePause(); }

    // The activity comes back after `seconds` away.
    public static void resume(double seconds) {
        now += (long) (seconds * 1e9);
        AppActivity.nativeResume();
    }

    public static boolean back() { return AppActivity.nativeBackPressed(); }

    // The rewarded grant, from a thread of the host's, as an ad network calls back.
    public static void grantFromOtherThread() throws InterruptedException {
        Thread t = new Thread(AppActivity::addGold);
        t.start();
        t.join();
    }
}
