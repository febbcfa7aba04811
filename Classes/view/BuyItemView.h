#pragma once
// The item purchase screen shown before a round: sells the three battle items for gold (3 pieces a
// purchase, up to 36 of each) and starts the battle, or continues the lost one in continue mode.
// Loaded from "ccbi/BuyItemView.ccbi" (BuyItemViewLoader). With too little gold for an item it
// hands over to the gold shop, which reopens it (in the same mode) when it closes.
//
//   BuyItemView::open(false);            // before a new battle
//   BuyItemView::openContinueOffer();    // the game-over screen's continue, for 15 gold
//
// A screen opens the next one before it removes itself; when the next one does not open, it stays.
// Refreshes on "PLAYER_INFO_CHANGE" while it is on the stage. Game-loop thread only.

#include <string>

#include "engine/scene/scene.h"
#include "engine/scenefile/scenefile.h"
#include "ui/CustomerLayer.h"

class BuyItemView : public CustomerLayer,
                    public eng::SceneFileMemberAssigner,
                    public eng::SceneFileSelectorResolver,
                    public eng::SceneFileLoadListener {
public:
    static constexpr const char* kName = "BuyItemView";
    // Items 1, 2, 3 (black hole, lightning, bomb) are the item nodes' tags.
    static constexpr int kItemCount = 3;
    static constexpr int kPackSize = 3;
    static constexpr int kItemCapacity = 36;
    // What the continue after a game over costs.
    static constexpr int kContinuePrice = 15;
    // Menu tags.
    static constexpr int kTagStart = 1;
    static constexpr int kTagFreeGold = 2;
    // Children of an item node.
    static constexpr int kTagPicture = 1;
    static constexpr int kTagPackSize = 2;
    static constexpr int kTagCount = 4;
    static constexpr int kTagPrice = 5;
    static constexpr int kTagButton = 6;

    ENG_CREATE_FUNC(BuyItemView)
    ~BuyItemView() override;
    bool init() override;

    // Gold for one purchase of item 1, 2 or 3: 20, 30, 60; 0 for any other item.
    static int itemPrice(int item);

    // Opens the screen from its scene file, in continue mode or not; null (logged) when it does
    // not open.
    static BuyItemView* open(bool continueMode);
    // The continue after a game over: with at least 15 gold, opens the screen in continue mode and,
    // once it is open, takes the 15 gold and asks for a save. Null, and nothing taken, when the gold
    // is short or the screen does not open.
    static BuyItemView* openContinueOffer();

    void initSucc() override;
    void refreshView();
    // Index 0, 1, 2 for items 1, 2, 3: buys 3 pieces, or opens the shop when the gold is short.
    void imageClick(int index);
    // Selects the pressable picture of the first item under the point (GL coordinates) and starts
    // its press animation; false when no item is there.
    bool checkItemSelect(const eng::Vec2& point);
    // The item cards (packs): pressed by touch, not through a menu.
    void addPressableBoxes(std::vector<eng::Rect>& out) const override;
    void playerInfoChange(eng::Ref* object);
    // Start (tag 1) or the offer wall (tag 2).
    void onMenuItemAClicked(eng::Ref* sender);

    bool onTouchBegan(eng::Touch* touch, eng::Event* event) override;
    void onTouchMoved(eng::Touch* touch, eng::Event* event) override;
    void onTouchEnded(eng::Touch* touch, eng::Event* event) override;
    void onTouchCancelled(eng::Touch* touch, eng::Event* event) override;
    void cleanup() override;

    bool onAssignMember(eng::Ref* target, const std::string& memberName, eng::Node* node) override;
    eng::MenuHandler onResolveMenuItemSelector(eng::Ref* target, const std::string& selectorName) override;
    eng::ControlHandler onResolveControlSelector(eng::Ref* target, const std::string& selectorName) override;
    void onNodeLoaded(eng::Node* node, eng::NodeLoader* loader) override;

    int getContinueMode() const { return continueMode_; }
    void setContinueMode(int mode) { continueMode_ = mode; }
    eng::LabelTTF* getOwnLabel() const { return ownLabel_; }
    eng::Node* getContentLayer() const { return contentLayer_; }
    // The item node of item 1, 2 or 3, or null.
    eng::Node* getItemNode(int item) const { return getChildByTag(item); }
    eng::Node* getSelectedButton() const { return selected_; }

private:
    BuyItemView() = default;
    void observe();
    void unpress(eng::Node* button);
    // Removes the running battle and opens and starts a new one; false (the old one gone) when
    // the new one does not open.
    bool startNewBattle();
    bool continueBattle();

    int continueMode_ = 0;
    eng::LabelTTF* ownLabel_ = nullptr;
    eng::Node* contentLayer_ = nullptr;
    eng::Node* selected_ = nullptr;
};

class BuyItemViewLoader : public eng::LayerLoader {
public:
    static BuyItemViewLoader* loader();
    eng::Node* createNode(eng::Node* parent, eng::SceneFileReader* reader) override;
};
