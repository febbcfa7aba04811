// The home screen: the switches, screens that cannot open, Back, and the test configuration download.
#include "view/HomeView.h"

#include <json/json.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "ScreensTest.h"
#include "engine/render/render.h"
#include "game/GameConfig.h"
#include "storage/SaveFolder.h"
#include "support/LoopbackHttpServer.h"
#include "ui/MenuItemSingleImage.h"
#include "view/TutoView.h"

namespace {

using screenstest::ScreensTest;

// Drives the home screen by button presses and checks what the player and the save folder end up
// with. The plain tests read button images, stored switches, the screen stack and the calls made
// to the Java side. The download tests store a local server's address under the home screen's
// settings key, give that server an answer, press the hidden test button and wait for the HTTP
// exchange. They then tell the outcome from three things: the notices in the log, the saved file
// and the first SPEED value that GameConfig holds.
class HomeViewTest : public ScreensTest {};

// Compares texture pointers, so it relies on the cache handing back the same texture for the same
// image name. A null button, or a normal image that is not a sprite, counts as not showing the
// image.
bool shows(MenuItemSingleImage* button, const char* image) {
    auto* sprite = button ? dynamic_cast<eng::Sprite*>(button->getNormalImage()) : nullptr;
    return sprite && sprite->getTexture() == eng::TextureCache::getInstance()->addImage(image);
}

}  // namespace

TEST_F(HomeViewTest, APlainStartShowsTheHomeScreenWithItsSwitchesAndNoError) {
    HomeView* home = startAtHome();
    ASSERT_NE(home, nullptr);
    EXPECT_TRUE(logContains("HomeView::onNodeLoaded"));
    EXPECT_FALSE(logContains("error create layer"));
    EXPECT_TRUE(shows(home->getMusicBtn(), "ui/ui007.png"));
    EXPECT_TRUE(shows(home->getSoundBtn(), "ui/ui009.png"));
    // Stops the test here on a null button, since the next lines dereference it.
    ASSERT_NE(home->getReadTestConfigBtn(), nullptr);
    EXPECT_FALSE(home->getReadTestConfigBtn()->isVisible());
    EXPECT_FALSE(home->getReadTestConfigLabel()->isVisible());
}

TEST_F(HomeViewTest, AScreenThatCannotOpenLeavesThePlayerHome) {
    HomeView* home = startAtHome();
    // Both passes use the same home screen, so the second also shows that it still takes presses
    // after a failed opening. Play leads to BuyItemView and the shop button to ShopView.
    for (const char* name : {"BuyItemView", "ShopView"}) {
        screenflow::reset();
        failToOpen(name);
        ASSERT_TRUE(press(home, std::string(name) == "ShopView" ? HomeView::kTagShop : HomeView::kTagPlay));
        // The same object on top and a stack of one mean that home was neither rebuilt nor covered
        // by a half-opened screen.
        EXPECT_EQ(top<HomeView>(), home) << name;
        EXPECT_EQ(screens().size(), 1u);
    }
}

TEST_F(HomeViewTest, MusicAndSoundSwitchesSwapTheirImagesAndPersist) {
    HomeView* home = startAtHome();
    ASSERT_TRUE(press(home, HomeView::kTagMusic));
    EXPECT_FALSE(AudioManager::getInstance()->isAllowMusic());
    EXPECT_TRUE(shows(home->getMusicBtn(), "ui/ui008.png"));
    ASSERT_TRUE(press(home, HomeView::kTagSound));
    EXPECT_FALSE(AudioManager::getInstance()->isAllowSoundEffect());
    EXPECT_TRUE(shows(home->getSoundBtn(), "ui/ui010.png"));
    // The default passed here is true, so a switch that was never stored would read as true and
    // fail. Only a stored false passes.
    EXPECT_FALSE(eng::UserDefault::getInstance()->getBoolForKey("Music", true));
    EXPECT_FALSE(eng::UserDefault::getInstance()->getBoolForKey("SoundEffectFX", true));
    // Music goes off and on again to show that the switch works both ways; sound is only switched
    // off.
    ASSERT_TRUE(press(home, HomeView::kTagMusic));
    EXPECT_TRUE(shows(home->getMusicBtn(), "ui/ui007.png"));
    EXPECT_TRUE(AudioManager::getInstance()->isAllowMusic());
}

