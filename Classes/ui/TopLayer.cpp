#include "ui/TopLayer.h"

#include <cmath>

#include "engine/actions/actions.h"
#include "ui/UiSettings.h"
#include "ui/VisibleRect.h"

namespace {
constexpr float kFontSize = 16;
constexpr float kBoxWidth = 300;
constexpr float kLineStep = 20;
constexpr float kRise = 80;
constexpr float kRiseTime = 2.0f;
constexpr int kLabelZOrder = 10;
constexpr int kBackdropZOrder = 0;
constexpr eng::Color3B kGoldColour{255, 115, 11};
constexpr eng::Color3B kOtherColour{233, 217, 26};
}  // namespace

TopLayer* TopLayer::create(int priority) {
    return initWithPriority(new TopLayer(), priority);
}

bool TopLayer::init() {
    if (!CustomerLayer::init()) return false;
    setTouchEnabled(false);
    scheduleUpdate();
    return true;
}

void TopLayer::addShowPiao(const std::string& text, int kind) {
    eng::LabelTTF* label = eng::LabelTTF::create(text, FONT_ZH_USE, kFontSize, eng::Size(kBoxWidth, 0),
                                                 eng::TextHAlignment::CENTER);
    if (!label) return;
    label->setColor(kind == 0 ? kGoldColour : kOtherColour);
    pending_.emplace_back(label);
}

void TopLayer::runRise(eng::Node* node) {
    node->runAction(eng::Sequence::create({
        eng::MoveBy::create(kRiseTime, eng::Vec2(0, kRise)),
        eng::CallFuncN::create([this](eng::Node* n) { removeLabel(n); }),
    }));
}

void TopLayer::update(float) {
    if (pending_.empty()) return;
    eng::Size visible = VisibleRect::getVisibleRect().size;
    float w = visible.width;
    float h = visible.height;
    for (size_t i = 0; i < pending_.size(); ++i) {
        eng::LabelTTF* label = pending_[i].get();
        eng::Vec2 at(std::trunc(w * 0.5f), std::trunc(h * 0.5f) + kLineStep * static_cast<float>(i));
        label->setPosition(at);
        addChild(label, kLabelZOrder);
        runRise(label);

        eng::Sprite* backdrop = eng::Sprite::create(kNoticeBackdrop);
        if (!backdrop) continue;
        eng::Size size = backdrop->getContentSize();
        if (size.width != 0 && size.height != 0) {
            backdrop->setScaleX(w / size.width);
            backdrop->setScaleY(label->getContentSize().height / size.height);
        }
        backdrop->setPosition(at);
        addChild(backdrop, kBackdropZOrder);
        runRise(backdrop);
    }
    pending_.clear();
}

void TopLayer::removeLabel(eng::Node* node) {
    node->removeFromParentAndCleanup(true);
}
