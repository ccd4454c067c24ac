package org.lumora.cpp;

import android.app.Activity;
import android.content.Intent;
import android.content.res.AssetFileDescriptor;
import android.media.AudioAttributes;
import android.media.MediaPlayer;
import android.media.SoundPool;
import android.net.Uri;
import android.opengl.GLSurfaceView;
import android.os.Bundle;
import android.util.Log;
import android.view.MotionEvent;

import java.io.ByteArrayOutputStream;
import java.io.IOException;
import java.io.InputStream;
import java.util.HashMap;
import java.util.Locale;
import java.util.Map;

import javax.microedition.khronos.egl.EGLConfig;
import javax.microedition.khronos.opengles.GL10;

// The phone's host of the game module (librotorfall_module.so). It owns the
// OpenGL ES 2 surface and forwards everything to the module on the GL
// thread; every decision (steps, letterbox, touches, pause, back) is the
// module's. The module calls back the static methods below: the seven host
// methods of the game, the packed assets and the sound.
//
// Written against the public Android API; not compiled on the project's
// build machines (no Android SDK there). Its test stand-in with the same
// natives and callbacks is tests/android/java/org/lumora/cpp/AppActivity.java.
public class AppActivity extends Activity {
    private static final String TAG = "main";
    private static AppActivity sActivity;
    private GLSurfaceView mView;

    static { System.loadLibrary("rotorfall_module"); }

    public static native void addGold();
    static native void nativeInit(String filesFolder, String language, long seed);
    static native void nativeSurfaceCreated(int width, int height, float density);
    static native void nativeSurfaceChanged(int width, int height);
    static native void nativeDrawFrame(long nanos);
    static native void nativeTouch(int phase, float x, float y);
    static native void nativePause();
    static native void nativeResume();
    static native boolean nativeBackPressed();

    @Override
    protected void onCreate(Bundle state) {
        super.onCreate(state);
        sActivity = this;
        nativeInit(getFilesDir().getAbsolutePath(), Locale.getDefault().getLanguage(), System.nanoTime());
        mView = new GLSurfaceView(this);
        mView.setEGLContextClientVersion(2);
        mView.setEGLConfigChooser(8, 8, 8, 8, 24, 8);
        mView.setPreserveEGLContextOnPause(true);
        final float density = getResources().getDisplayMetrics().density;
        mView.setRenderer(new GLSurfaceView.Renderer() {
            private int mWidth, mHeight;
            private boolean mCreated;
            @Override public void onSurfaceCreated(GL10 unused, EGLConfig config) { mCreated = true; }
            @Override public void onSurfaceChanged(GL10 unused, int width, int height) {
                if (mCreated) nativeSurfaceCreated(width, height, density);
                else nativeSurfaceChanged(width, height);
                mCreated = false;
            }
            @Override public void onDrawFrame(GL10 unused) { nativeDrawFrame(System.nanoTime()); }
        });
        setContentView(mView);
    }

    @Override
    public boolean onTouchEvent(MotionEvent e) {
        final int phase;
        switch (e.getActionMasked()) {
            case MotionEvent.ACTION_DOWN: phase = 0; break;
            case MotionEvent.ACTION_MOVE: phase = 1; break;
            case MotionEvent.ACTION_UP: phase = 2; break;
            case MotionEvent.ACTION_CANCEL: phase = 3; break;
            default: return super.onTouchEvent(e);
        }
        final float x = e.getX(), y = e.getY();
        mView.queueEvent(() -> nativeTouch(phase, x, y));
        return true;
    }

    @Override
    public void onBackPressed() {
        mView.queueEvent(() -> {
            if (!nativeBackPressed()) runOnUiThread(AppActivity.super::onBackPressed);
        });
    }

    @Override
    protected void onPause() {
        mView.queueEvent(AppActivity::nativePause);
        mView.onPause();
        pauseMusic(true);
        super.onPause();
    }

    @Override
    protected void onResume() {
        super.onResume();
        mView.onResume();
        mView.queueEvent(AppActivity::nativeResume);
        pauseMusic(false);
    }

