/*
 * Tests what the first start builds and how the running game reacts to a lost GL context, to
 * background and foreground, and to saves that work or fail. Whatever the start reads, such as the
 * home opener, the platform's answers or the writable path, is prepared before startGame(). Save
 * and redraw requests are flags in GameData that the next frame consumes, so those tests set or
 * check the flag, advance one frame and look at the result. The outcome is read from the scene
 * tree, the log, the recorded platform calls and the rendered pixels.
 */
#include <algorithm>
#include <filesystem>

#include "AppTest.h"
#include "engine/net/http_client.h"
#include "engine/render/Renderer.h"
#include "engine/scene/scene.h"
#include "services/ZEBPlayerInfo.h"
#include "services/ZEBThirdPartyManager.h"
#include "storage/TimeUtils.h"
#include "support/BattleStandIn.h"
#include "ui/DialogLayer.h"
#include "ui/TopLayer.h"
#include "ui/WindowLayer.h"
#include "view/CustomerAdView.h"

namespace {

using apptest::AppTest;
using apptest::PostCounter;

class StartTest : public AppTest {};

TEST_F(StartTest, FirstStartRunsTheOneSceneWithItsContainersBackgroundAndMusic) {
    HelloWorld* main = startGame();
    ASSERT_NE(main, nullptr);

    EXPECT_EQ(director()->getOpenGLView(), view());
    EXPECT_EQ(view()->getDesignResolutionSize(), eng::Size(720, 1280));
    EXPECT_DOUBLE_EQ(director()->getAnimationInterval(), 1.0 / 60);
    EXPECT_FALSE(ZEBManager::getInstance()->getGameSaveFolder().empty());

    // The scene: the main layer, then the touch manager above it.
    eng::Scene* running = director()->getRunningScene();
    ASSERT_NE(running, nullptr);
    // Fatal on a wrong count, since the next two lines index into the children.
    ASSERT_EQ(running->getChildrenCount(), 2u);
    EXPECT_EQ(running->getChildren()[0], main);
    EXPECT_EQ(running->getChildren()[1], main->getTouchManager());
    ASSERT_NE(main->getTouchManager(), nullptr);

    // The three containers at their z-orders and priorities, handed to the window manager.
    struct Container {
        eng::Layer* layer;
        int zOrder;
        int priority;
    };
    // Each priority is the negative of the z-order, so the container drawn furthest in front also
    // gets the finger first. A change to one number needs the same change to the other.
    const Container containers[] = {
        {controller()->getWindowLayer(), 800000, -800000},
        {controller()->getDialogLayer(), 2200000, -2200000},
        {controller()->getTopLayer(), 100010000, -100010000},
    };
    for (const Container& c : containers) {
        ASSERT_NE(c.layer, nullptr);
        EXPECT_EQ(c.layer->getParent(), main);
        EXPECT_EQ(c.layer->getLocalZOrder(), c.zOrder);
        EXPECT_EQ(c.layer->getTouchPriority(), c.priority);
    }
    EXPECT_EQ(WindowManager::getInstance()->getWindowLayer(), controller()->getWindowLayer());
    EXPECT_EQ(main->getTouchPriority(), -1);

    // Sprite sheets, game data, configuration, search path, loaders.
    EXPECT_NE(eng::SpriteFrameCache::getInstance()->getSpriteFrameByName("2.png"), nullptr);
    EXPECT_FALSE(logContains("does not load"));
    EXPECT_TRUE(GameConfig::getInstance()->isLoaded());
    auto paths = eng::FileUtils::getInstance()->getSearchPaths();
    EXPECT_NE(std::find(paths.begin(), paths.end(), "ccbi/"), paths.end());
    EXPECT_NE(eng::NodeLoaderLibrary::getInstance()->getNodeLoader("CustomerSpriteBar"), nullptr);

    // A home screen that does not open: logged, the game goes on.
    EXPECT_TRUE(logContains("error create layer HomeView no CustomerLayer"));
    // Only the file name is looked for, so the folder in front of it does not matter.
    EXPECT_EQ(audio()->musicPath().find("BGM01.mp3") != std::string::npos, true) << audio()->musicPath();
    EXPECT_TRUE(audio()->musicLoops());
    EXPECT_EQ(callsWith("quorvaneLogEvent \"APP_START\"").size(), 1u);

    // The background fills the middle of the screen.
    renderFrame();
    renderFrame();
    eng::Color4B middle = pixel(360, 640);
    // The three channels add up to between 0 and 765. A sum above 60 rules out a black or nearly
    // black screen without tying the test to one picture.
    EXPECT_GT(int(middle.r) + middle.g + middle.b, 60);
}

TEST_F(StartTest, AHomeScreenFromItsOpenerJoinsTheWindowContainer) {
    CustomerLayer* opened = nullptr;
    HelloWorld::setHomeViewOpener([&opened]() -> CustomerLayer* {
        auto* home = CustomerLayer::create();
        // The opener puts the screen into the window container itself and returns it; null tells
        // the caller that home did not open. The variable is set only after addWindow has
        // succeeded.
        if (!WindowManager::getInstance()->addWindow(home, true)) return nullptr;
        opened = home;
        return home;
    });
    startGame();
    ASSERT_NE(opened, nullptr);
    EXPECT_EQ(opened->getParent(), controller()->getWindowLayer());
    EXPECT_FALSE(logContains("error create layer HomeView"));
}

TEST_F(StartTest, ThePromotedApplicationOpensAsTheAdvertAtStart) {
    // The file name is the application id with its dots turned into underscores, plus ".jpg". It
    // has to be there before the start for the advert to find it without a download.
    writePng("com_quorvane_other.jpg", 64, 64, {40, 160, 90, 255});
    // The fields are separated by semicolons: the first becomes the advert's application id and
    // the second, 50, its reward.
    java().setAnswer(OPT_OUR_APP_TO_SHOW,
                     "com.quorvane.other;50;http://127.0.0.1:9/p.jpg;http://127.0.0.1:9/d");
    startGame();
    WindowLayer* windows = controller()->getWindowLayer();
    ASSERT_EQ(windows->getChildrenCount(), 1u);
    auto* advert = dynamic_cast<CustomerAdView*>(windows->getChildren()[0]);
    ASSERT_NE(advert, nullptr);
    EXPECT_EQ(advert->getAppId(), "com.quorvane.other");
    EXPECT_EQ(advert->getReward(), 50);
    EXPECT_EQ(eng::HttpClient::getInstance()->getPendingCount(), 0u);  // the cached picture is used
}

TEST_F(StartTest, ShowingHomeRemovesTheBattleLayerOnceHomeIsOpen) {
    HelloWorld* main = startGame();
    // The reference keeps the battle alive after it has left the tree, so that its parent can
    // still be read at the end.
    eng::RefPtr<gftest::BattleStandIn> battle(gftest::BattleStandIn::create());
    main->addChild(battle.get());
    ASSERT_EQ(controller()->getGameLayer(), battle.get());
    // One opener serves both halves of the test: it fails while opens is false and succeeds
    // afterwards.
    bool opens = false, battleStoodWhenAsked = false;
    HelloWorld::setHomeViewOpener([&]() -> CustomerLayer* {
        // Read inside the opener, because only there can it be seen whether the battle is still in
        // the tree while home opens.
        battleStoodWhenAsked = battle->getParent() != nullptr;
        if (!opens) return nullptr;
        CustomerLayer* home = CustomerLayer::create();
        WindowManager::getInstance()->addWindow(home, true);
        return home;
    });
    // A home screen that does not open leaves the battle where it was.
    EXPECT_FALSE(main->showHomeView());
    EXPECT_EQ(controller()->getGameLayer(), battle.get());
    EXPECT_NE(battle->getParent(), nullptr);

    opens = true;
    EXPECT_TRUE(main->showHomeView());
    EXPECT_TRUE(battleStoodWhenAsked) << "home opens before the battle goes";
    // The battle object still exists, held by the reference above, so leaving the tree is enough
    // to end its registration.
    EXPECT_EQ(controller()->getGameLayer(), nullptr);
    EXPECT_EQ(battle->getParent(), nullptr);
}

TEST_F(StartTest, ALostContextRebuildsGlAndKeepsTheScene) {
    startGame();
    eng::Scene* running = director()->getRunningScene();
    // Created after the start, so posts made during the start are not counted.
    eng::RefPtr<PostCounter> foreground(new PostCounter("event_come_to_foreground"));
    renderFrame();

    // The same entry point as for the first start. With a scene already running it posts the
    // foreground event once and keeps that scene instead of building a new one.
    gameRendererInit(view(), 720, 1280);

    EXPECT_EQ(foreground->count, 1);
    EXPECT_EQ(director()->getRunningScene(), running);
    renderFrame();
    eng::Color4B middle = pixel(360, 640);
    EXPECT_GT(int(middle.r) + middle.g + middle.b, 60);
}

TEST_F(StartTest, AFirstStartWithoutAViewDoesNothing) {
    // The director gives up its view too, so that no view is left from the fixture; the last line
    // of the test puts it back.
    director()->setOpenGLView(nullptr);
    gameRendererInit(nullptr, 720, 1280);
    EXPECT_EQ(GameView::getInstance()->getMainLayer(), nullptr);
    EXPECT_TRUE(logContains("GAME: the renderer started without a view"));
    director()->setOpenGLView(view());
}

TEST_F(StartTest, SavesRequestedInOneFrameAreWrittenOnceOnTheNextFrame) {
    startGame();
    std::string file = ZEBManager::getInstance()->getGameSaveFolder() + "/" + ZEBPlayerInfo::kFileName;
    // Removes a file the start may have written, so that one found later can only come from the
    // request below.
    std::filesystem::remove(file);

    PlayerInfo::getInstance()->curMoney = 77;
    // The request is a flag, so setting it twice is the same as setting it once, and nothing is
    // written before the next frame.
    GameData::getInstance()->saveRequested = true;
    GameData::getInstance()->saveRequested = true;
    EXPECT_FALSE(std::filesystem::exists(file));
    advanceFrames(1);
    EXPECT_FALSE(GameData::getInstance()->saveRequested);
    ASSERT_TRUE(std::filesystem::exists(file));
    // Drops the player held in memory, so the 77 below has to come from the file.
    PlayerInfo::reset();
    EXPECT_EQ(PlayerInfo::getInstance()->curMoney, 77);

    // One request, one write: the next frame writes nothing.
    std::filesystem::remove(file);
    advanceFrames(1);
    EXPECT_FALSE(std::filesystem::exists(file));
}

TEST_F(StartTest, BackgroundAndForegroundPauseAndResumeAndRebuildTheTrailNextFrame) {
    HelloWorld* main = startGame();
    eng::RefPtr<PostCounter> entered(new PostCounter("APPLICATION_ENTER_BACKGROUP"));
    advanceFrames(1);
    // Clears the calls of the start; the count of pushLocalNotify below then covers only the way
    // to the background and back.
    java().takeCalls();

    // Moves the clock on, so that the background time checked below cannot be one taken at the
    // start.
    clock().advance(5.0);
    eng::Application::notifyEnterBackground();
    EXPECT_FALSE(director()->isAnimating());
    EXPECT_TRUE(audio()->musicPaused());
    EXPECT_NEAR(GameData::getInstance()->backgroundTime, secondNow(), 1e-3);
    // In spite of its name this event is posted on the return to the foreground: the count is
    // still 0 here and becomes 1 below.
    EXPECT_EQ(entered->count, 0);

    eng::Application::notifyEnterForeground();
    EXPECT_TRUE(director()->isAnimating());
    EXPECT_FALSE(audio()->musicPaused());
    EXPECT_EQ(entered->count, 1);
    EXPECT_EQ(callsWith("pushLocalNotify \"\" 1").size(), 1u);
    // The foreground only asks for the redraw; the trail canvas is replaced in the next frame.
    ASSERT_TRUE(GameData::getInstance()->redrawRequested);

    eng::RenderTexture* before = main->getTouchManager()->getTrailCanvas();
    ASSERT_NE(before, nullptr);
    // Keeps the old canvas alive. If it were freed, the new one could get the same address and the
    // comparison below would fail for no reason.
    eng::RefPtr<eng::RenderTexture> keep(before);
    advanceFrames(1);
    EXPECT_FALSE(GameData::getInstance()->redrawRequested);
    EXPECT_NE(main->getTouchManager()->getTrailCanvas(), before);
}

TEST_F(StartTest, ForegroundWithoutABackgroundStillAsksForTheRedraw) {
    startGame();
    GameData* data = GameData::getInstance();
    // Zero here means that no stay in the background has been recorded.
    EXPECT_DOUBLE_EQ(data->backgroundTime, 0.0);
    data->applicationWillEnterForeground();
    EXPECT_TRUE(data->redrawRequested);
    // A long stay away reaches the restart hook, which changes nothing.
    data->backgroundTime = secondNow() - 400;
    data->applicationWillEnterForeground();
    // No frame has run since the first call, so this shows that the second call leaves the flag
    // set.
    EXPECT_TRUE(data->redrawRequested);
}

// The player is told on screen: at start when the save folder cannot be written, and in play once
// for a run of failed saves (the next save point tries again).
TEST_F(StartTest, SavesThatFailAreShownOnScreenOnce) {
    const std::string startNotice = "NOTICE: The save folder cannot be written: progress will not be kept";
    const std::string playNotice = "NOTICE: Progress not saved: it will be tried again at the next save";
    auto count = [this](const std::string& line) {
        // Compares whole lines, not parts of them. Both calls of logLines() have to give the same
        // container, or the two iterators do not belong together.
        return std::count(logLines().begin(), logLines().end(), line);
    };
    gftest::writeFile(writableDir().file("file"), "x");
    // The path leads through an ordinary file, below which no folder can be created, so saves fail
    // whatever rights the tests run with. It is set before the start because the first notice
    // comes from there.
    eng::FileUtils::getInstance()->setWritablePath(writableDir().file("file") + "/");
    startGame();
    EXPECT_EQ(count(startNotice), 1);
    EXPECT_EQ(count(playNotice), 0);

    GameData::getInstance()->saveCurPlayerInfo();
    GameData::getInstance()->saveCurPlayerInfo();
    EXPECT_EQ(count(playNotice), 1);
}

TEST_F(StartTest, AWritableSaveFolderShowsNoNotice) {
    startGame();
    GameData::getInstance()->saveCurPlayerInfo();
    // Both notices begin with this word, so one search covers the start and the save.
    EXPECT_FALSE(logContains("NOTICE:"));
}

}  // namespace
