// The finger in the battle: recognised gestures become missiles, and touches go either to the item
// bar (drag an item out of its slot and drop it on the field) or to the touch manager (strokes).

#include <cstdio>

#include "engine/core/core.h"
#include "engine/input/input.h"
#include "game/AchievementConfig.h"
#include "game/DaoDanView.h"
#include "game/GameData.h"
#include "game/GameShell.h"
#include "game/ItemEffectView.h"
#include "game/MonsterView.h"
#include "game/PlayerInfo.h"
#include "game/PlayerView.h"
#include "gesture/CTouchManager.h"
#include "services/ZEBManager.h"
#include "storage/TextureUtils.h"
#include "ui/VisibleRect.h"
#include "view/GameLayer.h"

namespace {

constexpr int kFirstItem = 1;
constexpr int kLastItem = 3;
constexpr int kBombItem = 3;
// The missile leaves the shooter at its muzzle.
const eng::Vec2 kMuzzle(10, 30);

// Covers kFirstItem to kLastItem; a new item kind needs its own case here.
const char* useEvent(int kind) {
    switch (kind) {
        case 1:
            return "PLAYER_USE_HOLE";
        case 2:
            return "PLAYER_USE_LIGHTING";
        case 3:
            return "PLAYER_USE_BOMB";
        default:
            return "";
    }
}

}  // namespace

// ---- Gestures and missiles

void GameLayer::ClickCallBack(int, eng::Point*) {}

// One gesture fires at every living monster that matches its shape, not just the nearest. Only
// objLayer_ is searched, so monsters still rising in backLayer_ cannot be hit until monsterStart
// moves them over.
void GameLayer::GestureCallBack(int kind, float) {
    if (kind < 2 || !objLayer_) return;
    const float top = VisibleRect::top().y;
    int fired = 0;
    const std::vector<eng::Node*>& monsters = objLayer_->getChildren();
    for (size_t i = 0; i < monsters.size(); ++i) {
        auto* monster = dynamic_cast<MonsterView*>(monsters[i]);
        if (!monster || monster->isDie()) continue;
        // Monsters that walk in from above are spared until their position reaches the top edge of
        // the visible area.
        if (monster->chechImage(kind) && monster->getPositionY() <= top) {
            addDaoDan(monster, kind);
            ++fired;
        }
    }
    if (fired > 0) {
        // Called once per gesture with the number of matched monsters: a stroke that matches three
        // passes 3, not 1 three times.
        checkArchIsUnlock(kAchievementGesture, fired, 0);
        if (player_) player_->runFireAction();
    }
}

void GameLayer::addDaoDan(MonsterView* monster, int kind) {
    DaoDanView* missile = DaoDanView::createView(monster, kind);
    if (!missile || !missileBatch_) return;
    missileBatch_->addChild(missile);
    // Without a player the missile starts from the bottom of the visible area. The muzzle offset
    // is added in both cases: a player at (320, 100) gives a start of (330, 130).
    const eng::Vec2 from = player_ ? player_->getPosition() : VisibleRect::bottom();
    missile->setPosition(from + kMuzzle);
}

// Only clears the target; the missiles stay in the batch until removeNoTargetDaoDan collects them,
// so that call has to come after this one.
void GameLayer::resetDaoDanTarget(MonsterView* monster) {
    if (!missileBatch_) return;
    for (eng::Node* node : missileBatch_->getChildren()) {
        auto* missile = dynamic_cast<DaoDanView*>(node);
        if (missile && missile->getTarget() == monster) missile->setTarget(nullptr);
    }
}

void GameLayer::removeNoTargetDaoDan() {
    if (!missileBatch_) return;
    // Two passes are needed: removeFromParent changes the child list, which would break the loop
    // that is walking it. The list is emptied again at the end so that it holds no pointers to
    // removed missiles.
    removals_.clear();
    for (eng::Node* node : missileBatch_->getChildren()) {
        auto* missile = dynamic_cast<DaoDanView*>(node);
        if (missile && !missile->getTarget()) removals_.push_back(missile);
    }
    for (eng::Node* node : removals_) node->removeFromParent();
    removals_.clear();
}

// ---- Item bar

std::string GameLayer::getItemImage(int kind) {
    char name[32];
    // The pictures are numbered from the item kind: kind 1 gives ui/ui015.png and kind 3 gives
    // ui/ui017.png.
    std::snprintf(name, sizeof name, "ui/ui%03d.png", kind + 14);
    return name;
}

// Returns a reference to the stored count, so useItem lowers the player's stock by writing through
// it.
int& GameLayer::itemCount(int kind) {
    return PlayerInfo::getInstance()->itemNumMap[kind];
}

// Looks up with find, so asking about an item that was never used gives 0 and adds no entry.
int GameLayer::getItemUses(int kind) const {
    auto it = itemUses_.find(kind);
    return it == itemUses_.end() ? 0 : it->second;
}

void GameLayer::refreshItemView() {
    for (int kind = kFirstItem; kind <= kLastItem; ++kind) {
        const int count = itemCount(kind);
        // A slot is found by its kind plus kItemSlotTagBase; inside it, child 1 is the icon and
        // child 2 the count. A missing slot, icon, texture or label is passed over and the rest is
        // still refreshed.
        eng::Node* slot = uiLayer_ ? uiLayer_->getChildByTag(kind + kItemSlotTagBase) : nullptr;
        if (!slot) continue;
        if (auto* icon = dynamic_cast<eng::Sprite*>(slot->getChildByTag(1))) {
            if (eng::Texture2D* texture = vexaGetTexture(getItemImage(kind))) icon->setTexture(texture);
        }
        if (auto* label = dynamic_cast<eng::LabelTTF*>(slot->getChildByTag(2))) {
            const std::string text = std::to_string(count);
            if (label->getString() != text) label->setString(text);
        }
    }
}

