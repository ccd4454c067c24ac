package android.util;

import java.util.ArrayList;
import java.util.List;

// Lines go to standard error and are kept for the tests.
public final class Log {
    public static final List<String> standInLines = new ArrayList<>();
    private Log() {}
    private static synchronized int line(String level, String tag, String msg) {
        String text = level + "/" + tag + ": " + msg;
        standInLines.add(text);
        System.err.println(text);
        return text.length();
    }
    public static int d(String tag, String msg) { return line("D", tag, msg); }
    public static int i(String tag, String msg) { return line("I", tag, msg); }
    public static int w(String tag, String msg) { return line("W", tag, msg); }
    public static int e(String tag, String msg) { return line("E", tag, msg); }
    public static int e(String tag, String msg, Throwable tr) { return line("E", tag, msg + " " + tr); }
}
