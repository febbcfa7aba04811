#pragma once
// The gold shop: the store's three gold packs with their gold and display prices ("???" until the
// store has sent them); tapping a pack starts its store purchase (at most one every half second),
// and the gold arrives later through the store's report, after which "PLAYER_INFO_CHANGE"
// refreshes the shop. Loaded from "ccbi/ShopView.ccbi" (ShopViewLoader).
//
// Closing (the close button or Back) slides it out; then the return target decides what follows:
// the home screen, the item purchase screen, the purchase screen in continue mode, or nothing (the
// screen that opened it is still below). The next screen opens before the shop removes itself; if
// it does not open, the shop stays. Packs missing from the product list are hidden and take no
// taps. Game-loop thread only.

#include <string>

#include "engine/scene/scene.h"
#include "engine/scenefile/scenefile.h"
#include "ui/CustomerLayer.h"

class ShopView : public CustomerLayer,
                 public eng::SceneFileMemberAssigner,
                 public eng::SceneFileSelectorResolver,
                 public eng::SceneFileLoadListener {
public:
    static constexpr const char* kName = "ShopView";
    // What follows the shop.
    static constexpr int kReturnHome = 0;
    static constexpr int kReturnBuyItem = 1;
    static constexpr int kReturnBuyItemContinue = 2;
    // The game-over screen's continue: nothing opens, the game-over screen is still below.
    static constexpr int kReturnGameOver = 3;
    // Menu tags.
    static constexpr int kTagClose = 1;
    static constexpr int kTagFreeGold = 2;
    // Pack nodes are tagged 1, 2, 3 (pack index + 1); under each, the gold and the price labels.
    static constexpr int kPackCount = 3;
    static constexpr int kTagGold = 1;
    static constexpr int kTagPrice = 2;
    // Prices wider than this are scaled down to it.
    static constexpr float kPriceWidth = 160;
    // Seconds between two purchases.
    static constexpr double kPurchaseInterval = 0.5;

    // Stores the touch priority, then initialises.
    static ShopView* create(int priority);
    ~ShopView() override;
    bool init() override;

    // Opens the shop from its scene file with this return target; null (logged) when it does not.
    static ShopView* open(int returnTarget);

    void initSucc() override;
    void refreshView();
    // Starts the store purchase of pack `index` (0, 1, 2), unless one started less than half a
    // second ago or the pack is not in the product list.
    void onItemClick(int index);
    void playerInfoChange(eng::Ref* object);
    // Close (tag 1) or the offer wall (tag 2).
    void onMenuItemAClicked(eng::Ref* sender);

    void showDownAni(int mode) override;
    void showDownAniFinish() override;
    void onTouchEnded(eng::Touch* touch, eng::Event* event) override;
    void keyBackClicked() override;
    void cleanup() override;

    bool onAssignMember(eng::Ref* target, const std::string& memberName, eng::Node* node) override;
    eng::MenuHandler onResolveMenuItemSelector(eng::Ref* target, const std::string& selectorName) override;
    void onNodeLoaded(eng::Node* node, eng::NodeLoader* loader) override;

    int getReturnTarget() const { return returnTarget_; }
    void setReturnTarget(int target) { returnTarget_ = target; }
    double getLastPurchaseTime() const { return lastPurchaseTime_; }
    eng::LabelTTF* getOwnLabel() const { return ownLabel_; }
    eng::LabelTTF* getMoreLabel() const { return moreLabel_; }
    eng::Node* getContentLayer() const { return contentLayer_; }
    // The node of pack `index` (0, 1, 2), or null.
    eng::Node* getPackNode(int index) const { return getChildByTag(index + 1); }
    // The item cards (packs): pressed by touch, not through a menu.
    void addPressableBoxes(std::vector<eng::Rect>& out) const override;

private:
    ShopView() = default;
    void observe();
    // Opens what follows the shop; false when nothing could be opened and no screen would be left.
    bool openReturnTarget();
    bool hasOtherScreen() const;

    double lastPurchaseTime_ = 0;
    int returnTarget_ = kReturnHome;
    bool closing_ = false;
    eng::LabelTTF* ownLabel_ = nullptr;
    eng::LabelTTF* moreLabel_ = nullptr;
    eng::Node* contentLayer_ = nullptr;
};

class ShopViewLoader : public eng::LayerLoader {
public:
    static ShopViewLoader* loader();
    eng::Node* createNode(eng::Node* parent, eng::SceneFileReader* reader) override;
};
