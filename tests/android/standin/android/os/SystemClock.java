package android.os;

// The stand-in's clock moves only when its phone says so (one display frame at
// a time), so a run is the same on every machine.
public final class SystemClock {
    private static long sNanos = 1_000_000_000L;
    private SystemClock() {}
    public static synchronized long elapsedRealtimeNanos() { return sNanos; }
    public static long elapsedRealtime() { return elapsedRealtimeNanos() / 1_000_000L; }
    public static long uptimeMillis() { return elapsedRealtime(); }
    public static synchronized void standInAdvance(long nanos) { sNanos += nanos; }
}
