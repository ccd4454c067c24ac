package org.lumora.standin;

import android.app.Activity;
import android.content.res.AssetManager;
import android.media.MediaPlayer;
import android.media.SoundPool;
import android.opengl.GLSurfaceView;
import android.os.Build;
import android.view.MotionEvent;
import android.view.View;
import android.widget.TextView;
import android.window.OnBackInvokedCallback;

import java.io.File;
import java.io.IOException;
import java.nio.charset.StandardCharsets;
import java.nio.file.Files;
import java.nio.file.Paths;
import java.util.ArrayDeque;
import java.util.regex.Matcher;
import java.util.regex.Pattern;

// The stand-in phone the tests drive the real activity on: a window of
// width x height pixels with a status bar across its top, the activity's
// lifecycle in Android's order (each call must reach its super), its main
// (UI) thread (the thread that made the phone) with a queue of posted work,
// touches in window pixels handed to the content view, back by API level
// (onBackPressed before 33; from 36 only the registered callbacks, else the
// system finishes the activity; from 33 to 35 the callbacks only for an app
// that opts in with android:enableOnBackInvokedCallback), and turns of the
// phone that recreate the activity unless its manifest says it handles them.
public final class Phone {
    private final int mWidth, mHeight, mStatusBar;
    private final float mDensity;
    private final File mFiles;
    private final AssetManager mAssets;
    private final String mManifest;
    private final Thread mUi = Thread.currentThread();
    private final ArrayDeque<Runnable> mPosted = new ArrayDeque<>();
    private final String mActivityClass;
    private Activity mActivity;

    public Phone(int api, int width, int height, int statusBar, float density, String filesDir, String assetsDir,
                 String manifestPath, String activityClass) throws IOException {
        Build.VERSION.SDK_INT = api;
        mWidth = width;
        mHeight = height;
        mStatusBar = statusBar;
        mDensity = density;
        mFiles = new File(filesDir);
        mAssets = new AssetManager(assetsDir);
        mManifest = new String(Files.readAllBytes(Paths.get(manifestPath)), StandardCharsets.UTF_8);
        mActivityClass = activityClass;
    }

    public Thread uiThread() { return mUi; }
    public AssetManager assets() { return mAssets; }
    public File filesDir() { return mFiles; }
    public float density() { return mDensity; }
    public Activity activity() { return mActivity; }
    public int viewHeight() { return mHeight - mStatusBar; }

    public void post(Runnable r) {
        synchronized (mPosted) { mPosted.add(r); }
    }

    // The main thread's looper: everything posted so far, and what that posts.
    public void runUi() {
        while (true) {
            Runnable r;
            synchronized (mPosted) { r = mPosted.poll(); }
            if (r == null) return;
            r.run();
        }
    }

    public void layOut(View view) { view.standInLayout(0, mStatusBar, mWidth, mHeight - mStatusBar); }
    public void replaceContent(View old, View view) { old.standInDetached(); }

    private void lifecycle(String name, Runnable call) {
        call.run();
        if (!mActivity.standInTakeSuperCalled())
            throw new IllegalStateException("SuperNotCalledException: " + mActivityClass + " did not call through to super." + name + "()");
    }

    private GLSurfaceView glView() {
        View v = mActivity == null ? null : mActivity.standInContent();
        return v instanceof GLSurfaceView ? (GLSurfaceView) v : null;
    }

    public void launch() throws ReflectiveOperationException {
        mActivity = (Activity) Class.forName(mActivityClass).getDeclaredConstructor().newInstance();
        mActivity.standInAttach(this);
        lifecycle("onCreate", () -> invoke("onCreate"));
        lifecycle("onStart", () -> invoke("onStart"));
        lifecycle("onResume", () -> invoke("onResume"));
        runUi();
        if (glView() != null) glView().standInSurface(true, mWidth, mHeight - mStatusBar);
        runUi();
    }

    // The protected lifecycle methods, called as the system calls them.
    private void invoke(String method) {
        try {
            java.lang.reflect.Method m = findMethod(mActivity.getClass(), method);
            m.setAccessible(true);
            if (m.getParameterCount() == 1) m.invoke(mActivity, (Object) null);
            else m.invoke(mActivity);
        } catch (java.lang.reflect.InvocationTargetException e) {
            Throwable t = e.getCause();
            if (t instanceof RuntimeException) throw (RuntimeException) t;
            if (t instanceof Error) throw (Error) t;
            throw new IllegalStateException(t);
        } catch (ReflectiveOperationException e) {
            throw new IllegalStateException(e);
        }
    }

