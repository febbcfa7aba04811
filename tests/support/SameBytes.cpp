/*
 * Compares a file written by a test with a stored fixture, or stores it as the fixture when the
 * environment asks for that.
 */
#include "support/SameBytes.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "support/TempDir.h"

namespace gftest {

std::string fixturePath(const std::string& name) {
    return std::string(GLYPHFALL_SOURCE_DIR) + "/tests/fixtures/" + name;
}

void expectSameBytesAsFixture(const std::string& path, const std::string& name) {
    const std::string written = readFile(path);
    ASSERT_FALSE(written.empty()) << path << " was not written";
    const char* rewrite = std::getenv("GLYPHFALL_WRITE_FIXTURES");
    if (rewrite && std::string(rewrite) == "1") {
        writeFile(fixturePath(name), written);
        return;
    }
    const std::string expected = readFile(fixturePath(name));
    ASSERT_FALSE(expected.empty()) << "no fixture " << fixturePath(name);
    size_t at = 0;
    while (at < written.size() && at < expected.size() && written[at] == expected[at]) ++at;
    // Both ends must be reached, so a file that merely begins like the fixture fails: "abcd"
    // against "abc" stops at byte 3 of 4.
    EXPECT_TRUE(at == written.size() && at == expected.size())
        << path << " differs from " << fixturePath(name) << " at byte " << at << " of " << written.size()
        << " (the fixture has " << expected.size() << ")";
}

}  // namespace gftest
