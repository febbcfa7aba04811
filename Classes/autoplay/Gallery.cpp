#include "autoplay/Gallery.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "engine/base/Log.h"
#include "engine/platform/DesktopHost.h"

namespace autoplay {

namespace {
// cairo's ARGB32 is native-endian premultiplied; the frame is RGBA (opaque).
cairo_surface_t* surfaceFromRgba(const unsigned char* rgba, int width, int height) {
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    if (cairo_surface_status(s) != CAIRO_STATUS_SUCCESS) return s;
    cairo_surface_flush(s);
    unsigned char* data = cairo_image_surface_get_data(s);
    const int stride = cairo_image_surface_get_stride(s);
    for (int y = 0; y < height; ++y) {
        auto* row = reinterpret_cast<uint32_t*>(data + static_cast<size_t>(y) * stride);
        const unsigned char* src = rgba + static_cast<size_t>(y) * width * 4;
        for (int x = 0; x < width; ++x, src += 4)
            row[x] = 0xff000000u | (uint32_t(src[0]) << 16) | (uint32_t(src[1]) << 8) | uint32_t(src[2]);
    }
    cairo_surface_mark_dirty(s);
    return s;
}
}  // namespace

bool writePng(const std::string& path, const unsigned char* rgba, int width, int height) {
    cairo_surface_t* s = surfaceFromRgba(rgba, width, height);
    bool ok = cairo_surface_status(s) == CAIRO_STATUS_SUCCESS &&
              cairo_surface_write_to_png(s, path.c_str()) == CAIRO_STATUS_SUCCESS;
    cairo_surface_destroy(s);
    return ok;
}

Gallery::Gallery(std::string dir) : dir_(std::move(dir)) {
    std::error_code ec;
    std::filesystem::create_directories(dir_, ec);
}

void Gallery::shot(const std::string& name) {
    if (std::find(names_.begin(), names_.end(), name) != names_.end() || later_.count(name)) return;
    // A run that draws nothing draws the next frame for the picture.
    if (!eng::DesktopHost::getInstance()->frameWasDrawn()) {
        shotLater(name, 1);
        eng::DesktopHost::getInstance()->drawNextFrame();
        return;
    }
    take(name);
}

void Gallery::take(const std::string& name) {
    std::vector<unsigned char> rgba;
    int w = 0, h = 0;
    if (!eng::DesktopHost::getInstance()->readFrame(rgba, w, h)) {
        if (!warned_) eng::log("GALLERY: no shots in a window; run headless for a gallery");
        warned_ = true;
        return;
    }
    std::string path = dir_ + "/" + name + ".png";
    if (!writePng(path, rgba.data(), w, h)) {
        eng::log("GALLERY: cannot write %s", path.c_str());
        return;
    }
    names_.push_back(name);
}

void Gallery::shotLater(const std::string& name, int frames) {
    if (std::find(names_.begin(), names_.end(), name) == names_.end() && !later_.count(name))
        later_[name] = frames;
}

void Gallery::takePending() {
    eng::DesktopHost* host = eng::DesktopHost::getInstance();
    for (auto it = later_.begin(); it != later_.end();) {
        if (--it->second <= 0 && host->frameWasDrawn()) {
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
        if (cairo_surface_status(shot) == CAIRO_STATUS_SUCCESS) {
            const double sw = cairo_image_surface_get_width(shot), sh = cairo_image_surface_get_height(shot);
            const double scale = std::min(kCellW / sw, kCellH / sh);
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
