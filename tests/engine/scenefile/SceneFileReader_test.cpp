/*
 * Checks how a scene file becomes a node tree, and what happens when the file is wrong. The
 * fixture registers two test loaders in a library, and read() runs a reader over JSON text with an
 * optional owner. The reader creates nodes through the loaders, then offers member names and
 * handler names to the root or the owner, whose overrides accept or refuse them; the test classes
 * record what they were given. Errors are checked through the captured log, where a line carries
 * the file name and mostly a node number counted in reading order.
 */
#include <gtest/gtest.h>

#include "engine/core/core.h"
#include "engine/scene/scene.h"
#include "engine/scenefile/scenefile.h"
#include "support/EngineTest.h"

using namespace eng;

namespace {

// A screen that binds members and handlers from its own file, as the game's screens do.
class TestScreen : public Layer,
                   public SceneFileMemberAssigner,
                   public SceneFileSelectorResolver,
                   public SceneFileLoadListener {
public:
    ENG_CREATE_FUNC(TestScreen)

    bool onAssignMember(Ref* target, const std::string& memberName, Node* node) override {
        // Each line takes one member name and the type its node must have. A name that no line
        // takes reaches the final false, which tells the reader that the member was not bound.
        ENG_SCENEFILE_BIND_MEMBER(target, memberName, node, "title", Node, title);
        ENG_SCENEFILE_BIND_MEMBER(target, memberName, node, "panel", Layer, panel);
        ENG_SCENEFILE_BIND_MEMBER(target, memberName, node, "button", Node, button);
        return false;
    }
    MenuHandler onResolveMenuItemSelector(Ref* target, const std::string& name) override {
        // The target check keeps this screen from answering for another object, and the empty
        // handler returned otherwise is what the reader reports as missing.
        if (target == this && name == "onItemClick") return [this](Ref* sender) { clicks.push_back(sender); };
        return nullptr;
    }
    ControlHandler onResolveControlSelector(Ref* target, const std::string& name) override {
        // Keeps the event value and drops the sender, so a test can see that the number passed to
        // the handler arrives unchanged.
        if (target == this && name == "onControllBtnClick")
            return [this](Ref*, int event) { controlEvents.push_back(event); };
        return nullptr;
    }
    void onNodeLoaded(Node* node, NodeLoader* loader) override {
        // Taken at the moment of the call, so it shows whether the children were already attached
        // when loading was announced.
        loadedWithChildren = static_cast<int>(getChildrenCount());
        ++loadedCalls;
    }

    Node* title = nullptr;
    Layer* panel = nullptr;
    Node* button = nullptr;
    std::vector<Ref*> clicks;
    std::vector<int> controlEvents;
    int loadedCalls = 0;
    // Starts at -1 so that a call that never came differs from one that came with no children.
    int loadedWithChildren = -1;
};

// Overrides only node creation; the layer loader does the rest.
class TestScreenLoader : public LayerLoader {
public:
    // Returns an autoreleased loader, so the caller has nothing to release and whoever wants to
    // keep it must hold its own reference.
    static TestScreenLoader* loader() {
        auto* l = new TestScreenLoader();
        l->autorelease();
        return l;
    }
    Node* createNode(Node*, SceneFileReader*) override { return TestScreen::create(); }
};

// A node that takes handlers, as menu items and control buttons do.
class TestButton : public Node {
public:
    ENG_CREATE_FUNC(TestButton)
    MenuHandler onPress;
    // Stays empty until a loader hands over a handler, so tests check it before calling.
    ControlHandler onControl;
    int events = 0;
};

// Accepts handlers for its nodes and stores them on the node, where a test can call them directly
// without touches. Returning true reports the handler as taken. The casts rely on createNode,
// which makes nothing but TestButton nodes here.
class TestButtonLoader : public NodeLoader {
public:
    static TestButtonLoader* loader() {
        auto* l = new TestButtonLoader();
        l->autorelease();
        return l;
    }
    Node* createNode(Node*, SceneFileReader*) override { return TestButton::create(); }
    bool onHandleMenuItemSelector(Node* node, MenuHandler handler, SceneFileReader*) override {
        static_cast<TestButton*>(node)->onPress = std::move(handler);
        return true;
    }
    bool onHandleControlSelector(Node* node, ControlHandler handler, int events, SceneFileReader*) override {
        static_cast<TestButton*>(node)->onControl = std::move(handler);
        // The event mask from the file is kept beside the handler, since the handler itself does
        // not carry it.
        static_cast<TestButton*>(node)->events = events;
        return true;
    }
};

// An object outside the tree that reads a file and takes bindings aimed at the owner.
class TestOwner : public Ref, public SceneFileMemberAssigner, public SceneFileSelectorResolver {
public:
    // Knows "badge" but not "title", so a test can aim a name at the owner that only the screen
    // would accept.
    bool onAssignMember(Ref* target, const std::string& memberName, Node* node) override {
        ENG_SCENEFILE_BIND_MEMBER(target, memberName, node, "badge", Node, badge);
        return false;
    }
    MenuHandler onResolveMenuItemSelector(Ref* target, const std::string& name) override {
        if (target == this && name == "onOwnerClick") return [this](Ref*) { ++clicks; };
        return nullptr;
    }
    Node* badge = nullptr;
    int clicks = 0;
};

class SceneFileReaderTest : public gftest::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // Created after the base SetUp, which drains the autorelease pool, and retained so that
        // the library lasts through the whole test whatever drains the pool meanwhile.
        library = NodeLoaderLibrary::create();
        library->retain();
        library->registerNodeLoader("TestScreen", TestScreenLoader::loader());
        library->registerNodeLoader("TestButton", TestButtonLoader::loader());
    }
    // Releases the library before the base class resets the engine, pairing the retain in SetUp.
    void TearDown() override {
        library->release();
        EngineTest::TearDown();
    }
    // Reads JSON text as if it came from a file called Test.ccbi, the name that the expected log
    // lines contain. The reader is released before the return, so the tree must stand without it.
    // The caller gets no reference of its own and gets null when the file is refused.
    Node* read(const std::string& json, Ref* owner = nullptr) {
        SceneFileReader* reader = new SceneFileReader(library);
        Node* root = reader->readNodeGraphFromString(json, "Test.ccbi", owner);
        reader->release();
        return root;
    }

    NodeLoaderLibrary* library = nullptr;
};

