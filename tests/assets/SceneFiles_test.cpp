// The six screens' scene files load through the engine's reader with the game's widgets, name
// every member, handler and tag their screens look for, and use only frames and files that exist.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "AssetNames.h"
#include "engine/core/FileUtils.h"
#include "engine/render/render.h"
#include "engine/scenefile/scenefile.h"
#include "i18n/StringsFile.h"
#include "support/GLTest.h"
#include "ui/MenuItemSingleImage.h"
#include "ui/WidgetLoaders.h"

namespace {

// Stands in for a screen: accepts every member and handler its file names and remembers them.
class RecordingScreen : public eng::Layer,
                        public eng::SceneFileMemberAssigner,
                        public eng::SceneFileSelectorResolver {
public:
    // Supplies the static create() that RecordingScreenLoader calls.
    ENG_CREATE_FUNC(RecordingScreen)

    bool onAssignMember(eng::Ref* target, const std::string& name, eng::Node* node) override {
        // Takes only names aimed at this screen itself; for another target it reports that nothing
        // was assigned.
        if (target != this) return false;
        members[name] = node;
        return true;
    }
    eng::MenuHandler onResolveMenuItemSelector(eng::Ref* target, const std::string& name) override {
        // For its own names the screen hands back a handler that does nothing, so the reader gets
        // a usable callback, while null marks a target that is not this screen. Names go into a
        // set, so many buttons sharing one handler leave a single entry.
        if (target != this) return nullptr;
        selectors.insert(name);
        return [](eng::Ref*) {};
    }

    // Plain pointers into the loaded node tree: they own nothing and are valid only while that
    // tree lives.
    std::map<std::string, eng::Node*> members;
    std::set<std::string> selectors;
};

class RecordingScreenLoader : public eng::LayerLoader {
public:
    static RecordingScreenLoader* loader() {
        auto* l = new RecordingScreenLoader();
        l->autorelease();
        return l;
    }
    // Ignores the parent and the reader. Because the root of each screen file becomes a
    // RecordingScreen, the cast in load() succeeds.
    eng::Node* createNode(eng::Node*, eng::SceneFileReader*) override { return RecordingScreen::create(); }
};

// What a member must be at run time, as tested by isKind(). Node accepts any node that is not
// null.
enum class Kind { Layer, Label, Button, Node };

// The expected content of one scene file. The screen name serves both as the file name and as the
// class name registered with the loader library. Members and button tags are compared as complete
// sets, so an extra one in the file fails just like a missing one.
struct ScreenFile {
    const char* screen;
    std::vector<std::pair<const char*, Kind>> members;
    const char* selector;
    std::set<int> buttonTags;
};

// Adding, renaming or removing a bound member, handler or button tag in a scene file needs the
// same change here.
const std::vector<ScreenFile> kScreens = {
    {"HomeView",
     {{"soundBtn", Kind::Button},
      {"musicBtn", Kind::Button},
      {"readTestConfigBtn", Kind::Button},
      {"readTestConfigLabel", Kind::Label}},
     "onItemClick",
     {1, 2, 3, 4, 5, 6, 7, 8, 100}},
    {"GameLayer",
     {{"objLayer", Kind::Layer},
      {"effectLayer", Kind::Layer},
      {"uiLayer", Kind::Layer},
      {"curScoreLable", Kind::Label},
      {"bestScoreLabel", Kind::Label},
      {"bestTitleLabel", Kind::Label},
      {"archNode", Kind::Node}},
     "onItemClick",
     {1}},
    {"PauseView",
     {{"contentLayer", Kind::Layer},
      {"titleLabel", Kind::Label},
      {"soundBtn", Kind::Button},
      {"musicBtn", Kind::Button},
      {"homeBtn", Kind::Button},
      {"startBtn", Kind::Button}},
     "onMenuItemClicked",
     {1, 2, 3, 4}},
    {"OverView",
     {{"contentLayer", Kind::Layer},
      {"titleLabel", Kind::Label},
      {"scoreLabel", Kind::Label},
      {"jieguanNeedMoneyLabel", Kind::Label}},
     "onItemClick",
     {1, 2, 3, 4, 5}},
    {"ShopView",
     {{"ownLabel", Kind::Label}, {"contentLayer", Kind::Layer}, {"moreLabel", Kind::Label}},
     "onMenuItemAClicked",
     {1, 2}},
    {"BuyItemView", {{"ownLabel", Kind::Label}, {"contentLayer", Kind::Layer}}, "onMenuItemClicked", {1, 2}},
};

// Uses dynamic_cast, so derived classes count as their base, and a null node fails for every kind.
bool isKind(eng::Node* n, Kind k) {
    switch (k) {
        case Kind::Layer:
            return dynamic_cast<eng::Layer*>(n) != nullptr;
        case Kind::Label:
            return dynamic_cast<eng::LabelTTF*>(n) != nullptr;
        case Kind::Button:
            return dynamic_cast<MenuItemSingleImage*>(n) != nullptr;
        case Kind::Node:
            return n != nullptr;
    }
    // Reached only by a value outside the enumeration; it gives the function a result on that path
    // too.
    return false;
}

// Walks the tree below n at any depth, without looking at n itself. It matches the MenuItem base
// class, so buttons of any derived type are counted, and equal tags merge into one entry.
void collectButtonTags(eng::Node* n, std::set<int>& tags) {
    for (eng::Node* c : n->getChildren()) {
        if (dynamic_cast<eng::MenuItem*>(c)) tags.insert(c->getTag());
        collectButtonTags(c, tags);
    }
}

// Gathers the labels below n that carry a name, in depth-first order. Unnamed labels are passed
// over, as only a name can be looked up as a strings key.
void collectNamedLabels(eng::Node* n, std::vector<eng::LabelTTF*>& out) {
    for (eng::Node* c : n->getChildren()) {
        auto* label = dynamic_cast<eng::LabelTTF*>(c);
        if (label && !label->getName().empty()) out.push_back(label);
        collectNamedLabels(c, out);
    }
}

template <class T>
T* child(eng::Node* parent, int tag) {
    // A null parent, an absent tag and a node of another type all give null, so a test can check a
    // part with one expectation and no guard of its own.
    return parent ? dynamic_cast<T*>(parent->getChildByTag(tag)) : nullptr;
}

class SceneFiles : public gftest::GLTest {
protected:
    // The order matters: the base fixture comes first, then the search path, through which the
    // sheets' relative names are found, and then the sheets.
    void SetUp() override {
        GLTest::SetUp();
        eng::FileUtils::getInstance()->addSearchPath(GLYPHFALL_RESOURCES_DIR);
        // only the sheets the game loads at start: the buttons' frames must be among them
        for (const auto& sheet : gfassets::kSheets) {
            ASSERT_TRUE(eng::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(sheet));
        }
        // The game's widget loaders and the recorder share one library. Registering the recorder
        // under the six screen names makes the reader build it in place of the real screens.
        library_ = eng::NodeLoaderLibrary::create();
        registerCustomerNodeLoaders(library_);
        for (const auto& s : kScreens)
            library_->registerNodeLoader(s.screen, RecordingScreenLoader::loader());
    }
    void TearDown() override {
        // Lets go of the library before the base fixture is torn down.
        library_ = nullptr;
        GLTest::TearDown();
    }

