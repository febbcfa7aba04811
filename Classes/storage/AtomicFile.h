#pragma once
// Whole-file writing that never leaves a half-written file: the bytes go to a temporary file beside
// the target, are flushed to disk, and the temporary file is renamed over the target. A crash or a
// full disk leaves either the old or the new content.

#include <cstddef>
#include <string>

namespace oak {

// Writes `length` bytes to `path`, replacing it. The folder must exist. False on any failure, with
// the target untouched and no temporary file left behind.
bool writeFileAtomically(const std::string& path, const void* data, size_t length);

}  // namespace oak