// A tree with one case of each binding. Members and selectors without a "target" go to the root,
// just like those that say "root": "title" and the control selector leave it out, while "panel"
// and "button" spell it out. "panel" is deliberately a plain Node although the screen wants a
// Layer.
const char* kScreen = R"({
  "version": 1,
  "root": {
    "class": "TestScreen",
    "properties": { "size": [720, 1280], "touchEnabled": true, "tag": 7 },
    "children": [
      { "class": "Node", "member": { "name": "title" },
        "properties": { "position": [360, 1100], "anchor": [0.5, 1], "scale": [2, 3], "rotation": 90,
                        "visible": false, "color": [255, 235, 126], "opacity": 128, "zOrder": 4, "name": "t" } },
      { "class": "Node", "member": { "name": "panel", "target": "root" }, "properties": { "tag": 2 } },
      { "class": "TestButton", "member": { "name": "button" },
        "selector": { "name": "onItemClick", "target": "root" },
        "properties": { "tag": 100, "positionPercent": [0.5, 0.25], "size": [200, 80] },
        "children": [ { "class": "Layer", "properties": { "ignoreAnchor": true } } ] },
      { "class": "TestButton", "properties": { "tag": 101 },
        "controlSelector": { "name": "onControllBtnClick", "events": 32 } }
    ]
  }
})";

