// gf-gesture-sheet: the recogniser's built-in template strokes, for the people who draw the art.
//
//   gf-gesture-sheet --sheet OUT.png         one picture of the 21 shapes: kind number, function,
//                                            the stroke with its points, its start and its direction
//   gf-gesture-sheet --export-json OUT.json  the 21 strokes as drawn (y up), in loading order:
//     {"yUp": true, "templates": [{"kind": 3, "function": "...", "points": [[80, 0], ...]}, ...]}
// OUT "-" is standard output; files are replaced atomically.

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "ToolCli.h"
#include "gesture/SampleGestures.h"

using FingerRecognizer::Path2D;
using FingerRecognizer::SampleGestures;

namespace {

// make is a pointer to a member function, so it needs an object to be called on; a new one serves
// each call.
Path2D strokeOf(const SampleGestures::Entry& entry) {
    const SampleGestures samples;
    return (samples.*entry.make)();
}

bool exportJson(const std::string& file) {
    std::string json = "{\"yUp\": true, \"templates\": [";
    bool firstShape = true;
    for (const SampleGestures::Entry& entry : SampleGestures::catalogue()) {
        if (!firstShape) json += ", ";
        firstShape = false;
        // The function name goes in without JSON escaping, so it must hold no quote or backslash.
        json += "{\"kind\": " + std::to_string(entry.kind) + ", \"function\": \"" + entry.function +
                "\", \"points\": [";
        const Path2D points = strokeOf(entry);
        for (size_t i = 0; i < points.size(); ++i) {
            if (i) json += ", ";
            // Coordinates are rounded to the nearest whole number, halves away from zero: 79.5
            // becomes 80. y is not flipped here, unlike in the picture.
            json += "[" + std::to_string(std::lround(points[i].x)) + ", " +
                    std::to_string(std::lround(points[i].y)) + "]";
        }
        json += "]}";
    }
    json += "]}\n";
    std::string error;
    if (!gftool::writeOutput(file, json, &error)) {
        gftool::report(error);
        return false;
    }
    return true;
}

constexpr int kColumns = 7;
// The square for the stroke, in pixels. The label strip comes on top of it, so a cell is 240 wide
// and 270 high, and the margins leave 188 by 188 for the shape.
constexpr int kCell = 240;
constexpr int kLabel = 30;
constexpr int kMargin = 26;

// The stroke must have at least one point, since the first and last are read without a check.
void drawShape(cairo_t* cr, const SampleGestures::Entry& entry, double left, double top) {
    const Path2D points = strokeOf(entry);
    double x0 = points[0].x, x1 = x0, y0 = points[0].y, y1 = y0;
    for (const auto& p : points) {
        x0 = std::min(x0, p.x), x1 = std::max(x1, p.x);
        y0 = std::min(y0, p.y), y1 = std::max(y1, p.y);
    }
    const double inner = kCell - 2.0 * kMargin;
    // One scale for both axes keeps the proportions. A stroke 80 wide and 40 high gets 188 / 80 =
    // 2.35 and is drawn 188 by 94, with 47 free above and below. The 1.0 prevents a division by
    // zero when all points coincide.
    const double scale = inner / std::max({x1 - x0, y1 - y0, 1.0});
    // Centre the shape in the cell below the label; flip y so that up is up.
    const double ox = left + kMargin + 0.5 * (inner - (x1 - x0) * scale);
    const double oy = top + kLabel + kMargin + 0.5 * (inner - (y1 - y0) * scale);
    auto X = [&](double x) { return ox + (x - x0) * scale; };
    // Cairo's y grows downwards, so the highest point, y1, lands on oy and lower ones below it.
    auto Y = [&](double y) { return oy + (y1 - y) * scale; };

    cairo_set_source_rgb(cr, 0.97, 0.97, 0.97);
    cairo_rectangle(cr, left + 4, top + 4, kCell - 8, kCell + kLabel - 8);
    cairo_fill(cr);

    cairo_set_source_rgb(cr, 0.1, 0.1, 0.1);
    cairo_select_font_face(cr, "sans-serif", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
    cairo_set_font_size(cr, 20);
    cairo_move_to(cr, left + 12, top + 28);
    cairo_show_text(cr, std::to_string(entry.kind).c_str());
    cairo_select_font_face(cr, "sans-serif", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
    cairo_set_font_size(cr, 11);
    cairo_move_to(cr, left + 48, top + 26);
    // Moves the pointer past the first 10 characters to print only the rest of the name, so each
    // name must start with this prefix.
    cairo_show_text(cr, entry.function + std::strlen("getGesture"));

    // The stroke.
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_width(cr, 5);
    cairo_set_source_rgb(cr, 0.15, 0.35, 0.85);
    cairo_move_to(cr, X(points[0].x), Y(points[0].y));
    for (const auto& p : points) cairo_line_to(cr, X(p.x), Y(p.y));
    cairo_stroke(cr);

    // Its recorded points.
    cairo_set_source_rgb(cr, 0.05, 0.1, 0.35);
    for (const auto& p : points) {
        cairo_arc(cr, X(p.x), Y(p.y), 1.8, 0, 2 * M_PI);
        // Filling also clears the path; otherwise the next arc would be joined to this one by a
        // line.
        cairo_fill(cr);
    }

    // An arrowhead at the end shows the direction.
    const auto& e = points.back();
    // Walks back from the end to a point at least 12 pixels away, because the last few points may
    // lie too close together to give a steady direction. If none is that far, the first point is
    // used.
    size_t k = points.size() - 1;
    while (k > 0 && std::hypot(X(points[k].x) - X(e.x), Y(points[k].y) - Y(e.y)) < 12) --k;
    // Measured between picture coordinates, already flipped, so the angle fits the drawing calls
    // below.
    const double angle = std::atan2(Y(e.y) - Y(points[k].y), X(e.x) - X(points[k].x));
    cairo_set_source_rgb(cr, 0.8, 0.15, 0.1);
    // The tip lies 8 pixels beyond the end point. The two corners are turned 2.5 radians, about
    // 143 degrees, from the direction: for a stroke going right they lie about 9.6 pixels behind
    // the end and 7.2 to either side.
    cairo_move_to(cr, X(e.x) + 8 * std::cos(angle), Y(e.y) + 8 * std::sin(angle));
    cairo_line_to(cr, X(e.x) + 12 * std::cos(angle + 2.5), Y(e.y) + 12 * std::sin(angle + 2.5));
    cairo_line_to(cr, X(e.x) + 12 * std::cos(angle - 2.5), Y(e.y) + 12 * std::sin(angle - 2.5));
    cairo_close_path(cr);
    cairo_fill(cr);

    // The start.
    cairo_set_source_rgb(cr, 0.1, 0.65, 0.2);
    // Drawn last, so where a stroke ends at its own start the green dot lies over the arrow.
    cairo_arc(cr, X(points[0].x), Y(points[0].y), 8, 0, 2 * M_PI);
    cairo_fill(cr);
}

bool drawSheet(const std::string& file) {
    const auto catalogue = SampleGestures::catalogue();
    // Rounds up so that a part-filled row still gets its space: 21 shapes give 3 rows, and a sheet
    // of 1680 by 840 pixels with the footer.
    const int rows = static_cast<int>((catalogue.size() + kColumns - 1) / kColumns);
    const int footer = 30;
    // A surface that could not be made is not null but carries an error status, which the PNG call
    // below returns, so one check there is enough.
    cairo_surface_t* surface =
        cairo_image_surface_create(CAIRO_FORMAT_RGB24, kColumns * kCell, rows * (kCell + kLabel) + footer);
    cairo_t* cr = cairo_create(surface);
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_paint(cr);
    for (size_t i = 0; i < catalogue.size(); ++i) {
        // Fills row by row: index 9 is column 2 of row 1, at left 480 and top 270.
        drawShape(cr, catalogue[i], static_cast<double>(i % kColumns) * kCell,
                  static_cast<double>(i / kColumns) * (kCell + kLabel));
    }
    cairo_set_source_rgb(cr, 0.3, 0.3, 0.3);
    cairo_set_font_size(cr, 13);
    cairo_move_to(cr, 12, rows * (kCell + kLabel) + 20);
    cairo_show_text(cr,
                    "Green dot: start.  Red arrow: end.  Every shape also matches when drawn the other way.");
    cairo_destroy(cr);
    // Encoded in memory, then written whole.
    std::vector<uint8_t> png;
    // Captures nothing, so that it converts to the plain function pointer cairo wants; the vector
    // arrives through closure.
    const auto append = [](void* closure, const unsigned char* data, unsigned int length) {
        static_cast<std::vector<uint8_t>*>(closure)->insert(
            static_cast<std::vector<uint8_t>*>(closure)->end(), data, data + length);
        return CAIRO_STATUS_SUCCESS;
    };
    const bool encoded = cairo_surface_write_to_png_stream(surface, append, &png) == CAIRO_STATUS_SUCCESS;
    cairo_surface_destroy(surface);
    // Set beforehand for a failed encoding, where writeOutput is never called. If the write fails
    // instead, its own reason replaces this text.
    std::string error = "cannot encode the sheet";
    if (!encoded || !gftool::writeOutput(file, png, &error)) {
        gftool::report(error);
        return false;
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    CLI::App app("The recogniser's built-in template strokes, as a review picture or as JSON.",
                 "gf-gesture-sheet");
    gftool::setUp(app);
    std::string sheet, json;
    auto* sheetOption =
        app.add_option("--sheet", sheet, "write the picture of the shapes (PNG)")->type_name("OUT.png");
    auto* jsonOption = app.add_option("--export-json", json, "write the strokes as JSON")
                           ->type_name("OUT.json")
                           ->excludes(sheetOption);
    CLI::Option_group* output = app.add_option_group("output", "one of");
    output->add_options(sheetOption, jsonOption);
    // Exactly one of the two options must be given, so when --sheet is absent below, json is known
    // to be set.
    output->require_option(1);
    if (int code = gftool::parse(app, argc, argv); code >= 0) return code;
    const bool ok = *sheetOption ? drawSheet(sheet) : exportJson(json);
    return gftool::finish(ok ? gftool::kOk : gftool::kFailed);
}
