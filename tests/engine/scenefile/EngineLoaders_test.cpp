/*
 * Takes one scene file from JSON text to pixels and button presses. A custom loader makes the root
 * screen, the reader builds the engine kinds below it and binds members and handlers on that
 * screen, and the test then looks at the bound nodes, the logged complaints, the drawn frame and
 * the result of two taps. The images and the sprite frame are set up before the read, because the
 * nodes look them up while they are built.
 */
#include <gtest/gtest.h>

#include "engine/render/render.h"
#include "engine/scene/scene.h"
#include "engine/scenefile/scenefile.h"
#include "support/GLTest.h"

using namespace eng;

namespace {

// A screen whose handler counts presses of its buttons by tag.
class ButtonScreen : public Layer, public SceneFileSelectorResolver, public SceneFileMemberAssigner {
public:
    ENG_CREATE_FUNC(ButtonScreen)
    MenuHandler onResolveMenuItemSelector(Ref* target, const std::string& name) override {
        // The handler captures this, so it must not be called after the screen is gone. It keeps
        // the sender's tag, which tells the enabled button (1) from the disabled one (2).
        if (target == this && name == "onItemClick")
            return [this](Ref* sender) { pressed.push_back(static_cast<Node*>(sender)->getTag()); };
        return nullptr;
    }
    bool onAssignMember(Ref* target, const std::string& memberName, Node* node) override {
        ENG_SCENEFILE_BIND_MEMBER(target, memberName, node, "title", LabelTTF, title);
        ENG_SCENEFILE_BIND_MEMBER(target, memberName, node, "play", MenuItemImage, play);
        return false;
    }
    std::vector<int> pressed;
    LabelTTF* title = nullptr;
    MenuItemImage* play = nullptr;
};

class ButtonScreenLoader : public LayerLoader {
public:
    Node* createNode(Node*, SceneFileReader*) override { return ButtonScreen::create(); }
};

class EngineLoadersTest : public gftest::GLTest {};

TEST_F(EngineLoadersTest, BuildsTheEngineKindsAndTheirButtonsWork) {
    std::string red = writePng("red.png", 40, 40, {255, 0, 0, 255});
    std::string blue = writePng("blue.png", 100, 60, {0, 0, 255, 255});
    // "ui/play.png" is a name in the frame cache and no file was written for it, so the buttons'
    // normalFrame depends on this entry.
    SpriteFrameCache::getInstance()->addSpriteFrame(SpriteFrame::create(blue, Rect(0, 0, 100, 60)),
                                                    "ui/play.png");

    auto* loader = new ButtonScreenLoader();
    NodeLoaderLibrary* library = NodeLoaderLibrary::create();
    library->registerNodeLoader("ButtonScreen", loader);
    // Gives up the reference that came with new; from here the library's registration keeps the
    // loader alive.
    loader->release();

    SceneFileReader* reader = new SceneFileReader(library);
    // Log lines number the nodes from 1 at the root, parents before children: the layer is 2, the
    // first sprite 3, the label 4, the menu 5 and its items 6 and 7. The missing frame is
    // therefore reported at node 8 and the bad blend at node 10.
    Node* root = reader->readNodeGraphFromString(R"({ "root": { "class": "ButtonScreen", "children": [
        { "class": "LayerColor", "properties": { "color": [0, 255, 0], "opacity": 255, "size": [720, 200] } },
        { "class": "Sprite", "properties": { "file": ")" +
                                                     red + R"(", "position": [500, 600] } },
        { "class": "Label", "member": { "name": "title" },
          "properties": { "string": "Glyphfall", "fontSize": 30, "position": [360, 1000], "hAlign": "center" } },
        { "class": "Menu", "properties": { "position": [0, 0] }, "children": [
          { "class": "MenuItemImage", "member": { "name": "play" }, "selector": { "name": "onItemClick" },
            "properties": { "normalFrame": "ui/play.png", "position": [200, 700], "tag": 1 } },
          { "class": "MenuItemImage", "selector": { "name": "onItemClick" },
            "properties": { "normalFrame": "ui/play.png", "position": [200, 400], "tag": 2, "enabled": false } } ] },
        { "class": "Sprite", "properties": { "spriteFrame": "ui/missing.png" } },
        { "class": "Sprite", "properties": { "blend": ["srcAlpha", "one"], "flip": [true, false], "tag": 50 } },
        { "class": "Sprite", "properties": { "blend": ["one", "half"] } } ] } })",
                                                 "Buttons.ccbi");
    reader->release();
    auto* screen = dynamic_cast<ButtonScreen*>(root);
    ASSERT_NE(screen, nullptr);
    // The screen has to be in the running scene to be drawn and to receive the taps below.
    scene()->addChild(screen);

    ASSERT_NE(screen->title, nullptr);
    EXPECT_EQ(screen->title->getString(), "Glyphfall");
    EXPECT_GT(screen->title->getContentSize().width, 0);
    ASSERT_NE(screen->play, nullptr);
    EXPECT_EQ(screen->play->getContentSize(), Size(100, 60));
    EXPECT_TRUE(
        logContains("SCENEFILE: Buttons.ccbi: node 8: \"spriteFrame\": no sprite frame ui/missing.png"));

    // Found by tag because this sprite is not bound to a member.
    auto* additive = dynamic_cast<Sprite*>(screen->getChildByTag(50));
    ASSERT_NE(additive, nullptr);
    EXPECT_EQ(additive->getBlendFunc(), (BlendFunc{GL_SRC_ALPHA, GL_ONE}));
    EXPECT_TRUE(additive->isFlipX());
    EXPECT_TRUE(logContains("node 10: \"blend\" wants [source, destination]"));

    renderFrame();
    EXPECT_TRUE(gftest::colorNear(pixel(100, 100), {0, 255, 0, 255}));  // the colour layer
    EXPECT_TRUE(gftest::colorNear(pixel(500, 600), {255, 0, 0, 255}));  // the sprite from a file
    EXPECT_TRUE(gftest::colorNear(pixel(200, 700), {0, 0, 255, 255}));  // the button's frame

    tap({200, 700});
    tap({200, 400});  // disabled
    // A single 1 shows both that the first tap arrived once and that the disabled button, tag 2,
    // stayed silent.
    EXPECT_EQ(screen->pressed, std::vector<int>{1});
}

}  // namespace
