/*
 * Builds small archives with libzip in a temporary directory and reads them back through
 * eng::ZipFile. Each archive is closed before it is opened for reading, because libzip writes the
 * file only in zip_close. The checks cover lookup by name, sizes, whole-entry reads and what the
 * caller's buffer holds after an empty or failed read. A file that is no archive gives a null
 * pointer at open, while damage inside an entry shows only when that entry is read.
 */
#include <gtest/gtest.h>
#include <zip.h>

#include <fstream>
#include <iterator>

#include "engine/io/zip.h"
#include "support/TempDir.h"

namespace {

// Writes an archive holding the given entries, compressed.
void writeZip(const std::string& path, const std::vector<std::pair<std::string, std::string>>& entries) {
    int error = 0;
    zip_t* z = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    ASSERT_NE(z, nullptr);
    for (const auto& [name, data] : entries) {
        // The last argument 0 leaves the bytes with the caller. libzip reads them only in
        // zip_close, so entries must stay alive until then.
        zip_source_t* src = zip_source_buffer(z, data.data(), data.size(), 0);
        ASSERT_GE(zip_file_add(z, name.c_str(), src, ZIP_FL_ENC_UTF_8), 0);
    }
    ASSERT_EQ(zip_close(z), 0);
}

std::string binaryBody() {
    std::string body;
    // 7919 is odd, so the low byte takes all 256 values before it repeats: 0, 239, 222 and so on.
    // The zero bytes would expose a reader that stops at a terminator.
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
    ASSERT_TRUE(zip->readEntry("texture.png", data));
    EXPECT_EQ(std::string(data.begin(), data.end()), "png bytes");
    // The buffer still holds the texture bytes here, so the next check proves that a failed read
    // empties it.
    EXPECT_FALSE(zip->readEntry("missing.png", data));
    EXPECT_TRUE(data.empty());
}

TEST(ZipFile, EmptyEntryReadsAsZeroBytes) {
    gftest::TempDir dir;
    writeZip(dir.file("e.zip"), {{"animation.ani", ""}});
    auto zip = eng::ZipFile::open(dir.file("e.zip"));
    ASSERT_NE(zip, nullptr);
    EXPECT_EQ(zip->getEntrySize("animation.ani"), 0);
    std::vector<uint8_t> data{1, 2};
    EXPECT_TRUE(zip->readEntry("animation.ani", data));
    EXPECT_TRUE(data.empty());
}

TEST(ZipFile, MissingOrBrokenArchivesDoNotOpen) {
    gftest::TempDir dir;
    EXPECT_EQ(eng::ZipFile::open(dir.file("none.zip")), nullptr);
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
    // Stored uncompressed, the run of x stands verbatim in the file and can be found below.
    zip_set_file_compression(z, static_cast<zip_uint64_t>(i), ZIP_CM_STORE, 0);
    ASSERT_EQ(zip_close(z), 0);

    // Flip one stored byte: the CRC no longer matches.
    std::fstream f(dir.file("d.zip"), std::ios::in | std::ios::out | std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(f)), {});
    size_t at = bytes.find(std::string(64, 'x'));
    ASSERT_NE(at, std::string::npos);
    // Offset 100 lies within the 4096 body bytes. The seek is also needed between reading and
    // writing one file stream.
    f.seekp(static_cast<std::streamoff>(at + 100));
    f.put('y');
    f.close();

    auto zip = eng::ZipFile::open(dir.file("d.zip"));
    ASSERT_NE(zip, nullptr);
    std::vector<uint8_t> data;
    EXPECT_FALSE(zip->readEntry("a.bin", data));
    EXPECT_TRUE(data.empty());
}

}  // namespace
