/*
 * Saves frames read from the desktop host as PNG files and puts their thumbnails on one sheet. A
 * shot goes to take() at once when the frame was drawn; otherwise it waits in later_ with a
 * countdown that takePending() lowers on each call. A name enters names_ after its file is
 * written, so that list stops repeats and tells writeContactSheet() which files to load back. The
 * sheet therefore has to be written after the shots, and takePending() has to keep running for
 * delayed ones to appear.
 */
#include "autoplay/Gallery.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "engine/base/Log.h"
#include "engine/platform/DesktopHost.h"
#include "engine/render/FontCache.h"

namespace autoplay {

namespace {
// cairo's ARGB32 is native-endian premultiplied; the frame is RGBA (opaque).
cairo_surface_t* surfaceFromRgba(const unsigned char* rgba, int width, int height) {
    // A failed surface is returned as it is, not as null, so the caller must check its status
    // before drawing and must destroy it either way.
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    if (cairo_surface_status(s) != CAIRO_STATUS_SUCCESS) return s;
    // Writing pixels behind cairo's back needs a flush before and a mark_dirty after, or cairo may
    // work from stale contents.
    cairo_surface_flush(s);
    unsigned char* data = cairo_image_surface_get_data(s);
    const int stride = cairo_image_surface_get_stride(s);
    for (int y = 0; y < height; ++y) {
        // Rows are found by the stride cairo chose, while the source rows are packed at width * 4
        // bytes.
        auto* row = reinterpret_cast<uint32_t*>(data + static_cast<size_t>(y) * stride);
        const unsigned char* src = rgba + static_cast<size_t>(y) * width * 4;
        // The bytes are put together as one integer, which gives the right order on either
        // endianness: red 255, green 128, blue 0 becomes 0xffff8000. With alpha forced to 255,
        // premultiplying changes nothing.
        for (int x = 0; x < width; ++x, src += 4)
            row[x] = 0xff000000u | (uint32_t(src[0]) << 16) | (uint32_t(src[1]) << 8) | uint32_t(src[2]);
    }
    cairo_surface_mark_dirty(s);
    return s;
}
// Text laid out by the engine's fonts (CJK included) as a cairo mask, or null.
cairo_surface_t* textMask(const std::string& text, float size, float wrapWidth) {
    eng::Image* image = eng::FontCache::getInstance()->renderText(
        text, "", size, eng::Size(wrapWidth, 0), eng::TextHAlignment::LEFT, eng::TextVAlignment::TOP);
    // Text that yields no picture gives null, which shotAsked() treats as zero width and height
    // and does not paint.
    if (!image || image->getWidth() <= 0 || image->getHeight() <= 0) return nullptr;
    const int w = image->getWidth(), h = image->getHeight();
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
    if (cairo_surface_status(s) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(s);
        return nullptr;
    }
    cairo_surface_flush(s);
    unsigned char* data = cairo_image_surface_get_data(s);
    const int stride = cairo_image_surface_get_stride(s);
    const unsigned char* src = image->getData();
    for (int y = 0; y < h; ++y) {
        auto* row = reinterpret_cast<uint32_t*>(data + static_cast<size_t>(y) * stride);
        // Only the alpha byte of each RGBA pixel is kept, moved to the top byte.
        // cairo_mask_surface reads nothing else, so the text takes the colour set as source when
        // it is painted.
        for (int x = 0; x < w; ++x) row[x] = uint32_t(src[(static_cast<size_t>(y) * w + x) * 4 + 3]) << 24;
    }
    cairo_surface_mark_dirty(s);
    return s;
}

// Leaves a closed path for the caller to fill or stroke. Four quarter circles run clockwise from
// the top right (y points down), and cairo joins them with the straight sides. The new sub-path
// keeps a line from being drawn from an earlier current point.
void roundedBox(cairo_t* cr, double x, double y, double w, double h, double r) {
    cairo_new_sub_path(cr);
    cairo_arc(cr, x + w - r, y + r, r, -M_PI / 2, 0);
    cairo_arc(cr, x + w - r, y + h - r, r, 0, M_PI / 2);
    cairo_arc(cr, x + r, y + h - r, r, M_PI / 2, M_PI);
    cairo_arc(cr, x + r, y + r, r, M_PI, 3 * M_PI / 2);
    cairo_close_path(cr);
}

}  // namespace

bool writePng(const std::string& path, const unsigned char* rgba, int width, int height) {
    cairo_surface_t* s = surfaceFromRgba(rgba, width, height);
    bool ok = cairo_surface_status(s) == CAIRO_STATUS_SUCCESS &&
              cairo_surface_write_to_png(s, path.c_str()) == CAIRO_STATUS_SUCCESS;
    cairo_surface_destroy(s);
    return ok;
}

// The error code overload keeps a filesystem failure from throwing; a missing directory then shows
// up as a logged write failure at the first shot.
Gallery::Gallery(std::string dir) : dir_(std::move(dir)) {
    std::error_code ec;
    std::filesystem::create_directories(dir_, ec);
}

void Gallery::shot(const std::string& name) {
    // Names already taken or waiting are ignored, so a state may ask for its shot again on each
    // frame it lasts.
    if (std::find(names_.begin(), names_.end(), name) != names_.end() || later_.count(name)) return;
    // A run that draws nothing draws the next frame for the picture.
    if (!eng::DesktopHost::getInstance()->frameWasDrawn()) {
        shotLater(name, 1);
        eng::DesktopHost::getInstance()->drawNextFrame();
        return;
    }
    take(name);
}

bool Gallery::readFrame(std::vector<unsigned char>& rgba, int& w, int& h) {
    if (eng::DesktopHost::getInstance()->readFrame(rgba, w, h)) return true;
    if (!warned_) eng::log("GALLERY: no shots in a window; run headless for a gallery");
    warned_ = true;
    return false;
}

// The name is recorded last: after a failed read or write it stays free, and a later shot() of it
// tries again.
void Gallery::take(const std::string& name) {
    std::vector<unsigned char> rgba;
    int w = 0, h = 0;
    if (!readFrame(rgba, w, h)) return;
    std::string path = dir_ + "/" + name + ".png";
    if (!writePng(path, rgba.data(), w, h)) {
        eng::log("GALLERY: cannot write %s", path.c_str());
        return;
    }
    names_.push_back(name);
}

void Gallery::shotAsked(const std::string& name, const std::string& title, const std::string& message,
                        const std::vector<std::string>& buttons) {
    // Unlike shot(), nothing is queued here: when the frame was not drawn, the caller has to ask
    // again while the question is still up.
    if (std::find(names_.begin(), names_.end(), name) != names_.end()) return;
    // A run that draws nothing still holds the last picture it took: the question waits for the
    // next frame, drawn with the game as it is under the question.
    if (!eng::DesktopHost::getInstance()->frameWasDrawn()) {
        eng::DesktopHost::getInstance()->drawNextFrame();
        return;
    }
    std::vector<unsigned char> rgba;
    int w = 0, h = 0;
    if (!readFrame(rgba, w, h)) return;
    cairo_surface_t* frame = surfaceFromRgba(rgba.data(), w, h);
    cairo_t* cr = cairo_create(frame);
    // The game below, dimmed as behind a modal window.
    cairo_set_source_rgba(cr, 0, 0, 0, 0.55);
    cairo_paint(cr);

    // Sizes are set for a frame 720 wide and scaled by k. At 1080 wide k is 1.5, pad 48 and the
    // box 907.2, which leaves 811.2 for the text to wrap in.
    const double k = w / 720.0, pad = 32 * k, boxW = w * 0.84, gap = 18 * k;
    cairo_surface_t* titleText = textMask(title, float(34 * k), float(boxW - 2 * pad));
    cairo_surface_t* messageText = textMask(message, float(30 * k), float(boxW - 2 * pad));
    std::vector<cairo_surface_t*> labels;
    for (const std::string& b : buttons) {
        // Empty buttons are dropped here, so index 0 below is the first non-empty one. A null mask
        // is kept, and its button is drawn without a label.
        if (!b.empty()) labels.push_back(textMask(b, float(30 * k), 0));
    }
    auto heightOf = [](cairo_surface_t* s) { return s ? double(cairo_image_surface_get_height(s)) : 0.0; };
    auto widthOf = [](cairo_surface_t* s) { return s ? double(cairo_image_surface_get_width(s)) : 0.0; };
    const double buttonH = 72 * k;
    // This sum must match the steps by which `at` moves down below, or the buttons leave the box.
    // With k = 1, a title 40 high and a message 100 high: 32 + 40 + 18 + 100 + 36 + 72 + 32 = 330.
    const double boxH = pad + heightOf(titleText) + gap + heightOf(messageText) + 2 * gap + buttonH + pad;
    const double x = (w - boxW) / 2, y = (h - boxH) / 2;
    roundedBox(cr, x, y, boxW, boxH, 14 * k);
    cairo_set_source_rgb(cr, 0.96, 0.96, 0.97);
    // The path is preserved so that the same outline can be stroked next.
    cairo_fill_preserve(cr);
    cairo_set_source_rgb(cr, 0.35, 0.35, 0.4);
    cairo_set_line_width(cr, 2 * k);
    cairo_stroke(cr);

    double at = y + pad;
    cairo_set_source_rgb(cr, 0.1, 0.1, 0.12);
    if (titleText) cairo_mask_surface(cr, titleText, x + pad, at);
    at += heightOf(titleText) + gap;
    cairo_set_source_rgb(cr, 0.18, 0.18, 0.2);
    if (messageText) cairo_mask_surface(cr, messageText, x + pad, at);
    at += heightOf(messageText) + 2 * gap;

    // The buttons in a row from the right, the first (the default) outlined in blue.
    double right = x + boxW - pad;
    // The index is tested before it is lowered, so the unsigned counter ends at 0 without wrapping
    // and an empty list draws nothing. The last button lands rightmost.
    for (size_t i = labels.size(); i-- > 0;) {
        // With k = 1 a label 80 wide gets the minimum of 150, and one 200 wide gets 248.
        const double bw = std::max(150 * k, widthOf(labels[i]) + 48 * k);
        const double bx = right - bw;
        roundedBox(cr, bx, at, bw, buttonH, 10 * k);
        cairo_set_source_rgb(cr, 0.88, 0.88, 0.9);
        cairo_fill_preserve(cr);
        if (i == 0)
            cairo_set_source_rgb(cr, 0.16, 0.4, 0.8);
        else
            cairo_set_source_rgb(cr, 0.45, 0.45, 0.5);
        cairo_set_line_width(cr, (i == 0 ? 4 : 2) * k);
        cairo_stroke(cr);
        cairo_set_source_rgb(cr, 0.1, 0.1, 0.12);
        if (labels[i])
            cairo_mask_surface(cr, labels[i], bx + (bw - widthOf(labels[i])) / 2,
                               at + (buttonH - heightOf(labels[i])) / 2);
        right = bx - gap;
    }
    cairo_destroy(cr);
    for (cairo_surface_t* s : labels) {
        if (s) cairo_surface_destroy(s);
    }
    if (titleText) cairo_surface_destroy(titleText);
    if (messageText) cairo_surface_destroy(messageText);

    const std::string path = dir_ + "/" + name + ".png";
    // cairo keeps a drawing error in the surface's status, so one check here covers a failed
    // creation too.
    const bool ok = cairo_surface_status(frame) == CAIRO_STATUS_SUCCESS &&
                    cairo_surface_write_to_png(frame, path.c_str()) == CAIRO_STATUS_SUCCESS;
    cairo_surface_destroy(frame);
    if (!ok) {
        eng::log("GALLERY: cannot write %s", path.c_str());
        return;
    }
    names_.push_back(name);
}

// A countdown already running for the name is kept, not restarted.
void Gallery::shotLater(const std::string& name, int frames) {
    if (std::find(names_.begin(), names_.end(), name) == names_.end() && !later_.count(name))
        later_[name] = frames;
}

void Gallery::takePending() {
    eng::DesktopHost* host = eng::DesktopHost::getInstance();
    for (auto it = later_.begin(); it != later_.end();) {
        // With a count of 3, the first call leaves 2, the second leaves 1 and asks for the next
        // frame to be drawn, and the third takes the shot. If that frame was not drawn after all,
        // the entry stays and asks again.
        if (--it->second <= 0 && host->frameWasDrawn()) {
            // take() gets the map's own key by reference, so the entry is erased only afterwards.
            // It goes even if the shot failed.
            take(it->first);
            it = later_.erase(it);
            continue;
        }
        // Due with the next frame: it is drawn.
        if (it->second <= 1) host->drawNextFrame();
        ++it;
    }
}

bool Gallery::writeContactSheet() {
    if (names_.empty()) return false;
    constexpr int kCellW = 180, kCellH = 320, kLabel = 22, kGap = 8;
    const int n = static_cast<int>(names_.size());
    const int columns = std::min(n, 6);
    // Rounds up: 8 shots give 6 columns and 2 rows, a sheet of 1136 by 708.
    const int rows = (n + columns - 1) / columns;
    const int width = columns * (kCellW + kGap) + kGap;
    const int height = rows * (kCellH + kLabel + kGap) + kGap;
    cairo_surface_t* sheet = cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height);
    cairo_t* cr = cairo_create(sheet);
    cairo_set_source_rgb(cr, 0.12, 0.12, 0.14);
    cairo_paint(cr);
    cairo_select_font_face(cr, "sans-serif", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
    cairo_set_font_size(cr, 14);
    for (int i = 0; i < n; ++i) {
        const int x = kGap + (i % columns) * (kCellW + kGap);
        const int y = kGap + (i / columns) * (kCellH + kLabel + kGap);
        cairo_surface_t* shot =
            cairo_image_surface_create_from_png((dir_ + "/" + names_[i] + ".png").c_str());
        // A picture that cannot be loaded leaves its cell blank but still gets its name below.
        if (cairo_surface_status(shot) == CAIRO_STATUS_SUCCESS) {
            const double sw = cairo_image_surface_get_width(shot), sh = cairo_image_surface_get_height(shot);
            // The smaller ratio fits the whole picture without distortion: 1000 by 1000 is scaled
            // by 0.18 to 180 by 180, with 70 left above and below.
            const double scale = std::min(kCellW / sw, kCellH / sh);
            // Saved and restored so that the shift and scale do not carry over to the label and
            // the next cells. The shift comes before the scale, so it counts in sheet pixels.
            cairo_save(cr);
            cairo_translate(cr, x + (kCellW - sw * scale) / 2, y + (kCellH - sh * scale) / 2);
            cairo_scale(cr, scale, scale);
            cairo_set_source_surface(cr, shot, 0, 0);
            cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_GOOD);
            cairo_paint(cr);
            cairo_restore(cr);
        }
        cairo_surface_destroy(shot);
        cairo_set_source_rgb(cr, 0.92, 0.92, 0.92);
        cairo_move_to(cr, x + 2, y + kCellH + 16);
        cairo_show_text(cr, names_[i].c_str());
    }
    cairo_destroy(cr);
    std::string path = dir_ + "/contact-sheet.png";
    bool ok = cairo_surface_write_to_png(sheet, path.c_str()) == CAIRO_STATUS_SUCCESS;
    cairo_surface_destroy(sheet);
    if (!ok) eng::log("GALLERY: cannot write %s", path.c_str());
    return ok;
}

}  // namespace autoplay
