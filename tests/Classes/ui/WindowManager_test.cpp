/*
 * Drives WindowManager through its whole job: working out touch priority and z-order for a new
 * screen, adding it to the window container, opening screens from scene files and showing an
 * advert screen. Small screen classes record what the manager did to them and when, and a template
 * loader lets a case decide which class a scene file produces. A lower priority number is asked
 * first for a touch, so a newer screen must get a lower priority and a higher z-order than the
 * open ones. The manager and the loader library are shared instances, which is why the fixtures
 * reset the one and unregister from the other.
 */
#include "ui/WindowManager.h"

#include <climits>

#include "engine/core/core.h"
#include "engine/director/director.h"
#include "engine/scene/scene.h"
#include "engine/scenefile/scenefile.h"
#include "support/GLTest.h"
#include "tests/Classes/ui/UiTest.h"
#include "ui/WidgetLoaders.h"

namespace {

using uitest::RecordingLayer;

// A screen that records what the manager did to it before it joined the container, and binds a
// menu from its scene file.
class TestScreen : public CustomerLayer, public eng::SceneFileMemberAssigner {
public:
    ENG_CREATE_FUNC(TestScreen)

    void initSucc() override {
        // Takes a snapshot during the call, because the parent changes as soon as the manager adds
        // the screen. The counter shows both a missing call and a repeated one.
        ++initCount;
        priorityAtInit = getTouchPriority();
        parentAtInit = getParent();
    }
    // Binds the node that the scene file names "menu" to the field of that name. For other names
    // it answers false, meaning that the member was not taken here.
    bool onAssignMember(eng::Ref* target, const std::string& name, eng::Node* node) override {
        ENG_SCENEFILE_BIND_MEMBER(target, name, node, "menu", eng::Menu, menu);
        return false;
    }

    int initCount = 0;
    int priorityAtInit = 0;
    eng::Node* parentAtInit = nullptr;
    eng::Menu* menu = nullptr;
};

// A valid screen, but unrelated to TestScreen. It lets a scene file load properly and still give
// the wrong type for the screen asked for.
class OtherScreen : public CustomerLayer {
public:
    ENG_CREATE_FUNC(OtherScreen)
};

// Loader that builds a T whatever the scene file contains, so a case can bind any class name in a
// file to the class it wants.
template <class T>
class FactoryLoader : public eng::LayerLoader {
public:
    static FactoryLoader* loader() {
        auto* l = new FactoryLoader();
        // The caller gets the loader without owning it. It lives on only if something such as the
        // loader library retains it before the pool is drained.
        l->autorelease();
        return l;
    }
    eng::Node* createNode(eng::Node*, eng::SceneFileReader*) override { return T::create(); }
};

class TestAd : public CustomerAdScreen {
public:
    ENG_CREATE_FUNC(TestAd)
    void showAdView(const std::string& appId, int reward, const std::string& pictureUrl,
                    const std::string& downloadUrl) override {
        shown = true;
        app = appId;
        gold = reward;
        picture = pictureUrl;
        download = downloadUrl;
        // Records whether the screen was already in the container at the time of the call, which
        // cannot be told afterwards.
        onStageWhenShown = getParent() != nullptr;
    }
    bool shown = false;
    bool onStageWhenShown = false;
    std::string app, picture, download;
    // Starts at a value that no row of the advert table expects, so a call that never came is not
    // mistaken for a reward of 0.
    int gold = -1;
};

class WindowManagerTest : public uitest::UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        // The manager outlives a single case, so the container of an earlier one is dropped before
        // a new one is created and handed over.
        WindowManager::reset();
        windows_ = WindowLayer::create(WindowManager::kPriorityBase);
        scene()->addChild(windows_, 800000);
        wm()->setWindowLayer(windows_);
        auto* files = eng::FileUtils::getInstance();
        files->createDirectory(writableDir().file("ccbi"));
        // Makes the writable directory a place where files are looked up, so that the scene files
        // the cases write under ccbi are found by the manager.
        files->addSearchPath(writableDir().path(), true);
    }
    void TearDown() override {
        WindowManager::reset();
        // The loader library is shared by all cases. A loader left under one of these names could
        // build a screen in a later case that registered none.
        for (const char* name : {"TestScreen", "OtherScreen"})
            eng::NodeLoaderLibrary::getInstance()->unregisterNodeLoader(name);
        UiTest::TearDown();
    }

    static WindowManager* wm() { return WindowManager::getInstance(); }

    // A screen already in the container at the given priority and z-order, as if opened earlier.
    CustomerLayer* placeScreen(int priority, int z) {
        CustomerLayer* screen = CustomerLayer::create();
        screen->setTouchPriority(priority);
        windows_->addChild(screen, z);
        return screen;
    }

    // Writes a scene file with a root of the given class and one menu as its child, which carries
    // the member name that TestScreen binds. File name and root class are separate parameters, so
    // a case can write a file whose root does not match its name.
    void writeScreenFile(const std::string& name, const std::string& rootClass) {
        std::string json = R"({ "version": 1, "root": { "class": ")" + rootClass +
                           R"(", "properties": { "size": [720, 1280] }, "children": [
                { "class": "Menu", "member": { "name": "menu" }, "properties": { "position": [0, 0] } } ] } })";
        ASSERT_TRUE(eng::FileUtils::getInstance()->writeStringToFile(
            json, writableDir().file("ccbi/" + name + ".ccbi")));
    }

    WindowLayer* windows_ = nullptr;
};

