package com.quorvane.desktop;

import com.quorvane.QuorvaneJniHelper;
import com.quorvane.QuorvaneRenderer;
import java.io.File;
import java.io.IOException;
import java.nio.file.Files;
import java.nio.file.Path;
import java.nio.file.Paths;
import java.util.concurrent.CountDownLatch;

/**
 * Starts the game on the desktop: loads libglyphfall (which runs JNI_OnLoad), opens the GL view,
 * calls the renderer entry with the surface size and runs the frame loop on this thread, which is
 * the game-loop thread.
 */
public final class DesktopLauncher {
    private DesktopLauncher() {}

    /** The settings key of the configuration server (HomeView::kConfigServerKey). */
    static final String CONFIG_SERVER_KEY = "Glyphfall_ConfigServer";

    static final String USAGE = String.join("\n",
        "usage: glyphfall-play [options]",
        "  --window | --headless     a window (default when a display exists) or an offscreen surface",
        "  --size WxH                surface size in pixels (default 450x800)",
        "  --frames N                stop after N frames (default: until the window closes; 240 headless)",
        "  --screenshots DIR         write PNG screenshots into DIR (headless default: build/<preset>/screenshots)",
        "  --screenshot-every N      one screenshot every N frames (default 60), and one of the last frame",
        "  --save-dir DIR            the game's save folder (default: $GLYPHFALL_SAVE_DIR, else",
        "                            $XDG_DATA_HOME/glyphfall or ~/.local/share/glyphfall)",
        "  --resources DIR           the packaged resources",
        "  --recreate-context-at N   lose and re-create the GL context at frame N",
        "  --language CODE           the language of the texts: en (default), cn, tw, jp, es, fr, ge,",
        "                            it, kr, pu (or a standard name: zh-CN, zh-TW, ja, de, ko, pt, ...)",
        "  --config-server URL       the configuration server of the home screen's test button,",
        "                            \"http://host:port\" (kept as a setting; \"\" clears it)",
        "  --demo                    run the engine's demo scene instead of the game",
        "  -h, --help                this text",
        "  --version                 the game's version",
        PlaySession.USAGE);

    /** The surface's limits: a side, and the pixels of a frame (64 MiB of RGBA). */
    static final int MAX_SIDE = 8192;
    static final long MAX_PIXELS = 4096L * 4096L;

    static final class Options {
        Boolean headless;
        int width = 450, height = 800;
        int frames = -1;
        String screenshots;
        int screenshotEvery = 60;
        String saveDir;
        String resources = "";
        int recreateAt = -1;
        boolean demo;
        String configServer;
        String language;
        // Autoplay, record and replay (PlaySession).
        final PlaySession session = new PlaySession();
    }

    static Options parse(String[] args) {
        Options o = new Options();
        for (int i = 0; i < args.length; ++i) {
            String a = args[i];
            switch (a) {
                case "--window" -> o.headless = false;
                case "--headless" -> o.headless = true;
                case "--demo" -> o.demo = true;
                case "--size" -> {
                    String[] wh = value(args, ++i, a).split("x");
                    if (wh.length != 2) throw new IllegalArgumentException("--size wants WxH");
                    o.width = positive(wh[0], a);
                    o.height = positive(wh[1], a);
                    if (o.width > MAX_SIDE || o.height > MAX_SIDE || (long) o.width * o.height > MAX_PIXELS)
                        throw new IllegalArgumentException("--size wants at most " + MAX_SIDE + " pixels a side and "
                            + MAX_PIXELS + " in all, not " + o.width + "x" + o.height);
                }
                case "--frames" -> o.frames = positive(value(args, ++i, a), a);
                case "--screenshots" -> o.screenshots = value(args, ++i, a);
                case "--screenshot-every" -> o.screenshotEvery = positive(value(args, ++i, a), a);
                case "--save-dir" -> o.saveDir = value(args, ++i, a);
                case "--resources" -> o.resources = value(args, ++i, a);
                case "--recreate-context-at" -> o.recreateAt = positive(value(args, ++i, a), a);
                case "--config-server" -> o.configServer = value(args, ++i, a);
                case "--language" -> o.language = value(args, ++i, a);
                case "-h", "--help" -> {
                    System.out.println(USAGE);
                    System.exit(0);
                }
                case "--version" -> {
                    System.out.println("glyphfall-play " + System.getProperty("glyphfall.version", "(unknown)"));
                    System.exit(0);
                }
                default -> {
                    int used = o.session.parseOption(args, i);
                    if (used < 0) throw new IllegalArgumentException("unknown option " + a);
                    i += used;
                }
            }
        }
        if (o.headless == null) {
            String display = System.getenv("DISPLAY"), wayland = System.getenv("WAYLAND_DISPLAY");
            o.headless = (display == null || display.isEmpty()) && (wayland == null || wayland.isEmpty());
        }
        o.session.validate();
        // Headless runs that want no picture draw nothing.
        // A session ends itself (the autoplayer's last battle, the recording's last frame).
        if (o.frames < 0 && o.headless && !(o.session.autoplay || !o.session.replay.isEmpty())) o.frames = 240;
        // A session's pictures are its gallery; screenshots only when asked for.
        if (o.screenshots == null && o.headless && !o.session.active())
            o.screenshots = System.getProperty("glyphfall.defaultScreenshots");
        // Headless runs without screenshots draw nothing (a gallery has the frames of its pictures drawn).
        o.session.simulate = o.headless && !o.session.draw && o.screenshots == null;
        if (o.saveDir == null) o.saveDir = defaultSaveDir();
        // Made absolute here: the game reads relative names against the resources, not this folder.
        o.saveDir = absolute(o.saveDir);
        o.resources = absolute(o.resources);
        o.screenshots = absolute(o.screenshots);
        return o;
    }

