package com.quorvane;

/** The renderer's native entry: called each time the GL surface is created, with its size in pixels. */
public final class QuorvaneRenderer {
    private QuorvaneRenderer() {}

    public static native void nativeInit(int width, int height);

    /**
     * Chooses the language of the texts by its code ("en", "cn", "tw", "jp", "es", "fr", "ge", "it",
     * "kr", "pu", or a standard name such as "ja" or "zh-TW") before the game starts. Returns the
     * language's index, or -1 when the code names none or the texts are loaded already.
     */
    public static native int nativeSetLanguage(String code);
}
