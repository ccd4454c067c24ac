package org.lumora.cpp;

import android.app.Activity;
import android.content.Intent;
import android.content.res.AssetFileDescriptor;
import android.graphics.Color;
import android.media.AudioAttributes;
import android.media.MediaPlayer;
import android.media.SoundPool;
import android.net.Uri;
import android.opengl.GLSurfaceView;
import android.os.Build;
import android.os.Bundle;
import android.os.SystemClock;
import android.util.Log;
import android.view.Gravity;
import android.view.MotionEvent;
import android.view.View;
import android.widget.TextView;
import android.window.OnBackInvokedCallback;
import android.window.OnBackInvokedDispatcher;

import java.io.ByteArrayOutputStream;
import java.io.IOException;
import java.io.InputStream;
import java.util.ArrayList;
import java.util.HashMap;
import java.util.List;
import java.util.Locale;
import java.util.Map;

import javax.microedition.khronos.egl.EGLConfig;
import javax.microedition.khronos.opengles.GL10;

// The phone's host of the game module (librotorfall_module.so). It owns the
// OpenGL ES 2 surface and forwards everything to the module on the GL
// thread; every decision (steps, letterbox, touches, pause, back) is the
// module's. The module calls back the static methods below: the seven host
// methods of the game, the packed assets and the sound. The shrinker keeps
// them (app/proguard-rules.pro): the module finds them by name.
public class AppActivity extends Activity {
    private static final String TAG = "main";
    // Touch phases of nativeTouch.
    private static final int BEGAN = 0, MOVED = 1, ENDED = 2, CANCELLED = 3;
    private static final int NO_POINTER = -1;

    private static volatile AppActivity sActivity;
    private static String sLoadProblem;
    private GLSurfaceView mView;
    private OnBackInvokedCallback mBackCallback;
    // The one finger the game follows, by its pointer id (UI thread only).
    private int mPointer = NO_POINTER;

    static {
        try {
            System.loadLibrary("rotorfall_module");
        } catch (UnsatisfiedLinkError e) {
            sLoadProblem = "the game's native module is missing for this device: " + e.getMessage();
        }
    }

