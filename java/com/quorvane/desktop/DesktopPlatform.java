package com.quorvane.desktop;

import com.quorvane.QuorvaneJniHelper;
import com.quorvane.QuorvanePlatform;
import java.nio.charset.StandardCharsets;
import java.nio.file.Files;
import java.nio.file.Path;
import java.nio.file.Paths;
import java.util.Arrays;
import java.util.HashSet;
import java.util.Map;
import java.util.Set;
import java.util.TreeMap;

/**
 * The platform on the desktop. Every operation code is carried out locally: a simulated store, an
 * offer wall, dialogs that answer with a configurable button, a waiting indicator, a local game
 * service, analytics and local notifications appended to files, and web pages that are only logged
 * (nothing is opened or run). Files go to the folder "desktop" of the save folder. Later answers
 * reach the game through QuorvaneJniHelper's game-loop queue.
 *
 * Settings (system properties, or the setters): glyphfall.dialogWindow (true: dialogs are shown in a
 * window when a display exists and answered by the player's choice; the launcher sets it when it
 * opens a window), glyphfall.dialogButton (index of the button every other dialog answers with,
 * default 0), glyphfall.offerWallGold (gold the offer wall grants, default 30),
 * glyphfall.installedApps (application identifiers reported installed, comma separated),
 * glyphfall.promotedApp (the cross-promotion "appId;reward;imageUrl;downloadUrl"),
 * glyphfall.cancelPurchases (true: every purchase is cancelled).
 *
 * Game-loop thread only.
 */
public class DesktopPlatform implements QuorvanePlatform {
    private final DesktopFiles files;
    private final DesktopStore store;
    private final DesktopGameService gameService;
    private final Set<String> installedApps = new HashSet<>();
    private final Map<Integer, String> notifications = new TreeMap<>();
    private int dialogButton;
    private boolean dialogWindow;
    private int offerWallGold;
    private String promotedApp;
    private String waitingText;
    private String clipboard = "";
    private boolean bannerShown;

    /** Keeps its files below the save folder named by the property glyphfall.saveDir, else in memory. */
    public DesktopPlatform() {
        this(defaultFolder());
    }

    /** saveFolder: the game's save folder, or null to keep everything in memory. */
    public DesktopPlatform(String saveFolder) {
        files = new DesktopFiles(saveFolder == null || saveFolder.isEmpty() ? null : Paths.get(saveFolder));
        store = new DesktopStore(files);
        gameService = new DesktopGameService(files);
        dialogButton = Integer.getInteger("glyphfall.dialogButton", 0);
        setDialogWindow(Boolean.getBoolean("glyphfall.dialogWindow"));
        offerWallGold = Integer.getInteger("glyphfall.offerWallGold", 30);
        setInstalledApps(System.getProperty("glyphfall.installedApps", ""));
        promotedApp = System.getProperty("glyphfall.promotedApp", "");
        store.setApprovePurchases(!Boolean.getBoolean("glyphfall.cancelPurchases"));
    }

    private static String defaultFolder() {
        String dir = System.getProperty("glyphfall.saveDir");
        return dir == null || dir.isEmpty() ? null : dir;
    }

    // ---- Settings

    public void setDialogButton(int index) {
        dialogButton = index;
    }

    /**
     * True: dialogs go to a window for the player to answer, and the game service's lists to a
     * window, when a display exists.
     */
    public void setDialogWindow(boolean on) {
        dialogWindow = on;
        gameService.setWindows(on);
    }

    /** The game's achievements, from the text of its configuration document ("gameConfig.json"). */
    public void setAchievementCatalogue(String configJson) {
        gameService.setCatalogue(configJson);
    }

    /** The achievements list as printed: one line per achievement, "id | goal | state". */
    public String achievementsText() {
        return DesktopGameService.text(gameService.achievementRows());
    }

    /** The leaderboard as printed: one line per submitted score, "rank | score | when", best first. */
    public String leaderboardText(String id) {
        return DesktopGameService.text(gameService.leaderboardRows(id));
    }

    public void setOfferWallGold(int gold) {
        offerWallGold = gold;
    }