void GameLayer::dropDraggedItem() {
    // Pointer and tag are reset together, because a null draggedItem_ is what lets onTouchBegan
    // accept the next finger.
    if (draggedItem_) draggedItem_->removeFromParent();
    draggedItem_ = nullptr;
    draggedItemTag_ = 0;
}

void GameLayer::placeDraggedItem(eng::Touch* touch) {
    if (draggedItem_) draggedItem_->setPosition(convertToNodeSpace(touch->getLocation()));
}

// Takes the touch location as it comes from the touch and converts it for effectLayer_ itself. A
// false result means that nothing was spent, counted or saved.
bool GameLayer::useItem(int kind, const eng::Point& location) {
    if (kind < kFirstItem || kind > kLastItem || !effectLayer_) return false;
    int& owned = itemCount(kind);
    if (owned <= 0) return false;
    // Made first, so that an item whose effect cannot be made stays with the player.
    ItemEffectView* effect = ItemEffectView::createView(static_cast<itemEffectType>(kind),
                                                        effectLayer_->convertToNodeSpace(location));
    if (!effect) {
        eng::log("GAME: the effect of item %d cannot be made; the item is not used", kind);
        return false;
    }
    owned -= 1;
    // Counted before the achievement check, so the first use of an item passes 1. With 2 owned,
    // that use leaves 1 owned and 1 used.
    itemUses_[kind] += 1;
    checkArchIsUnlock(kAchievementItemUse, itemUses_[kind], kind);
    refreshItemView();
    effectLayer_->addChild(effect);
    effect->start();
    ZEBManager::getInstance()->logEvent(useEvent(kind));
    // Items 1 and 2 are entered in runningEffects_ here; the bomb is not.
    if (kind != kBombItem) runningEffects_.emplace_back(effect);
    // The new count is not written to storage here; the flag only requests a save.
    GameData::getInstance()->saveRequested = true;
    return true;
}

// ---- Touches

bool GameLayer::onTouchBegan(eng::Touch* touch, eng::Event* event) {
    // The touch is accepted although nothing starts, so that its end still reaches onTouchEnded,
    // which clears up in this state.
    if (paused_ || over_) return true;
    // One finger at a time while an item is dragged.
    if (draggedItem_) return false;
    draggedItemTag_ = 0;
    if (uiLayer_) {
        const eng::Vec2 p = uiLayer_->convertToNodeSpace(touch->getLocation());
        for (int kind = kFirstItem; kind <= kLastItem; ++kind) {
            eng::Node* slot = uiLayer_->getChildByTag(kind + kItemSlotTagBase);
            // The bounding box is in uiLayer_ coordinates, hence the converted point. A slot with
            // no items left does not start a drag; the touch then goes on to the touch manager as
            // a stroke.
            if (!slot || !slot->getBoundingBox().containsPoint(p) || itemCount(kind) <= 0) continue;
            eng::Sprite* item = eng::Sprite::create(getItemImage(kind));
            if (!item) break;
            addChild(item, kZDraggedItem);
            draggedItem_ = item;
            // The slot's tag is kept rather than the kind; onTouchEnded subtracts kItemSlotTagBase
            // to get the kind back.
            draggedItemTag_ = slot->getTag();
            return true;
        }
    }
    if (CTouchManager* touches = touchManager()) touches->onTouchBegan(touch, event);
    return true;
}

void GameLayer::onTouchMoved(eng::Touch* touch, eng::Event* event) {
    if (paused_ || over_) return;
    if (draggedItem_) {
        placeDraggedItem(touch);
    } else if (CTouchManager* touches = touchManager()) {
        touches->onTouchMoved(touch, event);
    }
}

void GameLayer::onTouchEnded(eng::Touch* touch, eng::Event* event) {
    if (paused_ || over_) {
        // An item being dragged when the battle pauses or ends costs nothing, since only useItem
        // lowers the count.
        dropDraggedItem();
        if (CTouchManager* touches = touchManager()) touches->clearDrawNode();
        return;
    }
    if (!draggedItem_) {
        if (CTouchManager* touches = touchManager()) touches->onTouchEnded(touch, event);
        return;
    }
    // The result is not needed: used or refused, the dragged picture goes, and a refused item is
    // still in the player's stock.
    useItem(draggedItemTag_ - kItemSlotTagBase, touch->getLocation());
    dropDraggedItem();
}

void GameLayer::onTouchCancelled(eng::Touch* touch, eng::Event* event) {
    // A cancelled touch never uses the item.
    dropDraggedItem();
    if (CTouchManager* touches = touchManager()) touches->onTouchCancelled(touch, event);
}

// Fetched on first need and then kept, so the manager has to outlive this layer. Until the shell
// can supply one the result is null, which callers must check.
CTouchManager* GameLayer::touchManager() {
    if (!touchManager_ && GameShell::get()) touchManager_ = GameShell::get()->getTouchManager();
    return touchManager_;
}