    public static native void addGold();
    static native boolean nativeInit(String filesFolder, String language, long seed);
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
        if (sLoadProblem == null
                && !nativeInit(getFilesDir().getAbsolutePath(), Locale.getDefault().getLanguage(),
                        System.nanoTime())) {
            sLoadProblem = "the game could not start (see the log under the tag \"main\")";
        }
        if (sLoadProblem != null) {
            sActivity = null;
            showProblem(sLoadProblem);
            return;
        }
        Sound.start(this);
        mView = new GLSurfaceView(this);
        mView.setEGLContextClientVersion(2);
        mView.setEGLConfigChooser(8, 8, 8, 8, 0, 0); // the game draws 2D: no depth, no stencil
        mView.setPreserveEGLContextOnPause(true);
        final float density = getResources().getDisplayMetrics().density;
        mView.setRenderer(new GLSurfaceView.Renderer() {
            private boolean mCreated;
            @Override public void onSurfaceCreated(GL10 unused, EGLConfig config) { mCreated = true; }
            @Override public void onSurfaceChanged(GL10 unused, int width, int height) {
                if (mCreated) nativeSurfaceCreated(width, height, density);
                else nativeSurfaceChanged(width, height);
                mCreated = false;
            }
            @Override public void onDrawFrame(GL10 unused) { nativeDrawFrame(SystemClock.elapsedRealtimeNanos()); }
        });
        // The view's own touches: in the view's pixels, which are the surface's
        // (the window's would be off by the status bar above the view).
        mView.setOnTouchListener(new View.OnTouchListener() {
            @Override public boolean onTouch(View v, MotionEvent e) { return touched(e); }
        });
        setContentView(mView);
        if (Build.VERSION.SDK_INT >= 33) {
            // From 33 back may come only through this callback (always on 36).
            mBackCallback = new OnBackInvokedCallback() {
                @Override public void onBackInvoked() { back(); }
            };
            getOnBackInvokedDispatcher().registerOnBackInvokedCallback(
                    OnBackInvokedDispatcher.PRIORITY_DEFAULT, mBackCallback);
        }
    }

    private void showProblem(String problem) {
        Log.e(TAG, problem);
        TextView text = new TextView(this);
        text.setText("Rotorfall cannot start: " + problem);
        text.setTextColor(Color.WHITE);
        text.setBackgroundColor(Color.BLACK);
        text.setGravity(Gravity.CENTER);
        setContentView(text);
    }

    // The game follows one finger: the first one down, until it is lifted;
    // other fingers are ignored meanwhile.
    private boolean touched(MotionEvent e) {
        final int action = e.getActionMasked();
        final int index = e.getActionIndex();
        switch (action) {
            case MotionEvent.ACTION_DOWN:
            case MotionEvent.ACTION_POINTER_DOWN:
                if (mPointer == NO_POINTER) {
                    mPointer = e.getPointerId(index);
                    send(BEGAN, e.getX(index), e.getY(index));
                }
                return true;
            case MotionEvent.ACTION_MOVE: {
                final int at = mPointer == NO_POINTER ? -1 : e.findPointerIndex(mPointer);
                if (at >= 0) send(MOVED, e.getX(at), e.getY(at));
                return true;
            }
            case MotionEvent.ACTION_UP:
            case MotionEvent.ACTION_POINTER_UP:
                if (mPointer != NO_POINTER && e.getPointerId(index) == mPointer) {
                    mPointer = NO_POINTER;
                    send(ENDED, e.getX(index), e.getY(index));
                }
                return true;
            case MotionEvent.ACTION_CANCEL:
                if (mPointer != NO_POINTER) {
                    mPointer = NO_POINTER;
                    send(CANCELLED, 0f, 0f);
                }
                return true;
            default:
                return false;
        }
    }

    private void send(final int phase, final float x, final float y) {
        mView.queueEvent(new Runnable() { @Override public void run() { nativeTouch(phase, x, y); } });
    }

    // Back presses the screen's back button; on a screen without one the app leaves.
    private void back() {
        if (mView == null) {
            finish();
            return;
        }
        mView.queueEvent(new Runnable() {
            @Override public void run() {
                if (nativeBackPressed()) return;
                runOnUiThread(new Runnable() { @Override public void run() { finish(); } });
            }
        });
    }

    // Before 33, and from 33 to 35 unless the app opted in to the callback.
    @Override
    @SuppressWarnings("deprecation")
    public void onBackPressed() { back(); }

    @Override
    protected void onPause() {
        if (mView != null) {
            mPointer = NO_POINTER;
            // Queued before the view pauses: it runs before the GL thread stops.
            mView.queueEvent(new Runnable() { @Override public void run() { nativePause(); } });
            mView.onPause();
            Sound.pause();
        }
        super.onPause();
    }

    @Override
    protected void onResume() {
        super.onResume();
        if (mView != null) {
            // Queued before the view resumes, so no frame is drawn while the game is paused.
            mView.queueEvent(new Runnable() { @Override public void run() { nativeResume(); } });
            mView.onResume();
            Sound.resume();
        }
    }

    @Override
    protected void onDestroy() {
        if (mBackCallback != null) getOnBackInvokedDispatcher().unregisterOnBackInvokedCallback(mBackCallback);
        if (sActivity == this) {
            sActivity = null;
            Sound.release();
        }
        super.onDestroy();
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
        a.runOnUiThread(new Runnable() {
            @Override public void run() {
                Intent send = new Intent(Intent.ACTION_SEND).setType("text/plain").putExtra(Intent.EXTRA_TEXT,
                        "Rotorfall https://play.google.com/store/apps/details?id=" + a.getPackageName());
                a.startActivity(Intent.createChooser(send, null));
            }
        });
    }
    public static void rateGame() {
        final AppActivity a = sActivity;
        if (a == null) return;
        a.runOnUiThread(new Runnable() {
            @Override public void run() {
                a.startActivity(new Intent(Intent.ACTION_VIEW, Uri.parse("market://details?id=" + a.getPackageName())));
            }
        });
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

    // --- Sound, as the module asks for it (from the GL thread) -------------------
    public static void playMusic(String name, boolean loop) { Sound.playMusic(name, loop); }
    public static void stopMusic() { Sound.stopMusic(); }
    public static void playEffect(String name, float volume, int voice) { Sound.playEffect(name, volume, voice); }
    public static void stopEffect(int voice) { Sound.stopEffect(voice); }
    public static void setMusicVolume(float volume) { Sound.setMusicVolume(volume); }

    // Effects in a SoundPool, every short sound of the assets loaded at start;
    // the music in a MediaPlayer on the UI thread, prepared asynchronously.
    private static final class Sound {
        // Longer files are music, which SoundPool (decoded whole into memory) is not for.
        private static final long LONGEST_EFFECT = 256 * 1024;
        private static final int VOICES = 24;

        private static final Object sLock = new Object();
        private static SoundPool sPool;
        private static final Map<String, Integer> sSamples = new HashMap<>();
        private static final Map<Integer, Boolean> sLoaded = new HashMap<>();
        private static final int[] sStreams = new int[VOICES];
        // Plays asked for while their sample loads.
        private static final class Pending {
            final int sample, voice;
            final float volume;
            Pending(int sample, float volume, int voice) { this.sample = sample; this.volume = volume; this.voice = voice; }
        }
        private static final List<Pending> sPending = new ArrayList<>();
        // A player that fails again and again (a media server that stays down) is not retried forever.
        private static final int MUSIC_ATTEMPTS = 3;
        private static int sMusicAttempts;

        // UI thread only.
        private static MediaPlayer sMusic;
        private static String sMusicName;
        private static boolean sMusicLoop, sMusicPrepared, sPaused = true;
        private static float sMusicVolume = 1f;

        static void start(AppActivity a) {
            synchronized (sLock) {
                if (sPool != null) return;
                sPool = new SoundPool.Builder().setMaxStreams(VOICES).setAudioAttributes(new AudioAttributes.Builder()
                        .setUsage(AudioAttributes.USAGE_GAME)
                        .setContentType(AudioAttributes.CONTENT_TYPE_SONIFICATION).build()).build();
                sPool.setOnLoadCompleteListener(new SoundPool.OnLoadCompleteListener() {
                    @Override public void onLoadComplete(SoundPool pool, int sample, int status) { loaded(pool, sample, status); }
                });
                String[] names;
                try {
                    names = a.getAssets().list("");
                } catch (IOException e) {
                    names = new String[0];
                }
                for (String name : names) {
                    if (name.endsWith(".mp3") || name.endsWith(".ogg")) load(a, name);
                }
            }
        }

        // sLock held.
        private static Integer load(AppActivity a, String name) {
            try (AssetFileDescriptor fd = a.getAssets().openFd(name)) {
                if (fd.getLength() > LONGEST_EFFECT) return null;
                final int sample = sPool.load(fd, 1);
                sSamples.put(name, sample);
                return sample;
            } catch (IOException e) {
                Log.w(TAG, "no sound " + name);
                return null;
            }
        }

        private static void loaded(SoundPool pool, int sample, int status) {
            synchronized (sLock) {
                if (pool != sPool) return;
                sLoaded.put(sample, status == 0);
                for (int i = 0; i < sPending.size();) {
                    final Pending p = sPending.get(i);
                    if (p.sample != sample) { ++i; continue; }
                    sPending.remove(i);
                    if (status == 0) sStreams[p.voice] = pool.play(sample, p.volume, p.volume, 1, 0, 1f);
                }
            }
        }

        static void playEffect(String name, float volume, int voice) {
            final AppActivity a = sActivity;
            if (a == null || voice < 0 || voice >= VOICES) return;
            synchronized (sLock) {
                if (sPool == null) return;
                Integer sample = sSamples.get(name);
                if (sample == null) sample = load(a, name);
                if (sample == null) return;
                final Boolean ready = sLoaded.get(sample);
                if (ready == null) {
                    sPending.add(new Pending(sample, volume, voice)); // played when its load completes
                } else if (ready) {
                    sStreams[voice] = sPool.play(sample, volume, volume, 1, 0, 1f);
                }
            }
        }

        static void stopEffect(int voice) {
            if (voice < 0 || voice >= VOICES) return;
            synchronized (sLock) {
                for (int i = sPending.size() - 1; i >= 0; --i) {
                    if (sPending.get(i).voice == voice) sPending.remove(i);
                }
                if (sPool != null && sStreams[voice] != 0) sPool.stop(sStreams[voice]);
                sStreams[voice] = 0;
            }
        }

        static void pause() {
            synchronized (sLock) {
                if (sPool != null) sPool.autoPause();
            }
            sPaused = true;
            if (sMusic != null && sMusicPrepared) {
                try {
                    sMusic.pause();
                } catch (IllegalStateException e) {
                    dropMusic(); // started again on resume
                }
            }
        }

        static void resume() {
            synchronized (sLock) {
                if (sPool != null) sPool.autoResume();
            }
            sPaused = false;
            sMusicAttempts = 0;
            if (sMusicName != null && sMusic == null) openMusic();
            else if (sMusic != null && sMusicPrepared) startMusic();
        }

        static void release() {
            synchronized (sLock) {
                if (sPool != null) sPool.release();
                sPool = null;
                sSamples.clear();
                sLoaded.clear();
                sPending.clear();
                java.util.Arrays.fill(sStreams, 0);
            }
            dropMusic();
            sMusicName = null;
            sPaused = true;
        }

        static void playMusic(final String name, final boolean loop) {
            onUi(new Runnable() {
                @Override public void run() {
                    dropMusic();
                    sMusicName = name;
                    sMusicLoop = loop;
                    sMusicAttempts = 0;
                    if (!sPaused) openMusic();
                }
            });
        }

        static void stopMusic() {
            onUi(new Runnable() {
                @Override public void run() {
                    dropMusic();
                    sMusicName = null;
                }
            });
        }

        static void setMusicVolume(final float volume) {
            onUi(new Runnable() {
                @Override public void run() {
                    sMusicVolume = volume;
                    if (sMusic == null) return;
                    try {
                        sMusic.setVolume(volume, volume);
                    } catch (IllegalStateException e) {
                        dropMusic();
                    }
                }
            });
        }

        private static void onUi(Runnable r) {
            final AppActivity a = sActivity;
            if (a != null) a.runOnUiThread(r);
        }

        // UI thread. Any failure leaves no player behind.
        private static void openMusic() {
            final AppActivity a = sActivity;
            if (a == null || sMusicName == null || sMusicAttempts >= MUSIC_ATTEMPTS) return;
            ++sMusicAttempts;
            final MediaPlayer player = new MediaPlayer();
            sMusic = player;
            sMusicPrepared = false;
            player.setOnErrorListener(new MediaPlayer.OnErrorListener() {
                @Override public boolean onError(MediaPlayer mp, int what, int extra) {
                    Log.w(TAG, "music error " + what + " " + extra);
                    if (mp != sMusic) return true;
                    dropMusic();
                    // The media server may have died: a new player, if the game is on screen.
                    if (!sPaused) openMusic();
                    return true;
                }
            });
            player.setOnPreparedListener(new MediaPlayer.OnPreparedListener() {
                @Override public void onPrepared(MediaPlayer mp) {
                    if (mp != sMusic) return;
                    sMusicPrepared = true;
                    sMusicAttempts = 0;
                    if (!sPaused) startMusic();
                }
            });
            try (AssetFileDescriptor fd = a.getAssets().openFd(sMusicName)) {
                player.setAudioAttributes(new AudioAttributes.Builder().setUsage(AudioAttributes.USAGE_GAME)
                        .setContentType(AudioAttributes.CONTENT_TYPE_MUSIC).build());
                player.setDataSource(fd);
                player.setLooping(sMusicLoop);
                player.setVolume(sMusicVolume, sMusicVolume);
                player.prepareAsync();
            } catch (IOException | RuntimeException e) {
                Log.w(TAG, "no music " + sMusicName + ": " + e);
                dropMusic();
            }
        }

        private static void startMusic() {
            try {
                sMusic.start();
            } catch (IllegalStateException e) {
                dropMusic(); // opened again on the next resume
            }
        }

        private static void dropMusic() {
            if (sMusic == null) return;
            sMusic.release();
            sMusic = null;
            sMusicPrepared = false;
        }
    }
}
