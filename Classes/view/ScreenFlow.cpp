/*
 * Opens the screens around the battle and resumes or abandons the battle itself. Each opener first
 * looks in a shared table for a replacement under its name and otherwise calls the screen's own
 * open function. The battle functions find their target through Battle::running(), so they do
 * nothing when no battle is registered.
 */
#include "view/ScreenFlow.h"

#include <map>

#include "engine/base/base.h"
#include "game/Battle.h"
#include "ui/CustomerLayer.h"
#include "view/BuyItemView.h"
#include "view/HomeView.h"
#include "view/ShopView.h"

#include "view/GameLayer.h"

namespace screenflow {
namespace {

// A local static is built on first use, so the table is ready however early setOpener is called.
std::map<std::string, Opener>& openers() {
    static std::map<std::string, Opener> table;
    return table;
}

// The replacement opener of `name`, or null.
const Opener* replaced(const std::string& name) {
    auto it = openers().find(name);
    return it != openers().end() ? &it->second : nullptr;
}

}  // namespace

void setOpener(const std::string& name, Opener opener) {
    // An empty function is erased, not stored, because replaced() would otherwise return an opener
    // that throws when called.
    if (opener)
        openers()[name] = std::move(opener);
    else
        openers().erase(name);
}

void reset() {
    openers().clear();
}

CustomerLayer* openBuyItemView(bool continueMode) {
    if (const Opener* o = replaced("BuyItemView")) return (*o)(continueMode ? 1 : 0);
    return BuyItemView::open(continueMode);
}

CustomerLayer* openContinueOffer() {
    if (const Opener* o = replaced("ContinueOffer")) return (*o)(1);
    return BuyItemView::openContinueOffer();
}

CustomerLayer* openShopView(int returnTarget) {
    if (const Opener* o = replaced("ShopView")) return (*o)(returnTarget);
    return ShopView::open(returnTarget);
}

CustomerLayer* openHomeView() {
    if (const Opener* o = replaced("HomeView")) return (*o)(0);
    return HomeView::open();
}

void resumeBattle() {
    auto* battle = dynamic_cast<GameLayer*>(Battle::running());
    if (!battle) return;
    // Holds the layer so that it outlives whatever the resumed game does during the call.
    eng::RefPtr<eng::Layer> keep(battle->getLayer());
    battle->pauseGameAll(false);
}

void leaveBattle() {
    Battle* battle = Battle::running();
    if (!battle) return;
    eng::RefPtr<eng::Layer> layer(battle->getLayer());
    // Must come before setRunning(nullptr), since resumeBattle finds the battle through that
    // registration. The reference taken above keeps the layer valid until it is removed.
    resumeBattle();
    Battle::setRunning(nullptr);
    if (layer) layer->removeFromParent();
}

}  // namespace screenflow
