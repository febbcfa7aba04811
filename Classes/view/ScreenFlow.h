#pragma once
// How the screens around the battle open one another by name. Each opener puts its screen on the
// stage with the window manager's opening procedure and returns it, or returns null (with the
// procedure's log line) and leaves the stage as it was. A screen that replaces itself opens the
// next one first and removes itself only when that worked, so the window container is never left
// empty.
//
//   if (screenflow::openBuyItemView(false)) removeFromParent();
//
// The shop and purchase screens plug in their openers where they are built (setOpener); tests
// plug in stand-ins. Game-loop thread only.

#include <functional>
#include <string>

class CustomerLayer;

namespace screenflow {

// Return targets of the shop (what opens when it closes).
inline constexpr int kShopReturnHome = 0;
inline constexpr int kShopReturnBuyItem = 1;
inline constexpr int kShopReturnBuyItemContinue = 2;
// Opened above the game-over screen for a continue: nothing opens when the shop closes.
inline constexpr int kShopReturnContinueOffer = 3;

// Opens a screen; `mode` is the purchase screen's continue mode (0 or 1) or the shop's return target.
using Opener = std::function<CustomerLayer*(int mode)>;

// Replaces the opener of "BuyItemView" or "ShopView"; an empty one restores the built-in opener.
void setOpener(const std::string& name, Opener opener);
// Back to the built-in openers (tests).
void reset();

// "BuyItemView", in continue mode when continueMode.
CustomerLayer* openBuyItemView(bool continueMode);
// "ShopView" with its return target.
CustomerLayer* openShopView(int returnTarget);
// "HomeView".
CustomerLayer* openHomeView();

}  // namespace screenflow
