/*
 * Runs the item purchase screen. Gold and item counts live in PlayerInfo; the view only draws them
 * in refreshView(), after its own purchases and on every PLAYER_INFO_CHANGE notification. The item
 * buttons are tested by hand: the touch callbacks track the pressed one in selected_, and lifting
 * the finger ends in imageClick(), which sells a pack or opens the gold shop. Menu items go
 * through onMenuItemAClicked(), which resumes or starts a battle. Whenever another screen takes
 * over, this one removes itself only after the other has opened.
 */
#include "view/BuyItemView.h"

#include <cstdio>

#include "audio/AudioManager.h"
#include "engine/actions/actions.h"
#include "engine/core/core.h"
#include "engine/render/render.h"
#include "game/Battle.h"
#include "game/GameData.h"
#include "game/PlayerInfo.h"
#include "services/ZEBManager.h"
#include "ui/SceneTexts.h"
#include "ui/WindowManager.h"
#include "view/GameLayer.h"
#include "view/ShopView.h"

namespace {

constexpr float kPressedScale = 1.2f;
constexpr float kPressTime = 0.3f;
constexpr const char* kPlayerInfoChange = "PLAYER_INFO_CHANGE";

// The pattern must hold exactly one int conversion. Text beyond 31 characters would be cut off,
// which the short patterns used here do not reach.
std::string format(const char* pattern, int a) {
    char text[32];
    std::snprintf(text, sizeof text, pattern, a);
    return text;
}

std::string format(const char* pattern, int a, int b) {
    char text[48];
    std::snprintf(text, sizeof text, pattern, a, b);
    return text;
}

// Does nothing for a null node or one that is no label, so callers can pass the result of
// getChildByTag() unchecked.
void setLabel(eng::Node* node, const std::string& text) {
    if (auto* label = dynamic_cast<eng::LabelTTF*>(node)) label->setString(text);
}

}  // namespace

// Covers a view that is destroyed without cleanup(), for instance one that never reached the
// stage. The observer holds a bare `this`, so it must not outlive the view.
BuyItemView::~BuyItemView() {
    eng::NotificationCenter::getInstance()->removeAllObservers(this);
}

bool BuyItemView::init() {
    if (!CustomerLayer::init()) return false;
    observe();
    return true;
}

void BuyItemView::observe() {
    eng::NotificationCenter::getInstance()->addObserver(
        this, [this](eng::Ref* object) { playerInfoChange(object); }, kPlayerInfoChange);
}

// Ends the subscription as soon as the view leaves the stage, even if somebody still holds a
// reference. Only init() subscribes, so a view put back on the stage would no longer refresh
// itself.
void BuyItemView::cleanup() {
    eng::NotificationCenter::getInstance()->removeAllObservers(this);
    CustomerLayer::cleanup();
}

// Price in gold of one pack. Unknown items give 0, so callers that charge must check the item
// number first, as imageClick() does.
int BuyItemView::itemPrice(int item) {
    switch (item) {
        case 1:
            return 20;
        case 2:
            return 30;
        case 3:
            return 60;
        default:
            return 0;
    }
}

BuyItemView* BuyItemView::open(bool continueMode) {
    BuyItemView* view =
        WindowManager::getInstance()->openScreen<BuyItemView>(kName, BuyItemViewLoader::loader());
    // openScreen() has already run initSucc() by now, so code called from there cannot rely on the
    // mode.
    if (view) view->setContinueMode(continueMode ? 1 : 0);
    return view;
}

// Takes the price only once the screen is open, so a failed opening costs nothing. Null means
// either too little gold or no screen.
BuyItemView* BuyItemView::openContinueOffer() {
    PlayerInfo* player = PlayerInfo::getInstance();
    if (player->curMoney < kContinuePrice) return nullptr;
    BuyItemView* view = open(true);
    if (!view) return nullptr;
    player->curMoney -= kContinuePrice;
    GameData::getInstance()->saveRequested = true;
    // initSucc() drew the gold before the price was taken; this shows the new amount.
    view->refreshView();
    return view;
}

// Called from addWindow() after the scene file is read but before the view has a parent. It
// replaces any contentLayer_ bound from the file with the view itself.
void BuyItemView::initSucc() {
    contentLayer_ = this;
    showWindowAni(true);
    refreshView();
}

