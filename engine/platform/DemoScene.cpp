// The engine's demo: a screen read from a scene file, a spinning square, and a dot that follows
// the finger with its design coordinates. Back (Escape) ends the run.
#include <cstdio>

#include "engine/actions/actions.h"
#include "engine/core/Application.h"
#include "engine/core/core.h"
#include "engine/director/director.h"
#include "engine/media/AudioEngine.h"
#include "engine/platform/DesktopHost.h"
#include "engine/render/Renderer.h"
#include "engine/scene/scene.h"
#include "engine/scenefile/scenefile.h"

namespace eng {

namespace {

// Builds one screen from the JSON below and reacts to touches on it. The first call of
// runDemoRendererEntry starts the application, whose launch step ties the director to the host's
// view, registers the loader for the JSON's root class, reads the JSON into a node tree and runs
// it. The names under "member" link the JSON to DemoLayer: onAssignMember matches them to the
// pointers that onEnter and the touch handlers use. Later calls find the director's view in place
// and only rebuild GL, leaving the scene and the application alone.
const char* const kDemoScene = R"({
  "version": 1,
  "root": {
    "class": "DemoLayer",
    "properties": { "touchEnabled": true, "keypadEnabled": true },
    "children": [
      { "class": "LayerColor", "properties": { "color": [24, 28, 48], "opacity": 255, "size": [720, 1280] } },
      { "class": "LayerColor", "properties": { "color": [40, 46, 78], "opacity": 255, "size": [720, 160] } },
      { "class": "Label", "member": { "name": "title" },
        "properties": { "string": "Glyphfall", "fontSize": 72, "position": [360, 1100], "color": [255, 235, 126] } },
      { "class": "Label",
        "properties": { "string": "engine demo: draw with the mouse, Esc quits", "fontSize": 26,
                        "position": [360, 1010], "color": [200, 210, 255] } },
      { "class": "Node", "member": { "name": "spinner" }, "properties": { "position": [360, 640] },
        "children": [
          { "class": "LayerColor", "properties": { "color": [90, 160, 255], "opacity": 255, "size": [200, 200],
                                                   "position": [-100, -100] } },
          { "class": "LayerColor", "properties": { "color": [255, 120, 90], "opacity": 255, "size": [80, 80],
                                                   "position": [-40, -40] } } ] },
      { "class": "LayerColor", "member": { "name": "finger" },
        "properties": { "color": [255, 255, 255], "opacity": 230, "size": [28, 28], "position": [346, 266],
                        "visible": false } },
      { "class": "Label", "member": { "name": "coords" },
        "properties": { "string": "touch the screen", "fontSize": 30, "position": [360, 80] } }
    ]
  }
})";

class DemoLayer : public Layer, public SceneFileMemberAssigner {
public:
    ENG_CREATE_FUNC(DemoLayer)

    bool onAssignMember(Ref* target, const std::string& name, Node* node) override {
        ENG_SCENEFILE_BIND_MEMBER(target, name, node, "title", Node, title_);
        ENG_SCENEFILE_BIND_MEMBER(target, name, node, "spinner", Node, spinner_);
        ENG_SCENEFILE_BIND_MEMBER(target, name, node, "finger", Node, finger_);
        // Bound as LabelTTF because show() calls setString on it; the others need only what Node
        // offers.
        ENG_SCENEFILE_BIND_MEMBER(target, name, node, "coords", LabelTTF, coords_);
        return false;
    }

    void onEnter() override {
        Layer::onEnter();
        // One turn takes 3 seconds, so 120 degrees a second. The squares inside sit at minus half
        // their size (-100 for 200, -40 for 80), which makes them turn about their middle.
        if (spinner_) spinner_->runAction(RepeatForever::create(RotateBy::create(3.0f, 360)));
        if (title_)
            title_->runAction(RepeatForever::create(
                Sequence::create({ScaleTo::create(0.8f, 1.08f), ScaleTo::create(0.8f, 1.0f)})));
    }

