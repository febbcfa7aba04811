package com.quorvane;

import java.util.concurrent.ConcurrentLinkedQueue;

/**
 * The Java half of the JNI boundary: natives that report to the game, static methods that the game
 * calls, and the queue through which Java work reaches the game-loop thread.
 *
 * Threads: the natives must be called on the game-loop thread. Code on any other thread hands its
 * work to {@link #runOnGameThread}; the host drains the queue once every frame.
 */
public final class QuorvaneJniHelper {
    private QuorvaneJniHelper() {}

    // ---- Natives (implemented in libglyphfall)
    public static native void nativeGetProductPriceSucc(String prices);
    public static native void nativeGetFreeGoldSucc(int num, String info);
    public static native void nativeCallBuyGold(int type, String pId, String purchaseData, String dataSignature);
    public static native void naviteNotifyEvent(String event);
    public static native void naviteNotifyEventWithObject(String event, int value);
    public static native void naviteNotifyEventWithString(String event, String value);
    public static native void nativeReEnterGame();

    // ---- The game-loop queue
    private static final ConcurrentLinkedQueue<Runnable> gameThreadQueue = new ConcurrentLinkedQueue<>();

    /** Queues work for the game-loop thread. Safe from any thread. */
    public static void runOnGameThread(Runnable work) {
        if (work != null) gameThreadQueue.add(work);
    }

    /**
     * Runs the work queued so far, in order; work queued while draining waits for the next frame.
     * Game-loop thread only (the host calls it every frame).
     */
    public static void drainGameThreadQueue() {
        for (int n = gameThreadQueue.size(); n > 0; --n) {
            Runnable work = gameThreadQueue.poll();
            if (work == null) break;
            try {
                work.run();
            } catch (RuntimeException e) {
                System.err.println("JAVA: queued work failed: " + e);
            }
        }
    }

    // ---- Static methods called by the game; each hands over to the installed platform.
    private static volatile QuorvanePlatform platform = new com.quorvane.desktop.DesktopPlatform();

    /** Installs the platform that carries out the calls (tests install a recording one). */
    public static void setPlatform(QuorvanePlatform p) {
        platform = p != null ? p : new com.quorvane.desktop.DesktopPlatform();
    }

    public static QuorvanePlatform getPlatform() {
        return platform;
    }

    /** The operation channel: one operation code and one text argument, one text answer. */
    public static String thirdpartOpt(int code, String argument) {
        return platform.thirdpartOpt(code, argument);
    }

    public static void quorvaneLogEvent(String name, String value) {
        platform.quorvaneLogEvent(name, value);
    }

    public static void onPlayerLoginSucc(String playerId) {
        platform.onPlayerLoginSucc(playerId);
    }

    public static void sendMessageToThirdPart(int kind, String a, String b, String c) {
        platform.sendMessageToThirdPart(kind, a, b, c);
    }

    public static void pushLocalNotify(String text, int cancel, int id, int value) {
        platform.pushLocalNotify(text, cancel, id, value);
    }

    public static void closeWeb(int tag) {
        platform.closeWeb(tag);
    }

    public static void updateWebUrl(String url, int tag) {
        platform.updateWebUrl(url, tag);
    }

    /** Non-zero when a network is there. */
    public static int isWifi() {
        return platform.isWifi();
    }

    public static void showWebUrl(String url, int x, int y, int width, int height, int tag) {
        platform.showWebUrl(url, x, y, width, height, tag);
    }

    public static void openExtWebUrl(String url) {
        platform.openExtWebUrl(url);
    }

    public static void exitCurGame() {
        platform.exitCurGame();
    }

    public static void restartCurGame() {
        platform.restartCurGame();
    }
}
