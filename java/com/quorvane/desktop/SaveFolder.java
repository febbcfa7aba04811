package com.quorvane.desktop;

/**
 * The game's save folder as the launcher guards it: one process at a time (an exclusive lock on
 * "save.lock" in it, held until the process ends, which the tools that write the account file take
 * too), and whether the player's progress was kept. The work is native (Classes/storage).
 */
final class SaveFolder {
    private SaveFolder() {}

    /** What {@link #nativeLock} answers. */
    static final int UNLOCKED = 0, LOCKED = 1, IN_USE = 2, NOT_WRITABLE = 3;

    /** Locks the folder (which exists) and checks that it takes writes: one of the values above. */
    static native int nativeLock(String folder);
    /** Why the last lock was not LOCKED, a sentence naming the folder; "" when it was. */
    static native String nativeProblem();
    /** False when the folder could not be written at start or the last save of the progress failed. */
    static native boolean nativeProgressKept();
}
