#pragma once
// How storage reads files: a name is resolved through the engine's search paths (the game save
// folder first, then the packaged resources); an absolute path is taken as it is.

#include <string>
#include <vector>

namespace oak {

// Reads the whole file into `bytes`. False (bytes empty) when the name resolves to no readable file.
bool readFileThroughSearchPaths(const std::string& name, std::vector<unsigned char>& bytes);

}  // namespace oak