    static String absolute(String path) {
        if (path == null || path.isEmpty()) return path;
        return Paths.get(path).toAbsolutePath().normalize().toString();
    }

    /** Why the folders cannot be used, or null when they can. */
    static String checkFolders(Options o) {
        if (!o.resources.isEmpty() && !Files.isDirectory(Paths.get(o.resources)))
            return "no resource folder at " + o.resources;
        if (o.screenshots != null) {
            Path shots = Paths.get(o.screenshots);
            try {
                Files.createDirectories(shots);
            } catch (IOException | RuntimeException e) {
                return "cannot make the screenshot folder " + o.screenshots + ": " + e.getMessage();
            }
            if (!Files.isWritable(shots)) return "cannot write into the screenshot folder " + o.screenshots;
        }
        return null;
    }

    static String defaultSaveDir() {
        String env = System.getenv("GLYPHFALL_SAVE_DIR");
        if (env != null && !env.isEmpty()) return env;
        String xdg = System.getenv("XDG_DATA_HOME");
        Path base = (xdg != null && !xdg.isEmpty()) ? Paths.get(xdg)
                                                    : Paths.get(System.getProperty("user.home"), ".local", "share");
        return base.resolve("glyphfall").toString();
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

    static void initRenderer(Options o, int width, int height) {
        if (!o.demo) {
            try {
                QuorvaneRenderer.nativeInit(width, height);
                return;
            } catch (UnsatisfiedLinkError e) {
                System.err.println("HOST: the library has no game yet; running the engine demo");
                o.demo = true;
            }
        }
        DesktopHost.nativeInitDemo(width, height);
    }

    public static void main(String[] args) {
        Options o;
        try {
            o = parse(args);
        } catch (IllegalArgumentException e) {
            System.err.println("glyphfall-play: " + e.getMessage());
            System.err.println(USAGE);
            System.exit(2);
            return;
        }
        String folders = checkFolders(o);
        if (folders != null) {
            System.err.println("glyphfall-play: " + folders);
            System.exit(1);
            return;
        }
        if (!o.session.balanceReport.isEmpty() && o.session.balanceWorker.isEmpty()) {
            System.exit(BalanceRun.run(o));
            return;
        }
        // The library loads (and, headless, starts the offscreen GL display) on a thread of its own
        // while this one sets up the platform.
        loader = new LibraryLoader(o.headless);
        loader.start();
        new File(o.saveDir).mkdirs();
        loader.finish();
        // Before anything in the save folder is read: one process at a time.
        if (!lockSaveFolder(o)) return;
        // The platform keeps its files (store key, game service, logs) in the game's save folder.
        DesktopPlatform platform = new DesktopPlatform(o.saveDir);
        // With a window the player answers the platform's dialogs; headless they take the set button.
        platform.setDialogWindow(!o.headless);
        // The game service knows the game's achievements as a phone's service knows those
        // registered for the game: from the configuration the build ships.
        if (!o.resources.isEmpty()) {
            try {
                platform.setAchievementCatalogue(Files.readString(Paths.get(o.resources, "gameConfig.json")));
            } catch (IOException | RuntimeException e) {
                System.err.println("PLATFORM: game service: no achievements list (" + e.getMessage() + ")");
            }
        }
        QuorvaneJniHelper.setPlatform(platform);
        // Before anything can show a text.
        if (o.language != null && !o.demo && QuorvaneRenderer.nativeSetLanguage(o.language) < 0) {
            System.err.println("glyphfall-play: unknown language '" + o.language + "'");
            System.err.println(USAGE);
            exitBeforeTheView(2);
            return;
        }
        if (!DesktopHost.nativeOpen(o.headless, o.width, o.height, o.saveDir + "/", o.resources)) {
            System.err.println("glyphfall-play: no GL view could be opened");
            System.exit(1);
        }
        if (o.configServer != null) DesktopHost.nativeSetSetting(CONFIG_SERVER_KEY, o.configServer);
        if (o.session.active()) startSession(o);
        initRenderer(o, DesktopHost.nativeSurfaceWidth(), DesktopHost.nativeSurfaceHeight());

        int frame = 0;
        while (!DesktopHost.isQuitRequested() && (o.frames < 0 || frame < o.frames)) {
            if (frame == o.recreateAt) DesktopHost.nativeRecreateContext();
            int next = frame + 1;
            boolean last = o.frames > 0 && next == o.frames;
            String shot = null;
            if (o.screenshots != null && (next % o.screenshotEvery == 0 || last)) {
                shot = o.screenshots + "/frame-" + fiveDigits(next) + ".png";
                DesktopHost.nativeRequestScreenshot(shot);
            }
            int status = DesktopHost.nativeFrame();
            if (status == DesktopHost.FRAME_QUIT) break;
            if (status == DesktopHost.FRAME_CONTEXT_RECREATED) {
                // The renderer entry again, as a phone calls it for a new surface; the frame follows.
                initRenderer(o, DesktopHost.nativeSurfaceWidth(), DesktopHost.nativeSurfaceHeight());
                if (shot != null) DesktopHost.nativeRequestScreenshot(shot);
                status = DesktopHost.nativeFrame();
                if (status == DesktopHost.FRAME_QUIT) break;
            }
            QuorvaneJniHelper.drainGameThreadQueue();
            frame = next;
            if (shot != null && new File(shot).isFile()) System.out.println("HOST: wrote " + shot);
        }
        int exitCode = o.session.active() ? o.session.finish() : 0;
        if (!o.demo && !SaveFolder.nativeProgressKept()) {
            System.err.println("glyphfall-play: the progress of this run was not kept in " + o.saveDir);
            if (exitCode == 0) exitCode = EXIT_NOT_KEPT;
        }
        DesktopHost.nativeClose();
        System.out.println("HOST: " + frame + " frames");
        if (exitCode != 0) System.exit(exitCode);
    }

    /** n (not negative) with zeros in front up to five digits: String.format's "%05d" without its
     *  cost at start-up (the first call loads the locale data, before the first frame). */
    static String fiveDigits(int n) {
        String digits = Integer.toString(n);
        return "00000".substring(Math.min(5, digits.length())) + digits;
    }

    /**
     * Loads libglyphfall on a thread of its own, then (headless) starts the offscreen GL display
     * there, which nativeOpen waits for if it is still under way. finish() waits for the load
     * only, and throws what the load threw.
     */
    static final class LibraryLoader extends Thread {
        private final boolean headless;
        private final CountDownLatch loaded = new CountDownLatch(1);
        private volatile Throwable failure;

        LibraryLoader(boolean headless) {
            super("glyphfall-load");
            this.headless = headless;
            setDaemon(true);
        }

        @Override
        public void run() {
            try {
                System.loadLibrary("glyphfall");
            } catch (Throwable t) {
                failure = t;
                return;
            } finally {
                loaded.countDown();
            }
            if (headless) DesktopHost.nativePrepareOffscreen();
        }

        void finish() {
            boolean interrupted = false;
            while (true) {
                try {
                    loaded.await();
                    break;
                } catch (InterruptedException e) {
                    interrupted = true;
                }
            }
            if (interrupted) Thread.currentThread().interrupt();
            Throwable t = failure;
            if (t instanceof Error error) throw error;
            if (t instanceof RuntimeException runtime) throw runtime;
            if (t != null) throw new IllegalStateException(t);
        }
    }

    /** Exit codes of the save folder: another process uses it; the progress could not be kept. */
    static final int EXIT_IN_USE = 6, EXIT_NOT_KEPT = 7;

    // The loader's thread may still be starting the offscreen display after the library loaded:
    // the process ends only once it is done, so that the exit's clean-up never runs beside it.
    private static LibraryLoader loader;

    private static void exitBeforeTheView(int code) {
        if (loader != null) {
            try {
                loader.join();
            } catch (InterruptedException e) {
                Thread.currentThread().interrupt();
            }
        }
        System.exit(code);
    }

    /**
     * Locks the save folder. Another process holding it ends this one; a folder that cannot be
     * written ends a headless run, while a window runs on and the game tells the player. False when
     * the process is ending.
     */
    private static boolean lockSaveFolder(Options o) {
        int lock = SaveFolder.nativeLock(o.saveDir);
        if (lock == SaveFolder.LOCKED) return true;
        String problem = SaveFolder.nativeProblem();
        if (lock == SaveFolder.IN_USE) {
            System.err.println("glyphfall-play: " + problem + "; end it first, or give this run another --save-dir");
            exitBeforeTheView(EXIT_IN_USE);
            return false;
        }
        if (o.headless) {
            System.err.println("glyphfall-play: " + problem + "; no progress could be kept (--save-dir gives another folder)");
            exitBeforeTheView(EXIT_NOT_KEPT);
            return false;
        }
        System.err.println("glyphfall-play: " + problem + "; progress will not be kept");
        return true;
    }

    // ---- Sessions (autoplay, record, replay)
    private static void startSession(Options o) {
        String error = o.session.start();
        if (error != null) {
            System.err.println("glyphfall-play: " + error);
            DesktopHost.nativeClose();
            System.exit(3);
        }
    }
}
