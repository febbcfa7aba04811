// A screen laid out in a scene file (format: engine/scenefile/FORMAT.md): the reader builds the
// tree, hands named nodes to the screen's members and asks it for its buttons' handlers. Then a
// synthetic tap presses the button. Headless: without a GL context, kinds that draw (Sprite,
// LayerColor, Label) log that their shaders failed, so this file sticks to layers and a menu.
//
// Run: build/dev/bin/example_scene_file

#include <cstdio>

#include "engine/core/core.h"
#include "engine/director/director.h"
#include "engine/input/input.h"
#include "engine/scene/scene.h"
#include "engine/scenefile/scenefile.h"

const char* kScoreView = R"({
  "version": 1,
  "root": {
    "class": "ScoreView",
    "properties": { "size": [720, 1280] },
    "children": [
      { "class": "Layer", "member": { "name": "panel" },
        "properties": { "size": [400, 300], "position": [160, 490] } },
      { "class": "Menu", "properties": { "position": [0, 0] },
        "children": [
          { "class": "MenuItemImage", "member": { "name": "playBtn" }, "selector": { "name": "onPlay" },
            "properties": { "size": [200, 80], "position": [360, 560], "tag": 1 } } ] } ]
  }
})";

// The screen: a layer that answers for its own member and handler names (target == this).
class ScoreView : public eng::Layer,
                  public eng::SceneFileMemberAssigner,
                  public eng::SceneFileSelectorResolver {
public:
    ENG_CREATE_FUNC(ScoreView)
    bool onAssignMember(eng::Ref* target, const std::string& name, eng::Node* node) override {
        ENG_SCENEFILE_BIND_MEMBER(target, name, node, "panel", eng::Layer, panel);
        ENG_SCENEFILE_BIND_MEMBER(target, name, node, "playBtn", eng::MenuItem, playBtn);
        return false;
    }
    eng::MenuHandler onResolveMenuItemSelector(eng::Ref* target, const std::string& name) override {
        if (target == this && name == "onPlay")
            return [this](eng::Ref* sender) {
                std::printf("  onPlay, tag %d\n", static_cast<eng::Node*>(sender)->getTag());
                ++plays;
            };
        return nullptr;  // not mine: the reader logs it
    }
    eng::Layer* panel = nullptr;  // owned by the tree, valid while the screen is
    eng::MenuItem* playBtn = nullptr;
    int plays = 0;
};

// A loader for a subclass overrides createNode only; the layer's properties are read as before.
class ScoreViewLoader : public eng::LayerLoader {
public:
    static ScoreViewLoader* loader() {
        return static_cast<ScoreViewLoader*>((new ScoreViewLoader())->autorelease());
    }
    eng::Node* createNode(eng::Node*, eng::SceneFileReader*) override { return ScoreView::create(); }
};

int main() {
    eng::Director* director = eng::Director::getInstance();
    eng::Scene* scene = eng::Scene::create();
    director->runWithScene(scene);

    // A library with the engine's kinds, plus ours under the class name the file uses.
    eng::NodeLoaderLibrary* library = eng::NodeLoaderLibrary::create();
    library->registerNodeLoader("ScoreView", ScoreViewLoader::loader());
    eng::SceneFileReader* reader = eng::SceneFileReader::create(library);
    // readNodeGraphFromFile("ccbi/HomeView.ccbi") reads a file through the search paths instead.
    auto* view = dynamic_cast<ScoreView*>(reader->readNodeGraphFromString(kScoreView, "ScoreView.ccbi"));
    if (!view || !view->panel || !view->playBtn) return 1;  // the reason is logged ("SCENEFILE: ...")
    std::printf("panel at (%.0f, %.0f), %0.f x %0.f\n", view->panel->getPositionX(),
                view->panel->getPositionY(), view->panel->getContentSize().width,
                view->panel->getContentSize().height);

    // On the stage the menu registers for touches; a tap on the button calls the handler.
    scene->addChild(view);
    eng::TouchDispatcher* touches = director->getTouchDispatcher();
    eng::Vec2 button = director->convertToUI({360, 560});
    touches->touchBegan(1, button);
    touches->touchEnded(1, button);

    bool ok = view->plays == 1;
    director->end();
    eng::AutoreleasePool::getInstance()->drain();  // the reader and the library
    return ok ? 0 : 1;
}
