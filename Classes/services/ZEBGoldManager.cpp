/*
 * Turns the Java side's store and offer-wall reports into the game's own notifications. Requests
 * go out through ZEBThirdPartyManager, and the answers come back later as notifications that the
 * constructor subscribes to. A purchase report passes a chain of checks (type, pack, signature,
 * content, order identifier) and is written to the order records before the game hears of it.
 * Prices are stored in the product objects owned by ZEBManager's list, so that list must exist
 * before prices are asked for or applied.
 */
#include "services/ZEBGoldManager.h"

#include <json/reader.h>

#include <exception>
#include <map>

#include "engine/core/core.h"
#include "services/ZEBConfig.h"
#include "services/ZEBManager.h"
#include "services/ZEBPlayerInfo.h"
#include "services/ZEBProductorInfo.h"
#include "services/ZEBRedeemedOrders.h"
#include "services/ZEBThirdPartyManager.h"
#include "storage/StringUtils.h"

namespace {

eng::NotificationCenter* center() {
    return eng::NotificationCenter::getInstance();
}

void rejectPurchase(const std::string& pId, const char* why) {
    eng::log("GOLD: purchase report for '%s' rejected: %s", pId.c_str(), why);
}

// purchaseData as a JSON object; false when it is not one. jsoncpp throws on very deep nesting.
bool parsePurchaseData(const std::string& text, Json::Value& data) {
    Json::Reader reader;
    try {
        if (!reader.parse(text, data, false)) return false;
    } catch (const std::exception&) {
        return false;
    }
    // Valid JSON may still be an array, and looking up a member by name on an array is an error in
    // jsoncpp, so anything but an object is refused here.
    return data.isObject();
}

// A missing member reads as JSON null, so a missing key and a value that is not a text both give
// "", which the caller refuses.
std::string textMember(const Json::Value& object, const char* name) {
    const Json::Value& v = object[name];
    return v.isString() ? v.asString() : std::string();
}

}  // namespace

ZEBGoldManager* ZEBGoldManager::getInstance() {
    static ZEBGoldManager* instance = new ZEBGoldManager();
    return instance;
}

ZEBGoldManager::ZEBGoldManager() {
    registerObservers();
}

void ZEBGoldManager::registerObservers() {
    center()->addObserver(
        this, [this](eng::Ref* o) { getProductPriceSucc(o); }, "nativeGetProductPriceSucc");
    center()->addObserver(
        this, [this](eng::Ref* o) { buyGoldSucc(o); }, "nativeCallBuyGold");
    center()->addObserver(
        this, [this](eng::Ref* o) { getFreeGoldSucc(o); }, "nativeGetFreeGoldSucc");
}

void ZEBGoldManager::initialize() {
    // Observers come first because a native called on the game-loop thread posts at once, so an
    // answer could arrive while the store calls below are still running.
    registerObservers();
    ZEBThirdPartyManager::getInstance()->initBuyIAP(IAP_STORE_SETTING);
    loadProductInfo();
}

void ZEBGoldManager::loadProductInfo() {
    std::string list;
    if (eng::Array* products = ZEBManager::getInstance()->getProductInfoList()) {
        for (eng::Ref* item : *products) {
            auto* product = dynamic_cast<ZEBProductorInfo*>(item);
            if (!product) continue;
            // The separator goes before each identifier but the first, giving "id0;id1;id2" with
            // no ";" at the end. Without a product list the request is still sent, with an empty
            // text.
            if (!list.empty()) list += ";";
            list += product->getIdentifier();
        }
    }
    ZEBThirdPartyManager::getInstance()->loadProductInfo(list);
}

void ZEBGoldManager::buyGold(const std::string& identifier) {
    ZEBThirdPartyManager::getInstance()->buyProduct(identifier);
}

void ZEBGoldManager::getProductPriceSucc(eng::Ref* prices) {
    auto* text = dynamic_cast<eng::String*>(prices);
    // A wrong object is logged but does not return: the map stays empty, no price changes, and the
    // closing notification is still posted for whoever waits on it.
    if (!text) eng::log("GOLD: price answer without a text");
    std::map<std::string, std::string> entries;
    if (text && !text->getString().empty()) {
        for (const std::string& piece : quorvane_split(text->getString(), ";")) {
            std::vector<std::string> parts = quorvane_split(piece, ":");
            // A price holding ":" does not split in two and is dropped; a blank price is no price.
            if (parts.size() != 2 || parts[1].empty()) continue;
            // When an identifier occurs twice in the answer, the later price wins.
            entries[parts[0]] = parts[1];
        }
    }
    if (eng::Array* products = ZEBManager::getInstance()->getProductInfoList()) {
        for (eng::Ref* item : *products) {
            auto* product = dynamic_cast<ZEBProductorInfo*>(item);
            if (!product) continue;
            auto found = entries.find(product->getIdentifier());
            // Products absent from the answer keep the price they had.
            if (found != entries.end()) product->setPrice(found->second);
        }
    }
    center()->postNotification("ZEB_GET_PRICE_SUCC");
}

