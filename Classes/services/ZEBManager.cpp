#include "services/ZEBManager.h"

ZEBManager* ZEBManager::getInstance() {
    static ZEBManager* instance = [] {
        auto* m = new ZEBManager();
        m->init();
        return m;
    }();
    return instance;
}

ZEBManager::ZEBManager() {
    oak::setSaveFolderSource(this);
}

void ZEBManager::setGameSaveFolder(const std::string& folder) {
    oak::setSaveFolderSource(this);
    gameSaveFolder_ = folder;
    while (gameSaveFolder_.size() > 1 && gameSaveFolder_.back() == '/') gameSaveFolder_.pop_back();
}
