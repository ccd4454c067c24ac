package android.opengl;

import android.content.Context;
import android.os.SystemClock;
import android.view.SurfaceView;

import java.util.ArrayDeque;

import javax.microedition.khronos.egl.EGLConfig;
import javax.microedition.khronos.opengles.GL10;

import org.lumora.standin.Gl;

// A GL view with its own render thread, as Android documents it: setRenderer
// starts the thread; queued events run on it, in order, before anything else
// it does, and also while it is paused; onPause returns once the thread has
// paused, onResume once it runs again, and a continuously rendering view draws
// a frame as soon as it can. The context is made when the surface is there and
// the view resumed, calling onSurfaceCreated then onSurfaceChanged; a surface
// of a new size calls onSurfaceChanged. With the context kept on pause, a
// surface that comes back calls onSurfaceChanged only.
//
// Frames are drawn only as the stand-in phone grants them (one display
// refresh, 1/60 s of SystemClock, each), so runs are the same everywhere.
public class GLSurfaceView extends SurfaceView {
    public interface Renderer {
        void onSurfaceCreated(GL10 gl, EGLConfig config);
        void onSurfaceChanged(GL10 gl, int width, int height);
        void onDrawFrame(GL10 gl);
    }
    public static final int RENDERMODE_WHEN_DIRTY = 0, RENDERMODE_CONTINUOUSLY = 1;
    public static final long FRAME_NANOS = 16_666_667L;

    private final Object mLock = new Object();
    private final ArrayDeque<Runnable> mEvents = new ArrayDeque<>();
    private Renderer mRenderer;
    private Thread mThread;
    private boolean mPaused, mHasSurface, mContext, mSizeChanged, mExit, mIdle, mPreserve;
    private int mWidth, mHeight, mGranted;
    // Requests made of the thread, and the latest one it has looked at.
    private long mRequests, mSeen;
    private Throwable mFailure;
    public int standInClientVersion, standInDepthBits = -1, standInStencilBits = -1;
    public int standInFramesDrawn, standInContextsMade;

    public GLSurfaceView(Context context) { super(context); }

    public void setEGLContextClientVersion(int version) { standInClientVersion = version; }
    public void setEGLConfigChooser(int red, int green, int blue, int alpha, int depth, int stencil) {
        standInDepthBits = depth;
        standInStencilBits = stencil;
    }
    public void setPreserveEGLContextOnPause(boolean preserve) { mPreserve = preserve; }
    public void setRenderMode(int mode) {}

    public void setRenderer(Renderer renderer) {
        if (mRenderer != null) throw new IllegalStateException("setRenderer has already been called for this instance.");
        mRenderer = renderer;
        mThread = new Thread(this::guardedRun, "GLThread");
        mThread.start();
    }

    public void queueEvent(Runnable r) {
        if (r == null) throw new IllegalArgumentException("r must not be null");
        synchronized (mLock) {
            mEvents.add(r);
            ++mRequests;
            mLock.notifyAll();
        }
    }

    public void onPause() {
        synchronized (mLock) {
            mPaused = true;
            ++mRequests;
            mLock.notifyAll();
        }
        waitIdle();
    }

    public void onResume() {
        synchronized (mLock) {
            mPaused = false;
            mGranted = Math.max(mGranted, 1);
            ++mRequests;
            mLock.notifyAll();
        }
        waitIdle();
    }

    // --- The phone's side ----------------------------------------------------
    public void standInSurface(boolean present, int width, int height) {
        synchronized (mLock) {
            mHasSurface = present;
            if (present && (width != mWidth || height != mHeight || !mContext)) mSizeChanged = true;
            if (present) { mWidth = width; mHeight = height; }
            ++mRequests;
            mLock.notifyAll();
        }
        waitIdle();
    }

    // `count` display refreshes: a frame each while the view can draw.
    public void standInFrames(int count) {
        synchronized (mLock) {
            mGranted += count;
            ++mRequests;
            mLock.notifyAll();
        }
        waitIdle();
    }

    @Override public void standInDetached() {
        synchronized (mLock) {
            mExit = true;
            mLock.notifyAll();
        }
        try {
            if (mThread != null) mThread.join();
        } catch (InterruptedException e) {
            Thread.currentThread().interrupt();
        }
        rethrow();
    }

    private void rethrow() {
        synchronized (mLock) {
            if (mFailure != null) throw new IllegalStateException("the GL thread failed", mFailure);
        }
    }

    private void waitIdle() {
        if (Thread.currentThread() == mThread) return;
        synchronized (mLock) {
            final long asked = mRequests;
            while (mThread != null && mThread.isAlive() && !(mIdle && mSeen >= asked)) {
                try {
                    mLock.wait();
                } catch (InterruptedException e) {
                    Thread.currentThread().interrupt();
                    return;
                }
            }
        }
        rethrow();
    }

    private static final int EVENT = 0, CREATE = 1, CHANGE = 2, DRAW = 3, DROP = 4, EXIT = 5;

    private void guardedRun() {
        try {
            while (true) {
                Runnable event = null;
                int job;
                int w, h;
                synchronized (mLock) {
                    while (true) {
                        mIdle = false;
                        if (mExit) { job = EXIT; break; }
                        if (!mEvents.isEmpty()) { event = mEvents.poll(); job = EVENT; break; }
                        final boolean ready = !mPaused && mHasSurface;
                        if (ready && !mContext) { job = CREATE; break; }
                        if (ready && mSizeChanged) { job = CHANGE; break; }
                        if (ready && mGranted > 0) { --mGranted; job = DRAW; break; }
                        if (mContext && mPaused && !mPreserve) { job = DROP; break; }
                        mGranted = 0; // refreshes the view could not draw are gone
                        mSeen = mRequests;
                        mIdle = true;
                        mLock.notifyAll();
                        mLock.wait();
                    }
                    w = mWidth;
                    h = mHeight;
                }
                switch (job) {
                    case EVENT: event.run(); break;
                    case CREATE:
                        Gl.makeCurrent(w, h);
                        ++standInContextsMade;
                        synchronized (mLock) { mContext = true; mSizeChanged = true; }
                        mRenderer.onSurfaceCreated(null, null);
                        break;
                    case CHANGE:
                        synchronized (mLock) { mSizeChanged = false; }
                        mRenderer.onSurfaceChanged(null, w, h);
                        break;
                    case DRAW:
                        SystemClock.standInAdvance(FRAME_NANOS);
                        mRenderer.onDrawFrame(null);
                        Gl.afterFrame();
                        ++standInFramesDrawn;
                        break;
                    case DROP:
                        Gl.release();
                        synchronized (mLock) { mContext = false; }
                        break;
                    default:
                        if (mContext) Gl.release();
                        synchronized (mLock) { mContext = false; }
                        return;
                }
            }
        } catch (Throwable t) {
            synchronized (mLock) {
                mFailure = t;
                mLock.notifyAll();
            }
            t.printStackTrace();
        } finally {
            synchronized (mLock) {
                mIdle = true;
                mLock.notifyAll();
            }
        }
    }
}
