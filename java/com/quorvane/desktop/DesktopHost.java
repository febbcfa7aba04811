package com.quorvane.desktop;

/**
 * The engine's desktop host: the GL view, one frame at a time, screenshots. Game-loop thread only,
 * but for nativePrepareOffscreen and requestQuit.
 */
public final class DesktopHost {
    private DesktopHost() {}

    /** What a frame ended in. */
    public static final int FRAME_QUIT = 0;
    public static final int FRAME_OK = 1;
    /** The GL context was lost and made again: the renderer entry must run again. */
    public static final int FRAME_CONTEXT_RECREATED = 2;

    private static volatile boolean quitRequested;

    /** Asks the frame loop to end after the current frame. Safe from any thread. */
    public static void requestQuit() {
        quitRequested = true;
    }

    public static boolean isQuitRequested() {
        return quitRequested;
    }

    /**
     * Starts the offscreen GL display (Mesa loads its driver) on a thread of the library's, so that
     * a headless nativeOpen finds it ready or under way. Any thread; optional.
     */
    public static native void nativePrepareOffscreen();
    /**
     * Opens the GL view (a window, or an offscreen surface when headless or without a display),
     * and sets the engine's writable folder and resource root. False when no view could be opened.
     */
    public static native boolean nativeOpen(boolean headless, int width, int height, String saveDir,
                                            String resourceDir);
    public static native int nativeSurfaceWidth();
    public static native int nativeSurfaceHeight();
    /** Reads input, runs one engine frame and shows it; one of the FRAME_ values. */
    public static native int nativeFrame();
    /** The next frame is also written as a PNG file. */
    public static native void nativeRequestScreenshot(String path);
    /** Makes the GL context anew on the next frame, as a phone does after losing it. */
    public static native void nativeRecreateContext();
    public static native void nativeClose();
    /** Writes a text setting of the settings store; call after nativeOpen. */
    public static native void nativeSetSetting(String key, String value);
    /** The engine's own demo scene, used when the library has no game renderer entry. */
    public static native void nativeInitDemo(int width, int height);
}
