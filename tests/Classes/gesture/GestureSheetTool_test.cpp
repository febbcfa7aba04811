// gf-gesture-sheet, run as the asset generator runs it.

#include <gtest/gtest.h>
#include <json/json.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "gesture/SampleGestures.h"
#include "support/TempDir.h"

using FingerRecognizer::SampleGestures;

namespace {

const std::string kTool = std::string(GLYPHFALL_BINARY_DIR) + "/bin/gf-gesture-sheet";

// Runs the tool through the shell and gives its exit code, or -1 if the shell did not exit
// normally. The arguments are not quoted, so a path with a space would split in two.
int run(const std::string& arguments) {
    const int status = std::system((kTool + " " + arguments + " 2>/dev/null").c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Binary mode keeps the PNG bytes unchanged. A file that cannot be opened gives an empty string,
// which the callers' checks then reject.
std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

}  // namespace

TEST(GestureSheetTool, ExportsThePrimaryStrokesInLoadingOrder) {
    gftest::TempDir dir;
    ASSERT_EQ(run("--export-json " + dir.file("t.json")), 0);
    const std::string text = readFile(dir.file("t.json"));
    // rfind() from position 0 can match only at the start, so this is a prefix test. It fixes the
    // spacing and key order, which the parsed checks below cannot see.
    EXPECT_EQ(text.rfind("{\"yUp\": true, \"templates\": [{\"kind\": 3, \"function\": "
                         "\"getGestureLeftToRightLine\", \"points\": [[80, 0], [81, 0], ",
                         0),
              0u);
    Json::Value doc;
    ASSERT_TRUE(Json::Reader().parse(text, doc));
    EXPECT_TRUE(doc["yUp"].asBool());
    const Json::Value& templates = doc["templates"];
    const auto catalogue = SampleGestures::catalogue();
    ASSERT_EQ(templates.size(), catalogue.size());
    const SampleGestures samples;
    for (Json::ArrayIndex i = 0; i < templates.size(); ++i) {
        SCOPED_TRACE(catalogue[i].function);
        EXPECT_EQ(templates[i]["kind"].asInt(), catalogue[i].kind);
        EXPECT_EQ(templates[i]["function"].asString(), catalogue[i].function);
        const FingerRecognizer::Path2D path = (samples.*catalogue[i].make)();
        const Json::Value& points = templates[i]["points"];
        ASSERT_EQ(points.size(), path.size());
        for (Json::ArrayIndex k = 0; k < points.size(); ++k) {
            EXPECT_EQ(points[k][0].asInt(), path[k].x);
            EXPECT_EQ(points[k][1].asInt(), path[k].y);
        }
    }
}

TEST(GestureSheetTool, DrawsTheSheetAsAPngAndRefusesBadArguments) {
    gftest::TempDir dir;
    ASSERT_EQ(run("--sheet " + dir.file("sheet.png")), 0);
    // The signature holds no zero byte, so the literal compares as the full 8 characters.
    EXPECT_EQ(readFile(dir.file("sheet.png")).substr(0, 8), "\x89PNG\r\n\x1a\n");
    // Exit code 2 stands for a bad command line, here a missing value or an unknown option; 1
    // stands for an output file that cannot be written.
    EXPECT_EQ(run("--sheet"), 2);
    EXPECT_EQ(run("--frobnicate x"), 2);
    EXPECT_EQ(run("--export-json " + dir.file("no/such/folder/t.json")), 1);
}