// Can be repeated at any time, as it only copies the current state into the nodes. Parts that the
// scene file lacks are skipped.
void BuyItemView::refreshView() {
    PlayerInfo* player = PlayerInfo::getInstance();
    for (int item = 1; item <= kItemCount; ++item) {
        eng::Node* node = getItemNode(item);
        if (!node) continue;
        // The pictures follow the item numbers: item 1 uses "ui/ui015.png", item 3 "ui/ui017.png".
        if (auto* picture = dynamic_cast<eng::Sprite*>(node->getChildByTag(kTagPicture))) {
            if (eng::Texture2D* texture =
                    eng::TextureCache::getInstance()->addImage(format("ui/ui%03d.png", 14 + item))) {
                picture->setTexture(texture);
                // Changing the texture leaves the sprite's old rectangle in place, so it is set to
                // the full size of the new picture.
                picture->setTextureRect(eng::Rect(eng::Vec2(0, 0), texture->getContentSize()));
            }
        }
        setLabel(node->getChildByTag(kTagPackSize), format("x%d", kPackSize));
        setLabel(node->getChildByTag(kTagCount), format("%d/%d", player->itemNumMap[item], kItemCapacity));
        setLabel(node->getChildByTag(kTagPrice), format("%d", itemPrice(item)));
    }
    if (ownLabel_) ownLabel_->setString(format("%d", player->curMoney));
}

void BuyItemView::playerInfoChange(eng::Ref*) {
    refreshView();
}

bool BuyItemView::checkItemSelect(const eng::Vec2& point) {
    for (int item = 1; item <= kItemCount; ++item) {
        eng::Node* node = getItemNode(item);
        eng::Node* button = node ? node->getChildByTag(kTagButton) : nullptr;
        // A bounding box is given in the space of the button's parent, so the touch point is
        // converted to the item node's space first.
        if (!button || !button->getBoundingBox().containsPoint(node->convertToNodeSpace(point))) continue;
        selected_ = button;
        // A press may come while an earlier one is still growing the button; stopping that and
        // resetting the scale starts every press from normal size.
        button->stopAllActions();
        button->setScale(1.0f);
        button->runAction(eng::ScaleTo::create(kPressTime, kPressedScale));
        return true;
    }
    return false;
}

void BuyItemView::unpress(eng::Node* button) {
    button->stopAllActions();
    button->setScale(1.0f);
}

// Claims the touch even when no button is hit, so that a finger put down beside a button can still
// slide onto one in onTouchMoved().
bool BuyItemView::onTouchBegan(eng::Touch* touch, eng::Event* event) {
    if (!CustomerLayer::onTouchBegan(touch, event)) return false;
    selected_ = nullptr;
    checkItemSelect(touch->getLocation());
    return true;
}

void BuyItemView::onTouchMoved(eng::Touch* touch, eng::Event*) {
    if (selected_) {
        eng::Node* parent = selected_->getParent();
        // The pressed button is enlarged and its box grows with it, so the finger has to go
        // somewhat further to leave it than it did to enter.
        if (!parent ||
            !selected_->getBoundingBox().containsPoint(parent->convertToNodeSpace(touch->getLocation()))) {
            unpress(selected_);
            selected_ = nullptr;
        }
    }
    // Runs in the same event as the release above, so sliding from one button to the next moves
    // the press without a gap.
    if (!selected_) checkItemSelect(touch->getLocation());
}

void BuyItemView::onTouchEnded(eng::Touch*, eng::Event*) {
    if (!selected_) return;
    eng::Node* button = selected_;
    // Cleared before the click is handled, because imageClick() may take this screen off the
    // stage.
    selected_ = nullptr;
    unpress(button);
    // The item node's tag is the item number; imageClick() takes a zero-based index and adds the 1
    // again.
    if (eng::Node* item = button->getParent()) imageClick(item->getTag() - 1);
}

void BuyItemView::onTouchCancelled(eng::Touch*, eng::Event*) {
    if (!selected_) return;
    unpress(selected_);
    selected_ = nullptr;
}