// ---- Stacking

TEST_F(WindowManagerTest, EachNewScreenGoesAboveAndAheadOfTheOpenOnes) {
    // With an empty container the values lie one step of 1000 from the base: -800000 - 1000 for
    // the priority and 1000 for the z-order.
    EXPECT_EQ(wm()->getCurWindowPriority(), -801000);
    EXPECT_EQ(wm()->getCurWindowZOrder(), 1000);

    TestScreen* first = TestScreen::create();
    ASSERT_TRUE(wm()->addWindow(first, true));
    TestScreen* second = TestScreen::create();
    ASSERT_TRUE(wm()->addWindow(second, true));

    EXPECT_EQ(first->getTouchPriority(), -801000);
    EXPECT_EQ(first->getLocalZOrder(), 1000);
    EXPECT_EQ(second->getTouchPriority(), -802000);
    EXPECT_EQ(second->getLocalZOrder(), 2000);
    EXPECT_EQ(windows_->getChildren().back(), second);
    // The dispatcher has to know the new priority too, since it is the dispatcher that decides
    // which screen is asked first.
    EXPECT_EQ(director()->getTouchDispatcher()->getPriority(second), -802000);

    // Closed screens leave no trace: the values follow the children present.
    windows_->removeChild(second, true);
    // One child is left, so the next screen would again be the second: -802000 and 2000, the
    // values the closed one had.
    EXPECT_EQ(wm()->getCurWindowPriority(), -802000);
    EXPECT_EQ(wm()->getCurWindowZOrder(), 2000);
    windows_->removeChild(first, true);
    EXPECT_EQ(wm()->getCurWindowPriority(), -801000);
    EXPECT_EQ(wm()->getCurWindowZOrder(), 1000);
}

