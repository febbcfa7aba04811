// A purchase report comes from outside the game: any purchase data, signed by the store (the build's
// desktop store key) or not, credits at most once, and only a purchased order of the pack reported.
#include <json/reader.h>
#include <openssl/evp.h>
#include <openssl/x509.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string>
#include <vector>

#include "engine/base/base.h"
#include "engine/core/core.h"
#include "services/ZEBConfig.h"
#include "services/ZEBGoldManager.h"
#include "services/ZEBManager.h"
#include "services/ZEBPlayerInfo.h"
#include "services/ZEBRedeemedOrders.h"

namespace {

// The desktop store's private half, made by the build beside the public one it builds in; none when
// the build was given a store key of its own (then only unsigned reports are tried).
EVP_PKEY* storeKey() {
#ifdef GF_STORE_KEY_DIR
    FILE* f = std::fopen(GF_STORE_KEY_DIR "/store_private_key.der", "rb");
    if (!f) return nullptr;
    std::vector<unsigned char> der;
    int c;
    while ((c = std::fgetc(f)) != EOF) der.push_back(static_cast<unsigned char>(c));
    std::fclose(f);
    const unsigned char* p = der.data();
    return d2i_AutoPrivateKey(nullptr, &p, static_cast<long>(der.size()));
#else
    return nullptr;
#endif
}

std::string sign(EVP_PKEY* key, const std::string& text) {
    EVP_MD_CTX* ctx = EVP_MD_CTX_new();
    size_t length = 0;
    std::vector<unsigned char> sig;
    if (EVP_DigestSignInit(ctx, nullptr, EVP_sha256(), nullptr, key) != 1 ||
        EVP_DigestSign(ctx, nullptr, &length, reinterpret_cast<const unsigned char*>(text.data()),
                       text.size()) != 1)
        std::abort();
    sig.resize(length);
    if (EVP_DigestSign(ctx, sig.data(), &length, reinterpret_cast<const unsigned char*>(text.data()),
                       text.size()) != 1)
        std::abort();
    EVP_MD_CTX_free(ctx);
    std::string out(4 * ((length + 2) / 3) + 1, '\0');
    const int n =
        EVP_EncodeBlock(reinterpret_cast<unsigned char*>(out.data()), sig.data(), static_cast<int>(length));
    out.resize(static_cast<size_t>(n));
    return out;
}

class Record : public ZEBPlayerInfo {
public:
    void saveObject() override {}
};

int credited = 0;
class Observer : public eng::Ref {};

// Whether the purchase data is a purchased order of `product`, read here on its own.
bool isPurchaseOf(const std::string& text, const std::string& product) {
    Json::Value data;
    Json::Reader reader;
    try {
        if (!reader.parse(text, data, false) || !data.isObject()) return false;
    } catch (const std::exception&) {
        return false;
    }
    const Json::Value& state = data["purchaseState"];
    return state.isIntegral() && state.asDouble() == 0.0 && data["orderId"].isString() &&
           !data["orderId"].asString().empty() && data["productId"].isString() &&
           data["productId"].asString() == product;
}

eng::Dictionary* report(const std::string& pId, const std::string& text, const std::string& signature) {
    eng::Dictionary* d = eng::Dictionary::create();
    d->setObject(eng::Integer::create(1), "type");
    d->setObject(eng::String::create(pId), "pId");
    d->setObject(eng::String::create(text), "purchaseData");
    d->setObject(eng::String::create(signature), "dataSignature");
    return d;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static EVP_PKEY* key = [] {
        char pattern[] = "/tmp/fuzz_purchase_XXXXXX";
        const char* dir = mkdtemp(pattern);
        if (!dir) std::abort();
        eng::FileUtils::getInstance()->setWritablePath(dir);
        // As at game start: the save folder, the packs, the gold manager's observers.
        ZEBManager::getInstance()->onGameStart();
        eng::NotificationCenter::getInstance()->addObserver(
            new Observer(), [](eng::Ref*) { ++credited; }, "ZEB_BUY_GOLD_SUCC");
        return storeKey();
    }();
    if (size < 1 || size > 4096) return 0;
    const std::string pId = IAP_PRODUCT_SKUs[data[0] % 3];
    const std::string text(reinterpret_cast<const char*>(data + 1), size - 1);

    // Each input is a first purchase: neither the account nor the store's record has seen it.
    std::remove((eng::FileUtils::getInstance()->getWritablePath() + ZEBRedeemedOrders::kFileName).c_str());
    Record* record = new Record();
    ZEBManager::getInstance()->setPlayerInfo(record);
    credited = 0;
    ZEBGoldManager* gold = ZEBGoldManager::getInstance();
    // Unsigned, and with a signature of other data: never a purchase.
    gold->buyGoldSucc(report(pId, text, ""));
    gold->buyGoldSucc(report(pId, text, "AAAA"));
    if (key) gold->buyGoldSucc(report(pId, text, sign(key, text + " ")));
    if (credited != 0) std::abort();
    if (key) {
        const std::string signature = sign(key, text);
        gold->buyGoldSucc(report(pId, text, signature));
        if (credited != (isPurchaseOf(text, pId) ? 1 : 0)) std::abort();
        // The same report again is a replay.
        gold->buyGoldSucc(report(pId, text, signature));
        if (credited > 1) std::abort();
    }
    ZEBManager::getInstance()->setPlayerInfo(nullptr);
    record->release();
    eng::AutoreleasePool::getInstance()->drain();
    return 0;
}
