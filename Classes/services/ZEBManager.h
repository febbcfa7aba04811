#pragma once
// The service facade: every request to the Java side passes through it, and it holds the game save
// folder and the product list. This is its storage side so far: the save folder, which the file
// layer (storage/) reads through oak::SaveFolderSource.

#include <string>

#include "engine/base/base.h"
#include "storage/SaveFolder.h"

class ZEBManager : public eng::Ref, public oak::SaveFolderSource {
  public:
    // The process-wide facade, created on first use and never destroyed.
    static ZEBManager* getInstance();
    // Nothing beyond construction.
    bool init() { return true; }

    // The game save folder: empty until game start sets it to the engine's writable path. Stored
    // without a trailing "/" (files are written to folder + "/" + name).
    const std::string& getGameSaveFolder() const override { return gameSaveFolder_; }
    void setGameSaveFolder(const std::string& folder);

  private:
    ZEBManager();

    std::string gameSaveFolder_;
};
