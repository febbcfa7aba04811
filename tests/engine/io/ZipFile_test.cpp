/*
 * Writes zip archives into temporary directories and reads them back through eng::ZipFile. Sound
 * archives come from libzip through writeZip(), a damaged one from changing a byte on disk, and
 * those with false sizes from zipClaiming(), which assembles the headers field by field. A refused
 * read must return false and leave the output vector empty; where the reason matters, LogLines
 * captures the log text. The largest entry size is a static setting shared by all archives, so the
 * test that changes it restores the default.
 */
#include <gtest/gtest.h>
#include <zip.h>

#include <fstream>
#include <iterator>

#include "engine/base/Log.h"
#include "engine/io/zip.h"
#include "support/TempDir.h"

namespace {

// Writes an archive holding the given entries, compressed.
void writeZip(const std::string& path, const std::vector<std::pair<std::string, std::string>>& entries) {
    int error = 0;
    zip_t* z = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    // A failed ASSERT leaves this helper but not the test that called it.
    ASSERT_NE(z, nullptr);
    for (const auto& [name, data] : entries) {
        // libzip keeps the pointer and reads the data at zip_close(), so the entries must stay
        // alive until then. The final 0 leaves the buffer for the caller to free.
        zip_source_t* src = zip_source_buffer(z, data.data(), data.size(), 0);
        ASSERT_GE(zip_file_add(z, name.c_str(), src, ZIP_FL_ENC_UTF_8), 0);
    }
    ASSERT_EQ(zip_close(z), 0);
}

std::string binaryBody() {
    std::string body;
    // 7919 is odd, so the low byte takes all 256 values, zero included, before it repeats: 0, 239,
    // 222 and so on. The length of 70000 does not fit in 16 bits.
    for (int i = 0; i < 70000; ++i) body.push_back(static_cast<char>((i * 7919) & 0xFF));
    return body;
}

TEST(ZipFile, ReadsTwoEntriesByName) {
    gftest::TempDir dir;
    const std::string ani = binaryBody();
    writeZip(dir.file("clip.zip"), {{"animation.ani", ani}, {"texture.png", "png bytes"}});

    auto zip = eng::ZipFile::open(dir.file("clip.zip"));
    ASSERT_NE(zip, nullptr);
    EXPECT_TRUE(zip->hasEntry("animation.ani"));
    EXPECT_TRUE(zip->hasEntry("texture.png"));
    EXPECT_FALSE(zip->hasEntry("missing.png"));
    EXPECT_FALSE(zip->hasEntry(""));
    EXPECT_EQ(zip->getEntrySize("animation.ani"), static_cast<int64_t>(ani.size()));
    EXPECT_EQ(zip->getEntrySize("missing.png"), -1);
    EXPECT_EQ(zip->getEntryNames(), (std::vector<std::string>{"animation.ani", "texture.png"}));

    std::vector<uint8_t> data;
    ASSERT_TRUE(zip->readEntry("animation.ani", data));
    EXPECT_EQ(std::string(data.begin(), data.end()), ani);
    // The vector still holds the first entry here; a read replaces its contents instead of
    // appending.
    ASSERT_TRUE(zip->readEntry("texture.png", data));
    EXPECT_EQ(std::string(data.begin(), data.end()), "png bytes");
    EXPECT_FALSE(zip->readEntry("missing.png", data));
    EXPECT_TRUE(data.empty());
}

TEST(ZipFile, EmptyEntryReadsAsZeroBytes) {
    gftest::TempDir dir;
    writeZip(dir.file("e.zip"), {{"animation.ani", ""}});
    auto zip = eng::ZipFile::open(dir.file("e.zip"));
    ASSERT_NE(zip, nullptr);
    EXPECT_EQ(zip->getEntrySize("animation.ani"), 0);
    // Filled beforehand to show that the read clears it. An empty entry succeeds and a failed read
    // also leaves the vector empty, so the return value is what tells them apart.
    std::vector<uint8_t> data{1, 2};
    EXPECT_TRUE(zip->readEntry("animation.ani", data));
    EXPECT_TRUE(data.empty());
}

TEST(ZipFile, MissingOrBrokenArchivesDoNotOpen) {
    gftest::TempDir dir;
    EXPECT_EQ(eng::ZipFile::open(dir.file("none.zip")), nullptr);
    // The temporary stream closes at the end of the statement, so the text is on disk before the
    // archive is opened.
    std::ofstream(dir.file("text.zip")) << "this is not a zip archive";
    EXPECT_EQ(eng::ZipFile::open(dir.file("text.zip")), nullptr);
}

TEST(ZipFile, DamagedEntryDataIsRefused) {
    gftest::TempDir dir;
    const std::string body(4096, 'x');
    int error = 0;
    zip_t* z = zip_open(dir.file("d.zip").c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    ASSERT_NE(z, nullptr);
    zip_int64_t i = zip_file_add(z, "a.bin", zip_source_buffer(z, body.data(), body.size(), 0), 0);
    // Stored without compression, the body appears in the file as written and can be found and
    // changed there.
    zip_set_file_compression(z, static_cast<zip_uint64_t>(i), ZIP_CM_STORE, 0);
    ASSERT_EQ(zip_close(z), 0);

    // Flip one stored byte: the CRC no longer matches.
    std::fstream f(dir.file("d.zip"), std::ios::in | std::ios::out | std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(f)), {});
    size_t at = bytes.find(std::string(64, 'x'));
    ASSERT_NE(at, std::string::npos);
    // Lands inside the 4096 bytes of the body. The length and the headers stay right, which leaves
    // the checksum to reveal the change.
    f.seekp(static_cast<std::streamoff>(at + 100));
    f.put('y');
    f.close();

    auto zip = eng::ZipFile::open(dir.file("d.zip"));
    // The directory is intact, so the archive opens; the damage shows when the entry is read.
    ASSERT_NE(zip, nullptr);
    std::vector<uint8_t> data;
    EXPECT_FALSE(zip->readEntry("a.bin", data));
    EXPECT_TRUE(data.empty());
}

}  // namespace

