package com.quorvane.desktop;

import com.quorvane.QuorvaneJniHelper;
import java.io.ByteArrayInputStream;
import java.io.ByteArrayOutputStream;
import java.io.IOException;
import java.text.SimpleDateFormat;
import java.util.ArrayList;
import java.util.Date;
import java.util.LinkedHashMap;
import java.util.List;
import java.util.Map;
import java.util.Properties;
import java.util.TreeMap;
import java.util.regex.Matcher;
import java.util.regex.Pattern;

/**
 * A local game service: a login that always succeeds, achievements and leaderboards kept in
 * "desktop/game_service.properties" in the save folder ("achievement.ID=unlock time in ms",
 * "leaderboard.ID=best score", "scores.ID=the player's submitted scores, newest last, as
 * score@time in ms, comma separated", the last 50).
 *
 * The achievements list (code 301) and the leaderboard (code 300) are shown in a window when one
 * can be shown (as the platform's own service shows them on a phone), else printed. The list names
 * every achievement of the catalogue (the game's configuration, as a phone's service knows the
 * achievements registered for the game) with its state, and any other unlocked one.
 */
final class DesktopGameService {
    static final String FILE = "game_service.properties";
    static final int KEPT_SCORES = 50;

    /** One achievement of the catalogue: its identifier and what unlocks it. */
    record Achievement(String id, String goal) {}

    private final DesktopFiles files;
    private final Properties state = new Properties();
    private final Map<String, Achievement> catalogue = new LinkedHashMap<>();
    private boolean loggedIn;
    private boolean windows;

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

    /** True: the lists are shown in a window when a display exists. */
    void setWindows(boolean on) {
        windows = on;
    }

    /**
     * The achievements the game has, from its configuration document (the "AchievementConfig"
     * entries: "googleKey" the identifier, "type" and "value" the goal). Entries without an
     * identifier are skipped; a document without any leaves the catalogue empty.
     */
    void setCatalogue(String configJson) {
        catalogue.clear();
        if (configJson == null) return;
        Matcher entry = Pattern.compile("\\{[^{}]*\"googleKey\"[^{}]*\\}").matcher(configJson);
        while (entry.find()) {
            String e = entry.group();
            String id = field(e, "googleKey");
            if (id == null || id.isEmpty()) continue;
            catalogue.put(id, new Achievement(id, goal(field(e, "type"), field(e, "value"))));
        }
    }

    private static String field(String object, String name) {
        Matcher m = Pattern.compile("\"" + name + "\"\\s*:\\s*(\"([^\"]*)\"|-?\\d+)").matcher(object);
        if (!m.find()) return null;
        return m.group(2) != null ? m.group(2) : m.group(1);
    }