TEST_F(SceneFileReaderTest, ReadsATreeBindingMembersAndHandlersOfTheRoot) {
    Node* root = read(kScreen);
    auto* screen = dynamic_cast<TestScreen*>(root);
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->getTag(), 7);
    EXPECT_TRUE(screen->isTouchEnabled());
    EXPECT_EQ(screen->getContentSize(), Size(720, 1280));
    ASSERT_EQ(screen->getChildrenCount(), 4u);

    ASSERT_NE(screen->title, nullptr);
    Node* title = screen->title;
    EXPECT_EQ(title->getPosition(), Vec2(360, 1100));
    EXPECT_EQ(title->getAnchorPoint(), Vec2(0.5f, 1));
    EXPECT_FLOAT_EQ(title->getScaleX(), 2);
    EXPECT_FLOAT_EQ(title->getScaleY(), 3);
    EXPECT_FLOAT_EQ(title->getRotation(), 90);
    EXPECT_FALSE(title->isVisible());
    EXPECT_EQ(title->getColor(), (Color3B{255, 235, 126}));
    EXPECT_EQ(title->getOpacity(), 128);
    EXPECT_EQ(title->getLocalZOrder(), 4);
    EXPECT_EQ(title->getName(), "t");

    // A member of the wrong kind stays null and the screen writes the assertion line.
    EXPECT_EQ(screen->panel, nullptr);
    EXPECT_TRUE(logContains("function:onAssignMember line:"));

    auto* button = dynamic_cast<TestButton*>(screen->button);
    ASSERT_NE(button, nullptr);
    // positionPercent is taken from the parent's size: 0.5 of 720 is 360 and 0.25 of 1280 is 320.
    // This needs the root's size to be set before its children are placed.
    EXPECT_EQ(button->getPosition(), Vec2(360, 320));
    ASSERT_TRUE(button->onPress);
    // Calls the stored handler directly; the sender passed here is what the screen must record.
    button->onPress(button);
    EXPECT_EQ(screen->clicks, std::vector<Ref*>{button});
    EXPECT_TRUE(button->getChildren()[0]->isIgnoreAnchorPointForPosition());

    auto* control = dynamic_cast<TestButton*>(screen->getChildByTag(101));
    ASSERT_NE(control, nullptr);
    ASSERT_TRUE(control->onControl);
    // The value from "events" in the file reaches the loader as a plain int.
    EXPECT_EQ(control->events, 32);
    control->onControl(control, 32);
    EXPECT_EQ(screen->controlEvents, std::vector<int>{32});

    // Loading finished is heard once, after the children were added.
    EXPECT_EQ(screen->loadedCalls, 1);
    EXPECT_EQ(screen->loadedWithChildren, 4);
}

TEST_F(SceneFileReaderTest, BindingsAimedAtTheOwnerGoToTheOwnerOnly) {
    // Allocated with new and released at the end, because it is a Ref outside the tree and no
    // parent holds it. The handler it gives out captures it, so the press below must come before
    // that release.
    auto* ownerObject = new TestOwner();
    TestOwner& owner = *ownerObject;
    Node* root = read(R"({ "root": { "class": "TestScreen", "children": [
        { "class": "Node", "member": { "name": "badge", "target": "owner" } },
        { "class": "Node", "member": { "name": "title", "target": "owner" } },
        { "class": "TestButton", "selector": { "name": "onOwnerClick", "target": "owner" } },
        { "class": "TestButton", "selector": { "name": "onItemClick", "target": "owner" } } ] } })",
                      &owner);
    auto* screen = dynamic_cast<TestScreen*>(root);
    ASSERT_NE(screen, nullptr);
    // Child 0 is node 2 in the log numbering, because the root itself is node 1.
    EXPECT_EQ(owner.badge, screen->getChildren()[0]);
    // The screen knows "title" and "onItemClick", but they were aimed at the owner.
    EXPECT_EQ(screen->title, nullptr);
    // The owner refuses "title" and the reader does not turn to the root instead; it logs the name
    // and carries on with the next nodes.
    EXPECT_TRUE(logContains("SCENEFILE: Test.ccbi: node 3: member title was not bound"));
    auto* ownerButton = static_cast<TestButton*>(screen->getChildren()[2]);
    ASSERT_TRUE(ownerButton->onPress);
    ownerButton->onPress(ownerButton);
    EXPECT_EQ(owner.clicks, 1);
    // An unresolved handler leaves the button in the tree with an empty onPress. As child 3 it is
    // node 5 in the log.
    EXPECT_FALSE(static_cast<TestButton*>(screen->getChildren()[3])->onPress);
    EXPECT_TRUE(logContains("SCENEFILE: Test.ccbi: node 5: no menu handler onItemClick"));
    ownerObject->release();
}

// These faults concern the whole file or its root, so there is no tree to keep and the result is
// null. The cases cover broken JSON, a root value that is not an object, an unsupported version, a
// missing class, an unknown class and a repeated key.
TEST_F(SceneFileReaderTest, MalformedFilesGiveNullAndOneClearLine) {
    struct Case {
        const char* json;
        const char* line;
    } cases[] = {
        {"{ \"root\": { \"class\": ", "SCENEFILE: Test.ccbi: not a scene file: * Line 1"},
        {"[1, 2]", "SCENEFILE: Test.ccbi: not a scene file: no \"root\" object"},
        {"{ \"version\": 2, \"root\": { \"class\": \"Node\" } }",
         "SCENEFILE: Test.ccbi: unsupported version"},
        {"{ \"root\": { \"properties\": {} } }", "SCENEFILE: Test.ccbi: node 1 has no class"},
        {"{ \"root\": { \"class\": \"Nope\" } }", "SCENEFILE: Test.ccbi: node 1: no loader for class Nope"},
        {"{ \"root\": { \"class\": \"Node\", \"class\": \"Layer\" } }",
         "SCENEFILE: Test.ccbi: not a scene file"},
    };
    for (const Case& c : cases) {
        // The JSON or the expected line is streamed into the failure message, since the loop would
        // otherwise not show which case failed.
        EXPECT_EQ(read(c.json), nullptr) << c.json;
        EXPECT_TRUE(logContains(c.line)) << c.line;
    }
    // Nesting past the parser's limit (found by fuzzing: the parser throws).
    EXPECT_EQ(read("{ \"root\": " + std::string(5000, '[')), nullptr);
    EXPECT_TRUE(logContains("SCENEFILE: Test.ccbi: not a scene file: Exceeded stackLimit"));
}

