package android.media;

import android.content.res.AssetFileDescriptor;

import java.io.IOException;
import java.util.ArrayList;
import java.util.List;

import org.lumora.standin.Phone;

// MediaPlayer's state machine as Android documents it: Idle, Initialized,
// Preparing, Prepared, Started, Paused, Stopped, PlaybackCompleted, Error,
// End. A call in a state its table does not allow throws
// IllegalStateException; a media server that dies puts every player in the
// Error state and calls its error listener (then, if that returns false, its
// completion listener). Listeners run on the main thread. prepareAsync
// completes when the stand-in phone says so.
public class MediaPlayer {
    public static final int MEDIA_ERROR_UNKNOWN = 1, MEDIA_ERROR_SERVER_DIED = 100;

    public interface OnPreparedListener { void onPrepared(MediaPlayer mp); }
    public interface OnErrorListener { boolean onError(MediaPlayer mp, int what, int extra); }
    public interface OnCompletionListener { void onCompletion(MediaPlayer mp); }

    private enum State { IDLE, INITIALIZED, PREPARING, PREPARED, STARTED, PAUSED, STOPPED, COMPLETED, ERROR, END }

    private static final List<MediaPlayer> sAll = new ArrayList<>();

    private State mState = State.IDLE;
    private String mSource;
    private OnPreparedListener mPrepared;
    private OnErrorListener mError;
    private OnCompletionListener mCompletion;

    public MediaPlayer() {
        synchronized (sAll) { sAll.add(this); }
    }

    private synchronized void need(String call, State... allowed) {
        for (State s : allowed) if (mState == s) return;
        throw new IllegalStateException(call + " called in state " + mState);
    }

    public void setOnPreparedListener(OnPreparedListener l) { mPrepared = l; }
    public void setOnErrorListener(OnErrorListener l) { mError = l; }
    public void setOnCompletionListener(OnCompletionListener l) { mCompletion = l; }

    public synchronized void setAudioAttributes(AudioAttributes attributes) {
        if (attributes == null) throw new IllegalArgumentException("Cannot set AudioAttributes to null");
    }

    public synchronized void setDataSource(AssetFileDescriptor afd) throws IOException {
        need("setDataSource", State.IDLE);
        mSource = afd.standInName;
        mState = State.INITIALIZED;
    }

    public synchronized void setLooping(boolean looping) {
        need("setLooping", State.IDLE, State.INITIALIZED, State.STOPPED, State.PREPARED, State.STARTED, State.PAUSED,
             State.COMPLETED);
    }

    public synchronized void setVolume(float leftVolume, float rightVolume) {
        need("setVolume", State.IDLE, State.INITIALIZED, State.STOPPED, State.PREPARED, State.STARTED, State.PAUSED,
             State.COMPLETED);
    }

    public synchronized void prepare() throws IOException {
        need("prepare", State.INITIALIZED, State.STOPPED);
        mState = State.PREPARED;
    }

    public synchronized void prepareAsync() {
        need("prepareAsync", State.INITIALIZED, State.STOPPED);
        mState = State.PREPARING;
    }

    public synchronized void start() {
        need("start", State.PREPARED, State.STARTED, State.PAUSED, State.COMPLETED);
        mState = State.STARTED;
    }

    public synchronized void pause() {
        need("pause", State.STARTED, State.PAUSED, State.COMPLETED);
        mState = State.PAUSED;
    }

    public synchronized void stop() {
        need("stop", State.PREPARED, State.STARTED, State.STOPPED, State.PAUSED, State.COMPLETED);
        mState = State.STOPPED;
    }

    public synchronized boolean isPlaying() {
        if (mState == State.ERROR || mState == State.END) throw new IllegalStateException("isPlaying in state " + mState);
        return mState == State.STARTED;
    }

    public synchronized void reset() {
        if (mState == State.END) throw new IllegalStateException("reset after release");
        mState = State.IDLE;
        mSource = null;
    }

    public void release() {
        synchronized (this) { mState = State.END; }
        synchronized (sAll) { sAll.remove(this); }
    }

    // --- The phone's side ----------------------------------------------------
    // Every player that is preparing is prepared; its listener runs on the main thread.
    public static void standInFinishPreparing(Phone phone) {
        for (MediaPlayer mp : players()) {
            synchronized (mp) {
                if (mp.mState != State.PREPARING) continue;
                mp.mState = State.PREPARED;
            }
            phone.post(() -> { if (mp.mPrepared != null) mp.mPrepared.onPrepared(mp); });
        }
    }

    // The media server dies: every player is in the Error state and told so.
    public static void standInServerDied(Phone phone) {
        for (MediaPlayer mp : players()) {
            synchronized (mp) { mp.mState = State.ERROR; }
            phone.post(() -> {
                boolean handled = mp.mError != null && mp.mError.onError(mp, MEDIA_ERROR_SERVER_DIED, 0);
                if (!handled && mp.mCompletion != null) mp.mCompletion.onCompletion(mp);
            });
        }
    }

    private static List<MediaPlayer> players() {
        synchronized (sAll) { return new ArrayList<>(sAll); }
    }

    // The sources of the players playing now.
    public static String[] standInPlaying() {
        List<String> out = new ArrayList<>();
        for (MediaPlayer mp : players()) {
            synchronized (mp) { if (mp.mState == State.STARTED) out.add(mp.mSource); }
        }
        return out.toArray(new String[0]);
    }

    // Players not released.
    public static int standInUnreleased() { return players().size(); }
}
