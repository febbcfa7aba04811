// zip_stat_t holds a time_t, and Debian 12's 32-bit arm libzip is built with a 32-bit one: this
// file, which uses no time of its own, keeps the library's layout.
#if defined(__arm__) && defined(_TIME_BITS)
#undef _TIME_BITS
#endif
#include <zip.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>

#include "AnimationDesc.h"
#include "engine/base/AtomicFile.h"

namespace moxtool {
namespace {

// Appends values to the caller's vector in the machine's own byte order, with no padding between
// fields. A failure doesn't stop the writing: later calls still append, so the bytes mean
// something only while ok is true, and the flag has to be checked at the end.
class Writer {
public:
    explicit Writer(std::vector<uint8_t>* out) : out_(out) {}
    bool ok = true;
    std::string error;

    // Takes a long so that an oversized count is seen before it is narrowed. A value out of range
    // still appends two bytes: 65536 records the failure and writes 0.
    void u16(long v, const char* what) {
        if (v < 0 || v > 0xffff) fail(std::string(what) + " does not fit in 16 bits");
        const uint16_t x = static_cast<uint16_t>(v);
        raw(&x, 2);
    }
    void i16(int v) {
        const int16_t x = static_cast<int16_t>(v);
        raw(&x, 2);
    }
    void i32(int32_t v) { raw(&v, 4); }
    void f32(float v) { raw(&v, 4); }
    // A 16-bit byte count and then the bytes, with no terminator, so a string may be empty or hold
    // zero bytes but can't be longer than 65535.
    void str(const std::string& s, const char* what) {
        u16(static_cast<long>(s.size()), what);
        raw(s.data(), s.size());
    }
    void raw(const void* p, size_t n) {
        const auto* b = static_cast<const uint8_t*>(p);
        out_->insert(out_->end(), b, b + n);
    }
    // Keeps the first reason; later failures don't replace it.
    void fail(const std::string& why) {
        if (ok) error = why;
        ok = false;
    }

private:
    std::vector<uint8_t>* out_;
};

// Maps 0..1 onto 0..65535, rounding to the nearest step: 0.5 gives 32767.5, stored as 32768.
// Clamping first keeps the result within 16 bits, so 1.2 is stored as 65535.
uint16_t toUnit16(float t) {
    const double c = t < 0 ? 0 : t > 1 ? 1 : t;
    return static_cast<uint16_t>(std::lround(c * 65535.0));
}

}  // namespace

// Writes the header, events, clips and, from version 2 on, embedded files and texture, each list
// behind its count. Failures are gathered in the Writer and tested once at the end; after a false
// return, out still holds the partial bytes. The error pointer may be null.
bool writeAnimation(const Animation& a, std::vector<uint8_t>* out, std::string* error) {
    out->clear();
    Writer w(out);
    // Version 0 has no version field: its first word is the frame rate, which has to be 24.
    if (a.version == 0) {
        if (a.frameRate != 24) w.fail("a version 0 file always plays at 24 frames per second");
        w.u16(24, "first");
    } else {
        // Other files start with their version, so a 24 there would read as the first word of a
        // version 0 file.
        if (a.version == 24) w.fail("version 24 cannot be told from a legacy file");
        w.u16(a.version, "version");
        w.u16(a.frameRate, "frame rate");
    }
    w.u16(static_cast<long>(a.events.size()), "event count");
    for (const Event& e : a.events) {
        w.str(e.name, "event name");
        w.str(e.data, "event data");
        if (a.version >= 2) {
            w.i16(e.width);
            w.i16(e.height);
        }
    }
    w.u16(static_cast<long>(a.clips.size()), "clip count");
    for (const Clip& c : a.clips) {
        w.str(c.name, "clip name");
        w.u16(static_cast<long>(c.entries.size()), "frame-event count");
        for (const FrameEvent& fe : c.entries) {
            w.u16(fe.frame, "event frame");
            w.u16(fe.event, "event index");
            if (a.version >= 2) {
                for (float f : fe.corners) w.f32(f);
            }
        }
        // Item starts are running quad totals, one more than there are frames, so frame i covers
        // starts[i] up to starts[i + 1]. Frames of 2, 0 and 3 quads give 0, 2, 2, 5. An override
        // is written as it stands and also sets the frame count, while the quads below still come
        // from c.frames.
        std::vector<int> starts = c.itemStartsOverride;
        if (starts.empty()) {
            int s = 0;
            for (const auto& frame : c.frames) {
                starts.push_back(s);
                s += static_cast<int>(frame.size());
            }
            // The closing total ends the last frame. It is added even for a clip without frames,
            // which gives the single start 0 and a frame count of 0.
            starts.push_back(s);
        }
        w.u16(static_cast<long>(starts.size()) - 1, "frame count");
        for (int s : starts) w.u16(s, "item start");
        for (const auto& frame : c.frames) {
            for (const Quad& q : frame) {
                // Version 0 stores each vertex in full, 28 bytes: three floats of position, two
                // 4-byte colours and two floats of texture coordinates.
                if (a.version == 0) {
                    for (const Vertex& v : q.v) {
                        w.f32(v.x);
                        w.f32(v.y);
                        w.f32(v.z);
                        w.raw(v.multiply.data(), 4);
                        w.raw(v.add.data(), 4);
                        w.f32(v.u);
                        w.f32(v.v);
                    }
                } else {
                    // Later versions store the colours once per quad, taken from the first vertex,
                    // and leave out z. Colours that differ at the other vertices are not kept.
                    w.raw(q.v[0].multiply.data(), 4);
                    w.raw(q.v[0].add.data(), 4);
                    for (const Vertex& v : q.v) {
                        w.f32(v.x);
                        w.f32(v.y);
                        // Two 16-bit fractions replace two floats, so coordinates outside 0..1 are
                        // clamped here, though version 0 keeps them.
                        const uint16_t uv[2] = {toUnit16(v.u), toUnit16(v.v)};
                        w.raw(uv, 4);
                    }
                }
            }
        }
    }
    if (a.version >= 2) {
        w.u16(static_cast<long>(a.files.size()), "file count");
        for (const File& f : a.files) {
            w.str(f.name, "file name");
            w.i32(static_cast<int32_t>(f.bytes.size()));
            w.raw(f.bytes.data(), f.bytes.size());
        }
        // The flag is written even when there is no texture, because it tells a reader whether a
        // name and data follow.
        w.u16(a.hasTexture ? 1 : 0, "has texture");
        if (a.hasTexture) {
            w.str(a.textureName, "texture name");
            w.i32(static_cast<int32_t>(a.texture.size()));
            w.raw(a.texture.data(), a.texture.size());
        }
    }
    if (!w.ok && error) *error = w.error;
    return w.ok;
}

// Vertices run down the left edge and then down the right, taking larger y as up; v0 belongs to
// the upper edge. makeQuad(0, 0, 10, 20, 0, 0, 1, 1) puts (0, 20) with texture (0, 0) in v[0] and
// (10, 0) with texture (1, 1) in v[3].
Quad makeQuad(float x, float y, float w, float h, float u0, float v0, float u1, float v1) {
    Quad q;
    q.v[0].x = x, q.v[0].y = y + h, q.v[0].u = u0, q.v[0].v = v0;
    q.v[1].x = x, q.v[1].y = y, q.v[1].u = u0, q.v[1].v = v1;
    q.v[2].x = x + w, q.v[2].y = y + h, q.v[2].u = u1, q.v[2].v = v0;
    q.v[3].x = x + w, q.v[3].y = y, q.v[3].u = u1, q.v[3].v = v1;
    return q;
}

// Builds the archive in a growing libzip buffer and copies the result to out. An empty png leaves
// out the texture entry; on failure out is left empty.
bool zipBytes(const std::vector<uint8_t>& ani, const std::vector<uint8_t>& png, std::vector<uint8_t>* out,
              std::string* error) {
    out->clear();
    zip_error_t ze;
    zip_error_init(&ze);
    // The archive is made in memory; the file is then written whole by the caller.
    zip_source_t* buffer = zip_source_buffer_create(nullptr, 0, 0, &ze);
    zip_t* z = buffer ? zip_open_from_source(buffer, ZIP_TRUNCATE, &ze) : nullptr;
    if (!z) {
        // A failed open leaves the source with the caller, so it is freed here; a successful one
        // hands it to the archive.
        if (buffer) zip_source_free(buffer);
        if (error) *error = std::string("cannot make a zip archive: ") + zip_error_strerror(&ze);
        zip_error_fini(&ze);
        return false;
    }
    zip_error_fini(&ze);
    // The extra reference keeps the buffer alive once zip_close or zip_discard has dropped the
    // archive's own, so the result can still be read.
    zip_source_keep(buffer);
    auto add = [&](const char* name, const std::vector<uint8_t>& bytes) {
        // libzip reads the bytes at zip_close, which comes before the vectors go away.
        zip_source_t* src = zip_source_buffer(z, bytes.data(), bytes.size(), 0);
        if (!src) return false;
        // The archive takes over src only when the add succeeds.
        if (zip_file_add(z, name, src, ZIP_FL_OVERWRITE) < 0) {
            zip_source_free(src);
            return false;
        }
        return true;
    };
    bool ok = add("animation.ani", ani) && (png.empty() || add("texture.png", png));
    if (!ok) {
        zip_discard(z);
    } else if (zip_close(z) != 0) {
        // A failed zip_close leaves the archive open, so it still has to be discarded.
        zip_discard(z);
        ok = false;
    }
    zip_stat_t st;
    if (ok && (zip_source_stat(buffer, &st) != 0 || zip_source_open(buffer) != 0)) ok = false;
    if (ok) {
        out->resize(st.size);
        const zip_int64_t n = out->empty() ? 0 : zip_source_read(buffer, out->data(), out->size());
        // A short read, or the -1 of a failed one, counts as failure.
        ok = n == static_cast<zip_int64_t>(out->size());
        zip_source_close(buffer);
    }
    // Gives back the reference taken by zip_source_keep, on success and failure alike.
    zip_source_free(buffer);
    if (!ok) {
        out->clear();
        if (error) *error = "cannot make the zip archive";
    }
    return ok;
}

// The archive is complete in memory before the path is touched, so a zip error writes nothing.
bool writeZip(const std::string& path, const std::vector<uint8_t>& ani, const std::vector<uint8_t>& png,
              std::string* error) {
    std::vector<uint8_t> bytes;
    if (!zipBytes(ani, png, &bytes, error)) return false;
    std::string why;
    if (!eng::writeFileAtomically(path, bytes.data(), bytes.size(), &why)) {
        if (error) *error = path + ": not written (" + why + ")";
        return false;
    }
    return true;
}

bool readFile(const std::string& path, std::vector<uint8_t>* out) {
    std::unique_ptr<FILE, int (*)(FILE*)> f(std::fopen(path.c_str(), "rb"), &std::fclose);
    if (!f) return false;
    out->clear();
    uint8_t buf[65536];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, f.get())) > 0) out->insert(out->end(), buf, buf + n);
    // fread returns 0 both at the end and on an error; ferror tells them apart. After an error,
    // out holds what was read so far.
    return !std::ferror(f.get());
}

bool writeFile(const std::string& path, const std::vector<uint8_t>& bytes) {
    return eng::writeFileAtomically(path, bytes.data(), bytes.size());
}

}  // namespace moxtool
