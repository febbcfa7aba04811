// Sprites and a label drawn on the offscreen GL view (no display needed), read back and written
// to a PNG. The pictures are the build's generated resources.
//
// Run: build/dev/bin/example_render_offscreen [out.png]   (default: render_offscreen.png here)

#include <cstdio>

#include "engine/core/core.h"
#include "engine/director/director.h"
#include "engine/platform/platform.h"
#include "engine/render/render.h"
#include "engine/scene/scene.h"

int main(int argc, char** argv) {
    const char* out = argc > 1 ? argv[1] : "render_offscreen.png";
    eng::FileUtils::getInstance()->setResourceRoot(GLYPHFALL_RESOURCES_DIR);

    // A 360 x 640 pixel surface showing the 720 x 1280 design area: one pixel per two points.
    eng::OffscreenGLView* view = eng::OffscreenGLView::create(360, 640);
    if (!view) return 1;  // logged: no EGL surface on this machine
    view->setDesignResolutionSize(720, 1280, eng::ResolutionPolicy::SHOW_ALL);

    eng::Director* director = eng::Director::getInstance();
    director->setOpenGLView(view);  // the director keeps the view
    director->setFixedDeltaTime(1.0 / 60);
    // The renderer draws the scene once per mainLoop(); set its GL state once per context.
    eng::Director::getInstance()->installRendererDrawHook();
    eng::Renderer::getInstance()->setDefaultGLValues();

    eng::Scene* scene = eng::Scene::create();
    director->runWithScene(scene);

    // Children draw in the order added unless a z-order says otherwise: background first.
    scene->addChild(eng::LayerColor::create({30, 40, 90, 255}));

    // A sprite's position is its centre (anchor 0.5, 0.5); positions are design points.
    eng::Sprite* coin = eng::Sprite::create("ui/coin.png");
    if (!coin) return 1;  // logged: picture missing
    coin->setPosition(360, 800);
    coin->setScale(2.0f);
    scene->addChild(coin);

    eng::Sprite* heart = eng::Sprite::create("ui/heart.png");
    if (!heart) return 1;
    heart->setPosition(360, 560);
    heart->setScale(3.0f);
    heart->setRotation(15);  // degrees, clockwise
    scene->addChild(heart);

    // System font (fontconfig's default sans-serif), drawn white and tinted by the node colour.
    eng::LabelTTF* label = eng::LabelTTF::create("Glyphfall", "", 64);
    label->setColor({255, 220, 90});
    label->setPosition(360, 1080);
    scene->addChild(label);

    director->mainLoop();  // one frame: update, draw, swap (a glFinish for a pbuffer)

    // Rows from the top, premultiplied: undo that before saving.
    eng::Image* frame = view->readPixels();
    frame->unpremultiplyAlpha();
    bool saved = frame->saveToFile(out);
    // The bottom-left corner shows the background layer's colour.
    const unsigned char* corner = frame->getData() + (frame->getHeight() - 1) * frame->getWidth() * 4;
    std::printf("%s: %dx%d, corner (%d, %d, %d)\n", out, frame->getWidth(), frame->getHeight(), corner[0],
                corner[1], corner[2]);

    bool ok = saved && corner[0] == 30 && corner[1] == 40 && corner[2] == 90;
    // The cache holds textures too: let go of them before the scene and the view go away, so the
    // last release deletes each texture while its context still exists.
    eng::TextureCache::getInstance()->removeAllTextures();
    director->end();
    return ok ? 0 : 1;
}
