#pragma once
// The game save folder: owned by the service facade (ZEBManager), which sets it at game start to the
// engine's writable path. Storage only reads it, through this seam, so that it depends on nothing of
// the game.

#include <string>

namespace oak {

class SaveFolderSource {
public:
    // The folder, without a trailing "/"; empty before game start.
    virtual const std::string& getGameSaveFolder() const = 0;

protected:
    ~SaveFolderSource() = default;
};

// Registers the owner of the save folder (null to unregister). The source must outlive its use.
void setSaveFolderSource(const SaveFolderSource* source);

// The current save folder, empty when no source is registered or it has none yet.
const std::string& gameSaveFolder();

}  // namespace oak
