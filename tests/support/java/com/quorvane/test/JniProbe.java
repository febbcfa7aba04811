package com.quorvane.test;

import java.util.ArrayList;
import java.util.List;

/** Records the calls that native code makes into Java, and calls back into native code. */
public final class JniProbe {
    private JniProbe() {}

    private static final List<String> calls = new ArrayList<>();

    /** The signature of the operation channel: records the call, answers from its arguments. */
    public static synchronized String answer(int code, String argument) {
        calls.add(code + ":" + argument);
        if (argument == null) return null;
        return "answer " + code + " " + argument;
    }

    public static synchronized String takeCalls() {
        String all = String.join(",", calls);
        calls.clear();
        return all;
    }

    public static int length(String text) {
        return text.length();
    }

    /** Registered by the test process. */
    public static native String nativeReverse(String text);

    /** Java calling a native: the way the Java side reports to the game. */
    public static String callNative(String text) {
        return "java(" + nativeReverse(text) + ")";
    }
}