    private static java.lang.reflect.Method findMethod(Class<?> c, String name) throws NoSuchMethodException {
        for (; c != null; c = c.getSuperclass()) {
            for (java.lang.reflect.Method m : c.getDeclaredMethods()) if (m.getName().equals(name)) return m;
        }
        throw new NoSuchMethodException(name);
    }

    // `count` display refreshes, the main thread's work run after each.
    public void frames(int count) {
        for (int i = 0; i < count; ++i) {
            GLSurfaceView v = glView();
            if (v != null) v.standInFrames(1);
            runUi();
        }
    }

    // To the background: paused, stopped, the surface gone.
    public void pause() {
        lifecycle("onPause", () -> invoke("onPause"));
        lifecycle("onStop", () -> invoke("onStop"));
        if (glView() != null) glView().standInSurface(false, 0, 0);
        runUi();
    }

    // Another activity over part of this one (a share chooser): paused, still
    // visible, its surface kept; then uncovered.
    public void cover() {
        lifecycle("onPause", () -> invoke("onPause"));
        runUi();
    }
    public void uncover() {
        lifecycle("onResume", () -> invoke("onResume"));
        runUi();
    }

    public void resume() {
        lifecycle("onStart", () -> invoke("onStart"));
        lifecycle("onResume", () -> invoke("onResume"));
        runUi();
        if (glView() != null) glView().standInSurface(true, mWidth, mHeight - mStatusBar);
        runUi();
    }

    public void destroy() {
        lifecycle("onDestroy", () -> invoke("onDestroy"));
        View v = mActivity.standInContent();
        if (v != null) v.standInDetached();
        runUi();
    }

    // A turn of the phone (within landscape: the same size).
    public void rotate() throws ReflectiveOperationException {
        if (handles("orientation") && handles("screenSize")) {
            if (glView() != null) glView().standInSurface(true, mWidth, mHeight - mStatusBar);
            runUi();
            return;
        }
        pause();
        destroy();
        launch();
    }

    private boolean handles(String change) {
        Matcher m = Pattern.compile("android:configChanges=\"([^\"]*)\"").matcher(mManifest);
        if (!m.find()) return false;
        for (String c : m.group(1).split("\\|")) if (c.trim().equals(change)) return true;
        return false;
    }

    @SuppressWarnings("deprecation")
    public void back() {
        final int api = Build.VERSION.SDK_INT;
        final boolean callbacks = api >= 36 || (api >= 33 && mManifest.contains("android:enableOnBackInvokedCallback=\"true\""));
        if (!callbacks) {
            mActivity.onBackPressed();
        } else if (!mActivity.standInBackCallbacks().isEmpty()) {
            java.util.List<OnBackInvokedCallback> all = mActivity.standInBackCallbacks();
            all.get(all.size() - 1).onBackInvoked();
        } else {
            mActivity.finish(); // the system's own callback
        }
        runUi();
    }

    // A touch in window pixels: the content view's first, then the activity's.
    public void touch(int maskedAction, int index, int[] ids, float[] x, float[] y) {
        MotionEvent e = MotionEvent.standIn(maskedAction, index, ids, x, y);
        View v = mActivity.standInContent();
        if (v == null || !v.standInDispatch(e)) mActivity.onTouchEvent(e);
        runUi();
    }

    public boolean finishing() { return mActivity.isFinishing(); }

    public String shownText() {
        View v = mActivity.standInContent();
        return v instanceof TextView ? ((TextView) v).getText().toString() : null;
    }

    public int depthBits() { return glView() == null ? -1 : glView().standInDepthBits; }
    public int stencilBits() { return glView() == null ? -1 : glView().standInStencilBits; }
    public int contextsMade() { return glView() == null ? 0 : glView().standInContextsMade; }

    public void settleMedia() { MediaPlayer.standInFinishPreparing(this); runUi(); }
    public void mediaServerDies() { MediaPlayer.standInServerDied(this); runUi(); }
    public void completeSoundLoads() throws InterruptedException { SoundPool.standInCompleteLoads(); }
}
