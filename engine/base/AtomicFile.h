#pragma once
// The one way this tree replaces a file's content.
//
// writeFileAtomically(path, ...) writes the bytes to a temporary file beside `path` and renames it
// over `path`:
//   - the temporary name is unique per call ("<name>.gftmp.<pid>.<random>"), created with O_EXCL and
//     O_NOFOLLOW, so two writers (threads or processes) never share one and a link planted at any
//     name is never followed;
//   - the data is written whole and fsync'ed, the temporary file renamed over `path` (a link at
//     `path` is replaced, never written through) and the folder fsync'ed;
//   - on any failure the old content of `path` stays whole, the temporary file is removed, one log
//     line says why, and `error` (when given) gets the reason.
// A crash can leave a temporary file behind; removeStaleTemporaryFiles(folder) deletes those whose
// writer is gone (call it at start for every folder the program writes).
// The folder must exist. Files are created 0666 less the umask, like fopen. Thread-safe.

#include <cstddef>
#include <string>

namespace eng {

bool writeFileAtomically(const std::string& path, const void* data, size_t length,
                         std::string* error = nullptr);
inline bool writeFileAtomically(const std::string& path, const std::string& data,
                                std::string* error = nullptr) {
    return writeFileAtomically(path, data.data(), data.size(), error);
}

// True when `fileName` (no folder) has the shape of writeFileAtomically's temporary files.
bool isAtomicTemporaryName(const std::string& fileName);

// Removes the temporary files in `folder` (not below it) left by writers that are no longer
// running, or older than an hour. Returns how many were removed.
int removeStaleTemporaryFiles(const std::string& folder);

}  // namespace eng
