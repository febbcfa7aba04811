package com.quorvane;

/**
 * What the platform does for the game: one method per static method of QuorvaneJniHelper that
 * native code calls. The desktop has its own implementation; tests install a recording one.
 * Called on the game-loop thread.
 */
public interface QuorvanePlatform {
    /** The operation channel: an operation code and a text argument, a text answer. */
    String thirdpartOpt(int code, String argument);

    void quorvaneLogEvent(String name, String value);

    void onPlayerLoginSucc(String playerId);

    void sendMessageToThirdPart(int kind, String a, String b, String c);

    void pushLocalNotify(String text, int cancel, int id, int value);

    void closeWeb(int tag);

    void updateWebUrl(String url, int tag);

    int isWifi();

    void showWebUrl(String url, int x, int y, int width, int height, int tag);

    void openExtWebUrl(String url);

    void exitCurGame();

    void restartCurGame();
}
