#include "services/ZEBThirdPartyManager.h"

#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/x509.h>

#include <cstdint>
#include <vector>

#include "engine/base/Log.h"
#include "services/VexaJni.h"
#include "services/ZEBConfig.h"

int64_t zebDecimalValue(const std::string& answer) {
    size_t i = 0;
    bool negative = false;
    if (i < answer.size() && (answer[i] == '-' || answer[i] == '+')) negative = answer[i++] == '-';
    int64_t value = 0;
    for (; i < answer.size() && answer[i] >= '0' && answer[i] <= '9'; ++i) {
        int digit = answer[i] - '0';
        if (value > (INT64_MAX - digit) / 10) return negative ? INT64_MIN : INT64_MAX;
        value = value * 10 + digit;
    }
    return negative ? -value : value;
}

ZEBThirdPartyManager* ZEBThirdPartyManager::getInstance() {
    static ZEBThirdPartyManager* instance = new ZEBThirdPartyManager();
    return instance;
}

std::string ZEBThirdPartyManager::thirdPartOpt(int code, const std::string& argument) {
    return vexa_thirdpartOpt(code, argument.c_str());
}

void ZEBThirdPartyManager::initBuyIAP(const std::string& setting) {
    thirdPartOpt(OPT_IAP_INIT, setting);
}

void ZEBThirdPartyManager::loadProductInfo(const std::string& list) {
    thirdPartOpt(OPT_IAP_LOAD_PRODUCTS, list);
}

bool ZEBThirdPartyManager::isIAPInitSUcc() {
    // An answer that does not start with a number, such as "" or "true", counts as not
    // initialised.
    return zebDecimalValue(thirdPartOpt(OPT_IAP_IS_INIT, "")) != 0;
}

void ZEBThirdPartyManager::buyProduct(const std::string& sku) {
    thirdPartOpt(OPT_IAP_BUY, sku);
}

namespace {

// Standard base64 with or without padding; whitespace is skipped. False on any other character.
bool decodeBase64(const std::string& text, std::vector<unsigned char>& out) {
    out.clear();
    unsigned buffer = 0;
    int bits = 0;
    bool padding = false;
    for (char c : text) {
        int v;
        if (c >= 'A' && c <= 'Z')
            v = c - 'A';
        else if (c >= 'a' && c <= 'z')
            v = c - 'a' + 26;
        else if (c >= '0' && c <= '9')
            v = c - '0' + 52;
        else if (c == '+')
            v = 62;
        else if (c == '/')
            v = 63;
        else if (c == '=') {
            padding = true;
            continue;
        } else if (c == ' ' || c == '\n' || c == '\r' || c == '\t')
            continue;
        else
            return false;
        if (padding) return false;  // data after "="
        // Six bits enter per character and a byte leaves once eight are held. "TQ==" gives 19 and
        // 16, so the buffer is 1232 with 12 bits; shifting by 4 yields the byte 77 and leaves four
        // bits.
        buffer = (buffer << 6) | static_cast<unsigned>(v);
        bits += 6;
        if (bits >= 8) {
            bits -= 8;
            out.push_back(static_cast<unsigned char>((buffer >> bits) & 0xFF));
        }
    }
    // Six leftover bits mean a lone last character, too little for a byte; complete input leaves
    // 0, 2 or 4.
    return bits < 6;
}

}  // namespace

bool ZEBThirdPartyManager::verifyPurchase(const std::string& purchaseData, const std::string& signature) {
    // Only the key built in: nothing in the writable save folder is trusted to sign purchases.
    std::vector<unsigned char> key;
    if (IAP_STORE_PUBLIC_KEY[0] == '\0') {
        eng::log("ZEB: no store public key built in to verify a purchase with");
        return false;
    }
    if (!decodeBase64(IAP_STORE_PUBLIC_KEY, key)) {
        eng::log("ZEB: the store public key setting is not base64");
        return false;
    }
    std::vector<unsigned char> sig;
    if (signature.empty() || !decodeBase64(signature, sig) || sig.empty()) {
        eng::log("ZEB: purchase signature is not base64");
        return false;
    }
    const unsigned char* p = key.data();
    EVP_PKEY* pkey = d2i_PUBKEY(nullptr, &p, static_cast<long>(key.size()));
    if (!pkey) {
        ERR_clear_error();
        eng::log("ZEB: the store public key is unreadable");
        return false;
    }
    bool ok = false;
    if (EVP_MD_CTX* ctx = EVP_MD_CTX_new()) {
        ok = EVP_DigestVerifyInit(ctx, nullptr, EVP_sha256(), nullptr, pkey) == 1 &&
             EVP_DigestVerify(ctx, sig.data(), sig.size(),
                              reinterpret_cast<const unsigned char*>(purchaseData.data()),
                              purchaseData.size()) == 1;
        EVP_MD_CTX_free(ctx);
    }
    EVP_PKEY_free(pkey);
    if (!ok) {
        ERR_clear_error();
        eng::log("ZEB: purchase signature does not verify");
    }
    return ok;
}