    bool onTouchBegan(Touch* touch, Event*) override {
        show(touch, "began");
        return true;
    }
    void onTouchMoved(Touch* touch, Event*) override { show(touch, "moved"); }
    void onTouchEnded(Touch* touch, Event*) override {
        show(touch, "ended");
        // show() has just made the dot visible again, so the hiding has to come after it; the text
        // keeps the last place.
        if (finger_) finger_->setVisible(false);
    }
    void onTouchCancelled(Touch* touch, Event*) override { onTouchEnded(touch, nullptr); }
    void keyBackClicked() override { DesktopHost::getInstance()->requestQuit(); }

private:
    void show(Touch* touch, const char* phase) {
        Vec2 p = touch->getLocation();
        if (finger_) {
            finger_->setVisible(true);
            // 14 is half of the dot's 28 by 28 size and centres it on the finger: a touch at (360,
            // 280) gives (346, 266), the position in the JSON. A new size there needs a new offset
            // here.
            finger_->setPosition(Vec2{p.x - 14, p.y - 14});
        }
        if (coords_) {
            char text[64];
            std::snprintf(text, sizeof text, "%s at %.0f, %.0f", phase, p.x, p.y);
            coords_->setString(text);
        }
    }

    // Borrowed pointers into the layer's own node tree. One stays null when the JSON has no member
    // of that name, hence the check before each use.
    Node* title_ = nullptr;
    Node* spinner_ = nullptr;
    Node* finger_ = nullptr;
    LabelTTF* coords_ = nullptr;
};

class DemoLayerLoader : public LayerLoader {
public:
    Node* createNode(Node*, SceneFileReader*) override { return DemoLayer::create(); }
};

class DemoApplication : public Application {
public:
    bool applicationDidFinishLaunching() override {
        Director* director = Director::getInstance();
        director->setOpenGLView(DesktopHost::getInstance()->getGLView());
        // The JSON's positions and its 720 by 1280 background are laid out for this size, so the
        // two change together.
        director->getOpenGLView()->setDesignResolutionSize(720, 1280, ResolutionPolicy::SHOW_ALL);
        director->setAnimationInterval(1.0 / 60);
        Director::getInstance()->installRendererDrawHook();
        Renderer::getInstance()->setDefaultGLValues();

        auto* loader = new DemoLayerLoader();
        NodeLoaderLibrary::getInstance()->registerNodeLoader("DemoLayer", loader);
        // Gives up the reference from new; the library has to keep its own, because the reader
        // asks it for this loader afterwards.
        loader->release();
        SceneFileReader* reader = new SceneFileReader(NodeLoaderLibrary::getInstance());
        Node* layer = reader->readNodeGraphFromString(kDemoScene, "demo.ccbi");
        reader->release();
        Scene* scene = Scene::create();
        // Without a layer the director still gets an empty scene, and the false returned below
        // reports the failure.
        if (layer) scene->addChild(layer);
        director->runWithScene(scene);
        return layer != nullptr;
    }
    void applicationDidEnterBackground() override {
        Director::getInstance()->stopAnimation();
        AudioEngine::getInstance()->pauseBackgroundMusic();
    }
    void applicationWillEnterForeground() override {
        Director::getInstance()->startAnimation();
        AudioEngine::getInstance()->resumeBackgroundMusic();
    }
};

}  // namespace

void runDemoRendererEntry(int width, int height) {
    Director* director = Director::getInstance();
    if (!director->getOpenGLView()) {
        GLView* view = DesktopHost::getInstance()->getGLView();
        if (!view) return;
        // Set ahead of run(), because the launch step fits the design size to this frame size.
        view->setFrameSize(static_cast<float>(width), static_cast<float>(height));
        static DemoApplication* application = new DemoApplication();
        application->run();
        return;
    }
    // The GL context was lost and made again: everything GL is rebuilt; the scene stays.
    Renderer::getInstance()->onContextRecreated();
    NotificationCenter::getInstance()->postNotification("event_come_to_foreground");
}

}  // namespace eng
