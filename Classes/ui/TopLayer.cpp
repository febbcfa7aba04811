/*
 * Turns queued texts into labels that rise and remove themselves. addShowPiao() only fills
 * pending_; the labels join the layer in update(), which runs every frame. Each update first lets
 * rehomeCrossingNotices() drop finished notices from shown_ and move those now crossing a button
 * back to pending_, then lays out everything pending as one batch. The batch's height comes from
 * noticeStartY(), which tests it against the button boxes gathered from the whole scene. Only
 * batches that found a free place enter shown_, so the others are never moved again.
 */
#include "ui/TopLayer.h"

#include <algorithm>
#include <cmath>

#include "engine/actions/actions.h"
#include "ui/UiSettings.h"
#include "ui/VisibleRect.h"

namespace {
// Large enough for a cap height of 14 px and more on a 720 x 1280 screen.
constexpr float kFontSize = 26;
constexpr float kBoxWidth = 300;
// One line of that font: stacked notices do not overlap.
constexpr float kLineStep = 34;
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
    // update() does all the layout; without this call queued notices would stay in pending_.
    scheduleUpdate();
    return true;
}

void TopLayer::addShowPiao(const std::string& text, int kind) {
    eng::LabelTTF* label = eng::LabelTTF::create(text, FONT_ZH_USE, kFontSize, eng::Size(kBoxWidth, 0),
                                                 eng::TextHAlignment::CENTER);
    // A label that cannot be made drops its notice without a log line.
    if (!label) return;
    label->setColor(kind == 0 ? kGoldColour : kOtherColour);
    // The label has no parent yet, so this reference keeps it alive until update() adds it to the
    // layer.
    pending_.emplace_back(label);
}

// Label and backdrop each run their own copy of this sequence, so they move together and each ends
// by removing itself. The entry in shown_ stays until the next rehomeCrossingNotices() sees that
// its label has no parent.
void TopLayer::runRise(eng::Node* node) {
    node->runAction(eng::Sequence::create({
        eng::MoveBy::create(kRiseTime, eng::Vec2(0, kRise)),
        eng::CallFuncN::create([this](eng::Node* n) { removeLabel(n); }),
    }));
}

namespace {

// Walks the tree depth first. An invisible node ends its whole branch, and `skip` keeps the notice
// layer's own subtree out of the result.
void collectButtons(eng::Node* node, const eng::Node* skip, std::vector<eng::Rect>& out) {
    if (!node->isVisible() || node == skip) return;
    // Screens that test touches by hand have buttons that are no MenuItem; they report those boxes
    // themselves, as BuyItemView does.
    if (auto* screen = dynamic_cast<CustomerLayer*>(node)) screen->addPressableBoxes(out);
    if (auto* item = dynamic_cast<eng::MenuItem*>(node)) {
        // The box starts at the item's own origin, so the world transform alone brings in its
        // position and scale and those of its ancestors.
        eng::Rect box(eng::Vec2(), item->getContentSize());
        out.push_back(item->nodeToWorldTransform().apply(box));
    }
    for (eng::Node* child : node->getChildren()) collectButtons(child, skip, out);
}

}  // namespace

// Climbs to the topmost ancestor so that buttons in sibling layers count too. Without a parent the
// list is empty, and every height then counts as free.
std::vector<eng::Rect> TopLayer::buttonBoxes() const {
    std::vector<eng::Rect> buttons;
    eng::Node* root = getParent();
    if (!root) return buttons;
    while (root->getParent()) root = root->getParent();
    collectButtons(root, this, buttons);
    return buttons;
}