void BuyItemView::imageClick(int index) {
    const int item = index + 1;
    if (item < 1 || item > kItemCount) return;
    AudioManager::getInstance()->addSoundToList("TAP.wav");
    PlayerInfo* player = PlayerInfo::getInstance();
    const int price = itemPrice(item);
    if (player->curMoney < price) {
        // Opening the shop may drop the last reference to this screen.
        eng::RefPtr<BuyItemView> keep(this);
        // The mode would be lost with this screen, so the return target passed to the shop carries
        // it.
        const int target = continueMode_ ? ShopView::kReturnBuyItemContinue : ShopView::kReturnBuyItem;
        if (!ShopView::open(target)) {
            eng::log("SHOP: the gold shop does not open; the purchase screen stays");
            return;
        }
        removeFromParent();
        return;
    }
    // A reference, so the addition below changes the player's stock directly.
    int& count = player->itemNumMap[item];
    if (count >= kItemCapacity) return;
    // The check above guarantees price <= curMoney, so gold cannot fall below zero: item 2 with 50
    // gold leaves 50 - 30 = 20.
    player->curMoney -= price;
    count += kPackSize;
    GameData::getInstance()->saveRequested = true;
    AudioManager::getInstance()->addSoundToList("buyitem.mp3");
    refreshView();
}

void BuyItemView::onMenuItemAClicked(eng::Ref* sender) {
    auto* item = dynamic_cast<eng::Node*>(sender);
    if (!item) return;
    AudioManager::getInstance()->addSoundToList("TAP.wav");
    switch (item->getTag()) {
        case kTagStart: {
            // Resuming or opening a battle and removeFromParent() may each drop references to this
            // screen; this one keeps it alive until the handler returns.
            eng::RefPtr<BuyItemView> keep(this);
            // If continue mode finds no running GameLayer, a new battle is started instead of
            // leaving the player stuck here.
            const bool playing = continueMode_ && continueBattle();
            if (!playing && !startNewBattle()) {
                eng::log("SHOP: the battle does not open; the purchase screen stays");
                return;
            }
            removeFromParent();
            return;
        }
        case kTagFreeGold:
            ZEBManager::getInstance()->showOffWall();
            return;
        default:
            return;
    }
}

// False when no battle is running or when the running one is not a GameLayer.
bool BuyItemView::continueBattle() {
    auto* battle = dynamic_cast<GameLayer*>(Battle::running());
    if (!battle) return false;
    // Holds the layer for the duration of the call, in case jieguan() leads to its removal.
    eng::RefPtr<eng::Layer> keep(battle->getLayer());
    battle->jieguan();
    return true;
}

bool BuyItemView::startNewBattle() {
    // Opening a battle layer removes the running one.
    GameLayer* battle = GameLayer::open();
    if (!battle) return false;
    battle->start();
    return true;
}

bool BuyItemView::onAssignMember(eng::Ref* target, const std::string& memberName, eng::Node* node) {
    ENG_SCENEFILE_BIND_MEMBER(target, memberName, node, "ownLabel", eng::LabelTTF, ownLabel_);
    ENG_SCENEFILE_BIND_MEMBER(target, memberName, node, "contentLayer", eng::Layer, contentLayer_);
    return false;
}

// The scene file's name for the handler is "onMenuItemClicked", while the method is called
// onMenuItemAClicked; the string has to stay as the file has it.
eng::MenuHandler BuyItemView::onResolveMenuItemSelector(eng::Ref* target, const std::string& selectorName) {
    if (target == this && selectorName == "onMenuItemClicked")
        return [this](eng::Ref* sender) { onMenuItemAClicked(sender); };
    return nullptr;
}

eng::ControlHandler BuyItemView::onResolveControlSelector(eng::Ref* target, const std::string& selectorName) {
    // Resolves the name to a handler that does nothing, so control events have no effect.
    if (target == this && selectorName == "onControllBtnClick") return [](eng::Ref*, int) {};
    return nullptr;
}

// Runs while the scene file is being loaded, before initSucc(), so the numbers refreshView()
// writes come after the localised texts.
void BuyItemView::onNodeLoaded(eng::Node*, eng::NodeLoader*) {
    localizeSceneTexts(this);
}

BuyItemViewLoader* BuyItemViewLoader::loader() {
    auto* loader = new BuyItemViewLoader();
    loader->autorelease();
    return loader;
}

eng::Node* BuyItemViewLoader::createNode(eng::Node*, eng::SceneFileReader*) {
    return BuyItemView::create();
}

// Tells TopLayer where the hand-tested item buttons are, which its search for menu items would not
// find. The boxes are in the item node's space, so that node's transform takes them to world
// coordinates.
void BuyItemView::addPressableBoxes(std::vector<eng::Rect>& out) const {
    for (int item = 1; item <= kItemCount; ++item) {
        eng::Node* node = getItemNode(item);
        eng::Node* button = node ? node->getChildByTag(kTagButton) : nullptr;
        if (button && node->isVisible())
            out.push_back(node->nodeToWorldTransform().apply(button->getBoundingBox()));
    }
}
