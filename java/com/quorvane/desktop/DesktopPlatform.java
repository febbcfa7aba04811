package com.quorvane.desktop;

import com.quorvane.QuorvanePlatform;

/** The platform on the desktop: no store or services yet; the network is always there. */
public class DesktopPlatform implements QuorvanePlatform {
    @Override
    public String thirdpartOpt(int code, String argument) {
        return "";
    }

    @Override
    public void quorvaneLogEvent(String name, String value) {}

    @Override
    public void onPlayerLoginSucc(String playerId) {}

    @Override
    public void sendMessageToThirdPart(int kind, String a, String b, String c) {}

    @Override
    public void pushLocalNotify(String text, int cancel, int id, int value) {}

    @Override
    public void closeWeb(int tag) {}

    @Override
    public void updateWebUrl(String url, int tag) {}

    @Override
    public int isWifi() {
        return 1;
    }

    @Override
    public void showWebUrl(String url, int x, int y, int width, int height, int tag) {}

    @Override
    public void openExtWebUrl(String url) {}

    @Override
    public void exitCurGame() {
        DesktopHost.requestQuit();
    }

    @Override
    public void restartCurGame() {}
}
