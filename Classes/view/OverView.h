#pragma once
// The game-over screen: the score, retry, home, the leaderboard submission, the offer wall and the
// continue for kContinuePrice gold. Read from "ccbi/OverView.ccbi"; the battle layer opens it and
// hands over the score:
//
//   if (OverView* over = OverView::open()) over->initWithScore(score);
//
// The continue: with enough gold the purchase screen opens in continue mode first, and only once
// it is open are the gold taken, a save requested and this screen removed; with too little gold
// the shop opens above this screen (return target: nothing), which stays. Retry, Home and Back
// close with the transition; what follows is chosen when it ends. Game-loop thread only.

#include <string>

#include "engine/base/base.h"
#include "engine/scene/scene.h"
#include "engine/scenefile/scenefile.h"
#include "ui/CustomerLayer.h"

class OverView : public CustomerLayer,
                 public eng::SceneFileMemberAssigner,
                 public eng::SceneFileSelectorResolver,
                 public eng::SceneFileLoadListener {
public:
    static constexpr int kTagRetry = 1;
    static constexpr int kTagHome = 2;
    static constexpr int kTagSubmitScore = 3;
    static constexpr int kTagFreeGold = 4;
    static constexpr int kTagContinue = 5;
    static constexpr int kContinuePrice = 15;

    // The loader's factory; the score is 0 until initWithScore.
    static OverView* create(int score = 0);
    // The screen-opening procedure for "OverView".
    static OverView* open();

    // Touch input on: the screen claims every touch that begins on it.
    bool init() override;
    // Opening transition over a dimmed backdrop, "GAMEOVER.mp3", the continue price.
    void initSucc() override;
    // Keeps the score and shows it.
    void initWithScore(int score);
    void onMenuItemAClicked(eng::Ref* sender);
    // At the end of the closing slide: retry opens the purchase screen for a new battle, anything
    // else the home screen; then the screen removes itself. When neither opens it slides back and
    // stays, its buttons live again.
    void showDownAniFinish() override;
    void keyBackClicked() override;

    void onTouchMoved(eng::Touch*, eng::Event*) override {}
    void onTouchEnded(eng::Touch*, eng::Event*) override {}
    void onTouchCancelled(eng::Touch*, eng::Event*) override {}

    int getScore() const { return score_; }
    int getLastTag() const { return lastTag_; }
    eng::Layer* getContentLayer() const { return contentLayer_; }
    eng::LabelTTF* getTitleLabel() const { return titleLabel_; }
    eng::LabelTTF* getScoreLabel() const { return scoreLabel_; }
    eng::LabelTTF* getJieguanNeedMoneyLabel() const { return jieguanNeedMoneyLabel_; }

    bool onAssignMember(eng::Ref* target, const std::string& name, eng::Node* node) override;
    eng::MenuHandler onResolveMenuItemSelector(eng::Ref* target, const std::string& name) override;
    void onNodeLoaded(eng::Node* node, eng::NodeLoader* loader) override;

protected:
    OverView() = default;

private:
    void continueGame();

    eng::Layer* contentLayer_ = nullptr;
    eng::LabelTTF* titleLabel_ = nullptr;
    eng::LabelTTF* scoreLabel_ = nullptr;
    eng::LabelTTF* jieguanNeedMoneyLabel_ = nullptr;
    int lastTag_ = 0;
    int score_ = 0;
    // Set once the screen is on its way out, so a second Back or tap cannot start a second exit.
    bool leaving_ = false;
};

class OverViewLoader : public eng::LayerLoader {
public:
    static OverViewLoader* loader();
    eng::Node* createNode(eng::Node* parent, eng::SceneFileReader* reader) override;
};
