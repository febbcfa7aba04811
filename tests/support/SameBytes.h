#pragma once
// Data files are the same bytes on every processor: a file written in a test is compared with the
// one the x86-64 build wrote into tests/fixtures/ (GLYPHFALL_WRITE_FIXTURES=1 writes it there
// instead), and the fixture is read back on every processor. The arm builds run this under
// emulation, so a file written on one is read on the others.

#include <string>

namespace gftest {

// tests/fixtures/NAME in the source tree.
std::string fixturePath(const std::string& name);
// Fails the test unless the file at `path` holds the fixture's bytes; names the first difference.
void expectSameBytesAsFixture(const std::string& path, const std::string& name);

}  // namespace gftest
