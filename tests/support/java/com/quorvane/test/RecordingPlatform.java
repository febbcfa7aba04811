package com.quorvane.test;

import com.quorvane.QuorvaneJniHelper;
import com.quorvane.QuorvanePlatform;
import java.util.ArrayList;
import java.util.HashMap;
import java.util.List;
import java.util.Map;

/**
 * A Java side that records every call native code makes, one line each, texts quoted and null as
 * null: thirdpartOpt 302 "lb:1234", pushLocalNotify "" 1 8888 0. Answers of the operation channel
 * come from setAnswer (default ""), isWifi from setWifi (default 1).
 */
public final class RecordingPlatform implements QuorvanePlatform {
    private static final RecordingPlatform instance = new RecordingPlatform();

    private final List<String> calls = new ArrayList<>();
    private final Map<Integer, String> answers = new HashMap<>();
    private int wifi = 1;

    /** Installs the recorder with no calls and default answers. */
    public static synchronized void install() {
        instance.calls.clear();
        instance.answers.clear();
        instance.wifi = 1;
        QuorvaneJniHelper.setPlatform(instance);
    }

    /** Puts the desktop platform back. */
    public static void uninstall() {
        QuorvaneJniHelper.setPlatform(null);
    }

    /** The calls so far, one per line, and forgets them. */
    public static synchronized String takeCalls() {
        String all = String.join("\n", instance.calls);
        instance.calls.clear();
        return all;
    }

    public static synchronized void setAnswer(int code, String answer) {
        instance.answers.put(code, answer);
    }

    public static synchronized void setWifi(int value) {
        instance.wifi = value;
    }

    private static String q(String text) {
        return text == null ? "null" : "\"" + text + "\"";
    }

    private synchronized void note(String line) {
        calls.add(line);
    }

    @Override
    public String thirdpartOpt(int code, String argument) {
        note("thirdpartOpt " + code + " " + q(argument));
        synchronized (this) {
            return answers.getOrDefault(code, "");
        }
    }

    @Override
    public void quorvaneLogEvent(String name, String value) {
        note("quorvaneLogEvent " + q(name) + " " + q(value));
    }

    @Override
    public void onPlayerLoginSucc(String playerId) {
        note("onPlayerLoginSucc " + q(playerId));
    }

    @Override
    public void sendMessageToThirdPart(int kind, String a, String b, String c) {
        note("sendMessageToThirdPart " + kind + " " + q(a) + " " + q(b) + " " + q(c));
    }

    @Override
    public void pushLocalNotify(String text, int cancel, int id, int value) {
        note("pushLocalNotify " + q(text) + " " + cancel + " " + id + " " + value);
    }

    @Override
    public void closeWeb(int tag) {
        note("closeWeb " + tag);
    }

    @Override
    public void updateWebUrl(String url, int tag) {
        note("updateWebUrl " + q(url) + " " + tag);
    }

    @Override
    public int isWifi() {
        note("isWifi");
        synchronized (this) {
            return wifi;
        }
    }

    @Override
    public void showWebUrl(String url, int x, int y, int width, int height, int tag) {
        note("showWebUrl " + q(url) + " " + x + " " + y + " " + width + " " + height + " " + tag);
    }

    @Override
    public void openExtWebUrl(String url) {
        note("openExtWebUrl " + q(url));
    }

    @Override
    public void exitCurGame() {
        note("exitCurGame");
    }

    @Override
    public void restartCurGame() {
        note("restartCurGame");
    }
}
