/*
 * Turns the running scene's node tree into a Sight, a snapshot of what can be seen and pressed.
 * look() finds the window and dialog containers, lists their visible children as screens with
 * their enabled buttons, and then reads the running battle, if there is one. Positions are node
 * centres in world space. The snapshot keeps plain pointers to live nodes, so it must be used
 * before the scene drops them, and Screen::tagPath() walks the tree again from such a pointer.
 */
#include "autoplay/Sight.h"

#include <cxxabi.h>

#include <cmath>
#include <cstdlib>
#include <typeinfo>

#include "engine/director/Director.h"
#include "game/Battle.h"
#include "ui/DialogLayer.h"
#include "ui/WindowLayer.h"

namespace autoplay {

namespace {

// Item-bar slots are the battle's children (inside its ui layer) with tag kind + 10.
constexpr int kItemSlotTagBase = 10;

std::string className(const eng::Node* node) {
    // Dereferencing gives the type of the actual object, not of the base class. The readable name
    // includes any namespace, and Sight::find() needs exactly that text.
    const char* mangled = typeid(*node).name();
    int status = 0;
    char* plain = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
    std::string name = status == 0 && plain ? plain : mangled;
    // The demangler allocates its result with malloc, so it is released with free after the copy;
    // freeing null does nothing.
    std::free(plain);
    return name;
}

eng::Vec2 centreOf(const eng::Node* node) {
    const eng::Size& s = node->getContentSize();
    return node->convertToWorldSpace({s.width / 2, s.height / 2});
}

void collectButtons(eng::Node* node, std::vector<Button>& out) {
    // A hidden node hides its whole subtree, so nothing below it is searched.
    if (!node->isVisible()) return;
    if (auto* item = dynamic_cast<eng::MenuItem*>(node)) {
        if (item->isEnabled()) out.push_back({item->getTag(), centreOf(item)});
        return;
    }
    for (eng::Node* child : node->getChildren()) collectButtons(child, out);
}

template <class T>
T* findInTree(eng::Node* node) {
    if (!node) return nullptr;
    // The node itself is tested first, then its children depth first. Visibility plays no part
    // here.
    if (auto* t = dynamic_cast<T*>(node)) return t;
    for (eng::Node* child : node->getChildren())
        if (T* t = findInTree<T>(child)) return t;
    return nullptr;
}

void addScreens(eng::Node* container, bool dialog, Sight& sight) {
    if (!container) return;
    Battle* battle = Battle::running();
    const eng::Node* battleLayer = battle ? battle->getLayer() : nullptr;
    for (eng::Node* child : container->getChildren()) {
        // The battle opens in the window container too; it is not a screen.
        if (!child->isVisible() || child == battleLayer) continue;
        Screen screen;
        screen.name = className(child);
        screen.node = child;
        screen.inDialogLayer = dialog;
        collectButtons(child, screen.buttons);
        sight.screens.push_back(std::move(screen));
    }
}

// The table is indexed by kind, so places 0 and 1 stay null and callers skip null entries. Each
// call refills the one shared vector from the frame cache, which also changes what an earlier
// reference shows.
const std::vector<eng::SpriteFrame*>& shapeFrames() {
    static std::vector<eng::SpriteFrame*> frames;
    frames.assign(23, nullptr);
    for (int kind = 2; kind <= 22; ++kind)
        frames[kind] =
            eng::SpriteFrameCache::getInstance()->getSpriteFrameByName(std::to_string(kind) + ".png");
    return frames;
}

void collectIcons(eng::Node* node, const std::vector<eng::SpriteFrame*>& frames,
                  std::vector<std::pair<int, eng::Vec2>>& out) {
    if (!node->isVisible()) return;
    if (auto* sprite = dynamic_cast<eng::Sprite*>(node)) {
        for (int kind = 2; kind <= 22; ++kind) {
            if (frames[kind] && sprite->isFrameDisplayed(frames[kind])) {
                out.push_back({kind, centreOf(sprite)});
                // A sprite counts for one kind at most, but its children are still searched.
                break;
            }
        }
    }
    for (eng::Node* child : node->getChildren()) collectIcons(child, frames, out);
}

int countNodes(eng::Node* node) {
    int n = 1;
    for (eng::Node* child : node->getChildren()) n += countNodes(child);
    return n;
}

void lookAtBattle(Battle* battle, Sight& sight) {
    eng::Layer* layer = battle->getLayer();
    // A battle layer outside the tree leaves the sight without a battle.
    if (!layer || !layer->getParent()) return;
    sight.battle = true;
    if (eng::Node* objects = battle->getObjLayer()) {
        for (eng::Node* m : objects->getChildren())
            if (m->isVisible()) sight.monsters.push_back({m, centreOf(m), {}});
    }
    // Icons go to the nearest monster above or beside them (they float over their carrier).
    std::vector<std::pair<int, eng::Vec2>> icons;
    collectIcons(layer, shapeFrames(), icons);
    for (const auto& [kind, at] : icons) {
        Monster* best = nullptr;
        float bestDistance = 1e9f;
        for (Monster& m : sight.monsters) {
            float d = std::hypot(m.at.x - at.x, m.at.y - at.y);
            if (d < bestDistance) bestDistance = d, best = &m;
        }
        // An icon belongs to one monster, and on a tie to the earlier one. With monsters 90 and
        // 150 away it goes to the first; with the nearest 250 away it is dropped.
        if (best && bestDistance < 220) best->shapes.push_back(kind);
    }
    // countNodes() counts the layer itself too, hence the minus one; hidden effects are included.
    if (eng::Node* effects = battle->getEffectLayer()) sight.effectNodes = countNodes(effects) - 1;
    // The item bar and the battle's own buttons, wherever they sit in its tree.
    std::vector<eng::Node*> stack{layer};
    while (!stack.empty()) {
        eng::Node* n = stack.back();
        stack.pop_back();
        // Monsters and effects were read above, and skipping their layers keeps their tags from
        // passing for item slots.
        if (!n->isVisible() || n == battle->getObjLayer() || n == battle->getEffectLayer()) continue;
        int tag = n->getTag();
        // Tags 11 to 13 give slots of kind 1 to 3. Menu items with such a tag are left to the
        // button case below.
        if (n != layer && tag > kItemSlotTagBase && tag <= kItemSlotTagBase + 3 &&
            !dynamic_cast<eng::MenuItem*>(n))
            sight.itemSlots.push_back({tag - kItemSlotTagBase, centreOf(n)});
        if (auto* item = dynamic_cast<eng::MenuItem*>(n)) {
            if (item->isEnabled()) sight.battleButtons.push_back({item->getTag(), centreOf(item)});
            continue;
        }
        for (eng::Node* child : n->getChildren()) stack.push_back(child);
    }
}

}  // namespace

const Button* Screen::button(int tag) const {
    for (const Button& b : buttons)
        if (b.tag == tag) return &b;
    return nullptr;
}

// Each tag is searched for below the node the previous one led to, and an empty path gives the
// screen's own centre. If the first match is hidden the path fails, without trying a later match;
// `at` is written only on success.
bool Screen::tagPath(const std::vector<int>& tags, eng::Vec2& at) const {
    eng::Node* n = node;
    for (int tag : tags) {
        eng::Node* next = nullptr;
        // The first descendant with the tag, breadth first.
        std::vector<eng::Node*> level{n};
        while (!level.empty() && !next) {
            std::vector<eng::Node*> deeper;
            for (eng::Node* p : level)
                for (eng::Node* c : p->getChildren()) {
                    if (!next && c->getTag() == tag) next = c;
                    deeper.push_back(c);
                }
            level.swap(deeper);
        }
        if (!next || !next->isVisible()) return false;
        n = next;
    }
    at = centreOf(n);
    return true;
}

const Screen* Sight::find(const std::string& name) const {
    for (const Screen& s : screens)
        if (s.name == name) return &s;
    return nullptr;
}

int shapeOf(eng::Sprite* sprite) {
    const auto& frames = shapeFrames();
    for (int kind = 2; kind <= 22; ++kind)
        if (frames[kind] && sprite->isFrameDisplayed(frames[kind])) return kind;
    // No shape has the number 0, so it can stand for a sprite that shows none.
    return 0;
}

Sight look() {
    Sight sight;
    eng::Director* director = eng::Director::getInstance();
    eng::Scene* scene = director->getRunningScene();
    if (!scene) return sight;
    // Windows go in before dialogs, so of two screens with the same name Sight::find() returns the
    // window.
    addScreens(findInTree<WindowLayer>(scene), false, sight);
    addScreens(findInTree<DialogLayer>(scene), true, sight);
    if (Battle* battle = Battle::running()) lookAtBattle(battle, sight);
    sight.frozen = director->isPaused();
    return sight;
}

}  // namespace autoplay
