/*
 * Averages battle records per skill and level, then writes the averages as a CSV table and as a
 * PNG of three line charts. The rows from balanceRows are the only input of writeBalanceReport,
 * which works out the skill list and the level count from them again. Each chart is one call of
 * panel with a small function that picks the value to plot, and axisLabel formats its vertical
 * scale. Both outputs are built in memory before they go to disk.
 */
#include "autoplay/BalanceReport.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>

#include "engine/base/AtomicFile.h"

namespace autoplay {

// Gives a row for every skill and level pair, even one no battle reached, ordered by skill and
// then by rising level; panel joins its points in that order.
std::vector<BalanceRow> balanceRows(const std::vector<BattleRecord>& battles,
                                    const std::vector<std::string>& skills, int levels) {
    std::vector<BalanceRow> rows;
    for (const std::string& skill : skills) {
        for (int level = 0; level < levels; ++level) {
            BalanceRow r;
            r.skill = skill;
            r.level = level;
            double frames = 0, score = 0;
            int escapes = 0, waves = 0;
            for (const BattleRecord& b : battles) {
                if (b.skill != skill) continue;
                ++r.battles;
                auto f = b.levelFrames.find(level);
                // A battle counts for a level only if it spent at least one frame there, so the
                // means are over reached, not battles.
                if (f == b.levelFrames.end() || f->second == 0) continue;
                ++r.reached;
                frames += f->second;
                auto e = b.levelEscapes.find(level);
                escapes += e == b.levelEscapes.end() ? 0 : e->second;
                auto w = b.levelWaves.find(level);
                waves += w == b.levelWaves.end() ? 0 : w->second;
                auto s = b.levelScore.find(level);
                // A level without a score of its own takes the battle's final score.
                score += s == b.levelScore.end() ? b.score : s->second;
            }
            if (r.reached) {
                // At 60 frames a second, 7200 frames over 2 battles that reached the level give 60
                // seconds.
                r.seconds = frames / 60.0 / r.reached;
                r.score = score / r.reached;
            }
            // A ratio of totals, so long battles weigh more: 3 escapes in 2 waves and 1 in 6 give
            // 4/8 = 0.5. With no waves it is 0.
            r.escapesPerWave = waves ? static_cast<double>(escapes) / waves : 0.0;
            rows.push_back(r);
        }
    }
    return rows;
}

// The format follows the top of the axis, not the value, so labels of one axis look alike.
std::string axisLabel(double value, double top) {
    char text[48];
    if (top >= 10) {
        // Whole numbers with a mark every three digits: 7,190.
        long long whole = std::llround(value);
        std::string digits = std::to_string(whole < 0 ? -whole : whole);
        // Working from the right keeps the remaining positions valid: 1234567 becomes 1234,567,
        // then 1,234,567. Stopping above 0 avoids a leading comma on 719.
        for (int i = static_cast<int>(digits.size()) - 3; i > 0; i -= 3)
            digits.insert(static_cast<size_t>(i), ",");
        return (whole < 0 ? "-" : "") + digits;
    }
    std::snprintf(text, sizeof text, "%.2f", value);
    std::string out = text;
    while (out.back() == '0') out.pop_back();
    // 2.50 ends as 2.5 and 5.00 as 5; the point stops the trimming, so the zeros of 10.00 before
    // it stay.
    if (out.back() == '.') out.pop_back();
    return out;
}

namespace {
// Cairo hands over the PNG in pieces, so each one is appended.
cairo_status_t appendPng(void* closure, const unsigned char* data, unsigned int length) {
    static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
    return CAIRO_STATUS_SUCCESS;
}

void panel(cairo_t* cr, double x, double y, double w, double h, const char* title,
           const std::vector<BalanceRow>& rows, const std::vector<std::string>& skills, int levels,
           double (*value)(const BalanceRow&)) {
    static const double colours[][3] = {
        {0.85, 0.3, 0.25}, {0.95, 0.65, 0.2}, {0.3, 0.65, 0.9}, {0.35, 0.8, 0.4}};
    double top = 0;
    for (const BalanceRow& r : rows) top = std::max(top, value(r));
    // Keeps the divisions by top below valid when every value is 0.
    if (top <= 0) top = 1;
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_rectangle(cr, x, y, w, h);
    cairo_fill(cr);
    cairo_set_source_rgb(cr, 0.2, 0.2, 0.2);
    cairo_set_line_width(cr, 1);
    // Cairo's y grows downwards, so bottom is the larger number and heights are subtracted from
    // it.
    const double left = x + 56, bottom = y + h - 34, right = x + w - 12, upper = y + 30;
    cairo_move_to(cr, left, upper);
    cairo_line_to(cr, left, bottom);
    cairo_line_to(cr, right, bottom);
    cairo_stroke(cr);
    cairo_set_font_size(cr, 14);
    cairo_move_to(cr, left, y + 20);
    cairo_show_text(cr, title);
    cairo_set_font_size(cr, 11);
    char text[32];
    for (int k = 0; k <= 4; ++k) {
        const double v = top * k / 4, py = bottom - (bottom - upper) * k / 4;
        const std::string label = axisLabel(v, top);
        cairo_text_extents_t extents;
        cairo_text_extents(cr, label.c_str(), &extents);
        cairo_move_to(cr, left - 6 - extents.x_advance, py + 4);
        cairo_show_text(cr, label.c_str());
    }
    // The points keep 10 units clear of both ends; a single level gets step 0 instead of a
    // division by zero.
    const double step = levels > 1 ? (right - left - 20) / (levels - 1) : 0;
    for (int level = 0; level < levels; ++level) {
        std::snprintf(text, sizeof text, "%d", level);
        cairo_move_to(cr, left + 10 + step * level - 3, bottom + 16);
        cairo_show_text(cr, text);
    }
    cairo_move_to(cr, (left + right) / 2 - 16, bottom + 30);
    cairo_show_text(cr, "level");
    for (size_t si = 0; si < skills.size(); ++si) {
        // A fifth skill reuses the first colour.
        const double* c = colours[si % 4];
        cairo_set_source_rgb(cr, c[0], c[1], c[2]);
        cairo_set_line_width(cr, 2.5);
        bool started = false;
        for (const BalanceRow& r : rows) {
            // An unreached level gets no point; the line runs straight on to the next reached one.
            if (r.skill != skills[si] || r.reached == 0) continue;
            const double px = left + 10 + step * r.level, py = bottom - (bottom - upper) * value(r) / top;
            if (started)
                cairo_line_to(cr, px, py);
            else
                cairo_move_to(cr, px, py);
            started = true;
        }
        // Stroking also clears the path, so the first dot's arc isn't joined to the line.
        cairo_stroke(cr);
        for (const BalanceRow& r : rows) {
            if (r.skill != skills[si] || r.reached == 0) continue;
            cairo_arc(cr, left + 10 + step * r.level, bottom - (bottom - upper) * value(r) / top, 3.5, 0,
                      6.3);
            cairo_fill(cr);
        }
        // The legend swatch is filled while the skill's colour is still set.
        cairo_rectangle(cr, right - 110, upper + 4 + 16 * si, 12, 10);
        cairo_fill(cr);
        cairo_set_source_rgb(cr, 0.2, 0.2, 0.2);
        cairo_move_to(cr, right - 92, upper + 13 + 16 * si);
        cairo_show_text(cr, skills[si].c_str());
    }
}
}  // namespace

bool writeBalanceReport(const std::string& pngPath, const std::vector<BalanceRow>& rows, std::string* error) {
    std::vector<std::string> skills;
    int levels = 0;
    for (const BalanceRow& r : rows) {
        // Order of first appearance decides each skill's colour and legend place.
        if (std::find(skills.begin(), skills.end(), r.skill) == skills.end()) skills.push_back(r.skill);
        levels = std::max(levels, r.level + 1);
    }
    // The last four characters are cut unchecked, so the path must end in an extension like .png.
    std::string csvPath = pngPath.substr(0, pngPath.size() - 4) + ".csv";
    std::string csv = "skill,level,battles,reached,mean_seconds,escapes_per_wave,mean_score\n";
    char line[160];
    for (const BalanceRow& r : rows) {
        std::snprintf(line, sizeof line, "%s,%d,%d,%d,%.2f,%.3f,%.1f\n", r.skill.c_str(), r.level, r.battles,
                      r.reached, r.seconds, r.escapesPerWave, r.score);
        csv += line;
    }
    std::string why;
    // The CSV goes first; if the PNG fails later, the CSV stays on disk.
    if (!eng::writeFileAtomically(csvPath, csv, &why)) {
        if (error) *error = "cannot write " + csvPath + ": " + why;
        return false;
    }

    const int width = 1200, height = 420;
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height);
    cairo_t* cr = cairo_create(s);
    cairo_set_source_rgb(cr, 0.93, 0.93, 0.93);
    cairo_paint(cr);
    cairo_select_font_face(cr, "sans-serif", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
    // Three panels and four gaps of 10 fill the width: 1160 / 3 is about 386.7 each.
    const double w = (width - 40) / 3.0;
    panel(cr, 10, 10, w, height - 20, "seconds survived in the level", rows, skills, levels,
          [](const BalanceRow& r) { return r.seconds; });
    panel(cr, 20 + w, 10, w, height - 20, "monsters escaping per wave", rows, skills, levels,
          [](const BalanceRow& r) { return r.escapesPerWave; });
    panel(cr, 30 + 2 * w, 10, w, height - 20, "score reached", rows, skills, levels,
          [](const BalanceRow& r) { return r.score; });
    cairo_destroy(cr);
    std::string png;
    const bool drawn = cairo_surface_write_to_png_stream(s, appendPng, &png) == CAIRO_STATUS_SUCCESS;
    cairo_surface_destroy(s);
    // After a failed drawing no write is tried, so an existing PNG isn't replaced.
    if (!drawn || !eng::writeFileAtomically(pngPath, png, &why)) {
        if (error) *error = "cannot write " + pngPath + (why.empty() ? "" : ": " + why);
        return false;
    }
    return true;
}

}  // namespace autoplay