float TopLayer::noticeStartY(float middle, float stackHeight, bool* found) const {
    if (found) *found = true;
    const std::vector<eng::Rect> buttons = buttonBoxes();
    // The band a batch sweeps: from the lowest label's bottom to the highest's top at the end.
    const float below = stackHeight * 0.5f, above = stackHeight * 0.5f + kRise;
    auto clear = [&](float y) {
        for (const eng::Rect& b : buttons) {
            // Only heights are compared, since the backdrop spans the full width. With a stack of
            // 34, below is 17 and above is 97, so at y = 640 the band runs from 623 to 737, and a
            // button from 600 to 650 blocks it. A button that merely touches the band's edge does
            // not.
            if (b.getMaxY() > y - below && b.getMinY() < y + above) return false;
        }
        return true;
    };
    if (clear(middle)) return middle;
    // Else the free place nearest the middle, just above or below a button.
    std::vector<float> candidates;
    for (const eng::Rect& b : buttons) {
        // The extra 1 and the rounding away from the button make each candidate clear the button
        // it came from. In the example above they are ceil(650 + 17 + 1) = 668 and floor(600 - 97
        // - 1) = 502; 668 wins, being 28 from the middle against 138.
        candidates.push_back(std::ceil(b.getMaxY() + below + 1));
        candidates.push_back(std::floor(b.getMinY() - above - 1));
    }
    const float top = VisibleRect::getVisibleRect().getMaxY(),
                bottom = VisibleRect::getVisibleRect().getMinY();
    // A negative distance means that no candidate has been accepted yet.
    float best = middle, bestDistance = -1;
    for (float y : candidates) {
        // A candidate may leave the screen or hit another button than its own, so both are tested
        // again here.
        if (y - below < bottom || y + above > top || !clear(y)) continue;
        float d = std::fabs(y - middle);
        if (bestDistance < 0 || d < bestDistance) best = y, bestDistance = d;
    }
    if (found) *found = bestDistance >= 0;
    return best;
}

void TopLayer::rehomeCrossingNotices() {
    // A label that is no longer a child of this layer has finished its rise. shown_ still holds a
    // reference, so its parent can be asked.
    shown_.erase(std::remove_if(shown_.begin(), shown_.end(),
                                [this](const Shown& n) { return n.label->getParent() != this; }),
                 shown_.end());
    if (shown_.empty()) return;
    const std::vector<eng::Rect> buttons = buttonBoxes();
    const eng::AffineTransform toWorld = nodeToWorldTransform();
    for (auto it = shown_.begin(); it != shown_.end();) {
        // What is left of its rise, across the width of its backdrop.
        eng::Node* widest = it->backdrop ? static_cast<eng::Node*>(it->backdrop.get()) : it->label.get();
        eng::Rect box = toWorld.apply(widest->getBoundingBox());
        // Stretches the box upwards by the rise still to come: with endY 720 and the node now at
        // 700, by 20. Buttons already passed no longer count.
        box.size.height += it->endY - widest->getPositionY();
        bool crossing = false;
        for (const eng::Rect& b : buttons) crossing = crossing || box.intersectsRect(b);
        if (!crossing) {
            ++it;
            continue;
        }
        // A screen opened below it: laid out again from the next frame, clear of the new buttons.
        pending_.push_back(it->label);
        // pending_ already holds the label, so it outlives the removal. The cleanup stops the old
        // rise, whose callback would otherwise remove the label during its new one. The backdrop
        // is not reused; update() makes another.
        it->label->removeFromParentAndCleanup(true);
        if (it->backdrop) it->backdrop->removeFromParentAndCleanup(true);
        it = shown_.erase(it);
    }
}

void TopLayer::update(float) {
    // Runs before the empty check, so that notices it puts back into pending_ are laid out in this
    // same call.
    rehomeCrossingNotices();
    if (pending_.empty()) return;
    eng::Size visible = VisibleRect::getVisibleRect().size;
    float w = visible.width;
    float h = visible.height;
    float stack = 0;
    for (const auto& label : pending_) stack = std::max(stack, label->getContentSize().height);
    // Tallest label plus one step for each further one: three labels 30 high give 30 + 2 * 34 =
    // 98. pending_ is not empty here, so size() - 1 cannot wrap around.
    stack += kLineStep * static_cast<float>(pending_.size() - 1);
    const float middle = std::trunc(h * 0.5f);
    bool found = false;
    const float firstY = noticeStartY(middle, stack, &found);
    for (size_t i = 0; i < pending_.size(); ++i) {
        eng::LabelTTF* label = pending_[i].get();
        eng::Vec2 at(std::trunc(w * 0.5f), firstY + kLineStep * static_cast<float>(i));
        label->setPosition(at);
        addChild(label, kLabelZOrder);
        runRise(label);

        eng::Sprite* backdrop = eng::Sprite::create(kNoticeBackdrop);
        // Only a batch that found a free place is moved when a screen opens below it.
        if (found) shown_.push_back({pending_[i], backdrop, at.y + kRise});
        // Without its picture the notice rises as bare text.
        if (!backdrop) continue;
        eng::Size size = backdrop->getContentSize();
        // An empty picture would make the scale a division by zero.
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
