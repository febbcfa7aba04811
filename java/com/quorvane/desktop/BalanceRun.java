package com.quorvane.desktop;

import java.io.IOException;
import java.io.UncheckedIOException;
import java.nio.file.Files;
import java.nio.file.LinkOption;
import java.nio.file.Path;
import java.nio.file.Paths;
import java.nio.file.StandardCopyOption;
import java.util.ArrayDeque;
import java.util.ArrayList;
import java.util.Comparator;
import java.util.List;
import java.util.stream.Stream;

/**
 * A balance report's run: every battle (skill by skill, battle by battle) is played by a worker
 * process of its own, from a copy of the save folder and with a seed made from the run's seed and
 * the battle's number, so that the rows are the same whatever the number of workers. Up to
 * {@code -j} workers run at a time; the report is drawn from their summaries once all are done.
 */
final class BalanceRun {
    private BalanceRun() {}

    private record Unit(int index, String skill, long seed, Path summary, Path log, Path save) {}

    /** The seed of battle `index` of a run with seed `seed` (32 bits, as --seed). */
    static long unitSeed(long seed, int index) {
        long h = (seed ^ 0x9E3779B97F4A7C15L) + 0x632BE59BD9B4E019L * (index + 1L);
        h = (h ^ (h >>> 31)) * 0xBF58476D1CE4E5B9L;
        h ^= h >>> 29;
        return h & 0xFFFFFFFFL;
    }

    static int run(DesktopLauncher.Options o) {
        PlaySession s = o.session;
        // Checked before any battle is played.
        Path report = Paths.get(s.balanceReport).toAbsolutePath();
        if (!Files.isDirectory(report.getParent()) || !Files.isWritable(report.getParent())) {
            System.err.println("glyphfall-play: cannot write the balance report into " + report.getParent());
            return 5;
        }
        System.loadLibrary("glyphfall");
        Path work;
        try {
            work = Files.createTempDirectory("glyphfall-balance");
        } catch (IOException e) {
            System.err.println("glyphfall-play: cannot make a folder for the workers: " + e.getMessage());
            return 5;
        }
        try {
            String[] skills = s.skills.split(",");
            List<Unit> units = new ArrayList<>();
            for (int k = 0; k < skills.length; ++k) {
                for (int b = 0; b < s.battles; ++b) {
                    int i = units.size();
                    units.add(new Unit(i, skills[k].trim(), unitSeed(s.seed, i), work.resolve("battle-" + i + ".summary"),
                                       work.resolve("battle-" + i + ".log"), work.resolve("save-" + i)));
                }
            }
            int jobs = Math.max(1, Math.min(s.jobs, units.size()));
            System.out.println("AUTOPLAY: balance report of " + units.size() + " battles, " + jobs + " at a time");
            System.out.flush();
            ArrayDeque<Unit> waiting = new ArrayDeque<>(units);
            List<Process> running = new ArrayList<>();
            List<Unit> runningUnits = new ArrayList<>();
            int done = 0;
            PlaySession.nativeProgress(0, units.size());
            while (!waiting.isEmpty() || !running.isEmpty()) {
                while (running.size() < jobs && !waiting.isEmpty()) {
                    Unit u = waiting.poll();
                    copySave(o.saveDir, u.save());
                    running.add(start(o, u));
                    runningUnits.add(u);
                }
                // The first worker to end.
                int ended = -1;
                while (ended < 0) {
                    for (int i = 0; i < running.size() && ended < 0; ++i)
                        if (!running.get(i).isAlive()) ended = i;
                    if (ended < 0) {
                        try {
                            running.get(0).onExit().get(200, java.util.concurrent.TimeUnit.MILLISECONDS);
                        } catch (java.util.concurrent.TimeoutException e) {
                            // look again
                        } catch (Exception e) {
                            throw new IllegalStateException(e);
                        }
                    }
                }
                Process p = running.remove(ended);
                Unit u = runningUnits.remove(ended);
                if (p.exitValue() != 0 || !Files.isRegularFile(u.summary())) {
                    for (Process other : running) other.destroy();
                    PlaySession.nativeProgress(0, 0);
                    System.err.println("glyphfall-play: the worker of battle " + (u.index() + 1) + " (" + u.skill()
                        + ", seed " + u.seed() + ") ended with " + p.exitValue() + "; its output:");
                    try {
                        List<String> lines = Files.readAllLines(u.log());
                        for (String line : lines.subList(Math.max(0, lines.size() - 20), lines.size()))
                            System.err.println("  " + line);
                    } catch (IOException e) {
                        System.err.println("  (unreadable: " + e.getMessage() + ")");
                    }
                    return p.exitValue() == 0 ? 5 : p.exitValue();
                }
                PlaySession.nativeProgress(++done, units.size());
            }
            String[] summaries = units.stream().map(u -> u.summary().toString()).toArray(String[]::new);
            return PlaySession.nativeMergeBalance(s.balanceReport, summaries, s.skills);
        } catch (IOException e) {
            System.err.println("glyphfall-play: the balance report's workers: " + e.getMessage());
            return 5;
        } finally {
            removeTree(work);
        }
    }

