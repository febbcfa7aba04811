/*
 * Reads sprite sheets (a plist of named rectangles plus a texture) and keeps their frames by name.
 * A sheet is either added at once, through readSheet, the texture cache and addSheetFrames, or
 * preloaded: parsed and put on preloaded_ until something needs its frames. Since a later sheet
 * replaces equal names of an earlier one, methods that look up or change frames first load the
 * waiting sheets that matter, which keeps the result the same as loading in order. framesOfFile_
 * records which names each loaded plist gave, by full path.
 */
#include "engine/scene/SpriteFrameCache.h"

#include <algorithm>
#include <cmath>
#include <iterator>

#include "engine/base/Log.h"
#include "engine/core/core.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Plist.h"

namespace eng {

namespace {

SpriteFrameCache* instance = nullptr;

// Keeps the slash, so a file name can be appended directly: "ui/menu.plist" gives "ui/", and
// "menu.plist" gives an empty string.
std::string directoryOf(const std::string& path) {
    size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

std::string withExtension(const std::string& path, const char* ext) {
    size_t dot = path.find_last_of('.');
    size_t slash = path.find_last_of('/');
    // A dot before the last slash belongs to a directory: "v1.2/menu" becomes "v1.2/menu.png",
    // while "ui/menu.plist" becomes "ui/menu.png".
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return path + ext;
    return path.substr(0, dot) + ext;
}

// One frame of a sheet in format 0..3. False when the entry lacks what the format needs.
bool readFrame(const PlistValue& entry, int format, Texture2D* texture, SpriteFrame*& out) {
    float r[4] = {}, o[2] = {}, s[2] = {};
    bool rotated = false;
    auto text = [&](const char* key) {
        const PlistValue* v = entry.get(key);
        return v ? v->asString() : std::string();
    };
    // A missing number reads as 0, so a format 0 entry is not refused for an absent key.
    auto num = [&](const char* key) {
        const PlistValue* v = entry.get(key);
        return v ? static_cast<float>(v->asNumber()) : 0.f;
    };
    switch (format) {
        case 0:
            r[0] = num("x"), r[1] = num("y"), r[2] = num("width"), r[3] = num("height");
            o[0] = num("offsetX"), o[1] = num("offsetY");
            s[0] = num("originalWidth"), s[1] = num("originalHeight");
            break;
        case 1:
        case 2:
            // The rectangle is the one field a frame cannot do without. A missing source size
            // means an untrimmed picture, so the rectangle's own size is used.
            if (!parsePlistNumbers(text("frame"), r, 4)) return false;
            parsePlistNumbers(text("offset"), o, 2);
            if (!parsePlistNumbers(text("sourceSize"), s, 2)) s[0] = r[2], s[1] = r[3];
            if (format == 2 && entry.get("rotated")) rotated = entry.get("rotated")->asBool();
            break;
        case 3: {
            float size[2] = {};
            if (!parsePlistNumbers(text("textureRect"), r, 4)) return false;
            parsePlistNumbers(text("spriteOffset"), o, 2);
            if (!parsePlistNumbers(text("spriteSourceSize"), s, 2)) s[0] = r[2], s[1] = r[3];
            // When spriteSize is present it overrides the width and height read from textureRect.
            if (parsePlistNumbers(text("spriteSize"), size, 2)) r[2] = size[0], r[3] = size[1];
            if (entry.get("textureRotated")) rotated = entry.get("textureRotated")->asBool();
            break;
        }
        default:
            return false;
    }
    if (r[2] < 0 || r[3] < 0) return false;
    // Signs of the original size are dropped, so -64 counts as 64; a negative rectangle size was
    // refused just above.
    out = SpriteFrame::createWithTexture(texture, Rect(r[0], r[1], r[2], r[3]), rotated, Vec2(o[0], o[1]),
                                         Size(std::abs(s[0]), std::abs(s[1])));
    return out != nullptr;
}

}  // namespace

// A parsed plist on its way to becoming frames. readSheet fills it; addFrames uses it at once,
// while preloading keeps it on preloaded_ until its texture is wanted.
struct SpriteFrameCache::Sheet {
    std::string plist;        // full path
    std::string textureFile;  // as given or from the metadata; empty: the caller's texture
    PlistValue root;
    int format = 0;
    bool decoding = false;  // preloaded: its texture queued on the preloader
};

// Defined after Sheet, because destroying the unique_ptrs in preloaded_ needs the complete type.
SpriteFrameCache::SpriteFrameCache() = default;
SpriteFrameCache::~SpriteFrameCache() = default;

SpriteFrameCache* SpriteFrameCache::getInstance() {
    if (!instance) instance = new SpriteFrameCache();
    return instance;
}

// Pointers from getInstance are invalid after this; the next getInstance makes an empty cache.
// Frames that sprites still hold live on through their own references.
void SpriteFrameCache::reset() {
    delete instance;
    instance = nullptr;
}

bool SpriteFrameCache::addSpriteFramesWithFile(const std::string& plist) {
    return addSpriteFramesWithFile(plist, std::string());
}

bool SpriteFrameCache::addSpriteFramesWithFile(const std::string& plist, const std::string& textureFile) {
    std::string full = FileUtils::getInstance()->fullPathForFilename(plist);
    if (full.empty()) {
        log("SPRITEFRAMES: %s: no such file", plist.c_str());
        return false;
    }
    // Earlier preloads are loaded first so that this sheet, added later, wins any shared name. The
    // check below comes after it because this very file may have been among them; if it is loaded,
    // textureFile is not looked at.
    loadPreloaded();
    if (framesOfFile_.count(full)) return true;
    return addFrames(full, textureFile, nullptr);
}

bool SpriteFrameCache::addSpriteFramesWithFile(const std::string& plist, Texture2D* texture) {
    std::string full = FileUtils::getInstance()->fullPathForFilename(plist);
    if (full.empty()) {
        log("SPRITEFRAMES: %s: no such file", plist.c_str());
        return false;
    }
    if (!texture) {
        log("SPRITEFRAMES: %s: no texture", plist.c_str());
        return false;
    }
    loadPreloaded();
    // Unlike the overload taking a file name, this one does not stop at a sheet already loaded:
    // its frames are read again and replaced by frames on the given texture.
    return addFrames(full, std::string(), texture);
}

bool SpriteFrameCache::preloadSpriteFramesWithFile(const std::string& plist, bool decodeNow) {
    FileUtils* files = FileUtils::getInstance();
    std::string full = files->fullPathForFilename(plist);
    if (full.empty()) {
        log("SPRITEFRAMES: %s: no such file", plist.c_str());
        return false;
    }
    if (framesOfFile_.count(full)) return true;
    for (const auto& sheet : preloaded_)
        if (sheet->plist == full) return true;
    // The plist is parsed now, so a malformed one fails here and the later load needs only the
    // texture. The path enters framesOfFile_ only at that load, which is why both lists are
    // searched for duplicates above.
    auto sheet = std::make_unique<Sheet>();
    if (!readSheet(full, std::string(), *sheet)) return false;
    // A missing texture fails now, with the lines addSpriteFramesWithFile gives.
    if (files->fullPathForFilename(sheet->textureFile).empty())
        return addFrames(full, std::string(), nullptr);
    // With decodeNow false the texture waits for decodePreloadedSheets, or is loaded by addImage
    // when a frame is needed.
    if (decodeNow) TextureCache::getInstance()->preloadImage(sheet->textureFile);
    sheet->decoding = decodeNow;
    preloaded_.push_back(std::move(sheet));
    return true;
}

void SpriteFrameCache::decodePreloadedSheets() {
    for (const auto& sheet : preloaded_) {
        // The flag keeps a texture from being queued again for the same sheet, so repeated calls
        // are harmless. The sheets stay on preloaded_; only their images are started.
        if (sheet->decoding) continue;
        TextureCache::getInstance()->preloadImage(sheet->textureFile);
        sheet->decoding = true;
    }
}

bool SpriteFrameCache::readSheet(const std::string& full, const std::string& textureFile, Sheet& sheet) {
    std::vector<unsigned char> bytes = FileUtils::getInstance()->getDataFromFile(full);
    std::string error;
    if (!parsePlist(reinterpret_cast<const char*>(bytes.data()), bytes.size(), sheet.root, error)) {
        log("SPRITEFRAMES: %s: %s", full.c_str(), error.c_str());
        return false;
    }
    const PlistValue* frames = sheet.root.get("frames");
    if (!frames || !frames->isDict()) {
        log("SPRITEFRAMES: %s: no \"frames\" dictionary", full.c_str());
        return false;
    }
    const PlistValue* meta = sheet.root.get("metadata");
    // A sheet that names no format is read as format 0.
    int format = 0;
    if (meta && meta->get("format")) format = meta->get("format")->asInt(-1, 1000, -1);
    if (format < 0 || format > 3) {
        log("SPRITEFRAMES: %s: unsupported format %d", full.c_str(), format);
        return false;
    }
    // The caller's file comes first, then the name in the metadata, taken relative to the plist's
    // directory, and last the plist's own path with .png.
    std::string file = textureFile;
    if (file.empty() && meta && meta->get("textureFileName"))
        file = directoryOf(full) + meta->get("textureFileName")->asString();
    if (file.empty()) file = withExtension(full, ".png");
    sheet.plist = full;
    sheet.textureFile = file;
    sheet.format = format;
    return true;
}

// The path is recorded only once a texture is there, so after a failure the same file can be tried
// again.
bool SpriteFrameCache::addFrames(const std::string& full, const std::string& textureFile,
                                 Texture2D* texture) {
    Sheet sheet;
    if (!readSheet(full, textureFile, sheet)) return false;
    if (!texture) {
        texture = TextureCache::getInstance()->addImage(sheet.textureFile);
        if (!texture) {
            log("SPRITEFRAMES: %s: texture %s cannot be loaded", full.c_str(), sheet.textureFile.c_str());
            return false;
        }
    }
    addSheetFrames(sheet, texture);
    return true;
}

void SpriteFrameCache::addSheetFrames(const Sheet& sheet, Texture2D* texture) {
    // Makes the entry even if every frame below turns out malformed, so the file counts as loaded
    // from here on. readSheet has already made sure that "frames" is a dictionary.
    std::set<std::string>& names = framesOfFile_[sheet.plist];
    for (const auto& [name, entry] : sheet.root.get("frames")->dict) {
        SpriteFrame* frame = nullptr;
        if (!entry.isDict() || !readFrame(entry, sheet.format, texture, frame)) {
            log("SPRITEFRAMES: %s: frame \"%s\" is malformed, skipped", sheet.plist.c_str(), name.c_str());
            continue;
        }
        // Replaces an earlier frame of the same name, so the sheet loaded last wins; a sprite
        // showing the old frame keeps its own reference.
        frames_[name] = frame;
        names.insert(name);
    }
}

void SpriteFrameCache::loadPreloaded() {
    loadPreloaded(std::vector<bool>(preloaded_.size(), true));
}

// which must hold one entry for each sheet on preloaded_. Both the sheets loaded and those left
// keep their order, on which the winner of a shared name depends.
void SpriteFrameCache::loadPreloaded(const std::vector<bool>& which) {
    // Taken off the list first, so that nothing below sees a sheet half loaded.
    std::vector<std::unique_ptr<Sheet>> sheets;
    std::vector<std::unique_ptr<Sheet>> left;
    for (size_t i = 0; i < preloaded_.size(); ++i)
        (which[i] ? sheets : left).push_back(std::move(preloaded_[i]));
    preloaded_ = std::move(left);
    for (const auto& sheet : sheets) {
        Texture2D* texture = TextureCache::getInstance()->addImage(sheet->textureFile);
        if (!texture) {
            log("SPRITEFRAMES: %s: texture %s cannot be loaded", sheet->plist.c_str(),
                sheet->textureFile.c_str());
            // The sheet is dropped, not put back, and leaves no record in framesOfFile_, so adding
            // the file later starts afresh.
            continue;
        }
        addSheetFrames(*sheet, texture);
    }
}

// The sheets holding the name, and with them every sheet that shares a name with one taken
// (and so on): the sheets left share no name with those loaded, so loading them later, in their
// order, gives every name the frame that loading all of them in order would.
void SpriteFrameCache::loadPreloadedFor(const std::string& name) {
    auto holds = [this](size_t i, const std::string& n) { return preloaded_[i]->root.get("frames")->get(n); };
    std::vector<bool> which(preloaded_.size(), false);
    std::vector<size_t> todo;
    for (size_t i = 0; i < preloaded_.size(); ++i)
        if (holds(i, name)) {
            which[i] = true;
            todo.push_back(i);
        }
    if (todo.empty()) return;
    while (!todo.empty()) {
        size_t taken = todo.back();
        todo.pop_back();
        for (const auto& entry : preloaded_[taken]->root.get("frames")->dict)
            for (size_t i = 0; i < preloaded_.size(); ++i)
                if (!which[i] && holds(i, entry.first)) {
                    which[i] = true;
                    todo.push_back(i);
                }
    }
    loadPreloaded(which);
}

void SpriteFrameCache::addSpriteFrame(SpriteFrame* frame, const std::string& name) {
    // Done first, or a waiting sheet with this name would later replace the frame given here.
    loadPreloadedFor(name);
    if (frame) frames_[name] = frame;
}

// A lookup may load textures, when a waiting sheet holds the name. The result is the cache's own
// pointer; a caller that keeps it past the frame's removal needs a reference of its own.
SpriteFrame* SpriteFrameCache::findSpriteFrame(const std::string& name) {
    loadPreloadedFor(name);
    auto it = frames_.find(name);
    return it == frames_.end() ? nullptr : it->second.get();
}

SpriteFrame* SpriteFrameCache::getSpriteFrameByName(const std::string& name) {
    SpriteFrame* frame = findSpriteFrame(name);
    if (!frame) log("SPRITEFRAMES: no frame named \"%s\"", name.c_str());
    return frame;
}

void SpriteFrameCache::removeSpriteFrameByName(const std::string& name) {
    // A waiting sheet that holds the name is loaded first, so it cannot bring the name back later.
    loadPreloadedFor(name);
    frames_.erase(name);
}

void SpriteFrameCache::removeSpriteFramesFromFile(const std::string& plist) {
    // The file may itself be waiting; once loaded it has a record below and is removed like the
    // others.
    loadPreloaded();
    std::string full = FileUtils::getInstance()->fullPathForFilename(plist);
    auto it = framesOfFile_.find(full);
    if (it == framesOfFile_.end()) return;
    for (const std::string& name : it->second) frames_.erase(name);
    // Erased after the loop, which walks the names stored in this entry. With the record gone, the
    // file can be added again.
    framesOfFile_.erase(it);
}

void SpriteFrameCache::removeUnusedSpriteFrames() {
    loadPreloaded();
    // A count of 1 is the cache's own reference; a sprite that shows the frame holds another.
    // erase returns the next element, so the walk goes on past a removed one.
    for (auto it = frames_.begin(); it != frames_.end();)
        it = it->second->getReferenceCount() == 1 ? frames_.erase(it) : std::next(it);
}

// Preloaded sheets go too, unloaded: the end is the same as loading and removing them.
void SpriteFrameCache::removeSpriteFrames() {
    frames_.clear();
    // Forgetting the paths lets the same files be added again afterwards.
    framesOfFile_.clear();
    preloaded_.clear();
}

}  // namespace eng
