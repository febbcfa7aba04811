/*
 * Asks the registered source on each call; without one, a static empty string keeps the returned
 * reference valid.
 */
#include "storage/SaveFolder.h"

namespace oak {

namespace {
const SaveFolderSource* source = nullptr;
}

void setSaveFolderSource(const SaveFolderSource* s) {
    source = s;
}

const std::string& gameSaveFolder() {
    static const std::string none;
    return source ? source->getGameSaveFolder() : none;
}

}  // namespace oak
