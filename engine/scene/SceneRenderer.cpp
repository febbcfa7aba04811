#include "engine/scene/SceneRenderer.h"

#include <cstdio>

#include "engine/base/Clock.h"
#include "engine/input/GLView.h"
#include "engine/render/Renderer.h"
#include "engine/scene/LabelTTF.h"
#include "engine/scene/Scene.h"

namespace eng {

namespace {

// The statistics display: a label in the lower-left corner, kept while the display is on.
struct StatsDisplay {
    RefPtr<LabelTTF> label;
    double since = 0;
    unsigned frames = 0;

    void draw(Renderer* renderer) {
        double now = Clock::get()->nowSeconds();
        ++frames;
        if (!label) {
            label = LabelTTF::create("", "", 20);
            if (!label) return;
            label->setAnchorPoint(Vec2());
            label->setPosition(Vec2(4, 4));
            since = now;
            frames = 0;
        }
        // The text changes twice a second, not every frame: each change renders a texture.
        if (now - since >= 0.5 || label->getString().empty()) {
            double fps = now > since ? frames / (now - since) : 0;
            char text[96];
            std::snprintf(text, sizeof text, "draws %u  verts %u  %.1f fps", renderer->getDrawCalls(),
                          renderer->getDrawnVertices(), fps);
            label->setString(text);
            since = now;
            frames = 0;
        }
        renderer->drawUncounted([&] { label->visit(renderer, AffineTransform::identity()); });
    }
};

StatsDisplay& statsDisplay() {
    static auto* display = new StatsDisplay();  // lives for the whole process, as the renderer
    return *display;
}

}  // namespace

void renderScene(Scene* scene, GLView* view) {
    if (!view || !view->isOpenGLReady()) return;
    view->makeCurrent();
    drawScene(scene, view->getViewPortRect(), view->getDesignResolutionSize());
    view->swapBuffers();
}

void drawScene(Scene* scene, const Rect& viewportPixels, Size designSize) {
    Renderer* renderer = Renderer::getInstance();
    renderer->beginFrame(viewportPixels, designSize);
    if (scene) scene->visit(renderer, AffineTransform::identity());
    renderer->endFrame();
    if (renderer->isDisplayStats())
        statsDisplay().draw(renderer);
    else
        statsDisplay().label = nullptr;
}

}  // namespace eng