    /** Comma separated application identifiers. */
    public void setInstalledApps(String list) {
        installedApps.clear();
        for (String id : list.split(","))
            if (!id.trim().isEmpty()) installedApps.add(id.trim());
    }

    public void setPromotedApp(String info) {
        promotedApp = info == null ? "" : info;
    }

    public void setApprovePurchases(boolean approve) {
        store.setApprovePurchases(approve);
    }

    public void setPrice(String productId, String price) {
        store.setPrice(productId, price);
    }

    // ---- State, for the launcher and tests

    public boolean isWaitingShown() {
        return waitingText != null;
    }

    public boolean isBannerShown() {
        return bannerShown;
    }

    public String getClipboard() {
        return clipboard;
    }

    /** The pending local notifications, "id=text" joined by ";". */
    public String getNotifications() {
        StringBuilder out = new StringBuilder();
        for (Map.Entry<Integer, String> e : notifications.entrySet()) {
            if (out.length() > 0) out.append(';');
            out.append(e.getKey()).append('=').append(e.getValue());
        }
        return out.toString();
    }

    // ---- The operation channel

    @Override
    public String thirdpartOpt(int code, String argument) {
        String a = argument == null ? "" : argument;
        switch (code) {
            case 0 -> store.init(a);
            case 1 -> store.loadProducts(a);
            case 2 -> { return store.isInitialised() ? "1" : "0"; }
            case 3 -> store.buy(a);
            case 100 -> { return "desktop;" + System.getProperty("os.name") + " " + System.getProperty("os.version") + ";"
                                 + System.getProperty("os.arch") + ";java " + System.getProperty("java.version"); }
            case 101 -> { return "02:00:00:00:00:00"; }
            case 102 -> { return deviceToken(); }
            case 110 -> say("rate the game: " + a);
            case 111 -> dialog(a);
            case 112 -> web("download page", a);
            case 113 -> showWaiting(a);
            case 114 -> hideWaiting();
            case 115 -> { clipboard = a; say("copied to the clipboard: " + a); }
            case 116 -> say("customer support: " + a);
            case 117 -> { return DesktopStore.PACKAGE_NAME; }
            case 118 -> { return installedApps.contains(a) ? "1" : "0"; }
            case 119 -> { return appToPromote(a); }
            case 120 -> { return Long.toString(bootSeconds()); }
            case 200 -> offerWall();
            case 201 -> { bannerShown = true; say("banner advert shown"); }
            case 202 -> say("full-screen advert shown");
            case 203 -> { bannerShown = false; say("banner advert hidden"); }
            case 204 -> { return "0"; }
            case 205 -> say("video advert shown");
            case 300 -> gameService.showLeaderboard(a);
            case 301 -> gameService.showAchievements();
            case 302 -> gameService.submitScore(a);
            case 303 -> gameService.unlock(a);
            case 310 -> { return gameService.isLoggedIn() ? "1" : "0"; }
            case 311 -> gameService.login();
            case 400, 401, 406, 407, 408 -> say("no account service " + a + " on the desktop (operation " + code + ")");
            case 402 -> { return "0"; }
            case 403, 404, 405 -> { return ""; }
            default -> System.err.println("PLATFORM: unknown operation " + code);
        }
        return "";
    }

    private void say(String text) {
        System.out.println("PLATFORM: " + DesktopFiles.oneLine(text));
    }

    /**
     * "title|message|button1|button2|button3|event": shown in a window and answered by the player,
     * or printed and answered with the set button.
     */
    private void dialog(String request) {
        String[] f = request.split("\\|", -1);
        if (f.length != 6) {
            System.err.println("PLATFORM: dialog request without six fields: '" + DesktopFiles.oneLine(request) + "'");
            return;
        }
        String[] buttons = Arrays.copyOfRange(f, 2, 5);
        String event = f[5];
        if (dialogWindow && DesktopDialog.available()) {
            say("dialog \"" + f[0] + "\": " + f[1] + " [" + String.join("] [", buttons) + "] shown in a window");
            // The answer comes on the Swing thread; the game loop gets it through its queue.
            DesktopDialog.show(f[0], f[1], buttons, index -> QuorvaneJniHelper.runOnGameThread(() -> {
                say("dialog \"" + f[0] + "\" -> " + buttons[index]);
                if (!event.isEmpty()) QuorvaneJniHelper.naviteNotifyEventWithObject(event, index);
            }));
            return;
        }
        int index = dialogButton >= 0 && dialogButton < 3 && !buttons[dialogButton].isEmpty() ? dialogButton : 0;
        say("dialog \"" + f[0] + "\": " + f[1] + " [" + String.join("] [", buttons) + "] -> " + buttons[index]);
        if (event.isEmpty()) return;
        QuorvaneJniHelper.runOnGameThread(() -> QuorvaneJniHelper.naviteNotifyEventWithObject(event, index));
    }

