/*
 * Runs the game-over screen, which shows the score and lets the player's choice decide what
 * follows. The loader creates the screen and binds its labels and button handler, and
 * initWithScore then supplies the score used by both the label and the leaderboard submission.
 * Retry, Home and Back only start the closing slide; showDownAniFinish reads the stored button tag
 * when the slide ends and opens the next screen. Continue skips the slide and goes through
 * continueGame. These exits share leaving_, so one that has started blocks the others.
 */
#include "view/OverView.h"

#include <string>

#include "audio/AudioManager.h"
#include "game/GameShell.h"
#include "game/PlayerInfo.h"
#include "services/ZEBConfig.h"
#include "services/ZEBManager.h"
#include "ui/SceneTexts.h"
#include "ui/WindowManager.h"
#include "view/BuyItemView.h"
#include "view/ScreenFlow.h"
#include "view/ShopView.h"

// This screen shows the price and compares the player's gold with it, while BuyItemView does the
// charging. A mismatch stops the build instead of charging a price that was not shown.
static_assert(OverView::kContinuePrice == BuyItemView::kContinuePrice, "one continue price");

OverView* OverView::create(int score) {
    auto* view = new OverView();
    view->score_ = score;
    // The object is not in the autorelease pool yet, so a failed init has to delete it directly.
    if (!view->init()) {
        delete view;
        return nullptr;
    }
    view->autorelease();
    return view;
}

OverView* OverView::open() {
    return WindowManager::getInstance()->openScreen<OverView>("OverView", OverViewLoader::loader());
}

bool OverView::init() {
    if (!CustomerLayer::init()) return false;
    setTouchEnabled(true);
    return true;
}

bool OverView::onAssignMember(eng::Ref* target, const std::string& name, eng::Node* node) {
    ENG_SCENEFILE_BIND_MEMBER(target, name, node, "contentLayer", eng::Layer, contentLayer_);
    ENG_SCENEFILE_BIND_MEMBER(target, name, node, "titleLabel", eng::LabelTTF, titleLabel_);
    ENG_SCENEFILE_BIND_MEMBER(target, name, node, "scoreLabel", eng::LabelTTF, scoreLabel_);
    ENG_SCENEFILE_BIND_MEMBER(target, name, node, "jieguanNeedMoneyLabel", eng::LabelTTF,
                              jieguanNeedMoneyLabel_);
    return false;
}

eng::MenuHandler OverView::onResolveMenuItemSelector(eng::Ref* target, const std::string& name) {
    // Both the target and the name must match; for anything else the empty handler tells the
    // loader that this screen has no such callback.
    if (target == this && name == "onItemClick")
        return [this](eng::Ref* sender) { onMenuItemAClicked(sender); };
    return nullptr;
}

void OverView::onNodeLoaded(eng::Node*, eng::NodeLoader*) {
    localizeSceneTexts(this);
}

void OverView::initSucc() {
    showWindowAni(true);
    AudioManager::getInstance()->addSoundToList("GAMEOVER.mp3");
    if (jieguanNeedMoneyLabel_) jieguanNeedMoneyLabel_->setString("-" + std::to_string(kContinuePrice));
}

void OverView::initWithScore(int score) {
    score_ = score;
    if (scoreLabel_) scoreLabel_->setString(std::to_string(score));
}

void OverView::onMenuItemAClicked(eng::Ref* sender) {
    auto* item = dynamic_cast<eng::Node*>(sender);
    if (!item || leaving_) return;
    AudioManager::getInstance()->addSoundToList("TAP.wav");
    // continueGame may remove this screen from its parent, which can drop the last reference while
    // the handler is still running.
    eng::RefPtr<OverView> keep(this);
    // Kept in a member because the choice between retry and home is made only in
    // showDownAniFinish, after this handler has returned.
    lastTag_ = item->getTag();
    switch (lastTag_) {
        case kTagRetry:
        case kTagHome:
            leaving_ = true;
            showDownAni(0);
            break;
        case kTagSubmitScore:
            ZEBManager::getInstance()->submitScore(LEADERBOARD_IDENTIFY, score_);
            break;
        case kTagFreeGold:
            ZEBManager::getInstance()->showOffWall();
            break;
        case kTagContinue:
            continueGame();
            break;
        default:
            break;
    }
}

void OverView::continueGame() {
    // The comparison is strict: 14 gold leads to the shop, exactly 15 goes on to the offer.
    if (PlayerInfo::getInstance()->curMoney < kContinuePrice) {
        // The shop opens above; this screen stays for when the player comes back.
        screenflow::openShopView(ShopView::kReturnGameOver);
        return;
    }
    // The purchase screen takes the gold once it is open; without it nothing is taken.
    if (!screenflow::openContinueOffer()) return;
    // No slide here: the purchase screen is already open, so this one goes at once and
    // showDownAniFinish plays no part.
    leaving_ = true;
    removeFromParent();
}

void OverView::keyBackClicked() {
    if (leaving_) return;
    leaving_ = true;
    showDownAni(0);
}

void OverView::showDownAniFinish() {
    eng::RefPtr<OverView> keep(this);
    // The next screen opens before this one goes; a retry whose purchase screen cannot open
    // falls back to the home screen, and when that cannot open either this screen stays.
    bool opened = false;
    // The tag is tested first, so Home never tries the purchase screen. The old battle is left
    // only once that screen is open; on failure it is still there.
    if (lastTag_ == kTagRetry && screenflow::openBuyItemView(false)) {
        screenflow::leaveBattle();
        opened = true;
    }
    if (!opened) {
        GameShell* shell = GameShell::get();
        opened = shell && shell->showHomeView();
    }
    if (!opened) {
        eng::log("GAME: nothing opens after the game-over screen; it stays");
        // Undoes the closing in full: the closing state ends, the layer returns to the origin, and
        // clearing leaving_ lets buttons and Back work again.
        endClosing();
        setPosition(eng::Vec2(0, 0));
        leaving_ = false;
        return;
    }
    CustomerLayer::showDownAniFinish();
}

OverViewLoader* OverViewLoader::loader() {
    auto* l = new OverViewLoader();
    l->autorelease();
    return l;
}

eng::Node* OverViewLoader::createNode(eng::Node*, eng::SceneFileReader*) {
    return OverView::create(0);
}
