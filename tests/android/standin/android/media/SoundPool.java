package android.media;

import android.content.res.AssetFileDescriptor;

import java.util.ArrayList;
import java.util.HashMap;
import java.util.List;
import java.util.Map;

// Short sounds, as Android documents SoundPool: load() returns at once and the
// sample loads on another thread, which then calls the listener; play() of a
// sample that has not loaded fails (returns 0); past the stream limit the
// oldest stream of the lowest priority is stopped; autoPause() pauses every
// stream, autoResume() resumes those. Loads complete when the stand-in phone
// says so.
public class SoundPool {
    public interface OnLoadCompleteListener {
        void onLoadComplete(SoundPool soundPool, int sampleId, int status);
    }

    public static class Builder {
        private int mMaxStreams = 1;
        public Builder() {}
        public Builder setMaxStreams(int maxStreams) {
            if (maxStreams <= 0) throw new IllegalArgumentException("Strictly positive value required for the maximum number of streams");
            mMaxStreams = maxStreams;
            return this;
        }
        public Builder setAudioAttributes(AudioAttributes attributes) { return this; }
        public SoundPool build() { return new SoundPool(mMaxStreams); }
    }

    private static final List<SoundPool> sLive = new ArrayList<>();
    private static final List<String> sPlays = new ArrayList<>();

    private static final class Stream {
        final int id, sample, priority;
        boolean paused, autoPaused;
        Stream(int id, int sample, int priority) { this.id = id; this.sample = sample; this.priority = priority; }
    }

    private final int mMaxStreams;
    private final Map<Integer, String> mSamples = new HashMap<>();
    private final List<Integer> mLoading = new ArrayList<>();
    private final List<Integer> mLoaded = new ArrayList<>();
    private final List<Stream> mStreams = new ArrayList<>();
    private OnLoadCompleteListener mListener;
    private int mNextSample, mNextStream;
    private boolean mReleased;

    private SoundPool(int maxStreams) {
        mMaxStreams = maxStreams;
        synchronized (sLive) { sLive.add(this); }
    }

    public synchronized void setOnLoadCompleteListener(OnLoadCompleteListener listener) { mListener = listener; }

    public synchronized int load(AssetFileDescriptor afd, int priority) {
        if (mReleased) return 0;
        final int id = ++mNextSample;
        mSamples.put(id, afd.standInName);
        mLoading.add(id);
        return id;
    }

    public synchronized int play(int soundID, float leftVolume, float rightVolume, int priority, int loop, float rate) {
        if (mReleased || !mLoaded.contains(soundID)) return 0;
        if (mStreams.size() >= mMaxStreams) {
            Stream victim = null;
            for (Stream s : mStreams) if (victim == null || s.priority < victim.priority) victim = s;
            if (victim.priority > priority) return 0;
            mStreams.remove(victim);
        }
        final Stream s = new Stream(++mNextStream, soundID, priority);
        mStreams.add(s);
        synchronized (sPlays) { sPlays.add(mSamples.get(soundID) + " " + leftVolume); }
        return s.id;
    }

    private Stream stream(int id) {
        for (Stream s : mStreams) if (s.id == id) return s;
        return null;
    }

    public synchronized void stop(int streamID) {
        final Stream s = stream(streamID);
        if (s != null) mStreams.remove(s);
    }
    public synchronized void pause(int streamID) {
        final Stream s = stream(streamID);
        if (s != null) s.paused = true;
    }
    public synchronized void resume(int streamID) {
        final Stream s = stream(streamID);
        if (s != null) s.paused = false;
    }
    public synchronized void autoPause() {
        for (Stream s : mStreams) if (!s.paused) { s.paused = true; s.autoPaused = true; }
    }
    public synchronized void autoResume() {
        for (Stream s : mStreams) if (s.autoPaused) { s.paused = false; s.autoPaused = false; }
    }
    public void release() {
        synchronized (this) {
            mReleased = true;
            mStreams.clear();
        }
        synchronized (sLive) { sLive.remove(this); }
    }

    // --- The phone's side ----------------------------------------------------
    // Completes every load asked for so far, on a thread of the pools' own.
    public static void standInCompleteLoads() throws InterruptedException {
        final List<SoundPool> pools;
        synchronized (sLive) { pools = new ArrayList<>(sLive); }
        Thread loader = new Thread(() -> {
            for (SoundPool pool : pools) {
                while (true) {
                    final int id;
                    final OnLoadCompleteListener listener;
                    synchronized (pool) {
                        if (pool.mLoading.isEmpty() || pool.mReleased) break;
                        id = pool.mLoading.remove(0);
                        pool.mLoaded.add(id);
                        listener = pool.mListener;
                    }
                    if (listener != null) listener.onLoadComplete(pool, id, 0);
                }
            }
        }, "SoundPoolThread");
        loader.start();
        loader.join();
    }

    // "name volume" of every play that started a stream, since the last call.
    public static String[] standInTakePlays() {
        synchronized (sPlays) {
            String[] out = sPlays.toArray(new String[0]);
            sPlays.clear();
            return out;
        }
    }

    // Names of the streams sounding now (not paused) in live pools.
    public static String[] standInSounding() {
        List<String> out = new ArrayList<>();
        synchronized (sLive) {
            for (SoundPool pool : sLive) {
                synchronized (pool) {
                    for (Stream s : pool.mStreams) if (!s.paused) out.add(pool.mSamples.get(s.sample));
                }
            }
        }
        return out.toArray(new String[0]);
    }

    public static int standInLivePools() {
        synchronized (sLive) { return sLive.size(); }
    }
}