namespace {

// The log lines written while it lives.
class LogLines {
public:
    // The sink captures this object's address, so the object must stay where it is until the
    // destructor puts the previous sink back.
    LogLines()
        : previous_(eng::setLogSink([this](const char* line) { text_ += std::string(line) + "\n"; })) {}
    ~LogLines() { eng::setLogSink(previous_); }
    bool contains(const std::string& s) const { return text_.find(s) != std::string::npos; }
    const std::string& text() const { return text_; }

private:
    // Declared before previous_ because initialising that member installs the sink, which may
    // write here from then on.
    std::string text_;
    eng::LogSink previous_;
};

// Low byte first, as zip headers need: 20 becomes the bytes 20, 0. Bits above the sixteenth are
// dropped.
std::string le16(unsigned v) {
    return {static_cast<char>(v), static_cast<char>(v >> 8)};
}
std::string le32(unsigned long v) {
    return le16(v & 0xffff) + le16(v >> 16);
}

// An archive written by hand whose entries each claim `claimed` bytes from a two-byte deflate stream
// (the empty one): 226 bytes for two entries.
std::string zipClaiming(const std::vector<std::string>& names, unsigned long claimed, unsigned method = 8) {
    // The explicit length keeps the zero byte. Either way the entry holds two bytes, so the
    // claimed size is the part that is false.
    const std::string data = method == 8 ? std::string("\x03\x00", 2) : std::string("ab");
    std::string local, central;
    for (const std::string& name : names) {
        // Where this entry's local header will begin, which its directory record has to state.
        const unsigned long offset = local.size();
        // Both kinds of header carry these fields in the same order, so one string serves both.
        const std::string common = le16(20) + le16(0) + le16(method) + le32(0) + le32(0x12345678) +
                                   le32(data.size()) + le32(claimed) + le16(name.size()) + le16(0);
        local += "PK\x03\x04" + common + name + data;
        central +=
            "PK\x01\x02" + le16(20) + common + le16(0) + le16(0) + le16(0) + le32(0) + le32(offset) + name;
    }
    // For the two names used below: local parts of 45 and 43 bytes, directory records of 59 and
    // 57, and an end record of 22 make 226.
    return local + central + "PK\x05\x06" + le16(0) + le16(0) + le16(names.size()) + le16(names.size()) +
           le32(central.size()) + le32(local.size()) + le16(0);
}

}  // namespace

// The expected log text tells which rule refused each case. 1 GB exceeds the size limit, while 60
// MB is refused for coming from two bytes: deflate expands about 1032 to 1 at the very most. A
// stored entry cannot claim more than it holds, and method 12 is not accepted.
TEST(ZipFile, EntriesClaimingMoreThanTheyCanHoldAreRefusedBeforeAllocation) {
    gftest::TempDir dir;
    struct Case {
        const char* name;
        std::string archive;
        const char* says;
    } cases[] = {
        {"1 GB each from two bytes", zipClaiming({"animation.ani", "texture.png"}, 1ul << 30),
         "beyond the limit"},
        {"60 MB from two bytes", zipClaiming({"animation.ani"}, 60ul << 20), "from 2 compressed; damaged"},
        {"stored, claiming more than it holds", zipClaiming({"animation.ani"}, 5000, 0), "from 2 compressed"},
        {"another compression method", zipClaiming({"animation.ani"}, 100, 12), "compression method 12"},
    };
    EXPECT_LT(cases[0].archive.size(), 250u);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = dir.file("bomb.zip");
        std::ofstream(path, std::ios::binary | std::ios::trunc) << c.archive;
        auto zip = eng::ZipFile::open(path);
        ASSERT_NE(zip, nullptr);
        // Started after the archive is open, so it catches the lines of the read alone.
        LogLines log;
        std::vector<uint8_t> data;
        EXPECT_FALSE(zip->readEntry("animation.ani", data));
        EXPECT_TRUE(data.empty());
        EXPECT_TRUE(log.contains(c.says)) << log.text();
    }
}

TEST(ZipFile, TheLargestEntryIsASetting) {
    gftest::TempDir dir;
    const std::string ani = binaryBody();
    writeZip(dir.file("clip.zip"), {{"animation.ani", ani}});
    auto zip = eng::ZipFile::open(dir.file("clip.zip"));
    ASSERT_NE(zip, nullptr);
    std::vector<uint8_t> data;
    // The limit is inclusive and also applies to an archive already open: 69999 refuses the entry
    // of 70000 bytes, 70000 lets it through.
    eng::ZipFile::setMaxEntrySize(ani.size() - 1);
    EXPECT_FALSE(zip->readEntry("animation.ani", data));
    eng::ZipFile::setMaxEntrySize(ani.size());
    EXPECT_TRUE(zip->readEntry("animation.ani", data));
    EXPECT_EQ(data.size(), ani.size());
    // A failed EXPECT does not end the test, so this line is reached and later tests see the
    // default.
    eng::ZipFile::setMaxEntrySize(eng::ZipFile::kDefaultMaxEntrySize);
}