// The guess comes from the number of children: with n of them, -800000 - 1000 * (n + 1) and 1000 *
// (n + 1). The children are then compared one after another, and one that equals or passes the
// current value moves it 1000 beyond itself. In the last row the guess is -803000; the first
// screen equals it and makes it -804000, the second equals that and makes it -805000, while the
// z-order stays at 3000.
TEST_F(WindowManagerTest, OpenScreensMovedPastTheGuessPushTheNextOneBeyondThem) {
    struct Open {
        int priority, z;
    };
    struct Case {
        const char* what;
        std::vector<Open> open;
        int priority, z;
    } cases[] = {
        {"one screen moved to -900000", {{-900000, 1000}}, -901000, 2000},
        {"z-order equal to the guess", {{-801000, 2000}}, -802000, 3000},
        {"z-order far above", {{-801000, 50000}}, -802000, 51000},
        {"priority behind the guess is ignored", {{-700000, 500}}, -802000, 2000},
        {"the later of two screens decides", {{-801000, 1000}, {-950000, 9000}}, -951000, 10000},
        {"each screen is compared in child order", {{-803000, 1000}, {-804000, 2000}}, -805000, 3000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The values depend on the children present, so the screens of the previous row must go
        // first.
        windows_->removeAllChildren();
        for (const Open& o : c.open) placeScreen(o.priority, o.z);
        EXPECT_EQ(wm()->getCurWindowPriority(), c.priority);
        EXPECT_EQ(wm()->getCurWindowZOrder(), c.z);
    }
}

TEST_F(WindowManagerTest, ChildrenThatAreNotScreensCountButAreNotCompared) {
    eng::Node* decoration = eng::Node::create();
    windows_->addChild(decoration, 90000);
    // The plain node raises the count to 1, which gives the second step. Its z-order of 90000 is
    // not compared, or the result would be 91000.
    EXPECT_EQ(wm()->getCurWindowPriority(), -802000);
    EXPECT_EQ(wm()->getCurWindowZOrder(), 2000);
}

TEST_F(WindowManagerTest, NewestScreenIsAskedFirstAndSwallowsTheTouch) {
    RecordingLayer* mainLayer = RecordingLayer::create(-1);
    scene()->addChild(mainLayer);
    TestScreen* lower = TestScreen::create();
    RecordingLayer* lowerButton = RecordingLayer::create(eng::Menu::HANDLER_PRIORITY);
    // The button joins its screen before the screen joins the container, so its priority of
    // -801128 further down shows that the screen's new priority was passed on to a child it
    // already had.
    lower->addChild(lowerButton);
    wm()->addWindow(lower, true);
    TestScreen* upper = TestScreen::create();
    // This one does not claim the touch, so the touch goes on to the next in line, the upper
    // screen itself.
    RecordingLayer* upperButton = RecordingLayer::create(eng::Menu::HANDLER_PRIORITY, false);
    upper->addChild(upperButton);
    wm()->addWindow(upper, true);

    EXPECT_EQ(lowerButton->getTouchPriority(), -801128);
    EXPECT_EQ(upperButton->getTouchPriority(), -802128);

    // The upper screen's button sees it first and lets it pass; the upper screen swallows it.
    tap({100, 100});
    EXPECT_EQ(upperButton->began, 1);
    EXPECT_EQ(lowerButton->began, 0);
    EXPECT_EQ(mainLayer->began, 0);

    // The screen is removed from its parent when the closing animation ends. The reference keeps
    // it readable for the check that follows.
    eng::RefPtr<TestScreen> keep(upper);
    upper->showDownAni(0);
    // Gives the closing animation time to finish; until the screen has left the container it could
    // still take the tap.
    advanceFrames(13);
    ASSERT_EQ(upper->getParent(), nullptr);
    tap({100, 100});
    // With the upper screen gone the same tap reaches the lower button, and its count of 1
    // confirms that the first tap never got there.
    EXPECT_EQ(lowerButton->began, 1);
}

// ---- Preparing

TEST_F(WindowManagerTest, PreparedScreenHasItsPriorityBeforeInitSuccAndJoinsAfter) {
    // With one screen already open, the expected priority differs from that of an empty container,
    // so the value seen in initSucc must have been worked out for this opening.
    placeScreen(-801000, 1000);
    TestScreen* screen = TestScreen::create();
    ASSERT_TRUE(wm()->addWindow(screen, true));
    EXPECT_EQ(screen->initCount, 1);
    EXPECT_EQ(screen->priorityAtInit, -802000);
    EXPECT_EQ(screen->parentAtInit, nullptr);
    EXPECT_EQ(screen->getParent(), windows_);
}

// Passing false skips the priority and the initSucc call but not the z-order, which still comes
// from the container.
TEST_F(WindowManagerTest, UnpreparedScreenKeepsItsPriorityAndIsNotInitialised) {
    TestScreen* screen = TestScreen::create();
    screen->setTouchPriority(-5);
    ASSERT_TRUE(wm()->addWindow(screen, false));
    EXPECT_EQ(screen->initCount, 0);
    EXPECT_EQ(screen->getTouchPriority(), -5);
    EXPECT_EQ(screen->getLocalZOrder(), 1000);
}

// Three reasons for a refusal: the screen already has a parent, there is no screen, or the manager
// has no container. In the cases with a screen, initSucc must not have run and the parent must be
// as before.
TEST_F(WindowManagerTest, ScreensThatCannotJoinAreRefusedUntouched) {
    TestScreen* elsewhere = TestScreen::create();
    scene()->addChild(elsewhere);
    EXPECT_FALSE(wm()->addWindow(elsewhere, true));
    EXPECT_EQ(elsewhere->initCount, 0);
    EXPECT_EQ(elsewhere->getParent(), scene());

    EXPECT_FALSE(wm()->addWindow(nullptr, true));

    // The reset makes the manager forget the container, while the container itself stays in the
    // scene. Its child count can therefore still be checked at the end.
    WindowManager::reset();
    TestScreen* early = TestScreen::create();
    EXPECT_FALSE(wm()->addWindow(early, true));
    EXPECT_EQ(early->initCount, 0);
    EXPECT_EQ(early->getParent(), nullptr);
    EXPECT_TRUE(logContains("WINDOW: no window container yet"));
    EXPECT_EQ(windows_->getChildrenCount(), 0u);
}

// ---- Opening from scene files

TEST_F(WindowManagerTest, OpensAScreenFromItsSceneFileAndBindsIt) {
    writeScreenFile("TestScreen", "TestScreen");
    placeScreen(-801000, 1000);

    // The name serves twice: the loader is registered under it, and it selects the file in the
    // ccbi folder. The file's root has the same class name, so the registered loader builds it.
    TestScreen* screen = wm()->openScreen<TestScreen>("TestScreen", FactoryLoader<TestScreen>::loader());
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->getParent(), windows_);
    EXPECT_EQ(screen->initCount, 1);
    EXPECT_EQ(screen->getTouchPriority(), -802000);
    EXPECT_EQ(screen->getLocalZOrder(), 2000);
    ASSERT_NE(screen->menu, nullptr);
    // The menu was bound while the file was read, before the screen had its final priority. Its
    // value of -802000 - 128 shows that the screen's priority reached it.
    EXPECT_EQ(screen->menu->getTouchPriority(), -802128);
    // The loader stays registered after the opening, which is why TearDown has to remove it.
    EXPECT_NE(eng::NodeLoaderLibrary::getInstance()->getNodeLoader("TestScreen"), nullptr);
}

