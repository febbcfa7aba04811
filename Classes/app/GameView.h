#pragma once
// The game controller: builds the three containers that every screen lives in (windows, dialogs,
// top notices) inside the main layer, registers the scene files' custom loaders and the
// application-wide observers, turns gold credited since the last frame into a notice, analytics
// and "PLAYER_INFO_CHANGE", and decides where the Back key goes. Created on first use and kept for
// the process. Game-loop thread only.

#include <string>

#include "engine/base/base.h"
#include "engine/scene/scene.h"
#include "game/Battle.h"

// An extra resource search path; empty adds none.
inline constexpr const char* FILE_SEARCH_PATH = "";

class HelloWorld;
class WindowLayer;
class DialogLayer;
class TopLayer;

class GameView : public eng::Ref {
public:
    static constexpr int kWindowPriority = -800000;
    static constexpr int kWindowZOrder = 800000;
    static constexpr int kDialogPriority = -2200000;
    static constexpr int kDialogZOrder = 2200000;
    static constexpr int kTopPriority = -100010000;
    static constexpr int kTopZOrder = 100010000;

    static GameView* getInstance();
    // Tests: removes the observers and forgets every pointer and pending value.
    static void reset();

    bool init();

    // Containers, registrations, observers and the "APP_START" event. Once, from HelloWorld::init,
    // after the main layer is stored.
    void initGame();
    void initGameLayers();
    void setSearchPath();
    void regeditCustomerNodeLoader();
    void regeditListeners();

    void tick(float dt);
    // Hands Back to the newest dialog, else to the newest screen, else asks to quit.
    void keyBackClicked();

    // ---- Observer handlers
    void network_ing(eng::Ref* object);
    void network_cancel(eng::Ref* object);
    void thirdPartLoginSucc(eng::Ref* object);
    void googleServerLoginSucc(eng::Ref* object);
    void quitGame(eng::Ref* object);
    void quitGameConfirm(eng::Ref* object);
    void dialogNaviteCallBack(eng::Ref* object);

    // ---- The main layer and the containers (weak: the main layer owns the containers)
    HelloWorld* getMainLayer() const { return mainLayer_; }
    void setMainLayer(HelloWorld* layer) { mainLayer_ = layer; }
    WindowLayer* getWindowLayer() const { return windowLayer_; }
    DialogLayer* getDialogLayer() const { return dialogLayer_; }
    TopLayer* getTopLayer() const { return topLayer_; }

    // ---- The running battle (game/Battle.h holds the one registration; it never dangles: a
    // battle clears it when it is destroyed). The battle layer registers itself when it is built;
    // whoever leaves a battle clears it with setGameLayer(nullptr).
    Battle* getGameLayer() const { return Battle::running(); }
    void setGameLayer(Battle* battle) { Battle::setRunning(battle); }

    // ---- Gold credited since the last tick (written by HelloWorld's gold observers)
    int getPendingFreeGold() const { return pendingFreeGold_; }
    // Saturates; a negative amount is refused and logged.
    void addPendingFreeGold(int gold);
    const std::string& getPendingPurchase() const { return pendingPurchase_; }
    void setPendingPurchase(const std::string& sku) { pendingPurchase_ = sku; }

private:
    GameView() = default;

    HelloWorld* mainLayer_ = nullptr;
    WindowLayer* windowLayer_ = nullptr;
    DialogLayer* dialogLayer_ = nullptr;
    TopLayer* topLayer_ = nullptr;
    int pendingFreeGold_ = 0;
    std::string pendingPurchase_;
};
