#pragma once
// The shared sprite frames by name, loaded from sprite-sheet plists (TexturePacker's format:
// "frames" maps "name.png" to {"frame", "offset", "rotated", "sourceColorRect", "sourceSize"},
// "metadata" holds "format" and "textureFileName"). Game-loop thread only.
//
// A sheet can also be preloaded: its texture is decoded on a worker thread (TextureCache::
// preloadImage) and its frames join the cache when first needed. Every lookup and change sees the
// cache exactly as if the sheet had been loaded at the preload: a lookup of a name that a
// preloaded sheet holds first loads the preloaded sheets holding it, and those sharing a name with
// them, in their order (waiting for their decodes); every other change loads them all first.

#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/scene/SpriteFrame.h"

namespace eng {

class SpriteFrameCache {
public:
    static SpriteFrameCache* getInstance();
    // Destroys the cache and drops what it holds (tests, shutdown); the next getInstance() makes
    // an empty one.
    static void reset();

    // Loads every frame of the sheet; the texture is the metadata's "textureFileName" beside the
    // plist, or the plist's name with ".png". A sheet already loaded is not read again. False
    // (logged) when the plist or its texture cannot be loaded; frames already cached stay.
    bool addSpriteFramesWithFile(const std::string& plist);
    bool addSpriteFramesWithFile(const std::string& plist, const std::string& textureFile);
    bool addSpriteFramesWithFile(const std::string& plist, Texture2D* texture);
    // As addSpriteFramesWithFile(plist), but the texture is decoded on a worker thread and the
    // frames are added when first needed. The plist is read now: false (logged) when it or its
    // texture file is missing or the plist is bad. A texture that does not decode is reported
    // (logged) when the sheet is needed, and its frames are then missing, as they would be.
    // With decodeNow false the texture is not decoded before decodePreloadedSheets() asks for it
    // (or a lookup needs the sheet, which then decodes it on this thread).
    bool preloadSpriteFramesWithFile(const std::string& plist, bool decodeNow = true);
    // Starts the decodes of the preloaded sheets made with decodeNow false and not yet loaded.
    void decodePreloadedSheets();
    // Replaces an earlier frame of the same name.
    void addSpriteFrame(SpriteFrame* frame, const std::string& name);

    // Null (logged) when no frame has that name.
    SpriteFrame* getSpriteFrameByName(const std::string& name);
    // The same, without the log line: for callers that try another source next.
    SpriteFrame* findSpriteFrame(const std::string& name);

    void removeSpriteFrameByName(const std::string& name);
    void removeSpriteFramesFromFile(const std::string& plist);
    void removeUnusedSpriteFrames();
    void removeSpriteFrames();

    SpriteFrameCache();
    ~SpriteFrameCache();

private:
    struct Sheet;  // a parsed plist

    bool addFrames(const std::string& plistFull, const std::string& textureFile, Texture2D* texture);
    bool readSheet(const std::string& plistFull, const std::string& textureFile, Sheet& sheet);
    void addSheetFrames(const Sheet& sheet, Texture2D* texture);
    void loadPreloaded();
    // Loads the preloaded sheets marked, in their order.
    void loadPreloaded(const std::vector<bool>& which);
    // Loads the preloaded sheets the name needs (the class comment says which).
    void loadPreloadedFor(const std::string& name);

    std::map<std::string, RefPtr<SpriteFrame>> frames_;
    std::map<std::string, std::set<std::string>> framesOfFile_;  // full plist path -> frame names
    std::vector<std::unique_ptr<Sheet>> preloaded_;              // in the order preloaded
};

}  // namespace eng