    private static String goal(String type, String value) {
        String v = value == null ? "?" : value;
        return switch (type == null ? "" : type) {
            case "0" -> "score " + v + " in a battle";
            case "1" -> "use an item " + v + " times in a battle";
            case "2" -> "hit " + v + " monsters with one stroke";
            default -> "goal " + v;
        };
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
        String id = a.substring(0, colon);
        String key = "leaderboard." + id;
        long best = parse(state.getProperty(key));
        if (state.getProperty(key) == null || score > best) state.setProperty(key, Long.toString(score));
        List<String> kept = new ArrayList<>(scoreEntries(id));
        kept.add(score + "@" + System.currentTimeMillis());
        if (kept.size() > KEPT_SCORES) kept = kept.subList(kept.size() - KEPT_SCORES, kept.size());
        state.setProperty("scores." + id, String.join(",", kept));
        save();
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

    private List<String> scoreEntries(String id) {
        List<String> out = new ArrayList<>();
        String list = state.getProperty("scores." + id);
        if (list == null) return out;
        for (String e : list.split(","))
            if (!e.isEmpty()) out.add(e);
        return out;
    }

    private static String when(long millis) {
        return millis <= 0 ? "" : new SimpleDateFormat("yyyy-MM-dd HH:mm").format(new Date(millis));
    }

    /** The leaderboard's rows: the player's submitted scores, best first (rank, score, when). */
    List<String[]> leaderboardRows(String id) {
        List<long[]> scores = new ArrayList<>();
        for (String e : scoreEntries(id == null ? "" : id)) {
            int at = e.indexOf('@');
            scores.add(new long[] {parse(at < 0 ? e : e.substring(0, at)), at < 0 ? 0 : parse(e.substring(at + 1))});
        }
        // Best first; equal scores, the earlier first.
        scores.sort((x, y) -> x[0] != y[0] ? Long.compare(y[0], x[0]) : Long.compare(x[1], y[1]));
        List<String[]> rows = new ArrayList<>();
        for (long[] s : scores) rows.add(new String[] {Integer.toString(rows.size() + 1), Long.toString(s[0]), when(s[1])});
        String best = state.getProperty("leaderboard." + (id == null ? "" : id));
        // A best kept from before the scores were listed.
        if (rows.isEmpty() && best != null) rows.add(new String[] {"1", best, ""});
        return rows;
    }

    /** The achievements' rows: identifier, goal, state ("unlocked DATE" or "locked"). */
    List<String[]> achievementRows() {
        List<String[]> rows = new ArrayList<>();
        TreeMap<String, String> unlocked = new TreeMap<>();
        for (String k : state.stringPropertyNames())
            if (k.startsWith("achievement.")) unlocked.put(k.substring("achievement.".length()), state.getProperty(k));
        for (Achievement a : catalogue.values()) {
            String at = unlocked.remove(a.id());
            rows.add(new String[] {a.id(), a.goal(), at == null ? "locked" : "unlocked " + when(parse(at))});
        }
        for (Map.Entry<String, String> e : unlocked.entrySet())
            rows.add(new String[] {e.getKey(), "", "unlocked " + when(parse(e.getValue()))});
        return rows;
    }

    /** The rows as printed lines, one per row, fields separated by " | ". */
    static String text(List<String[]> rows) {
        StringBuilder out = new StringBuilder();
        for (String[] r : rows) {
            List<String> cells = new ArrayList<>();
            for (String c : r)
                if (!c.isEmpty()) cells.add(DesktopFiles.oneLine(c));
            out.append(String.join(" | ", cells)).append('\n');
        }
        return out.toString();
    }

    /** Code 300: the leaderboard with the player's submitted scores. */
    void showLeaderboard(String id) {
        List<String[]> rows = leaderboardRows(id);
        String title = "Leaderboard " + (id == null ? "" : id);
        if (windows && DesktopDialog.available()) {
            System.out.println("PLATFORM: leaderboard " + DesktopFiles.oneLine(id) + ": " + rows.size() + " scores shown in a window");
            DesktopDialog.showTable(title, rows.isEmpty() ? "No score submitted yet." : "Your submitted scores",
                                    new String[] {"Rank", "Score", "Submitted"}, rows);
            return;
        }
        System.out.println("PLATFORM: leaderboard " + DesktopFiles.oneLine(id) + ": "
                           + (rows.isEmpty() ? "no scores" : rows.size() + " scores, best " + rows.get(0)[1]));
        for (String line : text(rows).split("\n"))
            if (!line.isEmpty()) System.out.println("PLATFORM:   " + line);
    }

    /** Code 301: every achievement with its state. */
    void showAchievements() {
        List<String[]> rows = achievementRows();
        long unlocked = rows.stream().filter(r -> r[2].startsWith("unlocked")).count();
        String summary = unlocked + " of " + rows.size() + " unlocked";
        if (windows && DesktopDialog.available()) {
            System.out.println("PLATFORM: achievements: " + summary + ", shown in a window");
            DesktopDialog.showTable("Achievements", summary, new String[] {"Achievement", "Goal", "State"}, rows);
            return;
        }
        System.out.println("PLATFORM: achievements: " + summary);
        for (String line : text(rows).split("\n"))
            if (!line.isEmpty()) System.out.println("PLATFORM:   " + line);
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
