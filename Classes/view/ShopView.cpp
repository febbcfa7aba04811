/*
 * Runs the gold shop: it shows the player's gold and the packs on offer, starts purchases, and
 * opens the screen that follows. Packs are matched to products by index, both when refreshView
 * fills them in and when a touch selects one. A change notice for the player's data triggers
 * another refresh, so the gold shown follows a purchase. Closing goes through showDownAni and then
 * showDownAniFinish, which removes the shop only after openReturnTarget reports that another
 * screen is there. The closing_ flag spans that whole path.
 */
#include "view/ShopView.h"

#include <cstdio>

#include "audio/AudioManager.h"
#include "engine/core/core.h"
#include "game/GameShell.h"
#include "game/PlayerInfo.h"
#include "services/ZEBManager.h"
#include "services/ZEBProductorInfo.h"
#include "storage/TimeUtils.h"
#include "ui/SceneTexts.h"
#include "ui/WindowManager.h"
#include "view/BuyItemView.h"

namespace {

constexpr const char* kPlayerInfoChange = "PLAYER_INFO_CHANGE";

// "%03d" pads to at least three digits, so 7 becomes "007" and 1234 stays "1234". snprintf cuts
// longer text to fit the buffer.
std::string format(const char* pattern, int value) {
    char text[32];
    std::snprintf(text, sizeof text, pattern, value);
    return text;
}

// Pack `index` of the product list, or null when the list is missing or too short.
ZEBProductorInfo* productAt(int index) {
    eng::Array* list = ZEBManager::getInstance()->getProductInfoList();
    // The negative test has to precede the cast, because a negative index would turn into a huge
    // unsigned one. With two products, index 2 gives null.
    if (!list || index < 0 || static_cast<size_t>(index) >= list->count()) return nullptr;
    return dynamic_cast<ZEBProductorInfo*>(list->objectAtIndex(static_cast<size_t>(index)));
}

}  // namespace

ShopView* ShopView::create(int priority) {
    return initWithPriority(new ShopView(), priority);
}

// The observer's callback holds a bare pointer to this object, so it must not outlive it, even
// when cleanup never ran.
ShopView::~ShopView() {
    eng::NotificationCenter::getInstance()->removeAllObservers(this);
}

bool ShopView::init() {
    if (!CustomerLayer::init()) return false;
    setTouchEnabled(true);
    observe();
    ZEBManager::getInstance()->curAdPlatform();
    return true;
}

void ShopView::observe() {
    eng::NotificationCenter::getInstance()->addObserver(
        this, [this](eng::Ref* object) { playerInfoChange(object); }, kPlayerInfoChange);
}

// Stops the notices as soon as the shop is cleaned up, although a reference held elsewhere may
// keep the object alive longer.
void ShopView::cleanup() {
    eng::NotificationCenter::getInstance()->removeAllObservers(this);
    CustomerLayer::cleanup();
}

ShopView* ShopView::open(int returnTarget) {
    ShopView* shop = WindowManager::getInstance()->openScreen<ShopView>(kName, ShopViewLoader::loader());
    // The target is read only when the shop closes, so setting it after the opening is early
    // enough.
    if (shop) shop->setReturnTarget(returnTarget);
    return shop;
}

void ShopView::initSucc() {
    // From here on onTouchEnded converts touches into this layer's own space, whatever layer was
    // bound before.
    contentLayer_ = this;
    refreshView();
    showWindowAni(true);
}

void ShopView::refreshView() {
    ZEBManager::getInstance()->logEvent("OPEN_SHOP");
    if (ownLabel_) ownLabel_->setString(format("%03d", PlayerInfo::getInstance()->curMoney));
    for (int index = 0; index < kPackCount; ++index) {
        eng::Node* pack = getPackNode(index);
        if (!pack) continue;
        ZEBProductorInfo* product = productAt(index);
        // A pack without a product is hidden, and onTouchEnded skips hidden packs, so it cannot be
        // bought.
        pack->setVisible(product != nullptr);
        if (!product) continue;
        if (auto* gold = dynamic_cast<eng::LabelTTF*>(pack->getChildByTag(kTagGold)))
            gold->setString(format("x%d", product->getGold()));
        if (auto* price = dynamic_cast<eng::LabelTTF*>(pack->getChildByTag(kTagPrice))) {
            price->setString(product->showPrice());
            // Measured after setString because the width depends on the new text. A price twice as
            // wide as kPriceWidth is drawn at scale 0.5; one that fits goes back to 1.0, which
            // undoes an earlier shrink.
            const float width = price->getContentSize().width;
            price->setScale(width > kPriceWidth ? kPriceWidth / width : 1.0f);
        }
    }
}

void ShopView::playerInfoChange(eng::Ref*) {
    refreshView();
}

// Starts the purchase of a pack, at most once per kPurchaseInterval. A tap exactly that many
// seconds after the last one passes, because the comparison is strict.
void ShopView::onItemClick(int index) {
    ZEBProductorInfo* product = productAt(index);
    if (!product) return;
    const double now = secondNow();
    // A clock that stepped back does not hold purchases off.
    if (now >= lastPurchaseTime_ && now - lastPurchaseTime_ < kPurchaseInterval) return;
    // Recorded before buyGold is called, so quick repeat taps are dropped whatever becomes of the
    // first purchase.
    lastPurchaseTime_ = now;
    ZEBManager::getInstance()->buyGold(product->getIdentifier(), false);
}

