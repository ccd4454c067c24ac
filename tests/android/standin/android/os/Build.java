package android.os;

public class Build {
    public static class VERSION {
        // The phone's API level; the stand-in phone sets it before an activity is made.
        public static int SDK_INT = 36;
    }
    public static class VERSION_CODES {
        public static final int N = 24;
        public static final int R = 30;
        public static final int TIRAMISU = 33;
        public static final int BAKLAVA = 36;
    }
}