    // --- The game's host methods ------------------------------------------------
    public static void showRank(int best, int total, int gold, int level) {
        Log.d(TAG, "showRank " + best + " " + total + " " + gold + " " + level);
    }
    public static void showAds2() { Log.d(TAG, "showAds2"); }
    public static void hideAds2() { Log.d(TAG, "hideAds2"); }
    public static void hideProduct() { Log.d(TAG, "hideProduct"); }
    public static void showProduct() { Log.d(TAG, "showProduct"); }
    public static void shareGame() {
        final AppActivity a = sActivity;
        if (a == null) return;
        a.runOnUiThread(() -> {
            Intent send = new Intent(Intent.ACTION_SEND).setType("text/plain")
                    .putExtra(Intent.EXTRA_TEXT, "Rotorfall https://play.google.com/store/apps/details?id=" + a.getPackageName());
            a.startActivity(Intent.createChooser(send, null));
        });
    }
    public static void rateGame() {
        final AppActivity a = sActivity;
        if (a == null) return;
        a.runOnUiThread(() -> a.startActivity(
                new Intent(Intent.ACTION_VIEW, Uri.parse("market://details?id=" + a.getPackageName()))));
    }

    // --- Assets: the APK's assets folder holds the generated asset tree ------------
    public static byte[] readAsset(String name) {
        final AppActivity a = sActivity;
        if (a == null) return null;
        try (InputStream in = a.getAssets().open(name)) {
            ByteArrayOutputStream out = new ByteArrayOutputStream();
            byte[] chunk = new byte[64 * 1024];
            for (int n; (n = in.read(chunk)) > 0;) out.write(chunk, 0, n);
            return out.toByteArray();
        } catch (IOException e) {
            return null;
        }
    }

    // --- Sound: SoundPool for the effects, MediaPlayer for the music -------------
    private static SoundPool sPool;
    private static final Map<String, Integer> sEffects = new HashMap<>();
    private static MediaPlayer sMusic;
    private static float sMusicVolume = 1f;

    public static synchronized void playEffect(String name, float volume) {
        final AppActivity a = sActivity;
        if (a == null) return;
        if (sPool == null) {
            sPool = new SoundPool.Builder().setMaxStreams(8).setAudioAttributes(new AudioAttributes.Builder()
                    .setUsage(AudioAttributes.USAGE_GAME).build()).build();
            sPool.setOnLoadCompleteListener((pool, id, status) -> { if (status == 0) pool.play(id, 1f, 1f, 0, 0, 1f); });
        }
        Integer id = sEffects.get(name);
        if (id != null) { sPool.play(id, volume, volume, 0, 0, 1f); return; }
        try (AssetFileDescriptor fd = a.getAssets().openFd(name)) {
            sEffects.put(name, sPool.load(fd, 1)); // played when loaded
        } catch (IOException e) {
            Log.d(TAG, "no sound " + name);
        }
    }

    public static synchronized void playMusic(String name, boolean loop) {
        final AppActivity a = sActivity;
        if (a == null) return;
        stopMusic();
        try (AssetFileDescriptor fd = a.getAssets().openFd(name)) {
            sMusic = new MediaPlayer();
            sMusic.setDataSource(fd.getFileDescriptor(), fd.getStartOffset(), fd.getLength());
            sMusic.setLooping(loop);
            sMusic.setVolume(sMusicVolume, sMusicVolume);
            sMusic.prepare();
            sMusic.start();
        } catch (IOException e) {
            Log.d(TAG, "no music " + name);
            sMusic = null;
        }
    }

    public static synchronized void stopMusic() {
        if (sMusic == null) return;
        sMusic.release();
        sMusic = null;
    }

    public static synchronized void setMusicVolume(float volume) {
        sMusicVolume = volume;
        if (sMusic != null) sMusic.setVolume(volume, volume);
    }

    private static synchronized void pauseMusic(boolean pause) {
        if (sMusic == null) return;
        if (pause) sMusic.pause(); else sMusic.start();
    }
}
