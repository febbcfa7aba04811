package com.quorvane.desktop;

/**
 * The launcher's session options: the autoplayer, recordings and their replay, the gallery and the
 * balance report. The launcher hands every option it does not know to {@link #parseOption}, starts
 * the session after the view is open and finishes it after the frame loop. The work is native
 * (Classes/autoplay); this class only parses and passes on.
 */
final class PlaySession {
    static final String USAGE = String.join("\n",
        "  --autoplay                the game plays itself through touches and keys (summary at the end)",
        "  --battles N               battles the autoplayer plays (default 3; per skill for a balance report)",
        "  --skill LEVEL[,LEVEL...]  how well it plays: novice (1), casual (2), skilled (3), expert (4);",
        "                            lower levels draw sloppier strokes more often and react later (default skilled)",
        "  --seed N                  seed of the battles and of the autoplayer (default: from the clock)",
        "  --record FILE             write every input event, the seed and the configuration's hash to FILE",
        "  --replay FILE             play FILE back at the same frames and check its frame hashes",
        "  --hash-every N            a frame hash every N frames in a recording, and one after the last (default 30)",
        "  --gallery DIR             one PNG per screen and state reached, and contact-sheet.png",
        "  --balance-report FILE.png survival, escapes per wave and score per level and skill (and FILE.csv);",
        "                            each battle is played from a copy of the save folder in a worker process",
        "  -j, --jobs N              worker processes of a balance report (default: one per core)",
        "  --draw                    draw every frame (headless runs without --screenshots draw only the",
        "                            gallery's pictures; their recordings hash the game's state, not pixels)",
        "Exit codes: 0 done, 1 no view, 2 bad option, 3 recording refused, 4 replay does not match,",
        "5 session output not written, 6 the save folder is in use by another process, 7 progress not kept",
        "(the save folder cannot be written, or a save failed).");

    boolean autoplay;
    int battles = 3;
    String skills = "skilled";
    Long seed;
    String record = "";
    String replay = "";
    int hashEvery = 30;
    String gallery = "";
    String balanceReport = "";
    int jobs = Runtime.getRuntime().availableProcessors();
    boolean draw;
    // A balance report's worker: plays its battles and writes their summary to this file.
    String balanceWorker = "";
    // Nothing is drawn (set by the launcher: headless, no screenshots, no gallery, no --draw).
    boolean simulate;

    /** The most battles of all skills one run plays (Autoplayer::kMaxBattles). */
    static final int MAX_BATTLES = 47720;

    boolean active() {
        return autoplay || !record.isEmpty() || !replay.isEmpty() || !balanceReport.isEmpty();
    }

    /** Consumes the option at args[i]; returns how many extra arguments it took, or -1 if unknown. */
    int parseOption(String[] args, int i) {
        String a = args[i];
        switch (a) {
            case "--autoplay" -> autoplay = true;
            case "--battles" -> battles = positive(value(args, i + 1, a), a);
            case "--skill" -> skills = skillList(value(args, i + 1, a));
            case "--seed" -> seed = seedValue(value(args, i + 1, a));
            case "--record" -> record = value(args, i + 1, a);
            case "--replay" -> replay = value(args, i + 1, a);
            case "--hash-every" -> hashEvery = positive(value(args, i + 1, a), a);
            case "--gallery" -> gallery = value(args, i + 1, a);
            case "--balance-report" -> balanceReport = value(args, i + 1, a);
            case "-j", "--jobs" -> jobs = positive(value(args, i + 1, a), a);
            case "--balance-worker" -> balanceWorker = value(args, i + 1, a);
            case "--draw" -> draw = true;
            default -> {
                return -1;
            }
        }
        return a.equals("--autoplay") || a.equals("--draw") ? 0 : 1;
    }

    /** Checks the combination once every option is read. */
    void validate() {
        if (!record.isEmpty() && !replay.isEmpty())
            throw new IllegalArgumentException("--record and --replay cannot be used together");
        if (!replay.isEmpty() && (autoplay || !balanceReport.isEmpty()))
            throw new IllegalArgumentException("--replay plays a recording; it takes no --autoplay or --balance-report");
        if (!balanceReport.isEmpty()) {
            if (!balanceReport.endsWith(".png"))
                throw new IllegalArgumentException("--balance-report wants a .png file name");
            if (skills.split(",").length < 2)
                throw new IllegalArgumentException("--balance-report wants two or more skill levels (--skill novice,expert)");
            if (!record.isEmpty() || !gallery.isEmpty())
                throw new IllegalArgumentException(
                    "--balance-report plays its battles in worker processes; it takes no --record or --gallery");
            autoplay = true;
        }
        long all = (long) battles * skills.split(",").length;
        if (all > MAX_BATTLES)
            throw new IllegalArgumentException("--battles " + battles + " of " + skills.split(",").length
                + " skill(s) is " + all + " battles; a run plays at most " + MAX_BATTLES);
        if (seed == null) seed = System.currentTimeMillis() / 1000;
    }

    /** Starts the session: null when it runs, else the reason it cannot. */
    String start() {
        String error = nativeStart(record, replay, seed, hashEvery, autoplay, battles, skills, gallery,
                                   balanceWorker.isEmpty() ? balanceReport : "", simulate, balanceWorker);
        if (!error.isEmpty()) return error;
        // Store orders are stamped with the session's clock, so that a replay makes the same ones.
        DesktopStore.clock = PlaySession::nativeNowMillis;
        return null;
    }

    /** Ends the session: prints the summary, writes the recording or checks the replay; the exit code. */
    int finish() {
        return nativeFinish();
    }

    private static String skillList(String text) {
        for (String s : text.split(",")) {
            if (skillLevel(s.trim()) < 0)
                throw new IllegalArgumentException("--skill wants novice, casual, skilled, expert or 1-4, not '" + s + "'");
        }
        return text;
    }

    static int skillLevel(String s) {
        return switch (s) {
            case "novice", "1" -> 1;
            case "casual", "2" -> 2;
            case "skilled", "3" -> 3;
            case "expert", "4" -> 4;
            default -> -1;
        };
    }

    private static long seedValue(String text) {
        try {
            long v = Long.parseLong(text.trim());
            if (v >= 0 && v <= 0xFFFFFFFFL) return v;
        } catch (NumberFormatException e) {
            // reported below
        }
        throw new IllegalArgumentException("--seed wants a number from 0 to 4294967295, not '" + text + "'");
    }

    private static String value(String[] args, int i, String option) {
        if (i >= args.length) throw new IllegalArgumentException(option + " wants a value");
        return args[i];
    }

    private static int positive(String text, String option) {
        try {
            int v = Integer.parseInt(text.trim());
            if (v > 0) return v;
        } catch (NumberFormatException e) {
            // reported below
        }
        throw new IllegalArgumentException(option + " wants a positive number, not '" + text + "'");
    }

    private static native String nativeStart(String record, String replay, long seed, int hashEvery, boolean autoplay,
                                             int battles, String skills, String gallery, String balanceReport,
                                             boolean simulate, String balanceWorker);
    private static native int nativeFinish();
    /** Merges the workers' summary files (in battle order), prints the summary, writes the report. */
    static native int nativeMergeBalance(String report, String[] summaries, String skills);
    /** Battles done of all on standard error: an updating line on a terminal, else plain lines. */
    static native void nativeProgress(int done, int total);
    /** The session's clock (it moves one frame step per frame), in milliseconds. */
    private static native long nativeNowMillis();
}