TEST_F(HomeViewTest, BackAsksForTheQuitConfirmation) {
    HomeView* home = startAtHome();
    ASSERT_NE(home, nullptr);
    pressBack();
    EXPECT_TRUE(director()->isPaused());
    auto calls = java().takeCalls();
    // Exactly one request must reach the Java side: none would leave the game paused with no
    // question asked, and two would ask twice. On failure the whole list of calls is printed.
    EXPECT_EQ(
        std::count_if(calls.begin(), calls.end(),
                      [](const std::string& c) { return c.find("QUIT_GAME_CONFIRM") != std::string::npos; }),
        1)
        << ::testing::PrintToString(calls);
    EXPECT_EQ(top<HomeView>(), home);
}

// ---- The test configuration download

namespace {

// Parses the file anew on each call, so a test can alter its copy without touching another's. A
// missing or malformed file makes the stream operator throw, which fails the test instead of going
// on with an empty document.
Json::Value shippedConfig() {
    std::ifstream in(std::string(GLYPHFALL_RESOURCES_DIR) + "/gameConfig.json");
    Json::Value doc;
    in >> doc;
    return doc;
}

std::string text(const Json::Value& doc) {
    Json::StreamWriterBuilder w;
    return Json::writeString(w, doc);
}

class ConfigDownloadTest : public ScreensTest {
protected:
    HomeView* homeWithServer() {
        HomeView* home = startAtHome();
        // The address is stored after the home screen is already up, so these tests depend on it
        // being looked up when the button is pressed and not when the screen loads.
        eng::UserDefault::getInstance()->setStringForKey(
            HomeView::kConfigServerKey, "http://127.0.0.1:" + std::to_string(server_.port()));
        return home;
    }
    // The download button is hidden in the shipped screen; a tester's build shows it.
    bool pressTestConfig(HomeView* home) {
        home->getReadTestConfigBtn()->setVisible(true);
        return press(home, HomeView::kTagTestConfig);
    }
    // Looks only at lines from mark onwards, where mark is the log's size taken just before the
    // step under test. Tests that send several requests need this, because an earlier request may
    // have logged the same notice.
    bool loggedSince(size_t mark, const std::string& fragment) const {
        for (size_t i = mark; i < logLines().size(); ++i)
            if (logLines()[i].find(fragment) != std::string::npos) return true;
        return false;
    }
    std::string savedFile() const { return oak::gameSaveFolder() + "/" + GameConfig::kPlainFile; }
    // Tells only that the path can be opened for reading, nothing about the content. The tests
    // judge the content by the speed that GameConfig reports.
    bool saved() const { return std::ifstream(savedFile()).good(); }

    // The test framework builds a new fixture for each test, so routes and recorded requests do
    // not carry over from one test to the next.
    gftest::LoopbackHttpServer server_;
};

// The query is left out: the request arrives as this path followed by ?key=tarrakConfig and still
// meets the route.
const char* const kRoute = "/useranalysis/gameinfo/getJsonByKey.do";

}  // namespace

TEST_F(ConfigDownloadTest, WithoutAServerTheButtonSaysSoAndSendsNothing) {
    // Uses the plain start and not homeWithServer(), so the server key stays unset.
    HomeView* home = startAtHome();
    EXPECT_EQ(HomeView::configServer(), "");
    ASSERT_TRUE(pressTestConfig(home));
    EXPECT_TRUE(logContains("NOTICE: get Config error: no configuration server set"));
    // An empty request list alone could mean that a request was queued but had not arrived yet.
    // The pending count rules that out.
    EXPECT_EQ(eng::HttpClient::getInstance()->getPendingCount(), 0u);
    EXPECT_TRUE(server_.requests().empty());
}

TEST_F(ConfigDownloadTest, AGoodDocumentIsSavedAppliedAndReported) {
    HomeView* home = homeWithServer();
    Json::Value doc = shippedConfig();
    // 99 differs from the packaged first speed of 120, so reading 99 later proves that the
    // download was applied.
    doc["SPEED"][0] = 99;
    server_.setRoute(kRoute, 200, text(doc));
    ASSERT_TRUE(pressTestConfig(home));
    waitForHttp();

    // Must stop the test on a wrong count, because the next checks index the first request and its
    // headers.
    ASSERT_EQ(server_.requests().size(), 1u);
    EXPECT_EQ(server_.requests()[0], "GET /useranalysis/gameinfo/getJsonByKey.do?key=tarrakConfig");
    EXPECT_NE(server_.requestHeaders()[0].find("Content-Type: application/json; charset=utf-8"),
              std::string::npos)
        << server_.requestHeaders()[0];
    EXPECT_TRUE(logContains("response code: 200"));
    EXPECT_TRUE(logContains("NOTICE: get Config succ ======"));
    EXPECT_TRUE(saved());
    EXPECT_EQ(GameConfig::getInstance()->getSpeed(0), 99);
}