TEST_F(WindowManagerTest, RegisteringAgainReplacesTheLoader) {
    writeScreenFile("TestScreen", "TestScreen");
    ASSERT_NE(wm()->openScreen<TestScreen>("TestScreen", FactoryLoader<TestScreen>::loader()), nullptr);
    // The same file now builds another class, which is not the one asked for.
    EXPECT_EQ(wm()->openScreen<TestScreen>("TestScreen", FactoryLoader<OtherScreen>::loader()), nullptr);
    EXPECT_TRUE(logContains("error create layer TestScreen no CustomerLayer"));
    // The one child is the screen opened at the start of the case.
    EXPECT_EQ(windows_->getChildrenCount(), 1u);
}

// Four ways to end up without the screen: a root of another screen class, a root class with no
// loader, text that is not JSON, and no file at all. They share one result: null, a log line with
// the name and an unchanged container.
TEST_F(WindowManagerTest, FilesThatDoNotYieldTheScreenOpenNothing) {
    writeScreenFile("OtherScreen", "OtherScreen");
    writeScreenFile("Broken", "NoSuchClass");
    ASSERT_TRUE(eng::FileUtils::getInstance()->writeStringToFile("{ not json",
                                                                 writableDir().file("ccbi/Garbled.ccbi")));
    struct Case {
        const char* name;
        bool loaderMakesOtherClass;
    } cases[] = {{"OtherScreen", true}, {"Broken", false}, {"Garbled", false}, {"Missing", false}};
    // An open screen makes the expected count 1, so the rows also show that a failed opening does
    // not disturb what is already there.
    placeScreen(-801000, 1000);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        eng::NodeLoader* loader = c.loaderMakesOtherClass
                                      ? static_cast<eng::NodeLoader*>(FactoryLoader<OtherScreen>::loader())
                                      : FactoryLoader<TestScreen>::loader();
        EXPECT_EQ(wm()->openScreen<TestScreen>(c.name, loader), nullptr);
        EXPECT_TRUE(logContains(std::string("error create layer ") + c.name + " no CustomerLayer"));
        EXPECT_EQ(windows_->getChildrenCount(), 1u);
        // TearDown knows only TestScreen and OtherScreen, so the other names used here are removed
        // on the spot.
        eng::NodeLoaderLibrary::getInstance()->unregisterNodeLoader(c.name);
    }
}

