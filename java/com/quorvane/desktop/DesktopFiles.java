package com.quorvane.desktop;

import java.io.IOException;
import java.nio.charset.StandardCharsets;
import java.nio.file.AtomicMoveNotSupportedException;
import java.nio.file.Files;
import java.nio.file.Path;
import java.nio.file.StandardCopyOption;
import java.nio.file.StandardOpenOption;
import java.time.Instant;

/**
 * The desktop platform's files, all in the folder "desktop" of the game's save folder. Without a
 * save folder nothing is written (the platform keeps its state in memory).
 */
final class DesktopFiles {
    private final Path folder;

    /** saveFolder may be null: no files. */
    DesktopFiles(Path saveFolder) {
        this.folder = saveFolder == null ? null : saveFolder.resolve("desktop");
    }

    boolean enabled() {
        return folder != null;
    }

    /** The path of a file of the folder, or null without a save folder. */
    Path file(String name) {
        return folder == null ? null : folder.resolve(name);
    }

    /** The bytes of a file, or null when it is missing or unreadable. */
    byte[] read(String name) {
        Path p = file(name);
        if (p == null || !Files.isRegularFile(p)) return null;
        try {
            return Files.readAllBytes(p);
        } catch (IOException e) {
            System.err.println("PLATFORM: cannot read " + p + ": " + e.getMessage());
            return null;
        }
    }

    /** Replaces a file atomically (temporary file, then rename); false when it cannot be written. */
    boolean write(String name, byte[] bytes) {
        Path p = file(name);
        if (p == null) return false;
        try {
            Files.createDirectories(folder);
            Path tmp = Files.createTempFile(folder, name, ".tmp");
            try {
                Files.write(tmp, bytes);
                try {
                    Files.move(tmp, p, StandardCopyOption.REPLACE_EXISTING, StandardCopyOption.ATOMIC_MOVE);
                } catch (AtomicMoveNotSupportedException e) {
                    Files.move(tmp, p, StandardCopyOption.REPLACE_EXISTING);
                }
            } finally {
                Files.deleteIfExists(tmp);
            }
            return true;
        } catch (IOException e) {
            System.err.println("PLATFORM: cannot write " + p + ": " + e.getMessage());
            return false;
        }
    }

    /** Keeps an unreadable file as name + ".damaged" before it is replaced. */
    void keepAside(String name) {
        Path p = file(name);
        if (p == null || !Files.exists(p)) return;
        try {
            Files.move(p, file(name + ".damaged"), StandardCopyOption.REPLACE_EXISTING);
            System.err.println("PLATFORM: kept the unreadable " + p + " as " + name + ".damaged");
        } catch (IOException e) {
            System.err.println("PLATFORM: cannot keep " + p + " aside: " + e.getMessage());
        }
    }

    /** Appends one line: the time, then the fields, separated by tabs. */
    void appendLine(String name, String... fields) {
        Path p = file(name);
        if (p == null) return;
        StringBuilder line = new StringBuilder(Instant.now().toString());
        for (String f : fields) line.append('\t').append(oneLine(f));
        line.append('\n');
        try {
            Files.createDirectories(folder);
            Files.write(p, line.toString().getBytes(StandardCharsets.UTF_8), StandardOpenOption.CREATE,
                        StandardOpenOption.APPEND);
        } catch (IOException e) {
            System.err.println("PLATFORM: cannot append to " + p + ": " + e.getMessage());
        }
    }

    /** A text for a log line: null as "", tabs and line breaks (and other controls) as spaces. */
    static String oneLine(String text) {
        if (text == null) return "";
        StringBuilder out = new StringBuilder(text.length());
        for (int i = 0; i < text.length(); ++i) {
            char c = text.charAt(i);
            out.append(Character.isISOControl(c) ? ' ' : c);
        }
        return out.toString();
    }
}
