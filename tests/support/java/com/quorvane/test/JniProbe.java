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

    private static final List<String> ran = new ArrayList<>();

    /**
     * Queues `count` pieces of work for the game-loop thread from a new Java thread (waiting for
     * it); each notes its number and whether it ran on the thread that drains the queue. The
     * first one also queues a follow-up, which must wait for the next drain.
     */
    public static void queueFromOtherThread(int count) throws InterruptedException {
        Thread worker = new Thread(() -> {
            for (int i = 0; i < count; ++i) {
                final int n = i;
                com.quorvane.QuorvaneJniHelper.runOnGameThread(() -> {
                    note(n + (Thread.currentThread() == drainer ? "" : "?"));
                    if (n == 0) com.quorvane.QuorvaneJniHelper.runOnGameThread(() -> note("later"));
                });
            }
        });
        worker.start();
        worker.join();
    }

    private static volatile Thread drainer;

    /** Drains the queue on the calling thread and returns what ran. */
    public static String drain() {
        drainer = Thread.currentThread();
        com.quorvane.QuorvaneJniHelper.drainGameThreadQueue();
        synchronized (ran) {
            String all = String.join(",", ran);
            ran.clear();
            return all;
        }
    }

    private static void note(String what) {
        synchronized (ran) {
            ran.add(what);
        }
    }

    /** Registered by the test process. */
    public static native String nativeReverse(String text);

    /** Java calling a native: the way the Java side reports to the game. */
    public static String callNative(String text) {
        return "java(" + nativeReverse(text) + ")";
    }
}
