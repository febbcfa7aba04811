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

    /** saveFolder may be null: no files. Temporary files an interrupted write left are removed. */
    DesktopFiles(Path saveFolder) {
        this.folder = saveFolder == null ? null : saveFolder.resolve("desktop");
        removeStaleTemporaryFiles();
    }

    /** Temporary files of write() older than an hour: no write takes that long. */
    private void removeStaleTemporaryFiles() {
        if (folder == null || !Files.isDirectory(folder)) return;
        long before = System.currentTimeMillis() - 3_600_000L;
        try (java.nio.file.DirectoryStream<Path> entries = Files.newDirectoryStream(folder, "*.gftmp.*.tmp")) {
            for (Path p : entries) {
                if (Files.isRegularFile(p, java.nio.file.LinkOption.NOFOLLOW_LINKS)
                        && Files.getLastModifiedTime(p, java.nio.file.LinkOption.NOFOLLOW_LINKS).toMillis() < before)
                    Files.deleteIfExists(p);
            }
        } catch (IOException | java.nio.file.DirectoryIteratorException e) {
            // A folder that fails while it is read (EOVERFLOW, I/O errors) throws the latter.
            System.err.println("PLATFORM: cannot clear temporary files in " + folder + ": " + e.getMessage());
        }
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

    /**
     * Replaces a file atomically, as the native side does: a temporary file with a unique name,
     * created exclusively (a link there is not followed), flushed to disk, then renamed over the
     * file. False when it cannot be written; the old content then stays.
     */
    boolean write(String name, byte[] bytes) {
        Path p = file(name);
        if (p == null) return false;
        try {
            Files.createDirectories(folder);
            Path tmp = Files.createTempFile(folder, name + ".gftmp.", ".tmp");
            try {
                try (java.nio.channels.FileChannel out =
                             java.nio.channels.FileChannel.open(tmp, StandardOpenOption.WRITE)) {
                    java.nio.ByteBuffer buffer = java.nio.ByteBuffer.wrap(bytes);
                    while (buffer.hasRemaining()) out.write(buffer);
                    out.force(true);
                }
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
        StringBuilder line = new StringBuilder(timestamp(Instant.now()));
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

    /**
     * The text of Instant.toString() (ISO-8601 in UTC, the fraction in groups of three digits, as
     * many as it needs), made without java.time's formatter, whose first use costs 5-15 ms (the
     * game logs its start before its first frame). Years outside 0000-9999 go to toString().
     */
    static String timestamp(Instant t) {
        long seconds = t.getEpochSecond();
        long days = Math.floorDiv(seconds, 86_400L);
        int ofDay = (int) Math.floorMod(seconds, 86_400L);
        // The civil date of a day count from 1970-01-01, in eras of 400 years from 0000-03-01.
        long z = days + 719_468L;
        long era = Math.floorDiv(z, 146_097L);
        long ofEra = z - era * 146_097L;
        long yearOfEra = (ofEra - ofEra / 1_460 + ofEra / 36_524 - ofEra / 146_096) / 365;
        long dayOfYear = ofEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
        long shifted = (5 * dayOfYear + 2) / 153;
        long day = dayOfYear - (153 * shifted + 2) / 5 + 1;
        long month = shifted < 10 ? shifted + 3 : shifted - 9;
        long year = yearOfEra + era * 400 + (month <= 2 ? 1 : 0);
        if (year < 0 || year > 9999) return t.toString();
        StringBuilder out = new StringBuilder(30);
        digits(out, year, 4).append('-');
        digits(out, month, 2).append('-');
        digits(out, day, 2).append('T');
        digits(out, ofDay / 3600, 2).append(':');
        digits(out, ofDay / 60 % 60, 2).append(':');
        digits(out, ofDay % 60, 2);
        int nanos = t.getNano();
        if (nanos != 0) {
            out.append('.');
            if (nanos % 1_000_000 == 0) digits(out, nanos / 1_000_000, 3);
            else if (nanos % 1_000 == 0) digits(out, nanos / 1_000, 6);
            else digits(out, nanos, 9);
        }
        return out.append('Z').toString();
    }

    private static StringBuilder digits(StringBuilder out, long value, int width) {
        String text = Long.toString(value);
        for (int i = text.length(); i < width; ++i) out.append('0');
        return out.append(text);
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