void ZEBGoldManager::buyGoldSucc(eng::Ref* object) {
    auto* report = dynamic_cast<eng::Dictionary*>(object);
    if (!report) {
        eng::log("GOLD: purchase report is not a dictionary");
        return;
    }
    // A report without a type reads as 0, which counts as not completed; 1 is the one value that
    // goes on to the checks.
    const int type = report->intForKey("type", 0);
    const std::string pId = report->valueForKey("pId");
    const std::string purchaseData = report->valueForKey("purchaseData");
    const std::string dataSignature = report->valueForKey("dataSignature");
    if (type != 1) {
        eng::log("GOLD: purchase of '%s' not completed (type %d)", pId.c_str(), type);
        return;
    }
    ZEBProductorInfo* product = ZEBProductorInfo::getProductBySkuId(pId);
    if (!product) return rejectPurchase(pId, "not a gold pack");
    // The report comes from outside the game: only the store's signature makes it a purchase.
    if (!ZEBThirdPartyManager::getInstance()->verifyPurchase(purchaseData, dataSignature))
        return rejectPurchase(pId, "the store's signature does not verify");
    // Parsing comes after the signature check, so the fields below are read from text the store
    // signed.
    Json::Value data;
    if (!parsePurchaseData(purchaseData, data))
        return rejectPurchase(pId, "purchase data is not a JSON object");
    const std::string orderId = textMember(data, "orderId");
    const std::string productId = textMember(data, "productId");
    // A missing state reads as null and is refused, since null is not integral. Comparing as a
    // double accepts 0 and 0.0 and avoids the range error an int conversion would raise on a huge
    // number.
    const Json::Value& state = data["purchaseState"];
    if (!state.isIntegral() || state.asDouble() != 0.0)
        return rejectPurchase(pId, "not in the purchased state");
    // Replays are recognised by this identifier alone, so a report without one could not be told
    // from its own repeat.
    if (orderId.empty()) return rejectPurchase(pId, "no order identifier");
    // pId arrives beside the signed text, not inside it, so it must match the signed productId. A
    // signed report for the 60-gold pack sent with the pId of the 1500-gold pack stops here.
    if (productId.empty() || productId != product->getIdentifier() || pId != product->getIdentifier())
        return rejectPurchase(pId, "the purchase data is for another product");
    // A signed report credits once: an order that the account record or the store's side of the
    // save folder holds is a replay. Each record keeps what the other holds too.
    if (ZEBRedeemedOrders::contains(orderId))
        return rejectPurchase(pId, "order already credited (the store's record holds it)");
    // Without a player record just this order is stored. With one, the record's whole order list,
    // now including this order, replaces it, so the store's record also takes over older orders.
    std::vector<std::string> redeemed{orderId};
    if (ZEBPlayerInfo* record = ZEBManager::getInstance()->getPlayerInfo()) {
        if (!record->addOrder(orderId)) return rejectPurchase(pId, "order already credited");
        redeemed = record->orderList;
    }
    // The order is recorded before anything is posted, so the same report delivered again while
    // the observers run is already refused.
    ZEBRedeemedOrders::add(redeemed);

    eng::Dictionary* detail = eng::Dictionary::create();
    detail->setObject(eng::String::create(productId), "productId");
    detail->setObject(eng::String::create(purchaseData), "purchaseData");
    detail->setObject(eng::String::create(dataSignature), "dataSignature");
    center()->postNotification("ZEB_BUY_GOLD_SUCC_WITH_DETAIL", detail);
    center()->postNotification("ZEB_BUY_GOLD_SUCC", eng::String::create(productId));
}

void ZEBGoldManager::getFreeGoldSucc(eng::Ref* object) {
    if (!object) return;
    auto* answer = dynamic_cast<eng::Dictionary*>(object);
    // The type of "num" is checked before it is read, because intForKey would turn a missing
    // amount into 0 and post it as a real answer.
    if (!answer || !dynamic_cast<eng::Integer*>(answer->objectForKey("num"))) {
        eng::log("GOLD: offer-wall answer without an amount");
        return;
    }
    const int num = answer->intForKey("num", 0);
    center()->postNotification("ZEB_GET_FREE_GOLD_SUCC", eng::Integer::create(num));
}
