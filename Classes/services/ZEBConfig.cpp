/*
 * Holds the service layer's build-time constants and two start-up hooks; a pack's gold and store
 * identifier share one index, so pack 1 is 700 gold under "com.quorvane.glyphfall.gold700".
 */
#include "services/ZEBConfig.h"

#include "StoreKeyValue.h"

const int IAP_NUM = 3;
const int IAP_PRODUCT_GET_GOLD[3] = {60, 700, 1500};
const char* const IAP_PRODUCT_SKUs[3] = {"com.quorvane.glyphfall.gold60", "com.quorvane.glyphfall.gold700",
                                         "com.quorvane.glyphfall.gold1500"};
const char* const IAP_STORE_SETTING = "";
const char* const IAP_STORE_PUBLIC_KEY = GLYPHFALL_STORE_PUBLIC_KEY_VALUE;
const char* const LEADERBOARD_IDENTIFY = "glyphfall_best_score";

bool ZEBIsPlayerLoadSucc() {
    return true;
}

std::string ZEBGetPlayerId() {
    return {};
}