    RecordingScreen* load(const std::string& screen) {
        // The reader is held for the length of the call. The result is null when the file gives no
        // RecordingScreen as its root, so callers assert on it first. "HomeView" is read from
        // ccbi/HomeView.ccbi.
        eng::RefPtr<eng::SceneFileReader> reader(eng::SceneFileReader::create(library_));
        return dynamic_cast<RecordingScreen*>(reader->readNodeGraphFromFile("ccbi/" + screen + ".ccbi"));
    }

    eng::RefPtr<eng::NodeLoaderLibrary> library_;
};

TEST_F(SceneFiles, EveryScreenBindsWhatItsScreenLooksFor) {
    for (const auto& s : kScreens) {
        SCOPED_TRACE(s.screen);
        RecordingScreen* screen = load(s.screen);
        ASSERT_NE(screen, nullptr);
        EXPECT_EQ(screen->getContentSize(), eng::Size(720, 1280));
        std::set<std::string> expected;
        for (const auto& [name, kind] : s.members) {
            expected.insert(name);
            // Stops before members[name] below could add a null entry, which would also turn up in
            // the set of bound names.
            ASSERT_TRUE(screen->members.count(name)) << "no member " << name;
            EXPECT_TRUE(isKind(screen->members[name], kind)) << name << " is of the wrong kind";
        }
        std::set<std::string> bound;
        for (const auto& [name, node] : screen->members) bound.insert(name);
        // The loop above finds missing members; this comparison also finds members the file binds
        // beyond the table.
        EXPECT_EQ(bound, expected);
        EXPECT_EQ(screen->selectors, std::set<std::string>{s.selector});
        std::set<int> tags;
        collectButtonTags(screen, tags);
        EXPECT_EQ(tags, s.buttonTags);
    }
    // nothing in any file was skipped: unknown classes, properties, frames or files
    for (const auto& line : logLines()) EXPECT_EQ(line.find("SCENEFILE"), std::string::npos) << line;
}

TEST_F(SceneFiles, FixedTextsNameTheirStringsKeys) {
    std::string text = eng::FileUtils::getInstance()->getStringFromFile("var/i18/Localizable.strings");
    std::map<std::string, std::string> english;
    oak::parseStringsFile(text.data(), text.size(), english);
    // With no strings loaded, each named label would fail on its own and hide the real cause.
    ASSERT_FALSE(english.empty());
    // Counts the labels checked, so that the test cannot pass merely because no label had a name.
    int named = 0;
    for (const auto& s : kScreens) {
        RecordingScreen* screen = load(s.screen);
        ASSERT_NE(screen, nullptr);
        std::vector<eng::LabelTTF*> labels;
        collectNamedLabels(screen, labels);
        for (eng::LabelTTF* label : labels) {
            ++named;
            EXPECT_TRUE(english.count(label->getName()))
                << s.screen << ": no strings key " << label->getName();
        }
    }
    EXPECT_GT(named, 0);
}

TEST_F(SceneFiles, BattleHudHasLivesAndItemSlots) {
    RecordingScreen* battle = load("GameLayer");
    ASSERT_NE(battle, nullptr);
    // An unbound uiLayer gives null here. Both child() and the slot lookup below allow for that,
    // so it ends in a failed expectation and not a crash.
    eng::Node* ui = battle->members["uiLayer"];
    for (int t : {1, 2, 3}) EXPECT_NE(child<eng::Sprite>(ui, t), nullptr) << "life " << t;
    // Tags are looked up within each slot, so the picture's 1 and the count's 2 do not clash with
    // the lives tagged 1 to 3 on the layer.
    for (int slot : {11, 12, 13}) {
        eng::Node* s = ui ? ui->getChildByTag(slot) : nullptr;
        ASSERT_NE(s, nullptr) << "slot " << slot;
        EXPECT_NE(child<eng::Sprite>(s, 1), nullptr) << "slot " << slot << " picture";
        EXPECT_NE(child<eng::LabelTTF>(s, 2), nullptr) << "slot " << slot << " count";
    }
}

TEST_F(SceneFiles, ShopAndPurchaseCardsHoldTheirTaggedParts) {
    RecordingScreen* shop = load("ShopView");
    ASSERT_NE(shop, nullptr);
    // The packs are looked up on the screen itself and not on its contentLayer, so they must stay
    // there in the scene file.
    for (int pack : {1, 2, 3}) {
        eng::Node* n = shop->getChildByTag(pack);
        ASSERT_NE(n, nullptr) << "pack " << pack;
        EXPECT_NE(child<eng::LabelTTF>(n, 1), nullptr);
        EXPECT_NE(child<eng::LabelTTF>(n, 2), nullptr);
    }
    RecordingScreen* buy = load("BuyItemView");
    ASSERT_NE(buy, nullptr);
    for (int item : {1, 2, 3}) {
        eng::Node* n = buy->getChildByTag(item);
        ASSERT_NE(n, nullptr) << "item " << item;
        EXPECT_NE(child<eng::Sprite>(n, 1), nullptr);
        for (int t : {2, 4, 5})
            EXPECT_NE(child<eng::LabelTTF>(n, t), nullptr) << "item " << item << " label " << t;
        eng::Node* press = n->getChildByTag(6);
        ASSERT_NE(press, nullptr);
        // Guards against a press area that exists but is too narrow: its box must be more than 100
        // wide.
        EXPECT_GT(press->getBoundingBox().size.width, 100);
    }
}

}  // namespace
