#pragma once
// A temporary folder that is removed with everything in it when the object goes away.

#include <string>

namespace gftest {

class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    // The folder's path, without a trailing slash.
    const std::string& path() const { return path_; }
    // path() + "/" + name.
    std::string file(const std::string& name) const { return path_ + "/" + name; }

private:
    std::string path_;
};

// The whole file's bytes; empty when it cannot be read.
std::string readFile(const std::string& path);
// Writes the bytes as the whole file, creating its folders.
void writeFile(const std::string& path, const std::string& bytes);

}  // namespace gftest