TEST_F(ConfigDownloadTest, BadAnswersKeepTheOldConfigurationAndSaySo) {
    // Replaces one array element in an otherwise valid configuration, so a refusal can only come
    // from that value. For example, change("SPEED", 0, 100000) leaves every other entry as
    // shipped.
    auto change = [](const char* key, Json::ArrayIndex i, const Json::Value& v) {
        Json::Value doc = shippedConfig();
        doc[key][i] = v;
        return text(doc);
    };
    // RANDOM_TYPE holds arrays inside an array, which the one-index helper above cannot reach, so
    // this document is altered by hand.
    Json::Value heavy = shippedConfig();
    heavy["RANDOM_TYPE"][0][0] = 500;
    struct Case {
        const char* what;
        int status;
        std::string body;
        const char* notice;
    };
    // The number in the notice tells how far the answer got: 1 for a failed request or status, 2
    // for an empty body, 3 for a body that does not parse or whose values are refused. The
    // "incomplete" case is valid JSON that lacks the other settings.
    const std::vector<Case> cases = {
        {"empty", 200, "", "get Config error 2"},
        {"not JSON", 200, "{\"MAX_LEVEL\": ", "get Config error 3"},
        {"incomplete", 200, "{\"MAX_LEVEL\": 3}", "get Config error 3"},
        {"wave size", 200, change("MAX_NUM", 0, 1000), "get Config error 3"},
        {"cool time", 200, change("COOL_TIME", 0, 0.01), "get Config error 3"},
        {"speed", 200, change("SPEED", 0, 100000), "get Config error 3"},
        {"weight", 200, text(heavy), "get Config error 3"},
        {"server error", 500, "oops", "get Config error 1"},
    };
    HomeView* home = homeWithServer();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const size_t mark = logLines().size();
        // Taken again for each case, so a value applied by mistake is pinned on the case that
        // caused it.
        const int speed = GameConfig::getInstance()->getSpeed(0);
        server_.setRoute(kRoute, c.status, c.body);
        ASSERT_TRUE(pressTestConfig(home));
        waitForHttp();
        EXPECT_TRUE(loggedSince(mark, std::string("NOTICE: ") + c.notice));
        // Searches the whole log and not just this case's part, which is right here because no
        // case may succeed.
        EXPECT_FALSE(logContains("get Config succ"));
        EXPECT_FALSE(saved());
        EXPECT_EQ(GameConfig::getInstance()->getSpeed(0), speed);
    }
}

TEST_F(ConfigDownloadTest, AnUnreachableServerIsAFailedRequest) {
    HomeView* home = startAtHome();
    // Points at a port where nothing listens, so the connection itself fails. The notice is the
    // same number 1 that a 500 status gives.
    eng::UserDefault::getInstance()->setStringForKey(
        HomeView::kConfigServerKey,
        "http://127.0.0.1:" + std::to_string(gftest::LoopbackHttpServer::closedPort()));
    ASSERT_TRUE(pressTestConfig(home));
    waitForHttp();
    EXPECT_TRUE(logContains("NOTICE: get Config error 1"));
    EXPECT_FALSE(saved());
}

TEST_F(ConfigDownloadTest, NoAnswerOrAFileThatCannotBeSavedChangesNothing) {
    HomeView* home = homeWithServer();
    const int speed = GameConfig::getInstance()->getSpeed(0);
    // Compares whole lines, unlike loggedSince(). The notice "get Config error" is also the
    // beginning of "get Config error 1" and the other numbered ones, so a substring search would
    // accept those as well.
    auto noticed = [&](size_t mark, const std::string& notice) {
        for (size_t i = mark; i < logLines().size(); ++i)
            if (logLines()[i] == "NOTICE: " + notice) return true;
        return false;
    };

    // No response object at all.
    size_t mark = logLines().size();
    // Calls the completion handler directly with a null response, without any request being sent.
    home->onHttpRequestCompleted(eng::HttpClient::getInstance(), nullptr);
    EXPECT_TRUE(noticed(mark, "get Config error"));
    EXPECT_FALSE(saved());

    // The save folder's name for the file is taken by a folder: nothing written, nothing applied.
    Json::Value doc = shippedConfig();
    doc["SPEED"][0] = 99;
    std::filesystem::create_directories(savedFile());
    server_.setRoute(kRoute, 200, text(doc));
    mark = logLines().size();
    ASSERT_TRUE(pressTestConfig(home));
    waitForHttp();
    EXPECT_TRUE(loggedSince(mark, "NOTICE: get Config error 4"));
    EXPECT_FALSE(loggedSince(mark, "get Config succ"));
    EXPECT_EQ(GameConfig::getInstance()->getSpeed(0), speed);
    // Removes the folder only if it is empty, which it is as long as nothing was written into it.
    // The path is then free for the second attempt.
    std::filesystem::remove(savedFile());

    // With the folder gone the same answer is saved and applied.
    mark = logLines().size();
    ASSERT_TRUE(pressTestConfig(home));
    waitForHttp();
    EXPECT_TRUE(loggedSince(mark, "NOTICE: get Config succ ======"));
    EXPECT_EQ(GameConfig::getInstance()->getSpeed(0), 99);
}