TEST_F(SceneFileReaderTest, BadChildrenAndPropertiesAreSkippedAndTheRestLoads) {
    // Below the root a fault costs as little as possible. A child without a class or with an
    // unknown one is dropped together with its subtree, while a bad property or selector costs
    // just that entry. The child inside "Nope" is not counted, so the numbers run 2 (no class), 3
    // (Nope), 4 (bad properties), 5 (selector).
    Node* root = read(R"({ "root": { "class": "Node", "children": [
        { "properties": { "tag": 1 } },
        { "class": "Nope", "children": [ { "class": "Node" } ] },
        { "class": "Node", "properties": { "tag": "three", "position": [1], "opacity": 300, "colour": [1, 2, 3],
                                           "scale": 0.5 } },
        { "class": "Node", "selector": { "name": "onItemClick" } } ] } })");
    ASSERT_NE(root, nullptr);
    // Nodes 4 and 5 remain, so child 0 is node 4.
    ASSERT_EQ(root->getChildrenCount(), 2u);
    Node* kept = root->getChildren()[0];
    // A refused property leaves the node's default: "three" does not become a tag, and the good
    // "scale" beside it still applies.
    EXPECT_EQ(kept->getTag(), Node::INVALID_TAG);
    EXPECT_FLOAT_EQ(kept->getScale(), 0.5f);
    EXPECT_EQ(kept->getOpacity(), 255);
    // The plain Node at the root resolves no handlers, which is why node 5 is reported even though
    // its own JSON is well formed.
    for (const char* line :
         {"node 2 has no class", "node 3: no loader for class Nope", "node 4: \"tag\" wants an integer",
          "node 4: \"position\" wants [x, y]", "node 4: \"opacity\" wants 0..255",
          "node 4: unknown property \"colour\"", "node 5: no menu handler onItemClick"})
        EXPECT_TRUE(logContains(line)) << line;
}

TEST_F(SceneFileReaderTest, ReadsFromTheSearchPathsAndRegisteringAgainReplaces) {
    FileUtils* files = FileUtils::getInstance();
    // The slash is added here because the names below are joined straight onto this string.
    std::string dir = writableDir().path() + "/";
    files->createDirectory(dir + "ccbi");
    files->writeStringToFile(R"({ "root": { "class": "TestScreen", "properties": { "tag": 5 } } })",
                             dir + "ccbi/HomeView.ccbi");
    // From here "ccbi/HomeView.ccbi" is found relative to the temporary folder.
    files->setSearchPaths({dir});
    // An object without "root" is refused even though it is valid JSON.
    Node* first = read("{}");
    EXPECT_EQ(first, nullptr);

    SceneFileReader* reader = new SceneFileReader(library);
    Node* screen = reader->readNodeGraphFromFile("ccbi/HomeView.ccbi");
    ASSERT_NE(dynamic_cast<TestScreen*>(screen), nullptr);
    EXPECT_EQ(screen->getTag(), 5);

    // Registers a second loader under a name in use while the reader already exists. The same file
    // now gives a plain Layer, so the reader must look loaders up in the library at each read and
    // not keep those it found before.
    library->registerNodeLoader("TestScreen", LayerLoader::loader());
    Node* plain = reader->readNodeGraphFromFile("ccbi/HomeView.ccbi");
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(dynamic_cast<TestScreen*>(plain), nullptr);
    EXPECT_NE(dynamic_cast<Layer*>(plain), nullptr);

    // The same reader serves a third read; a missing file gives null and a log line with the name
    // as it was asked for.
    EXPECT_EQ(reader->readNodeGraphFromFile("ccbi/Missing.ccbi"), nullptr);
    EXPECT_TRUE(logContains("SCENEFILE: ccbi/Missing.ccbi: file not found"));
    reader->release();
}

}  // namespace
