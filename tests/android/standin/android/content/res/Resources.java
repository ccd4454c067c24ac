package android.content.res;

import android.util.DisplayMetrics;

public class Resources {
    private final DisplayMetrics mMetrics;
    public Resources(DisplayMetrics metrics) { mMetrics = metrics; }
    public DisplayMetrics getDisplayMetrics() { return mMetrics; }
}