// The answer is good and saved, but neither the saved file nor the packaged configuration can be
// read back (both beyond a read limit set lower than either): nothing is applied, and it says so.
TEST_F(ConfigDownloadTest, ASavedAnswerThatCannotBeReadBackIsNotApplied) {
    HomeView* home = homeWithServer();
    const int speed = GameConfig::getInstance()->getSpeed(0);
    Json::Value doc = shippedConfig();
    doc["SPEED"][0] = 99;
    server_.setRoute(kRoute, 200, text(doc));
    const size_t mark = logLines().size();
    ASSERT_TRUE(pressTestConfig(home));
    // Lowered between the press and the wait, so the limit is in force when the answer is handled
    // and read back. No assertion that could leave the test early stands between this line and the
    // one that restores the limit.
    eng::FileUtils::getInstance()->setMaxReadSize(64);
    waitForHttp();
    // Put back to 64 << 20, which is 67,108,864 bytes, because the setting sits on a shared
    // instance and would reach later reads.
    eng::FileUtils::getInstance()->setMaxReadSize(64 << 20);
    EXPECT_TRUE(saved());
    EXPECT_TRUE(loggedSince(mark, "NOTICE: get Config error 5: configuration not applied"));
    EXPECT_FALSE(loggedSince(mark, "get Config succ"));
    EXPECT_EQ(GameConfig::getInstance()->getSpeed(0), speed);
}

// The saved answer cannot be read back (beyond a read limit) but the packaged configuration can:
// the packaged one applies in place of the download, and the download is reported as not applied.
TEST_F(ConfigDownloadTest, APackagedConfigurationInPlaceOfTheSavedAnswerIsNoSuccess) {
    HomeView* home = homeWithServer();
    // What applies before the answer comes.
    Json::Value doc = shippedConfig();
    // Three different speeds tell the sources apart: 77 is the earlier configuration, 99 the
    // download and 120 the packaged one. The final check can therefore show which of them applied.
    doc["SPEED"][0] = 77;
    ASSERT_EQ(GameConfig::getInstance()->loadFromText(text(doc), "earlier"), 1);

    // An answer larger than the packaged file by far; the limit lets the packaged one through.
    doc["SPEED"][0] = 99;
    doc["VERSION"] = std::string(8192, 'v');
    server_.setRoute(kRoute, 200, text(doc));
    const size_t mark = logLines().size();
    ASSERT_TRUE(pressTestConfig(home));
    // The limit is exactly the packaged file's size, so a file of that size must still be readable
    // while the padded download must not.
    eng::FileUtils::getInstance()->setMaxReadSize(
        std::filesystem::file_size(std::string(GLYPHFALL_RESOURCES_DIR) + "/" + GameConfig::kEncryptedFile));
    waitForHttp();
    eng::FileUtils::getInstance()->setMaxReadSize(64 << 20);
    EXPECT_TRUE(saved());
    // The padding alone is 8192 characters, so a larger file shows that the long answer was not
    // cut short when saved.
    EXPECT_GT(std::filesystem::file_size(savedFile()), 8192u);
    EXPECT_TRUE(loggedSince(mark,
                            "HOME: the saved gameConfig.json could not be read back; the packaged "
                            "configuration applies"));
    EXPECT_TRUE(loggedSince(mark, "NOTICE: get Config error 5: configuration not applied"));
    EXPECT_FALSE(loggedSince(mark, "get Config succ"));
    // The packaged configuration's first speed.
    EXPECT_EQ(GameConfig::getInstance()->getSpeed(0), 120);
}
