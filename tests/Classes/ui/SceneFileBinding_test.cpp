/*
 * Loads a small scene file into a screen of the test's own and checks that the game's widgets are
 * built, bound to members and connected to handlers. A loader library maps the class names in the
 * file to loaders; the reader builds the nodes through them and asks the screen, or the owner
 * given to it, to match names with members and handlers. The loaders and sprite frames must
 * therefore be registered before a load. The GL fixture is needed because the frames come from
 * real image files.
 */
#include "engine/render/render.h"
#include "engine/scenefile/scenefile.h"
#include "support/GLTest.h"
#include "ui/CustomerLayer.h"
#include "ui/CustomerSprite.h"
#include "ui/MenuItemImageLabel.h"
#include "ui/MenuItemImageLabelFnt.h"
#include "ui/MenuItemSingleImage.h"
#include "ui/VisibleRect.h"
#include "ui/WidgetLoaders.h"

namespace {

// A screen that binds its members and handlers the way the game's screens do.
class BoundScreen : public CustomerLayer,
                    public eng::SceneFileMemberAssigner,
                    public eng::SceneFileSelectorResolver,
                    public eng::SceneFileLoadListener {
public:
    ENG_CREATE_FUNC(BoundScreen)

    bool onAssignMember(eng::Ref* target, const std::string& name, eng::Node* node) override {
        // Each line reacts to one name from the file. When the node is not of the stated class the
        // member stays null and an assertion is logged, as the title entry shows; the false at the
        // end reports a name no line claimed.
        ENG_SCENEFILE_BIND_MEMBER(target, name, node, "icon", CustomerSprite, icon);
        ENG_SCENEFILE_BIND_MEMBER(target, name, node, "bar", CustomerSpriteBar, bar);
        ENG_SCENEFILE_BIND_MEMBER(target, name, node, "soundBtn", MenuItemSingleImage, soundBtn);
        ENG_SCENEFILE_BIND_MEMBER(target, name, node, "playBtn", MenuItemImageLabelFnt, playBtn);
        ENG_SCENEFILE_BIND_MEMBER(target, name, node, "shopBtn", MenuItemImageLabel, shopBtn);
        ENG_SCENEFILE_BIND_MEMBER(target, name, node, "title", eng::LabelTTF, title);
        return false;
    }
    eng::MenuHandler onResolveMenuItemSelector(eng::Ref* target, const std::string& name) override {
        // The reader names the object a handler belongs to. Checking it against this keeps a
        // screen from answering for its owner, which may be of the same class and know the same
        // handler name.
        if (target == this && name == "onItemClick") {
            return
                [this](eng::Ref* sender) { clicked.push_back(dynamic_cast<eng::Node*>(sender)->getTag()); };
        }
        return nullptr;
    }
    eng::ControlHandler onResolveControlSelector(eng::Ref* target, const std::string& name) override {
        if (target == this && name == "onControllBtnClick") return [](eng::Ref*, int) {};
        return nullptr;
    }
    // Only a call for the screen itself sets the flag; a call for some other node would leave it
    // false.
    void onNodeLoaded(eng::Node* node, eng::NodeLoader*) override { loaded = node == this; }

    // These pointers own nothing, as the nodes belong to the tree. They start as null, so a member
    // that was never bound can be told from one that was.
    CustomerSprite* icon = nullptr;
    CustomerSpriteBar* bar = nullptr;
    MenuItemSingleImage* soundBtn = nullptr;
    MenuItemImageLabelFnt* playBtn = nullptr;
    MenuItemImageLabel* shopBtn = nullptr;
    eng::LabelTTF* title = nullptr;
    std::vector<int> clicked;
    bool loaded = false;
};

class BoundScreenLoader : public eng::LayerLoader {
public:
    static BoundScreenLoader* loader() {
        auto* l = new BoundScreenLoader();
        l->autorelease();
        return l;
    }
    // Swaps in the test's screen as the root, while LayerLoader goes on handling the layer's
    // properties such as its size.
    eng::Node* createNode(eng::Node*, eng::SceneFileReader*) override { return BoundScreen::create(); }
};

// The title entry is a CustomerSprite although the member is a LabelTTF, which gives the mismatch
// one test needs. Of the three buttons only shopBtn names the owner as its target. They stand 200
// apart and are 40 high, so a tap at one position cannot hit another, and their tags tell which
// one was clicked.
constexpr const char* kScreenFile = R"({
  "version": 1,
  "root": {
    "class": "BoundScreen",
    "properties": { "size": [720, 1280] },
    "children": [
      { "class": "CustomerSprite", "member": { "name": "icon" },
        "properties": { "spriteFrame": "icon.png", "position": [100, 100] } },
      { "class": "CustomerSpriteBar", "member": { "name": "bar" },
        "properties": { "spriteFrame": "icon.png", "position": [100, 200] } },
      { "class": "CustomerSprite", "member": { "name": "title" },
        "properties": { "spriteFrame": "icon.png" } },
      { "class": "Menu", "properties": { "position": [0, 0] },
        "children": [
          { "class": "MenuItemSingleImage", "member": { "name": "soundBtn" },
            "selector": { "name": "onItemClick" },
            "properties": { "normalFrame": "btn.png", "position": [300, 300], "tag": 4 } },
          { "class": "MenuItemImageLabelFnt", "member": { "name": "playBtn" },
            "selector": { "name": "onItemClick" },
            "properties": { "normalFrame": "btn.png", "position": [300, 500], "tag": 1 } },
          { "class": "MenuItemImageLabel", "member": { "name": "shopBtn" },
            "selector": { "name": "onItemClick", "target": "owner" },
            "properties": { "normalFrame": "btn.png", "position": [300, 700], "tag": 2 } }
        ] }
    ]
  }
})";

