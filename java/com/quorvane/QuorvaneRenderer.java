package com.quorvane;

/** The renderer's native entry: called each time the GL surface is created, with its size in pixels. */
public final class QuorvaneRenderer {
    private QuorvaneRenderer() {}

    public static native void nativeInit(int width, int height);
}
