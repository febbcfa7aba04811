package com.quorvane.desktop;

import com.quorvane.QuorvaneJniHelper;
import java.io.ByteArrayInputStream;
import java.io.ByteArrayOutputStream;
import java.io.IOException;
import java.util.Properties;
import java.util.TreeMap;

/**
 * A local game service: a login that always succeeds, achievements and leaderboards kept in
 * "desktop/game_service.properties" in the save folder ("achievement.ID=unlock time in ms",
 * "leaderboard.ID=best score").
 */
final class DesktopGameService {
    static final String FILE = "game_service.properties";

    private final DesktopFiles files;
    private final Properties state = new Properties();
    private boolean loggedIn;

    DesktopGameService(DesktopFiles files) {
        this.files = files;
        byte[] bytes = files.read(FILE);
        if (bytes != null) {
            try {
                state.load(new ByteArrayInputStream(bytes));
            } catch (IOException | IllegalArgumentException e) {
                System.err.println("PLATFORM: game service: " + files.file(FILE) + " is unreadable, starting empty");
                state.clear();
                files.keepAside(FILE);
            }
        }
    }

    boolean isLoggedIn() {
        return loggedIn;
    }

    /** Code 311: logged in at once; the game hears it through the queue. */
    void login() {
        loggedIn = true;
        QuorvaneJniHelper.runOnGameThread(() -> QuorvaneJniHelper.naviteNotifyEvent("GOOGLE_PLAY_SERVER_LOGIN_SUCC"));
    }

    /** Code 302: "id:score"; the identifier ends at the last ":". Keeps the best score. */
    void submitScore(String argument) {
        String a = argument == null ? "" : argument;
        int colon = a.lastIndexOf(':');
        long score;
        try {
            if (colon <= 0) throw new NumberFormatException();
            score = Long.parseLong(a.substring(colon + 1).trim());
        } catch (NumberFormatException e) {
            System.err.println("PLATFORM: game service: bad score '" + DesktopFiles.oneLine(a) + "'");
            return;
        }
        String key = "leaderboard." + a.substring(0, colon);
        long best = parse(state.getProperty(key));
        if (state.getProperty(key) == null || score > best) {
            state.setProperty(key, Long.toString(score));
            save();
        }
        System.out.println("PLATFORM: game service: score " + score + " on " + DesktopFiles.oneLine(a.substring(0, colon)));
    }

    /** Code 303: unlocks an achievement once. */
    void unlock(String achievementId) {
        if (achievementId == null || achievementId.isEmpty()) {
            System.err.println("PLATFORM: game service: unlock without an achievement");
            return;
        }
        String key = "achievement." + achievementId;
        if (state.getProperty(key) != null) return;
        state.setProperty(key, Long.toString(System.currentTimeMillis()));
        save();
        System.out.println("PLATFORM: game service: achievement " + DesktopFiles.oneLine(achievementId) + " unlocked");
    }

    /** Code 300: prints the leaderboard. */
    void showLeaderboard(String id) {
        String best = state.getProperty("leaderboard." + (id == null ? "" : id));
        System.out.println("PLATFORM: leaderboard " + DesktopFiles.oneLine(id) + ": best " + (best == null ? "none" : best));
    }

    /** Code 301: prints the unlocked achievements. */
    void showAchievements() {
        TreeMap<String, String> unlocked = new TreeMap<>();
        for (String k : state.stringPropertyNames())
            if (k.startsWith("achievement.")) unlocked.put(k.substring("achievement.".length()), state.getProperty(k));
        System.out.println("PLATFORM: achievements unlocked: " + DesktopFiles.oneLine(String.join(", ", unlocked.keySet())));
    }

    private static long parse(String text) {
        try {
            return text == null ? 0 : Long.parseLong(text.trim());
        } catch (NumberFormatException e) {
            return 0;
        }
    }

    private void save() {
        if (!files.enabled()) return;
        ByteArrayOutputStream out = new ByteArrayOutputStream();
        try {
            state.store(out, "Glyphfall desktop game service");
        } catch (IOException e) {
            return;
        }
        files.write(FILE, out.toByteArray());
    }
}
