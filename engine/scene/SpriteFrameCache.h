#pragma once
// The shared sprite frames by name, loaded from sprite-sheet plists (TexturePacker's format:
// "frames" maps "name.png" to {"frame", "offset", "rotated", "sourceColorRect", "sourceSize"},
// "metadata" holds "format" and "textureFileName"). Game-loop thread only.

#include <map>
#include <set>
#include <string>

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
    // Replaces an earlier frame of the same name.
    void addSpriteFrame(SpriteFrame* frame, const std::string& name);

    // Null (logged) when no frame has that name.
    SpriteFrame* getSpriteFrameByName(const std::string& name) const;
    // The same, without the log line: for callers that try another source next.
    SpriteFrame* findSpriteFrame(const std::string& name) const;

    void removeSpriteFrameByName(const std::string& name);
    void removeSpriteFramesFromFile(const std::string& plist);
    void removeUnusedSpriteFrames();
    void removeSpriteFrames();

private:
    bool addFrames(const std::string& plistFull, const std::string& textureFile, Texture2D* texture);

    std::map<std::string, RefPtr<SpriteFrame>> frames_;
    std::map<std::string, std::set<std::string>> framesOfFile_;  // full plist path -> frame names
};

}  // namespace eng
