#pragma once
// The gold manager: asks the store of the Java side for the packs' prices, starts purchases, and
// turns the store's and the offer wall's answers (the natives' notifications) into the game's own:
//   "nativeGetProductPriceSucc" -> prices set, then "ZEB_GET_PRICE_SUCC" (no object)
//   "nativeCallBuyGold"         -> a checked, signature-verified purchase posts
//                                  "ZEB_BUY_GOLD_SUCC_WITH_DETAIL" (dictionary) then
//                                  "ZEB_BUY_GOLD_SUCC" (the product identifier as eng::String)
//   "nativeGetFreeGoldSucc"     -> "ZEB_GET_FREE_GOLD_SUCC" (the amount as eng::Integer)
// Crediting the gold is left to the observers of the last two. Game-loop thread only.

#include <string>

#include "engine/base/base.h"

class ZEBGoldManager : public eng::Ref {
public:
    // Created on first use (registering the observers), never destroyed.
    static ZEBGoldManager* getInstance();

    // Observes the three native reports. Idempotent; construction and initialize() call it, so an
    // emptied notification centre gets the observers back.
    void registerObservers();

    // The store initialisation (code 0 with IAP_STORE_SETTING), then loadProductInfo().
    void initialize();
    // Asks for the prices of the product list: its identifiers joined by ";" (code 1).
    void loadProductInfo();
    // Starts a store purchase (code 3); the report arrives later through "nativeCallBuyGold".
    void buyGold(const std::string& identifier);

    // Observers. `prices` is an eng::String "id:price;id:price"; `report` the dictionary of
    // "nativeCallBuyGold"; `answer` the dictionary of "nativeGetFreeGoldSucc".
    void getProductPriceSucc(eng::Ref* prices);
    void buyGoldSucc(eng::Ref* report);
    void getFreeGoldSucc(eng::Ref* answer);

private:
    ZEBGoldManager();
};
