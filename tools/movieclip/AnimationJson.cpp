/*
 * Converts an animation description to JSON and back, and fills one from the bytes of an animation
 * file or from a zip archive. For a dump, readZip yields the raw bytes, readAnimation runs them
 * through the stage loader and copies the result into plain structs, and toJson or toJsonText
 * prints those; fromJson goes the other way. toJsonText lays out events and clips by hand but
 * takes files and texture from toJson, so a new field in an event, clip, frame or quad has to be
 * added to both writers and to fromJson. fromJson and readAnimation fill a local Animation and
 * move it out at the end, so a reported failure leaves the caller's object as it was.
 */
#include "AnimationJson.h"

#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>
#include <memory>

#include "engine/base/base.h"
#include "engine/io/zip.h"
#include "engine/render/Image.h"
#include "movieclip/MOXMovieClipStage.h"

namespace moxtool {

namespace {

// Length of the well-formed UTF-8 sequence at s[i], or 0 when none starts there (overlong forms,
// surrogates and values beyond U+10FFFF are not well-formed).
size_t utf8Sequence(const std::string& s, size_t i) {
    const auto at = [&](size_t k) { return static_cast<unsigned char>(s[k]); };
    // The lead byte is read without a bounds check, so i must be below s.size(); the loops that
    // call this ensure it.
    const unsigned char c = at(i);
    if (c < 0x80) return 1;
    size_t n;
    // Only the second byte's range depends on the lead byte. The raised floors after E0 and F0
    // shut out overlong forms, the lowered ceiling after ED shuts out surrogates, and the one
    // after F4 shuts out values beyond U+10FFFF.
    unsigned char lo = 0x80, hi = 0xBF;
    if (c >= 0xC2 && c <= 0xDF)
        n = 2;
    else if (c == 0xE0)
        n = 3, lo = 0xA0;
    else if (c == 0xED)
        n = 3, hi = 0x9F;
    else if (c >= 0xE1 && c <= 0xEF)
        n = 3;
    else if (c == 0xF0)
        n = 4, lo = 0x90;
    else if (c >= 0xF1 && c <= 0xF3)
        n = 4;
    else if (c == 0xF4)
        n = 4, hi = 0x8F;
    else
        return 0;
    // The size test comes first, so a sequence cut off by the end of the string gives 0 instead of
    // reading past it.
    if (i + 1 >= s.size() || at(i + 1) < lo || at(i + 1) > hi) return 0;
    for (size_t k = 2; k < n; ++k) {
        if (i + k >= s.size() || at(i + k) < 0x80 || at(i + k) > 0xBF) return 0;
    }
    return n;
}

// How many bytes of an ill-formed sequence at s[i] one U+FFFD replaces: the lead byte and the
// continuation bytes that could still have followed it (the maximal subpart).
size_t illFormedLength(const std::string& s, size_t i) {
    // Walk the continuation bytes that keep a prefix of some well-formed sequence.
    const auto at = [&](size_t j) { return static_cast<unsigned char>(s[j]); };
    // The lead byte table has to stay in step with the one in utf8Sequence; otherwise the two
    // would disagree on where an ill-formed piece ends.
    const unsigned char c = at(i);
    size_t need;
    unsigned char lo = 0x80, hi = 0xBF;
    if (c >= 0xC2 && c <= 0xDF)
        need = 2;
    else if (c == 0xE0)
        need = 3, lo = 0xA0;
    else if (c == 0xED)
        need = 3, hi = 0x9F;
    else if (c >= 0xE1 && c <= 0xEF)
        need = 3;
    else if (c == 0xF0)
        need = 4, lo = 0x90;
    else if (c >= 0xF1 && c <= 0xF3)
        need = 4;
    else if (c == 0xF4)
        need = 4, hi = 0x8F;
    else
        return 1;
    // Example: for E2 82 41 the lead wants three bytes, 82 fits and 41 does not, so the result is
    // 2 and the letter A survives. For ED A0 80 the second byte is above 9F, so the result is 1
    // and each of the three bytes gets its own replacement.
    size_t k = i + 1;
    if (k < s.size() && at(k) >= lo && at(k) <= hi) {
        ++k;
        while (k < s.size() && k < i + need && at(k) >= 0x80 && at(k) <= 0xBF) ++k;
    }
    return k - i;
}

}  // namespace

bool validUtf8(const std::string& s) {
    // Steps by whole sequences, so a continuation byte is looked at as a lead only when it is out
    // of place. The empty string is valid.
    for (size_t i = 0; i < s.size();) {
        const size_t n = utf8Sequence(s, i);
        if (n == 0) return false;
        i += n;
    }
    return true;
}

std::string jsonQuoted(const std::string& s) {
    static const char kHex[] = "0123456789abcdef";
    std::string out = "\"";
    // Both paths move i on by at least one byte: illFormedLength returns 1 or more, and n is not 0
    // after the first test. The loop goes by size and not by a terminator, so an embedded NUL is
    // escaped like other control characters.
    for (size_t i = 0; i < s.size();) {
        const unsigned char c = static_cast<unsigned char>(s[i]);
        const size_t n = utf8Sequence(s, i);
        if (n == 0) {
            out += "\xEF\xBF\xBD";  // U+FFFD for each ill-formed subsequence
            i += illFormedLength(s, i);
            continue;
        }
        // Sequences of several bytes are copied unescaped, so the output stays UTF-8 text. The
        // branches below therefore see only single bytes under 0x80.
        if (n > 1) {
            out.append(s, i, n);
        } else if (c == '"' || c == '\\') {
            out += '\\';
            out += static_cast<char>(c);
        } else if (c == '\n') {
            out += "\\n";
        } else if (c == '\r') {
            out += "\\r";
        } else if (c == '\t') {
            out += "\\t";
        } else if (c < 0x20 || c == 0x7F) {
            out += "\\u00";
            out += kHex[c >> 4];
            out += kHex[c & 15];
        } else {
            out += static_cast<char>(c);
        }
        i += n;
    }
    return out + "\"";
}

namespace {

Json::Value colorJson(const std::array<uint8_t, 4>& c) {
    Json::Value v(Json::arrayValue);
    for (uint8_t b : c) v.append(b);
    return v;
}

bool colorFrom(const Json::Value& v, std::array<uint8_t, 4>* c, std::string* error) {
    // A missing colour is a success that leaves *c alone. fromJson relies on this: it fills in the
    // default or the quad's colour first and lets the document override it.
    if (v.isNull()) return true;
    if (!v.isArray() || v.size() != 4) {
        *error = "a colour is an array of four numbers 0..255";
        return false;
    }
    for (Json::ArrayIndex i = 0; i < 4; ++i) {
        // The type is tested before asInt is called, so a string or a fraction ends in the error
        // message and not in a jsoncpp exception.
        if (!v[i].isInt() || v[i].asInt() < 0 || v[i].asInt() > 255) {
            *error = "a colour is an array of four numbers 0..255";
            return false;
        }
        (*c)[i] = static_cast<uint8_t>(v[i].asInt());
    }
    return true;
}

// Printable text the JSON form holds as it is: valid UTF-8 without control characters other than
// tab and line ends. Anything else is shown as base64, so that building the dump again gives the
// same bytes.
bool isText(const std::vector<uint8_t>& b) {
    // This pass only looks for control bytes; bytes from 0x80 up are left to validUtf8. An empty
    // file passes both tests and is dumped as an empty text.
    for (uint8_t c : b) {
        if (c == 0x7F || (c < 0x20 && c != '\n' && c != '\r' && c != '\t')) return false;
    }
    return validUtf8(std::string(b.begin(), b.end()));
}

// A float from the JSON form: a number, or one of the strings the dump writes for values JSON has
// no number for.
bool floatFrom(const Json::Value& v, float* out) {
    // An absent key reads as null, so a vertex that leaves out z, for instance, gets 0.
    if (v.isNull()) {
        *out = 0;
        return true;
    }
    if (v.isNumeric()) {
        *out = v.asFloat();
        return true;
    }
    if (v.isString()) {
        const std::string t = v.asString();
        if (t == "NaN")
            *out = std::numeric_limits<float>::quiet_NaN();
        else if (t == "Infinity")
            *out = std::numeric_limits<float>::infinity();
        else if (t == "-Infinity")
            *out = -std::numeric_limits<float>::infinity();
        else
            return false;
        return true;
    }
    return false;
}

Json::Value floatJson(float f) {
    // The strings must match those that floatFrom accepts, and those that num writes in the text
    // form.
    if (std::isnan(f)) return "NaN";
    if (std::isinf(f)) return f > 0 ? "Infinity" : "-Infinity";
    return f;
}

int intOr(const Json::Value& v, const char* key, int fallback) {
    // The fallback is for an absent key only. A key that is present with null goes through asInt,
    // which gives 0, so "width": null is not the same as leaving width out.
    return v.isMember(key) ? v[key].asInt() : fallback;
}

}  // namespace

Json::Value toJson(const Animation& a) {
    Json::Value doc(Json::objectValue);
    doc["version"] = a.version;
    doc["frameRate"] = a.frameRate;
    Json::Value events(Json::arrayValue);
    for (const Event& e : a.events) {
        Json::Value ev;
        ev["name"] = e.name;
        ev["data"] = e.data;
        ev["width"] = e.width;
        ev["height"] = e.height;
        events.append(ev);
    }
    doc["events"] = events;
    Json::Value clips(Json::arrayValue);
    for (const Clip& c : a.clips) {
        Json::Value clip;
        clip["name"] = c.name;
        Json::Value frames(Json::arrayValue);
        for (size_t k = 0; k < c.frames.size(); ++k) {
            Json::Value frame;
            Json::Value quads(Json::arrayValue);
            for (const Quad& q : c.frames[k]) {
                Json::Value jq;
                // Vertex 0 lends its colours to the whole quad, and another vertex writes its own
                // only where it differs. With red, red, blue, red, the quad says red and only
                // vertex 2 carries a "multiply". fromJson undoes this by giving the quad's colour
                // to all four vertices before it reads their own.
                jq["multiply"] = colorJson(q.v[0].multiply);
                jq["add"] = colorJson(q.v[0].add);
                Json::Value verts(Json::arrayValue);
                for (const Vertex& v : q.v) {
                    Json::Value jv;
                    jv["x"] = floatJson(v.x);
                    jv["y"] = floatJson(v.y);
                    jv["z"] = floatJson(v.z);
                    jv["u"] = floatJson(v.u);
                    jv["v"] = floatJson(v.v);
                    if (v.multiply != q.v[0].multiply) jv["multiply"] = colorJson(v.multiply);
                    if (v.add != q.v[0].add) jv["add"] = colorJson(v.add);
                    verts.append(jv);
                }
                jq["vertices"] = verts;
                quads.append(jq);
            }
            frame["quads"] = quads;
            Json::Value fes(Json::arrayValue);
            for (const FrameEvent& fe : c.entries) {
                // Entries sit in one list for the clip, while JSON nests them by frame, so the
                // list is scanned once for each frame. Entries of the same frame keep their order.
                if (fe.frame != static_cast<int>(k)) continue;
                Json::Value jfe;
                jfe["event"] = fe.event;
                // Corners are left out below version 2; fromJson then leaves them at zero.
                if (a.version >= 2) {
                    Json::Value corners(Json::arrayValue);
                    for (float f : fe.corners) corners.append(floatJson(f));
                    jfe["corners"] = corners;
                }
                fes.append(jfe);
            }
            if (!fes.empty()) frame["events"] = fes;
            frames.append(frame);
        }
        clip["frames"] = frames;
        clips.append(clip);
    }
    doc["clips"] = clips;
    if (a.version >= 2) {
        Json::Value files(Json::arrayValue);
        for (const File& f : a.files) {
            Json::Value jf;
            jf["name"] = f.name;
            // Sizes here are for the reader of the dump: fromJson takes the length from the
            // content and does not look at this key, so an edited text needs no new size.
            jf["size"] = static_cast<Json::UInt>(f.bytes.size());
            if (isText(f.bytes))
                jf["text"] = std::string(f.bytes.begin(), f.bytes.end());
            else
                jf["base64"] = base64Encode(f.bytes);
            files.append(jf);
        }
        doc["files"] = files;
    }
    if (a.hasTexture) {
        Json::Value t;
        t["name"] = a.textureName;
        t["size"] = static_cast<Json::UInt>(a.texture.size());
        int w = 0, h = 0;
        // The picture itself is not put in the JSON, only its name, size and dimensions. When
        // pngSize does not recognise the bytes, width and height are left out.
        if (pngSize(a.texture, &w, &h)) {
            t["width"] = w;
            t["height"] = h;
        }
        doc["texture"] = t;
    }
    return doc;
}

namespace {

std::string num(float f) {
    if (std::isnan(f)) return "\"NaN\"";
    if (std::isinf(f)) return f > 0 ? "\"Infinity\"" : "\"-Infinity\"";
    char buf[32];
    // to_chars writes the shortest digits that read back as the same float, and does so whatever
    // the locale, so 0.1f appears as 0.1 with a point. It adds no terminator, which is why the
    // string is cut at r.ptr. NaN and infinity must be handled before it, as its words for them
    // are not JSON.
    const auto r = std::to_chars(buf, buf + sizeof buf, f);
    return std::string(buf, r.ptr);
}

std::string quoted(const std::string& s) {
    return jsonQuoted(s);
}

std::string colorText(const std::array<uint8_t, 4>& c) {
    return "[" + std::to_string(c[0]) + ", " + std::to_string(c[1]) + ", " + std::to_string(c[2]) + ", " +
           std::to_string(c[3]) + "]";
}

// Joins items as the lines of a JSON array at the given indentation.
std::string lines(const std::vector<std::string>& items, const std::string& indent) {
    // The opening bracket gets no indentation, because the caller has already written the key on
    // that line. Items go two spaces deeper than indent and the closing bracket sits at indent
    // itself.
    if (items.empty()) return "[]";
    std::string out = "[\n";
    for (size_t i = 0; i < items.size(); ++i)
        out += indent + "  " + items[i] + (i + 1 < items.size() ? ",\n" : "\n");
    return out + indent + "]";
}

}  // namespace

std::string toJsonText(const Animation& a, const char* container) {
    // Files and texture are read from this document further down, so the choice between text and
    // base64 and the PNG lookup are made in one place.
    const Json::Value doc = toJson(a);
    std::vector<std::string> events;
    for (const Event& e : a.events) {
        events.push_back("{\"name\": " + quoted(e.name) + ", \"data\": " + quoted(e.data) + ", \"width\": " +
                         std::to_string(e.width) + ", \"height\": " + std::to_string(e.height) + "}");
    }
    std::vector<std::string> clips;
    for (const Clip& c : a.clips) {
        std::vector<std::string> frames;
        for (size_t k = 0; k < c.frames.size(); ++k) {
            std::vector<std::string> quads;
            for (const Quad& q : c.frames[k]) {
                std::vector<std::string> verts;
                for (const Vertex& v : q.v) {
                    std::string t = "{\"x\": " + num(v.x) + ", \"y\": " + num(v.y) + ", \"z\": " + num(v.z) +
                                    ", \"u\": " + num(v.u) + ", \"v\": " + num(v.v);
                    if (v.multiply != q.v[0].multiply) t += ", \"multiply\": " + colorText(v.multiply);
                    if (v.add != q.v[0].add) t += ", \"add\": " + colorText(v.add);
                    verts.push_back(t + "}");
                }
                // The widths follow the nesting: a clip starts at column 4, a frame at 8, a quad
                // at 12 and a vertex at 16, with keys that begin a new line two further in than
                // their object. Changing one level means changing those inside it too.
                quads.push_back("{\"multiply\": " + colorText(q.v[0].multiply) +
                                ", \"add\": " + colorText(q.v[0].add) + ",\n" + std::string(14, ' ') +
                                "\"vertices\": " + lines(verts, std::string(14, ' ')) + "}");
            }
            std::vector<std::string> fes;
            for (const FrameEvent& fe : c.entries) {
                if (fe.frame != static_cast<int>(k)) continue;
                std::string t = "{\"event\": " + std::to_string(fe.event);
                if (a.version >= 2) {
                    t += ", \"corners\": [";
                    for (size_t i = 0; i < fe.corners.size(); ++i) t += (i ? ", " : "") + num(fe.corners[i]);
                    t += "]";
                }
                fes.push_back(t + "}");
            }
            std::string f = "{\"quads\": " + lines(quads, std::string(10, ' '));
            if (!fes.empty())
                f += ",\n" + std::string(10, ' ') + "\"events\": " + lines(fes, std::string(10, ' '));
            frames.push_back(f + "}");
        }
        clips.push_back("{\"name\": " + quoted(c.name) + ",\n      \"frames\": " + lines(frames, "      ") +
                        "}");
    }
    std::string out = "{\n  \"version\": " + std::to_string(a.version) +
                      ",\n  \"frameRate\": " + std::to_string(a.frameRate) + ",\n";
    // fromJson does not look at this key, so a dump that carries it can be built again as it is.
    if (container) out += "  \"container\": " + quoted(container) + ",\n";
    out += "  \"events\": " + lines(events, "  ") + ",\n  \"clips\": " + lines(clips, "  ");
    // Each optional section brings its own leading comma, so leaving it out does not leave a stray
    // comma behind. "files" is present from version 2 on, even when the list is empty.
    if (doc.isMember("files")) {
        std::vector<std::string> files;
        for (const Json::Value& f : doc["files"]) {
            std::string t = "{\"name\": " + quoted(f["name"].asString()) +
                            ", \"size\": " + std::to_string(f["size"].asUInt());
            t += f.isMember("text") ? ", \"text\": " + quoted(f["text"].asString())
                                    : ", \"base64\": " + quoted(f["base64"].asString());
            files.push_back(t + "}");
        }
        out += ",\n  \"files\": " + lines(files, "  ");
    }
    if (doc.isMember("texture")) {
        const Json::Value& t = doc["texture"];
        out += ",\n  \"texture\": {\"name\": " + quoted(t["name"].asString()) +
               ", \"size\": " + std::to_string(t["size"].asUInt());
        if (t.isMember("width"))
            out += ", \"width\": " + std::to_string(t["width"].asInt()) +
                   ", \"height\": " + std::to_string(t["height"].asInt());
        out += "}";
    }
    return out + "\n}\n";
}

bool fromJson(const Json::Value& doc, const std::string& baseDir, Animation* out, std::string* error) {
    std::string ignored;
    // Binding to a local string when error is null lets the code below assign reasons freely and
    // pass &err to colorFrom, which writes through its pointer unchecked.
    std::string& err = error ? *error : ignored;
    if (!doc.isObject()) {
        err = "the document is not a JSON object";
        return false;
    }
    Animation a;
    a.version = intOr(doc, "version", 2);
    a.frameRate = intOr(doc, "frameRate", 24);
    // A missing list reads as null and is iterated zero times, so events, clips and files may all
    // be left out.
    for (const Json::Value& e : doc["events"]) {
        Event ev;
        ev.name = e["name"].asString();
        ev.data = e["data"].asString();
        ev.width = intOr(e, "width", -1);
        ev.height = intOr(e, "height", -1);
        a.events.push_back(ev);
    }
    for (const Json::Value& jc : doc["clips"]) {
        Clip c;
        c.name = jc["name"].asString();
        // A frame has no number in JSON; its position in the array is its number, and k stamps it
        // on the frame's events.
        int k = 0;
        for (const Json::Value& jf : jc["frames"]) {
            std::vector<Quad> quads;
            for (const Json::Value& jq : jf["quads"]) {
                const Json::Value& verts = jq["vertices"];
                if (!verts.isArray() || verts.size() != 4) {
                    err = "clip " + c.name + ": a quad has four vertices";
                    return false;
                }
                Quad q;
                std::array<uint8_t, 4> mul{255, 255, 255, 255}, add{0, 0, 0, 0};
                if (!colorFrom(jq["multiply"], &mul, &err) || !colorFrom(jq["add"], &add, &err)) return false;
                for (Json::ArrayIndex i = 0; i < 4; ++i) {
                    const Json::Value& jv = verts[i];
                    Vertex& v = q.v[i];
                    if (!floatFrom(jv["x"], &v.x) || !floatFrom(jv["y"], &v.y) || !floatFrom(jv["z"], &v.z) ||
                        !floatFrom(jv["u"], &v.u) || !floatFrom(jv["v"], &v.v)) {
                        err = "clip " + c.name +
                              ": a coordinate is a number, \"NaN\", \"Infinity\" or \"-Infinity\"";
                        return false;
                    }
                    // The order matters: the quad's colours go in first, then colorFrom replaces
                    // them where the vertex has its own. Without this step a vertex would fall
                    // back to the struct's defaults and not to its quad's colour.
                    v.multiply = mul;
                    v.add = add;
                    if (!colorFrom(jv["multiply"], &v.multiply, &err) || !colorFrom(jv["add"], &v.add, &err))
                        return false;
                }
                quads.push_back(q);
            }
            c.frames.push_back(quads);
            for (const Json::Value& je : jf["events"]) {
                FrameEvent fe;
                fe.frame = k;
                fe.event = je["event"].asInt();
                const Json::Value& corners = je["corners"];
                // Fewer than eight corners leave the rest at zero, and values after the eighth are
                // not read.
                for (Json::ArrayIndex i = 0; i < 8 && i < corners.size(); ++i) {
                    if (!floatFrom(corners[i], &fe.corners[i])) {
                        err = "clip " + c.name +
                              ": a corner is a number, \"NaN\", \"Infinity\" or \"-Infinity\"";
                        return false;
                    }
                }
                c.entries.push_back(fe);
            }
            ++k;
        }
        a.clips.push_back(c);
    }
    for (const Json::Value& jf : doc["files"]) {
        File f;
        f.name = jf["name"].asString();
        // When several are given, "text" wins over "base64" and "base64" over "file". With none of
        // them the file is kept with empty content.
        if (jf.isMember("text")) {
            const std::string t = jf["text"].asString();
            f.bytes.assign(t.begin(), t.end());
        } else if (jf.isMember("base64")) {
            if (!base64Decode(jf["base64"].asString(), &f.bytes)) {
                err = "file " + f.name + ": bad base64";
                return false;
            }
        } else if (jf.isMember("file")) {
            std::string path = jf["file"].asString();
            // Example: baseDir "anim" and "a.txt" give "anim/a.txt", while "/tmp/a.txt" is used
            // unchanged. An empty baseDir leaves a relative path to the working directory.
            if (!path.empty() && path[0] != '/' && !baseDir.empty()) path = baseDir + "/" + path;
            if (!readFile(path, &f.bytes)) {
                err = "cannot read " + path;
                return false;
            }
        }
        a.files.push_back(f);
    }
    // Only the name is taken over; hasTexture stays false and the picture's bytes stay empty.
    if (doc["texture"].isObject()) a.textureName = doc["texture"].get("name", "texture.png").asString();
    *out = std::move(a);
    return true;
}

bool readAnimation(const std::vector<uint8_t>& bytes, const std::string& key, Animation* out,
                   std::string* error) {
    MOXStreamData stream;
    stream.setDataCopy(bytes.data(), static_cast<int>(bytes.size()));
    eng::RefPtr<MOXMovieClipStage> holder;
    auto* stage = new MOXMovieClipStage();
    // The holder takes its reference before the one from new is given up. From then on the stage
    // lives as long as the holder, on the failure return as well.
    holder = stage;
    stage->release();
    MOXTextureRecord texture;
    if (!stage->loadAnimation(&stream, key, &texture)) {
        if (error) *error = key + " is not a usable animation file";
        return false;
    }
    Animation a;
    a.version = stage->getVersion();
    a.frameRate = stage->getFrameRate();
    for (int i = 0; i < stage->getEventCount(); ++i) {
        const MOXMovieEvent* e = stage->getEvent(i);
        Event ev;
        // The stage keeps the continue mark apart from the name, while the description has it
        // inside the name, so the prefix is put back here.
        ev.name = e->isContinue() ? std::string(MOX_EVENT_CONTINUE_PREFIX) + e->getName() : e->getName();
        // Pointer and length are used together, so data with a NUL in it is copied whole.
        if (e->getData()) ev.data.assign(e->getData(), e->getDataLen());
        ev.width = e->getWidth();
        ev.height = e->getHeight();
        a.events.push_back(ev);
    }
    // The stage keeps clips by name; the file's order is the order of their records.
    for (const auto& [name, clip] : stage->getMovieClips()) {
        Clip c;
        c.name = name;
        for (int k = 0; k < clip->getFrameCount(); ++k) {
            std::vector<Quad> quads;
            for (int i = 0; i < clip->getItemCount(k); ++i) {
                const _moxV3F_C4B2_T2F_Quad* q = clip->getQuad(k, i);
                Quad dq;
                for (int j = 0; j < 4; ++j) {
                    const _moxV3F_C4B2_T2F& v = q->v[j];
                    Vertex& dv = dq.v[j];
                    dv.x = v.x, dv.y = v.y, dv.z = v.z, dv.u = v.u, dv.v = v.v;
                    dv.multiply = {v.mcolor.r, v.mcolor.g, v.mcolor.b, v.mcolor.a};
                    dv.add = {v.acolor.r, v.acolor.g, v.acolor.b, v.acolor.a};
                }
                quads.push_back(dq);
            }
            c.frames.push_back(quads);
            if (const auto* events = clip->getEvent(k)) {
                for (const MOXEventInfo& info : *events) {
                    FrameEvent fe;
                    fe.frame = k;
                    // The stage refers to an event by pointer and the description by index. The
                    // index found here also fits a.events, because the first loop pushed one entry
                    // for each stage event in the same order.
                    for (int i = 0; i < stage->getEventCount(); ++i) {
                        if (stage->getEvent(i) == info.event) fe.event = i;
                    }
                    // The length is that of the stage's field, which must not outgrow the eight
                    // floats of fe.corners.
                    std::memcpy(fe.corners.data(), info.ex.corners, sizeof info.ex.corners);
                    c.entries.push_back(fe);
                }
            }
        }
        a.clips.push_back(c);
    }
    for (const auto& [name, file] : stage->getMemFiles()) {
        File f;
        f.name = name;
        if (file->getData()) f.bytes.assign(file->getData(), file->getData() + file->getLen());
        a.files.push_back(f);
    }
    if (texture.present) {
        a.hasTexture = true;
        a.textureName = texture.name;
        // The record gives a pointer and a length; copying the bytes lets the description own its
        // picture.
        a.texture.assign(texture.bytes, texture.bytes + texture.length);
    }
    *out = std::move(a);
    return true;
}

bool readZip(const std::string& path, std::vector<uint8_t>* ani, std::vector<uint8_t>* png,
             std::string* error) {
    std::unique_ptr<eng::ZipFile> zip = eng::ZipFile::open(path);
    if (!zip) {
        if (error) *error = "cannot open " + path + " as a zip archive";
        return false;
    }
    // An entry that is there but empty counts as missing. The caller's ani is filled from here on,
    // even when a later check on the texture fails.
    if (!zip->readEntry("animation.ani", *ani) || ani->empty()) {
        if (error) *error = path + " has no animation.ani";
        return false;
    }
    // The game takes a zip's atlas from "texture.png" and refuses the zip without a usable one.
    png->clear();
    if (!zip->hasEntry("texture.png") || !zip->readEntry("texture.png", *png)) {
        if (error) *error = path + " has no texture.png; the game refuses it";
        return false;
    }
    // Decoding is tried in full, so a file with a good PNG header but broken content is still
    // turned down.
    if (!decodesAsImage(*png)) {
        if (error) *error = path + ": texture.png cannot be decoded; the game refuses it";
        return false;
    }
    return true;
}

bool decodesAsImage(const std::vector<uint8_t>& bytes, const std::string& name) {
    if (bytes.empty()) return false;
    // The inner block ends the RefPtr's life before the pool is drained, so the drain can let go
    // of the last reference. Only the result outlives the block.
    bool ok;
    {
        eng::RefPtr<eng::Image> image = eng::Image::create();
        ok = image && image->initWithImageData(bytes.data(), bytes.size(), eng::Image::formatForName(name));
    }
    // A tool has no frame loop to drain the pool that create() put the picture in.
    eng::AutoreleasePool::getInstance()->drain();
    return ok;
}

bool pngSize(const std::vector<uint8_t>& png, int* width, int* height) {
    static const uint8_t sig[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    // The 24 bytes are the 8 of the signature, 4 of chunk length, 4 of chunk type at 12, then
    // width at 16 and height at 20. Checking the size first keeps the reads below in bounds; on
    // false the outputs are untouched.
    if (png.size() < 24 || std::memcmp(png.data(), sig, 8) != 0 ||
        std::memcmp(png.data() + 12, "IHDR", 4) != 0)
        return false;
    auto be32 = [&](size_t at) {
        // PNG stores the high byte first: 00 00 01 00 gives 256. The bytes are widened to uint32_t
        // so that the shift by 24 does not run into the sign bit of an int.
        return int(uint32_t(png[at]) << 24 | uint32_t(png[at + 1]) << 16 | uint32_t(png[at + 2]) << 8 |
                   png[at + 3]);
    };
    *width = be32(16);
    *height = be32(20);
    return true;
}

static const char kB64[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

std::string base64Encode(const std::vector<uint8_t>& b) {
    std::string out;
    // Every started group of three bytes takes four characters: 4 bytes give (4 + 2) / 3 * 4 = 8.
    out.reserve((b.size() + 2) / 3 * 4);
    for (size_t i = 0; i < b.size(); i += 3) {
        // Missing bytes of the last group count as zero, and '=' marks their places. Example: the
        // single byte 4D makes n = 4D0000, whose first two sixes are 19 and 16, so the text is
        // "TQ==".
        const uint32_t n = uint32_t(b[i]) << 16 | (i + 1 < b.size() ? uint32_t(b[i + 1]) << 8 : 0) |
                           (i + 2 < b.size() ? b[i + 2] : 0);
        out += kB64[n >> 18 & 63];
        out += kB64[n >> 12 & 63];
        out += i + 1 < b.size() ? kB64[n >> 6 & 63] : '=';
        out += i + 2 < b.size() ? kB64[n & 63] : '=';
    }
    return out;
}

bool base64Decode(const std::string& text, std::vector<uint8_t>* out) {
    out->clear();
    uint32_t acc = 0;
    int bits = 0;
    for (char ch : text) {
        // Padding and line breaks are skipped wherever they stand, so wrapped base64 is accepted.
        if (ch == '=' || ch == '\n' || ch == '\r' || ch == ' ') continue;
        const char* p = std::strchr(kB64, ch);
        // strchr also finds the terminator of kB64 when ch is NUL, so the second test is what
        // rejects a NUL in the text.
        if (!p || !*p) return false;
        acc = acc << 6 | uint32_t(p - kB64);
        bits += 6;
        // Example: "TQ==" gives 19 and 16, so acc is 1232 with 12 bits; shifting by 4 yields 77,
        // which is 4D, and the 4 bits left over are dropped. Old bits running off the top of acc
        // do no harm, as fewer than 8 pending bits are carried on.
        if (bits >= 8) {
            bits -= 8;
            out->push_back(static_cast<uint8_t>(acc >> bits & 0xff));
        }
    }
    return true;
}

}  // namespace moxtool