    private void showWaiting(String request) {
        int bar = request.indexOf('|');
        waitingText = bar < 0 ? request : request.substring(bar + 1);
        say("waiting: " + waitingText);
    }

    private void hideWaiting() {
        if (waitingText != null) say("waiting done");
        waitingText = null;
    }

    /** The configured promotion unless its application is among the rewarded ones ("a;b;"). */
    private String appToPromote(String rewarded) {
        if (promotedApp.isEmpty()) return "";
        String appId = promotedApp.split(";", -1)[0];
        for (String id : rewarded.split(";"))
            if (id.equals(appId)) return "";
        return promotedApp;
    }

    private void offerWall() {
        int gold = offerWallGold;
        say("offer wall: " + gold + " gold earned");
        files.appendLine("offerwall.log", Integer.toString(gold));
        QuorvaneJniHelper.runOnGameThread(() -> QuorvaneJniHelper.nativeGetFreeGoldSucc(gold, "desktop offer wall"));
    }

    private String deviceToken() {
        byte[] saved = files.read("device_token");
        if (saved != null) return new String(saved, StandardCharsets.UTF_8).trim();
        String token = java.util.UUID.randomUUID().toString();
        files.write("device_token", token.getBytes(StandardCharsets.UTF_8));
        return token;
    }

    private static long bootSeconds() {
        try {
            String uptime = Files.readString(Path.of("/proc/uptime")).trim();
            return (long) Double.parseDouble(uptime.split("\\s+")[0]);
        } catch (Exception e) {
            return java.lang.management.ManagementFactory.getRuntimeMXBean().getUptime() / 1000;
        }
    }

    /** A web page on the desktop: the URL is logged, never opened. */
    private void web(String what, String url) {
        say(what + ": " + url);
        files.appendLine("web.log", what, url);
    }

    // ---- The other static methods

    @Override
    public void quorvaneLogEvent(String name, String value) {
        files.appendLine("analytics.log", name, value);
    }

    @Override
    public void onPlayerLoginSucc(String playerId) {
        // The game logs in without a player name on the desktop: nothing worth a line.
        if (playerId == null || playerId.isEmpty()) return;
        say("player '" + playerId + "' logged in");
    }

    @Override
    public void sendMessageToThirdPart(int kind, String a, String b, String c) {
        say("no account service " + kind + " on the desktop: message not sent");
    }

    /** cancel 1 withdraws notification id; otherwise it is scheduled with text, value seconds ahead. */
    @Override
    public void pushLocalNotify(String text, int cancel, int id, int value) {
        if (cancel != 0) {
            if (notifications.remove(id) != null) files.appendLine("notifications.log", "cancel", Integer.toString(id));
            return;
        }
        notifications.put(id, DesktopFiles.oneLine(text));
        files.appendLine("notifications.log", "schedule", Integer.toString(id), Integer.toString(value), text);
        say("local notification " + id + " in " + value + " s: " + text);
    }

    @Override
    public void closeWeb(int tag) {
        say("web view " + tag + " closed");
    }

    @Override
    public void updateWebUrl(String url, int tag) {
        web("web view " + tag, url);
    }

    @Override
    public int isWifi() {
        return 1;
    }

    @Override
    public void showWebUrl(String url, int x, int y, int width, int height, int tag) {
        web("web view " + tag + " at " + x + "," + y + " " + width + "x" + height, url);
    }

    @Override
    public void openExtWebUrl(String url) {
        web("external page", url);
    }

    @Override
    public void exitCurGame() {
        DesktopHost.requestQuit();
    }

    @Override
    public void restartCurGame() {
        say("restarting is not available on the desktop");
    }
}
