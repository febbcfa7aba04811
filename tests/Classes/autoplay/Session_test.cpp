// Whole autoplayed sessions through the launcher and the JVM, headless on fixed steps, with a quick
// configuration: the account file agrees with the summary, store purchases are credited once,
// the offer wall pays, a context loss in a battle is survived, Back works on every screen, and the
// balance report is drawn.
#include <gtest/gtest.h>
#include <json/json.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>

#include "PlaySupport.h"
#include "engine/render/Image.h"
#include "support/TempDir.h"

using gftest::figure;
using gftest::play;

namespace {

#define SKIP_WITHOUT_LAUNCHER() \
    if (!gftest::launcherUsable()) GTEST_SKIP() << "a JVM cannot load the sanitizer build of the library"

const char* const kRedeliver = "JAVA_TOOL_OPTIONS=-Dglyphfall.storeRedeliver=true";

Json::Value parse(const std::string& text) {
    Json::Value v;
    std::istringstream in(text);
    in >> v;
    return v;
}

std::string quick(const gftest::TempDir& dir) {
    static std::string cached;
    if (cached.empty() || !std::filesystem::exists(cached)) cached = gftest::quickResources(dir.file("res"));
    return " --size 180x320 --resources " + cached;
}

// Three battles with a continue, the shop's pack (its report delivered twice), the offer wall and
// bought items; the account file read back with gf-datafile says what the summary says. A restart
// in which the store delivers the kept report once more credits nothing.
TEST(Session, AccountFileAgreesWithTheSummaryAndEveryOrderIsCreditedOnce) {
    SKIP_WITHOUT_LAUNCHER();
    gftest::TempDir dir;
    auto run = play(
        "--autoplay --battles 3 --skill novice --seed 5" + quick(dir) + " --save-dir " + dir.file("save"),
        kRedeliver);
    ASSERT_EQ(run.status, 0) << run.output;
    const std::string s = run.summary();
    EXPECT_EQ(figure(s, "battles", "battles"), 3) << s;
    EXPECT_GE(figure(s, "battles", "(continues"), 1) << s;
    std::smatch m;
    ASSERT_TRUE(std::regex_search(s, m, std::regex("gold packs bought (\\d+), offer walls (\\d+)"))) << s;
    const int goldPacks = std::stoi(m[1]), offerWalls = std::stoi(m[2]);
    EXPECT_EQ(goldPacks, 1) << s;
    EXPECT_EQ(offerWalls, 1) << s;
    // The pack's report came twice; the second was refused.
    EXPECT_TRUE(run.says("delivering the report of com.quorvane.glyphfall.gold60 again")) << run.output;
    EXPECT_TRUE(run.says("rejected: order already credited")) << run.output;
    // Gold: the offer wall's 30 and the pack's 60, once each.
    EXPECT_EQ(figure(s, "gold", "earned"), 30 * offerWalls + 60 * goldPacks) << s;

    Json::Value account = parse(gftest::accountJson(dir.file("save")));
    ASSERT_TRUE(account.isObject()) << gftest::accountJson(dir.file("save"));
    EXPECT_EQ(account["curMoney"].asInt(), figure(s, "gold", "end")) << s;
    ASSERT_TRUE(std::regex_search(s, m, std::regex("best (\\d+)")));
    EXPECT_EQ(account["maxScore"].asInt(), std::stoi(m[1])) << s;
    EXPECT_EQ(account["orderList"].size(), static_cast<unsigned>(goldPacks));
    int owned = 0;
    for (const auto& kind : account["itemNumMap"].getMemberNames())
        owned += account["itemNumMap"][kind].asInt();
    ASSERT_TRUE(std::regex_search(s, m, std::regex("items used (\\d+) bought (\\d+)")));
    EXPECT_EQ(owned, std::stoi(m[2]) - std::stoi(m[1])) << s;
    EXPECT_TRUE(std::filesystem::exists(dir.file("save/offerwall.log")) ||
                std::filesystem::exists(dir.file("save/desktop/offerwall.log")));

    // A restart: the store delivers the kept report again; nothing is credited.
    auto restart = play("--frames 90" + quick(dir) + " --save-dir " + dir.file("save"), kRedeliver);
    ASSERT_EQ(restart.status, 0) << restart.output;
    EXPECT_TRUE(restart.says("delivering the kept report of com.quorvane.glyphfall.gold60 again"))
        << restart.output;
    EXPECT_TRUE(restart.says("rejected: order already credited")) << restart.output;
    Json::Value after = parse(gftest::accountJson(dir.file("save")));
    EXPECT_EQ(after["curMoney"].asInt(), account["curMoney"].asInt());
    EXPECT_EQ(after["orderList"].size(), account["orderList"].size());

    // The account file replaced by one that never saw the order: the store's side still has it.
    std::ofstream(dir.file("fresh.json")) << R"({"curMoney":30})";
    ASSERT_EQ(std::system((std::string(GLYPHFALL_BINARY_DIR) + "/bin/gf-datafile encrypt " +
                           dir.file("fresh.json") + " " + dir.file("save/zebplayerinfo.data"))
                              .c_str()),
              0);
    auto replaced = play("--frames 90" + quick(dir) + " --save-dir " + dir.file("save"), kRedeliver);
    ASSERT_EQ(replaced.status, 0) << replaced.output;
    EXPECT_TRUE(replaced.says("rejected: order already credited (the store's record holds it)"))
        << replaced.output;
    EXPECT_EQ(parse(gftest::accountJson(dir.file("save")))["curMoney"].asInt(), 30);
}

// A save folder that already holds an account: the session plays from it and saves into it. The
// account read back has the 500 gold it started with, less what was spent, plus what was earned,
// and the items bought; the recording of the run replays on a copy of the same save.
TEST(Session, PlaysFromAndSavesIntoAnExistingAccount) {
    SKIP_WITHOUT_LAUNCHER();
    gftest::TempDir dir;
    std::filesystem::create_directories(dir.file("save"));
    std::ofstream(dir.file("start.json")) << R"({"curMoney":500,"maxScore":7,"itemNumMap":{"2":1}})";
    ASSERT_EQ(std::system((std::string(GLYPHFALL_BINARY_DIR) + "/bin/gf-datafile encrypt " +
                           dir.file("start.json") + " " + dir.file("save/zebplayerinfo.data"))
                              .c_str()),
              0);
    std::filesystem::copy(dir.file("save"), dir.file("copy"), std::filesystem::copy_options::recursive);

    // Seed 1 buys an item on the purchase screen before its battle.
    const std::string args = "--autoplay --battles 1 --skill novice --seed 1" + quick(dir);
    auto run = play(args + " --record " + dir.file("run.tape") + " --save-dir " + dir.file("save"));
    ASSERT_EQ(run.status, 0) << run.output;
    EXPECT_FALSE(run.says("never read")) << run.output;
    const std::string s = run.summary();
    EXPECT_EQ(figure(s, "gold", "start"), 500) << s;
    std::smatch m;
    ASSERT_TRUE(std::regex_search(s, m, std::regex("items used (\\d+) bought (\\d+)"))) << s;
    const int used = std::stoi(m[1]), bought = std::stoi(m[2]);
    EXPECT_GE(bought, 1) << s;
    const int spent = figure(s, "gold", "spent"), earned = figure(s, "gold", "earned");
    EXPECT_GE(spent, 1) << s;

    Json::Value account = parse(gftest::accountJson(dir.file("save")));
    ASSERT_TRUE(account.isObject()) << gftest::accountJson(dir.file("save"));
    EXPECT_EQ(account["curMoney"].asInt(), 500 - spent + earned) << s;
    EXPECT_EQ(account["curMoney"].asInt(), figure(s, "gold", "end")) << s;
    EXPECT_GE(account["maxScore"].asInt(), 7);
    int owned = 0;
    for (const auto& kind : account["itemNumMap"].getMemberNames())
        owned += account["itemNumMap"][kind].asInt();
    EXPECT_EQ(owned, 1 + bought - used) << s;

    auto replay = play("--replay " + dir.file("run.tape") + quick(dir) + " --save-dir " + dir.file("copy"));
    ASSERT_EQ(replay.status, 0) << replay.output;
    EXPECT_TRUE(replay.says("frame hashes match")) << replay.output;
    EXPECT_EQ(replay.summary(), run.summary());
    EXPECT_EQ(parse(gftest::accountJson(dir.file("copy")))["curMoney"].asInt(), account["curMoney"].asInt());
}

// A configuration in the save folder is the one the game plays, so it is the one a recording
// notes: a replay on a save folder without it is refused.
TEST(Session, ARecordingNotesTheConfigurationOfTheSaveFolder) {
    SKIP_WITHOUT_LAUNCHER();
    gftest::TempDir dir;
    const std::string res = gftest::quickResources(dir.file("res"));
    std::filesystem::create_directories(dir.file("a"));
    std::filesystem::create_directories(dir.file("b"));
    std::filesystem::copy_file(res + "/config.bin", dir.file("a/config.bin"));
    auto recorded = play("--autoplay --frames 40 --seed 4 --size 180x320 --record " + dir.file("run.tape") +
                         " --save-dir " + dir.file("a"));
    ASSERT_EQ(recorded.status, 0) << recorded.output;
    EXPECT_TRUE(recorded.says("CONFIG: config.bin: version quick")) << recorded.output;
    auto replay = play("--replay " + dir.file("run.tape") + " --size 180x320 --save-dir " + dir.file("b"));
    EXPECT_EQ(replay.status, 3) << replay.output;
    EXPECT_TRUE(replay.says("was made with another configuration")) << replay.output;
}

// The first stroke of a run is drawn in a battle; the GL context is lost a little after it. The run
// goes on to its end, and its recording (with the loss) replays bit for bit.
TEST(Session, ContextLossInTheMiddleOfABattleIsSurvivedAndReplayed) {
    SKIP_WITHOUT_LAUNCHER();
    gftest::TempDir dir;
    const std::string args = "--autoplay --battles 1 --skill expert --seed 21" + quick(dir);
    auto first = play(args + " --record " + dir.file("plain.tape") + " --save-dir " + dir.file("a"));
    ASSERT_EQ(first.status, 0) << first.output;
    int strokeFrame = -1;
    for (const std::string& line : gftest::fileLines(dir.file("plain.tape"))) {
        int frame = 0;
        char kind = 0;
        if (std::sscanf(line.c_str(), "%d %c", &frame, &kind) == 2 && kind == 'M') {
            strokeFrame = frame;
            break;
        }
    }
    ASSERT_GT(strokeFrame, 0);
    const std::string loss = " --recreate-context-at " + std::to_string(strokeFrame + 40);
    auto lost = play(args + loss + " --record " + dir.file("lost.tape") + " --save-dir " + dir.file("b"));
    ASSERT_EQ(lost.status, 0) << lost.output;
    EXPECT_TRUE(lost.says("HOST: GL context re-created")) << lost.output;
    EXPECT_EQ(figure(lost.summary(), "battles", "battles"), 1) << lost.output;
    auto replay = play("--replay " + dir.file("lost.tape") + quick(dir) + " --save-dir " + dir.file("c"));
    ASSERT_EQ(replay.status, 0) << replay.output;
    EXPECT_TRUE(replay.says("HOST: GL context re-created")) << replay.output;
    EXPECT_TRUE(replay.says("frame hashes match")) << replay.output;
    EXPECT_EQ(replay.summary(), lost.summary());
}

// Back on every screen the first time it shows, and in the battle; the quit confirmation answered
// "Back" leaves the game running (the player then ends the run itself).
TEST(Session, BackWorksOnEveryScreen) {
    SKIP_WITHOUT_LAUNCHER();
    gftest::TempDir dir;
    auto run =
        play("--autoplay --battles 2 --skill skilled --seed 8" + quick(dir) + " --save-dir " + dir.file("s"),
             "JAVA_TOOL_OPTIONS=-Dglyphfall.dialogButton=1");
    ASSERT_EQ(run.status, 0) << run.output;
    const std::string s = run.summary();
    EXPECT_EQ(figure(s, "battles", "battles"), 2) << s;
    for (const char* screen :
         {"HomeView", "BuyItemView", "ShopView", "PauseView", "OverView", "TutoView", "GameLayer"})
        EXPECT_NE(s.find(screen), std::string::npos) << screen << "\n" << s;
    std::smatch m;
    ASSERT_TRUE(std::regex_search(s, m, std::regex("back (\\d+)")));
    EXPECT_GE(std::stoi(m[1]), 7) << s;
    EXPECT_TRUE(run.says("Are you sure you want to quit? [Quit] [Back] [] -> Back")) << run.output;
    EXPECT_FALSE(run.says("error create layer")) << run.output;
}

// A gallery run draws nothing but the frames of its pictures: each is a real picture of its
// screen, taken once, and the contact sheet shows them all.
TEST(Session, AGalleryRunDrawsOnlyItsPictures) {
    SKIP_WITHOUT_LAUNCHER();
    gftest::TempDir dir;
    auto run = play("--autoplay --battles 1 --skill expert --seed 6 --gallery " + dir.file("shots") +
                    quick(dir) + " --save-dir " + dir.file("s"));
    ASSERT_EQ(run.status, 0) << run.output;
    EXPECT_TRUE(run.says("nothing drawn")) << run.output;
    int shots = 0;
    for (const auto& entry : std::filesystem::directory_iterator(dir.file("shots"))) {
        if (entry.path().filename() == "contact-sheet.png") continue;
        ++shots;
        // A frame never drawn reads back as one flat colour, a few hundred bytes of PNG.
        EXPECT_GT(std::filesystem::file_size(entry.path()), 8000u) << entry.path();
    }
    for (const char* name :
         {"home.png", "battle-early.png", "game-over.png", "quit-confirmation.png", "contact-sheet.png"})
        EXPECT_TRUE(std::filesystem::exists(dir.file("shots") + "/" + name)) << name;
    EXPECT_TRUE(run.says("AUTOPLAY: gallery of " + std::to_string(shots) + " shots")) << run.output;

    // The quit question is asked on the home screen: above its box the picture is the home screen
    // dimmed to 45 %, not the last picture taken before it (game over).
    eng::RefPtr<eng::Image> home(eng::Image::create()), asked(eng::Image::create());
    ASSERT_TRUE(home->initWithImageFile(dir.file("shots") + "/home.png"));
    ASSERT_TRUE(asked->initWithImageFile(dir.file("shots") + "/quit-confirmation.png"));
    ASSERT_EQ(home->getWidth(), asked->getWidth());
    const int bpp = home->getBytesPerPixel(), band = home->getHeight() / 3;
    ASSERT_EQ(bpp, asked->getBytesPerPixel());
    int near = 0, all = 0;
    for (int y = 0; y < band; ++y)
        for (int x = 0; x < home->getWidth(); ++x, ++all) {
            const size_t at = (static_cast<size_t>(y) * home->getWidth() + x) * bpp;
            bool same = true;
            for (int c = 0; c < 3; ++c)
                same = same && std::abs(asked->getData()[at + c] - 0.45 * home->getData()[at + c]) <= 6;
            near += same;
        }
    EXPECT_GT(near, all * 9 / 10) << near << " of " << all << " pixels are the home screen dimmed";
}

TEST(Session, BalanceReportPlotsEveryLevelAndSkill) {
    SKIP_WITHOUT_LAUNCHER();
    gftest::TempDir dir;
    auto run =
        play("--balance-report " + dir.file("curve.png") + " --battles 2 --skill novice,expert --seed 3" +
             quick(dir) + " --save-dir " + dir.file("s"));
    ASSERT_EQ(run.status, 0) << run.output;
    EXPECT_EQ(figure(run.summary(), "battles", "battles"), 4) << run.output;
    EXPECT_GT(std::filesystem::file_size(dir.file("curve.png")), 5000u);
    std::vector<std::string> rows = gftest::fileLines(dir.file("curve.csv"));
    ASSERT_EQ(rows.size(), 1u + 2 * 3) << run.output;
    EXPECT_EQ(rows[0], "skill,level,battles,reached,mean_seconds,escapes_per_wave,mean_score");
    for (size_t i = 1; i < rows.size(); ++i) {
        char skill[16] = {};
        int level = 0, battles = 0, reached = 0;
        ASSERT_EQ(std::sscanf(rows[i].c_str(), "%15[a-z],%d,%d,%d", skill, &level, &battles, &reached), 4)
            << rows[i];
        EXPECT_EQ(battles, 2) << rows[i];
        EXPECT_LE(reached, battles) << rows[i];
        if (level == 0) {
            EXPECT_EQ(reached, 2) << rows[i];
        }
    }
}

// A report that could not be written is refused before any battle is played.
TEST(Session, ABalanceReportIntoAMissingFolderIsRefusedAtOnce) {
    SKIP_WITHOUT_LAUNCHER();
    gftest::TempDir dir;
    auto run = play("--balance-report " + dir.file("missing/curve.png") + " --skill novice,expert" +
                    quick(dir) + " --save-dir " + dir.file("s"));
    EXPECT_EQ(run.status, 5) << run.output;
    EXPECT_TRUE(run.says("cannot write the balance report into " + dir.file("missing"))) << run.output;
    EXPECT_FALSE(run.says("PROGRESS:")) << run.output;
}

// The battles of a balance report are played by worker processes, each from a copy of the save
// folder and with a seed of its own: the rows do not depend on how many run at a time, and the save
// folder is left as it was. A link planted where the CSV goes is replaced, not written through.
TEST(Session, BalanceRowsAreTheSameWhateverTheNumberOfWorkers) {
    SKIP_WITHOUT_LAUNCHER();
    gftest::TempDir dir;
    std::filesystem::create_directories(dir.file("s"));
    gftest::writeFileLines(dir.file("victim"), {"kept"});
    std::filesystem::create_symlink(dir.file("victim"), dir.file("one.csv"));
    std::vector<std::string> csv;
    for (const char* jobs : {"1", "3"}) {
        const std::string name = std::string(jobs) == "1" ? "one" : "three";
        auto run =
            play("--balance-report " + dir.file(name + ".png") + " -j " + jobs +
                 " --battles 2 --skill novice,expert --seed 3" + quick(dir) + " --save-dir " + dir.file("s"));
        ASSERT_EQ(run.status, 0) << run.output;
        EXPECT_TRUE(run.says(std::string("balance report of 4 battles, ") + jobs + " at a time"))
            << run.output;
        EXPECT_TRUE(run.says("battles 4 of 4")) << run.output;
        csv.push_back(gftest::readFile(dir.file(name + ".csv")));
    }
    EXPECT_FALSE(csv[0].empty());
    EXPECT_EQ(csv[0], csv[1]);
    EXPECT_FALSE(std::filesystem::is_symlink(dir.file("one.csv")));
    EXPECT_EQ(gftest::fileLines(dir.file("victim")), std::vector<std::string>{"kept"});
    EXPECT_FALSE(std::filesystem::exists(dir.file("s/zebplayerinfo.data")));
}

}  // namespace
