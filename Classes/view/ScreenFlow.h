#pragma once
// How the screens around the battle open one another and leave the battle. Each opener puts its
// screen on the stage with the window manager's opening procedure and returns it, or returns null
// (with the procedure's log line) and leaves the stage as it was. A screen that replaces itself
// opens the next one first and removes itself only when that worked, so the window container is
// never left empty:
//
//   if (screenflow::openBuyItemView(false)) removeFromParent();
//
// Tests replace an opener by name to make it fail (setOpener). Game-loop thread only.

#include <functional>
#include <string>

class CustomerLayer;

namespace screenflow {

// Opens a screen; `mode` is what the built-in opener takes (continue mode, return target), or 0.
using Opener = std::function<CustomerLayer*(int mode)>;

// Replaces the opener of "BuyItemView", "ContinueOffer", "ShopView" or "HomeView"; an empty one
// restores the built-in opener.
void setOpener(const std::string& name, Opener opener);
// Back to the built-in openers (tests).
void reset();

// "BuyItemView" before a new battle, or in continue mode.
CustomerLayer* openBuyItemView(bool continueMode);
// The continue offer: "BuyItemView" in continue mode, and once it is open the continue price is
// taken and a save requested (BuyItemView::openContinueOffer). Null, nothing taken, when the gold
// is short or the screen does not open.
CustomerLayer* openContinueOffer();
// "ShopView" with its return target (ShopView::kReturn...).
CustomerLayer* openShopView(int returnTarget);
// "HomeView".
CustomerLayer* openHomeView();

// Resumes the running battle if it is paused; nothing without one.
void resumeBattle();
// Resumes the running battle, takes its layer off the stage and clears its registration: the
// battle is left without a game over or a save.
void leaveBattle();

}  // namespace screenflow
