// The encrypted file container: a save written into the save folder and read back, the file on
// disk unreadable without the build's data key, and the packaged config.bin read the same way.
//
// Run: build/dev/bin/example_encrypted_storage

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/core/core.h"
#include "storage/BteaFile.h"
#include "storage/SaveFolder.h"

// In the game the service facade owns the save folder; storage only asks this seam for it.
class TempSaveFolder : public oak::SaveFolderSource {
public:
    explicit TempSaveFolder(std::string folder) : folder_(std::move(folder)) {}
    const std::string& getGameSaveFolder() const override { return folder_; }

private:
    std::string folder_;
};

int main() {
    char folder[] = "/tmp/glyphfall-example-XXXXXX";
    if (!mkdtemp(folder)) return 1;
    TempSaveFolder saves(folder);
    oak::setSaveFolderSource(&saves);  // must outlive its use: unregistered below

    // Writing goes to the save folder; reading looks through the search paths, so put the save
    // folder first (as the game does at start) and the generated resources behind it.
    eng::FileUtils* files = eng::FileUtils::getInstance();
    files->setSearchPaths({folder});
    files->setResourceRoot(GLYPHFALL_RESOURCES_DIR);

    const std::string save = R"({"gold":120,"lives":3})";
    if (!saveBteaFile("zebplayerinfo.data", save, true)) return 1;  // the reason is logged ("STORAGE: ...")

    // On disk: 4-byte words of ciphertext and a length word, nothing of the text.
    std::string raw = files->getStringFromFile("zebplayerinfo.data");
    std::printf("on disk: %zu bytes, text visible: %s\n", raw.size(),
                raw.find("gold") == std::string::npos ? "no" : "yes");

    std::string back = readBteaFile("zebplayerinfo.data", true);
    std::printf("read back: %s\n", back.c_str());
    // Read without decrypting, it is not the text; a file that is not a container reads as "".
    std::printf("read as plain text equals the save: %s\n",
                readBteaFile("zebplayerinfo.data", false) == save ? "yes" : "no");

    // The packaged configuration was sealed at build time with the same key (gf-datafile).
    std::string config = readBteaFile("config.bin", true);
    std::printf("config.bin: %zu characters of JSON, starts with '%c'\n", config.size(),
                config.empty() ? '?' : config[0]);

    bool ok = back == save && !config.empty();
    oak::setSaveFolderSource(nullptr);
    std::filesystem::remove_all(folder);
    return ok ? 0 : 1;
}