TEST_F(WindowManagerTest, NamesThatAreNotClassNamesReadNoFile) {
    // A file outside the scene-file folder that a path-like name would reach.
    ASSERT_TRUE(eng::FileUtils::getInstance()->writeStringToFile(R"({ "root": { "class": "TestScreen" } })",
                                                                 writableDir().file("Escaped.ccbi")));
    for (const char* name : {"../Escaped", "", "a/b", "Test Screen", "x.ccbi"}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(wm()->openScreen<TestScreen>(name, FactoryLoader<TestScreen>::loader()), nullptr);
        // The name is checked before anything is registered, so a refused name leaves no loader
        // behind.
        EXPECT_EQ(eng::NodeLoaderLibrary::getInstance()->getNodeLoader(name), nullptr);
    }
    EXPECT_EQ(windows_->getChildrenCount(), 0u);
    EXPECT_TRUE(logContains("is not a screen class name"));
}

// The game's own scene files, as the build generates them, open through the same procedure.
class WindowManagerGameFilesTest : public gftest::GLTest {
protected:
    void SetUp() override {
        GLTest::SetUp();
        VisibleRect::reset();
        WindowManager::reset();
        windows_ = WindowLayer::create(WindowManager::kPriorityBase);
        scene()->addChild(windows_);
        WindowManager::getInstance()->setWindowLayer(windows_);
        // The files contain nodes of the toolkit's own classes besides standard ones, and these
        // can be built only once their loaders are registered.
        registerCustomerNodeLoaders(eng::NodeLoaderLibrary::getInstance());
        // The sheet that holds the screens' buttons.
        eng::SpriteFrameCache::getInstance()->addSpriteFramesWithFile("ui/npc.plist");
    }
    void TearDown() override {
        WindowManager::reset();
        for (const char* name : kScreens) eng::NodeLoaderLibrary::getInstance()->unregisterNodeLoader(name);
        GLTest::TearDown();
        VisibleRect::reset();
    }
    // Used by the test and by TearDown, so a name added here is both opened and unregistered.
    static constexpr const char* kScreens[] = {"HomeView", "GameLayer", "PauseView",
                                               "OverView", "ShopView",  "BuyItemView"};
    WindowLayer* windows_ = nullptr;
};

TEST_F(WindowManagerGameFilesTest, EveryScreenFileHasARootOfItsClassAndStacks) {
    // Counts the open screens. None is closed between rounds, so the third, for example, must get
    // -800000 - 3 * 1000 = -803000 and z-order 3000.
    int step = 0;
    for (const char* name : kScreens) {
        SCOPED_TRACE(name);
        ++step;
        // The loader is registered under the screen's name but builds a TestScreen. A result that
        // is not null therefore means that the root in the file has the class the file is named
        // after.
        TestScreen* screen =
            WindowManager::getInstance()->openScreen<TestScreen>(name, FactoryLoader<TestScreen>::loader());
        ASSERT_NE(screen, nullptr);
        EXPECT_EQ(screen->getTouchPriority(), WindowManager::kPriorityBase - WindowManager::kStep * step);
        EXPECT_EQ(screen->getLocalZOrder(), WindowManager::kStep * step);
        // The loader creates a bare screen, so children can only have come from the file.
        EXPECT_GT(screen->getChildrenCount(), 0u);
    }
}

// ---- Advert

