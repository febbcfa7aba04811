#pragma once
// A small tmpfs of its own, for tests of a full or a read-only save folder: mounted on a temporary
// folder when the process may mount (root with CAP_SYS_ADMIN), else not available (the test skips).
// Unmounted when the object goes away.

#include <sys/mount.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <string>

#include "support/TempDir.h"

namespace gftest {

class ScratchMount {
public:
    // `kilobytes` of room.
    explicit ScratchMount(int kilobytes = 64) {
        const std::string options = "size=" + std::to_string(kilobytes) + "k,mode=0755";
        mounted_ = ::mount("tmpfs", dir_.path().c_str(), "tmpfs", 0, options.c_str()) == 0;
    }
    ~ScratchMount() {
        if (mounted_) ::umount2(dir_.path().c_str(), MNT_DETACH);
    }
    ScratchMount(const ScratchMount&) = delete;
    ScratchMount& operator=(const ScratchMount&) = delete;

    bool available() const { return mounted_; }
    const std::string& path() const { return dir_.path(); }
    std::string file(const std::string& name) const { return dir_.file(name); }

    // Fills every byte left with the file "filler"; freeRoom() removes it again.
    void fill() const {
        FILE* f = std::fopen(file("filler").c_str(), "wb");
        if (!f) return;
        static const char block[4096] = {};
        while (std::fwrite(block, 1, sizeof block, f) == sizeof block) {
        }
        std::fclose(f);
    }
    void freeRoom() const { ::unlink(file("filler").c_str()); }
    // Read-only from now on; false when it cannot be.
    bool makeReadOnly() const {
        return mounted_ &&
               ::mount(nullptr, dir_.path().c_str(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr) == 0;
    }

private:
    TempDir dir_;
    bool mounted_ = false;
};

}  // namespace gftest