    private static Process start(DesktopLauncher.Options o, Unit u) throws IOException {
        List<String> cmd = new ArrayList<>();
        // The java command the launcher script ran (an emulator and the target's java in a cross
        // build), else this JVM's own.
        String javaCommand = System.getProperty("glyphfall.javaCommand", "");
        if (javaCommand.isEmpty())
            cmd.add(Paths.get(System.getProperty("java.home"), "bin", "java").toString());
        else
            cmd.addAll(List.of(javaCommand.split("\n")));
        for (String key : System.getProperties().stringPropertyNames())
            if (key.startsWith("glyphfall.") || key.equals("java.library.path"))
                cmd.add("-D" + key + "=" + System.getProperty(key));
        cmd.add("-cp");
        cmd.add(System.getProperty("java.class.path"));
        cmd.add(DesktopLauncher.class.getName());
        cmd.addAll(List.of("--headless", "--size", o.width + "x" + o.height, "--save-dir", u.save().toString(),
                           "--autoplay", "--battles", "1", "--skill", u.skill(), "--seed", Long.toString(u.seed()),
                           "--balance-worker", u.summary().toString()));
        if (!o.resources.isEmpty()) cmd.addAll(List.of("--resources", o.resources));
        if (o.session.draw) cmd.add("--draw");
        ProcessBuilder b = new ProcessBuilder(cmd);
        b.redirectErrorStream(true);
        b.redirectOutput(u.log().toFile());
        return b.start();
    }

    /** The save folder's files (not links) into a fresh folder; an absent folder gives an empty one. */
    private static void copySave(String from, Path to) throws IOException {
        Files.createDirectories(to);
        Path source = Paths.get(from);
        if (!Files.isDirectory(source, LinkOption.NOFOLLOW_LINKS)) return;
        try (Stream<Path> all = Files.walk(source)) {
            for (Path p : (Iterable<Path>) all::iterator) {
                Path target = to.resolve(source.relativize(p).toString());
                if (Files.isDirectory(p, LinkOption.NOFOLLOW_LINKS))
                    Files.createDirectories(target);
                else if (Files.isRegularFile(p, LinkOption.NOFOLLOW_LINKS))
                    Files.copy(p, target, StandardCopyOption.REPLACE_EXISTING);
            }
        }
    }

    private static void removeTree(Path root) {
        try (Stream<Path> all = Files.walk(root)) {
            all.sorted(Comparator.reverseOrder()).forEach(p -> p.toFile().delete());
        } catch (IOException | UncheckedIOException e) {
            System.err.println("glyphfall-play: the workers' folder " + root + " is left: " + e.getMessage());
        }
    }
}