class SceneFileBindingTest : public gftest::GLTest {
protected:
    void SetUp() override {
        GLTest::SetUp();
        // VisibleRect keeps state between uses, so it is reset before each test and again
        // afterwards to leave nothing for the next one.
        VisibleRect::reset();
        std::string icon = writePng("icon.png", 8, 8, {255, 255, 255, 255});
        std::string btn = writePng("btn.png", 60, 40, {255, 255, 255, 255});
        auto* frames = eng::SpriteFrameCache::getInstance();
        // The frame names are the ones the scene file refers to. The sizes, 8 by 8 and 60 by 40,
        // are what the tests expect back as content sizes.
        frames->addSpriteFrame(eng::SpriteFrame::create(icon, eng::Rect(0, 0, 8, 8)), "icon.png");
        frames->addSpriteFrame(eng::SpriteFrame::create(btn, eng::Rect(0, 0, 60, 40)), "btn.png");

        library_ = eng::NodeLoaderLibrary::create();
        registerCustomerNodeLoaders(library_);
        // BoundScreen belongs to the test, so the shared registration above does not cover it; the
        // file's root could not be created without this line.
        library_->registerNodeLoader("BoundScreen", BoundScreenLoader::loader());
    }
    void TearDown() override {
        // Let go while the engine is still up, before the base class takes it down.
        library_ = nullptr;
        GLTest::TearDown();
        VisibleRect::reset();
    }

    // The reader lives just for this call. The result is null if the load fails or the root is of
    // another class, so each test asserts it first.
    BoundScreen* load(eng::Ref* owner = nullptr) {
        eng::RefPtr<eng::SceneFileReader> reader(eng::SceneFileReader::create(library_));
        return dynamic_cast<BoundScreen*>(
            reader->readNodeGraphFromString(kScreenFile, "BoundScreen.ccbi", owner));
    }

    eng::RefPtr<eng::NodeLoaderLibrary> library_;
};

TEST_F(SceneFileBindingTest, WidgetsLoadUnderTheirRegisteredNamesAndBind) {
    BoundScreen* screen = load();
    ASSERT_NE(screen, nullptr);
    EXPECT_TRUE(screen->loaded);

    ASSERT_NE(screen->icon, nullptr);
    EXPECT_EQ(screen->icon->getContentSize(), eng::Size(8, 8));
    EXPECT_EQ(screen->icon->getPosition(), eng::Vec2(100, 100));
    ASSERT_NE(screen->bar, nullptr);
    ASSERT_NE(screen->soundBtn, nullptr);
    ASSERT_NE(screen->playBtn, nullptr);
    ASSERT_NE(screen->shopBtn, nullptr);
    EXPECT_EQ(screen->soundBtn->getTag(), 4);

    // The single-image button's frame becomes a sprite that greys; the captioned ones get plain sprites.
    auto* soundImage = dynamic_cast<CustomerSprite*>(screen->soundBtn->getNormalImage());
    ASSERT_NE(soundImage, nullptr);
    EXPECT_EQ(soundImage->getContentSize(), eng::Size(60, 40));
    ASSERT_NE(screen->playBtn->getNormalImage(), nullptr);
    // A null cast is the expected result here, since these buttons hold a sprite of another class.
    EXPECT_EQ(dynamic_cast<CustomerSprite*>(screen->playBtn->getNormalImage()), nullptr);
    EXPECT_EQ(screen->playBtn->getNormalImage()->getContentSize(), eng::Size(60, 40));
    ASSERT_NE(screen->shopBtn->getNormalImage(), nullptr);
    EXPECT_EQ(dynamic_cast<CustomerSprite*>(screen->shopBtn->getNormalImage()), nullptr);

    // Disabling the button has to reach the image inside it, so the grey state is read from the
    // sprite fetched earlier.
    screen->soundBtn->setEnabled(false);
    EXPECT_TRUE(soundImage->isGray());
}

TEST_F(SceneFileBindingTest, MemberOfTheWrongKindStaysNullWithTheAssertionLine) {
    BoundScreen* screen = load();
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->title, nullptr);
    // The line number itself is left out of the expected text, so edits to this file do not break
    // the check.
    EXPECT_TRUE(logContains("SceneFileBinding_test.cpp function:onAssignMember line:"));
    // Loading went on past the bad member.
    EXPECT_NE(screen->shopBtn, nullptr);
}

TEST_F(SceneFileBindingTest, HandlersAreBoundOnlyByTheirTarget) {
    // Owner and screen share a class and both know onItemClick, so only the target in the file
    // decides which of them records a click.
    BoundScreen* owner = BoundScreen::create();
    BoundScreen* screen = load(owner);
    ASSERT_NE(screen, nullptr);
    scene()->addChild(screen);
    // Puts the menu ahead of the screen, which would otherwise be able to swallow the taps before
    // any button saw them.
    screen->setTouchPriority(-801000);

    tap({300, 300});
    tap({300, 500});
    tap({300, 700});
    // The taps hit the buttons tagged 4, 1 and 2 in that order. The first two land in the screen's
    // list and the third in the owner's.
    EXPECT_EQ(screen->clicked, (std::vector<int>{4, 1}));
    EXPECT_EQ(owner->clicked, std::vector<int>{2});
}

}  // namespace
