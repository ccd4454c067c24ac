package android.app;

import android.content.Context;
import android.content.Intent;
import android.content.res.AssetManager;
import android.content.res.Resources;
import android.os.Build;
import android.os.Bundle;
import android.util.DisplayMetrics;
import android.view.MotionEvent;
import android.view.View;
import android.window.OnBackInvokedCallback;
import android.window.OnBackInvokedDispatcher;

import java.io.File;
import java.util.ArrayList;
import java.util.List;

import org.lumora.standin.Phone;

// An activity in the stand-in phone's window: its content view is placed below
// the status bar; each lifecycle method must call its super (Android throws
// SuperNotCalledException otherwise).
public class Activity extends Context {
    private Phone mPhone;
    private View mContent;
    private boolean mFinishing, mSuperCalled;
    private final List<OnBackInvokedCallback> mBackCallbacks = new ArrayList<>();
    public final List<Intent> standInStarted = new ArrayList<>();

    public Activity() {}

    public void standInAttach(Phone phone) { mPhone = phone; }
    public View standInContent() { return mContent; }
    public List<OnBackInvokedCallback> standInBackCallbacks() { return mBackCallbacks; }
    public boolean standInTakeSuperCalled() {
        boolean called = mSuperCalled;
        mSuperCalled = false;
        return called;
    }

    protected void onCreate(Bundle savedInstanceState) { mSuperCalled = true; }
    protected void onStart() { mSuperCalled = true; }
    protected void onResume() { mSuperCalled = true; }
    protected void onPause() { mSuperCalled = true; }
    protected void onStop() { mSuperCalled = true; }
    protected void onDestroy() { mSuperCalled = true; }
    public boolean onTouchEvent(MotionEvent event) { return false; }

    // The system's own handling: the activity finishes.
    @Deprecated
    public void onBackPressed() { finish(); }

    public OnBackInvokedDispatcher getOnBackInvokedDispatcher() {
        if (Build.VERSION.SDK_INT < 33) throw new NoSuchMethodError("getOnBackInvokedDispatcher (API 33)");
        return new OnBackInvokedDispatcher() {
            @Override public void registerOnBackInvokedCallback(int priority, OnBackInvokedCallback callback) {
                mBackCallbacks.remove(callback);
                mBackCallbacks.add(callback);
            }
            @Override public void unregisterOnBackInvokedCallback(OnBackInvokedCallback callback) {
                mBackCallbacks.remove(callback);
            }
        };
    }

    public void setContentView(View view) {
        if (mContent != null) mPhone.replaceContent(mContent, view);
        mContent = view;
        mPhone.layOut(view);
    }

    public final void runOnUiThread(Runnable action) {
        if (Thread.currentThread() == mPhone.uiThread()) action.run();
        else mPhone.post(action);
    }

    public void finish() { mFinishing = true; }
    public boolean isFinishing() { return mFinishing; }

    @Override public AssetManager getAssets() { return mPhone.assets(); }
    @Override public Resources getResources() {
        DisplayMetrics m = new DisplayMetrics();
        m.density = mPhone.density();
        return new Resources(m);
    }
    @Override public File getFilesDir() { return mPhone.filesDir(); }
    @Override public String getPackageName() { return "org.lumora.cpp"; }
    @Override public void startActivity(Intent intent) { standInStarted.add(intent); }
}
