#pragma once
// A temporary folder as the game's save folder and, as at game start, the first search path, with
// the file utilities reset around each test. No director, no GL.

#include <gtest/gtest.h>

#include "engine/core/FileUtils.h"
#include "storage/SaveFolder.h"
#include "support/TempDir.h"

namespace gftest {

class SaveFolderTest : public ::testing::Test, public oak::SaveFolderSource {
protected:
    void SetUp() override {
        folder_ = dir_.path();
        oak::setSaveFolderSource(this);
        eng::FileUtils::reset();
        eng::FileUtils::getInstance()->setSearchPaths({dir_.path()});
    }
    void TearDown() override {
        oak::setSaveFolderSource(nullptr);
        eng::FileUtils::reset();
    }
    const std::string& getGameSaveFolder() const override { return folder_; }

    TempDir dir_;
    std::string folder_;
};

}  // namespace gftest