// Buys the first visible pack whose box contains the point where the touch ended, then returns, so
// one touch starts at most one purchase even if boxes overlap.
void ShopView::onTouchEnded(eng::Touch* touch, eng::Event*) {
    const eng::Vec2 point = contentLayer_ ? contentLayer_->convertToNodeSpace(touch->getLocation())
                                          : convertToNodeSpace(touch->getLocation());
    for (int index = 0; index < kPackCount; ++index) {
        eng::Node* pack = getPackNode(index);
        if (!pack || !pack->isVisible() || !pack->getBoundingBox().containsPoint(point)) continue;
        AudioManager::getInstance()->addSoundToList("TAP.wav");
        onItemClick(index);
        return;
    }
}

void ShopView::onMenuItemAClicked(eng::Ref* sender) {
    auto* item = dynamic_cast<eng::Node*>(sender);
    if (!item) return;
    AudioManager::getInstance()->addSoundToList("TAP.wav");
    switch (item->getTag()) {
        case kTagClose:
            showDownAni(0);
            return;
        case kTagFreeGold:
            ZEBManager::getInstance()->logEvent("BUTTON_MOREGAMES");
            ZEBManager::getInstance()->showOffWall();
            return;
        default:
            return;
    }
}

void ShopView::keyBackClicked() {
    // Only starts the slide; showDownAniFinish picks the next screen, just as for the close
    // button.
    showDownAni(0);
}

void ShopView::showDownAni(int mode) {
    // One closing at a time: a second Back during the slide would open the next screen twice.
    if (closing_) return;
    closing_ = true;
    CustomerLayer::showDownAni(mode);
}

void ShopView::showDownAniFinish() {
    // Opening the next screen and removing this one may drop its last reference.
    eng::RefPtr<ShopView> keep(this);
    // The next screen is opened before the base class finishes the closing, so a failure can still
    // be undone here.
    if (!openReturnTarget()) {
        eng::log("SHOP: nothing to return to; the shop stays open");
        // Both closing states must be cleared, the base class's and closing_, or the next attempt
        // to close would be ignored. The layer also goes back to the origin, from where it slid
        // away.
        endClosing();
        closing_ = false;
        setPosition(eng::Vec2(0, 0));
        observe();
        refreshView();
        return;
    }
    CustomerLayer::showDownAniFinish();
}

// Tells whether the window container holds any child besides this shop; without a container the
// answer is no.
bool ShopView::hasOtherScreen() const {
    WindowLayer* windows = WindowManager::getInstance()->getWindowLayer();
    if (!windows) return false;
    for (eng::Node* child : windows->getChildren()) {
        if (child != this) return true;
    }
    return false;
}

// Opens what follows the shop and returns false when nothing does. The two purchase targets
// succeed only if their own screen opens; they do not fall back to the home screen.
bool ShopView::openReturnTarget() {
    switch (returnTarget_) {
        case kReturnBuyItem:
            return BuyItemView::open(false) != nullptr;
        case kReturnBuyItemContinue:
            return BuyItemView::open(true) != nullptr;
        case kReturnHome:
            break;
        default:
            // The screen that opened the shop is still below; without one, the home screen follows.
            if (hasOtherScreen()) return true;
            break;
    }
    GameShell* shell = GameShell::get();
    // Without a shell there is no way to show the home screen, and false makes showDownAniFinish
    // keep the shop open.
    if (!shell) {
        eng::log("SHOP: no application shell for the home screen");
        return false;
    }
    shell->showHomeView();
    return hasOtherScreen();
}

bool ShopView::onAssignMember(eng::Ref* target, const std::string& memberName, eng::Node* node) {
    ENG_SCENEFILE_BIND_MEMBER(target, memberName, node, "ownLabel", eng::LabelTTF, ownLabel_);
    ENG_SCENEFILE_BIND_MEMBER(target, memberName, node, "contentLayer", eng::Layer, contentLayer_);
    ENG_SCENEFILE_BIND_MEMBER(target, memberName, node, "moreLabel", eng::LabelTTF, moreLabel_);
    return false;
}

eng::MenuHandler ShopView::onResolveMenuItemSelector(eng::Ref* target, const std::string& selectorName) {
    if (target == this && selectorName == "onMenuItemAClicked")
        return [this](eng::Ref* sender) { onMenuItemAClicked(sender); };
    return nullptr;
}

void ShopView::onNodeLoaded(eng::Node*, eng::NodeLoader*) {
    localizeSceneTexts(this);
}

ShopViewLoader* ShopViewLoader::loader() {
    auto* loader = new ShopViewLoader();
    loader->autorelease();
    return loader;
}

eng::Node* ShopViewLoader::createNode(eng::Node*, eng::SceneFileReader*) {
    return ShopView::create(0);
}

// Appends the packs' boxes in world coordinates. A bounding box is given in the parent's space, so
// the parent's transform is applied, and a pack without a parent is left out.
void ShopView::addPressableBoxes(std::vector<eng::Rect>& out) const {
    for (int index = 0; index < 3; ++index) {
        eng::Node* pack = getPackNode(index);
        if (pack && pack->getParent())
            out.push_back(pack->getParent()->nodeToWorldTransform().apply(pack->getBoundingBox()));
    }
}