TEST_F(WindowManagerTest, AdvertOpensOnlyForExactlyFourFields) {
    struct Case {
        const char* info;
        bool opens;
        int reward;
    } cases[] = {
        {"", false, 0},
        {"app;10;pic", false, 0},
        {"app;10;pic;down;", false, 0},
        {"app;10;pic;", false, 0},  // no download address
        {"app;10;pic; ", true, 10},
        {"app;10;pic;down;more", false, 0},
        {"app;10;pic;down", true, 10},
        {"app;ten;pic;down", true, 0},
        {"app; 7 coins;pic;down", true, 7},
        {"app;-3;pic;down", true, -3},
        {"app;99999999999;pic;down", true, INT_MAX},
        {";;;", false, 0},
        {";;;down", true, 0},
    };
    std::vector<TestAd*> made;
    // The factory notes what it builds, so the size of the list shows whether it was called. For a
    // refused text it must not be called at all.
    wm()->setCustomerAdFactory([&made]() -> CustomerAdScreen* {
        made.push_back(TestAd::create());
        return made.back();
    });
    for (const Case& c : cases) {
        SCOPED_TRACE(c.info);
        // An advert left from the previous row would push the next one a step further and break
        // the check for -801000.
        windows_->removeAllChildren();
        made.clear();
        EXPECT_EQ(wm()->showCustomerAd(c.info), c.opens);
        ASSERT_EQ(made.size(), c.opens ? 1u : 0u);
        EXPECT_EQ(windows_->getChildrenCount(), made.size());
        // Nothing was made for a refused text, so made[0] must not be read.
        if (!c.opens) continue;
        EXPECT_TRUE(made[0]->shown);
        EXPECT_TRUE(made[0]->onStageWhenShown);
        EXPECT_EQ(made[0]->gold, c.reward);
        EXPECT_EQ(made[0]->getTouchPriority(), -801000);
    }
}

TEST_F(WindowManagerTest, AdvertPassesTheFieldsOnAboveTheOpenScreens) {
    placeScreen(-801000, 1000);
    TestAd* ad = nullptr;
    wm()->setCustomerAdFactory([&ad]() -> CustomerAdScreen* { return ad = TestAd::create(); });
    // Characters such as colons, slashes and question marks inside a field do not split it; the
    // fields arrive unchanged and in order.
    ASSERT_TRUE(wm()->showCustomerAd("com.example.app;150;http://127.0.0.1/p.png;market://details?id=x"));
    EXPECT_EQ(ad->app, "com.example.app");
    EXPECT_EQ(ad->gold, 150);
    EXPECT_EQ(ad->picture, "http://127.0.0.1/p.png");
    EXPECT_EQ(ad->download, "market://details?id=x");
    // An advert is placed by the same rule as other screens: behind one open screen in the count,
    // it takes the second step.
    EXPECT_EQ(ad->getTouchPriority(), -802000);
    EXPECT_EQ(ad->getLocalZOrder(), 2000);
}

TEST_F(WindowManagerTest, AdvertThatCannotBeMadeOrPlacedOpensNothing) {
    // The text is valid, but no factory has been set in this case, so there is nothing to build
    // the advert with.
    EXPECT_FALSE(wm()->showCustomerAd("app;10;pic;down"));
    EXPECT_TRUE(logContains("WINDOW: no advert screen to show"));

    // A factory may also return null, which must end in the same refusal.
    wm()->setCustomerAdFactory([]() -> CustomerAdScreen* { return nullptr; });
    EXPECT_FALSE(wm()->showCustomerAd("app;10;pic;down"));

    TestAd* ad = nullptr;
    wm()->setCustomerAdFactory([&ad]() -> CustomerAdScreen* { return ad = TestAd::create(); });
    // Without a container the advert is still built but cannot be placed. It must then not be
    // shown, because showAdView is called only on an advert that has joined the container.
    wm()->setWindowLayer(nullptr);
    EXPECT_FALSE(wm()->showCustomerAd("app;10;pic;down"));
    ASSERT_NE(ad, nullptr);
    EXPECT_FALSE(ad->shown);
}

}  // namespace
