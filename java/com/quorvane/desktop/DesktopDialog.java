package com.quorvane.desktop;

import java.awt.GraphicsEnvironment;
import java.util.ArrayList;
import java.util.List;
import java.util.function.IntConsumer;
import javax.swing.JOptionPane;
import javax.swing.JPanel;
import javax.swing.JLabel;
import javax.swing.JScrollPane;
import javax.swing.JTable;
import javax.swing.SwingUtilities;
import java.awt.BorderLayout;
import java.awt.Dimension;

/**
 * A platform dialog shown to the player in a window of its own (Swing), answered by the button
 * they press. The window runs on the Swing event thread and does not block the game loop; the
 * answer is handed to the callback on that thread (the caller queues it for the game loop). Closing
 * the window without a choice answers with the last button (on the quit confirmation: Back).
 */
final class DesktopDialog {
    private DesktopDialog() {}

    /** Whether windows can be shown: a display exists and AWT is not headless. */
    static boolean available() {
        if (GraphicsEnvironment.isHeadless()) return false;
        String display = System.getenv("DISPLAY"), wayland = System.getenv("WAYLAND_DISPLAY");
        return (display != null && !display.isEmpty()) || (wayland != null && !wayland.isEmpty());
    }

    /**
     * Shows title, message and the non-empty buttons of the three; answer receives the index (0..2)
     * of the pressed button among the three.
     */
    static void show(String title, String message, String[] buttons, IntConsumer answer) {
        List<String> labels = new ArrayList<>();
        List<Integer> indices = new ArrayList<>();
        for (int i = 0; i < buttons.length; ++i) {
            if (buttons[i].isEmpty()) continue;
            labels.add(buttons[i]);
            indices.add(i);
        }
        if (labels.isEmpty()) {
            labels.add("OK");
            indices.add(0);
        }
        Object[] options = labels.toArray();
        SwingUtilities.invokeLater(() -> {
            int choice = JOptionPane.showOptionDialog(null, message, title, JOptionPane.DEFAULT_OPTION,
                                                      JOptionPane.QUESTION_MESSAGE, null, options, options[0]);
            int index = choice >= 0 && choice < options.length ? indices.get(choice) : indices.get(indices.size() - 1);
            answer.accept(index);
        });
    }

    /**
     * Shows a table (the game service's lists) with a heading in a window of its own, closed with
     * OK. Does not block the game loop.
     */
    static void showTable(String title, String heading, String[] columns, List<String[]> rows) {
        String[][] cells = rows.toArray(new String[0][]);
        SwingUtilities.invokeLater(() -> {
            JTable table = new JTable(cells, columns);
            table.setDefaultEditor(Object.class, null);
            table.setFillsViewportHeight(true);
            JScrollPane scroll = new JScrollPane(table);
            scroll.setPreferredSize(new Dimension(660, Math.min(460, 40 + 20 * Math.max(1, cells.length))));
            JPanel panel = new JPanel(new BorderLayout(0, 8));
            panel.add(new JLabel(heading), BorderLayout.NORTH);
            panel.add(scroll, BorderLayout.CENTER);
            JOptionPane.showMessageDialog(null, panel, title, JOptionPane.PLAIN_MESSAGE);
        });
    }
}
