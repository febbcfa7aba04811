#include "services/ZEBRedeemedOrders.h"

#include <openssl/evp.h>
#include <openssl/hmac.h>

#include <algorithm>
#include <exception>

#include <json/reader.h>
#include <json/value.h>

#include "engine/base/Log.h"
#include "storage/BteaFile.h"
#include "storage/DataKey.h"
#include "storage/FileAccess.h"
#include "storage/SaveFolder.h"

namespace {

constexpr const char* kFile = ZEBRedeemedOrders::kFileName;
// A record of this many bytes holds far more orders than a player buys.
constexpr size_t kMaxBytes = 4u << 20;

}  // namespace

std::string ZEBRedeemedOrders::seal(const std::vector<std::string>& orderIds) {
    // Each order with its length in front, so that no two lists give the same text.
    std::string text = "glyphfall redeemed orders 1\n";
    for (const std::string& order : orderIds) text += std::to_string(order.size()) + ":" + order + "\n";
    unsigned char mac[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    if (!HMAC(EVP_sha256(), oak::dataKey(), static_cast<int>(oak::kDataKeyLength),
              reinterpret_cast<const unsigned char*>(text.data()), text.size(), mac, &length))
        return "";
    static const char digits[] = "0123456789abcdef";
    std::string hex;
    for (unsigned int i = 0; i < length; ++i) {
        hex += digits[mac[i] >> 4];
        hex += digits[mac[i] & 15];
    }
    return hex;
}

std::vector<std::string> ZEBRedeemedOrders::read(bool* sealed) {
    if (sealed) *sealed = true;
    std::vector<std::string> orders;
    const std::string& folder = oak::gameSaveFolder();
    if (folder.empty()) return orders;
    std::vector<unsigned char> bytes;
    if (!oak::readFileThroughSearchPaths(folder + "/" + kFile, bytes)) return orders;  // none yet
    auto damaged = [&](const char* why) {
        eng::log("GOLD: %s: %s; its orders still count", kFile, why);
        if (sealed) *sealed = false;
        return orders;
    };
    if (bytes.size() > kMaxBytes) return damaged("too large to be read");
    Json::Value document;
    try {
        if (!Json::Reader().parse(std::string(bytes.begin(), bytes.end()), document, false) ||
            !document.isObject())
            return damaged("not a JSON object");
    } catch (const std::exception&) {
        return damaged("not a JSON object");
    }
    const Json::Value& list = document["orders"];
    bool texts = list.isArray() || list.isNull();
    if (list.isArray()) {
        for (const Json::Value& order : list) {
            if (order.isString())
                orders.push_back(order.asString());
            else
                texts = false;
        }
    }
    if (!texts) return damaged("\"orders\" is not a list of texts");
    const Json::Value& mark = document["seal"];
    if (!mark.isString() || mark.asString() != seal(orders)) return damaged("does not match its seal");
    return orders;
}

bool ZEBRedeemedOrders::contains(const std::string& orderId) {
    const std::vector<std::string> orders = read();
    return std::find(orders.begin(), orders.end(), orderId) != orders.end();
}

bool ZEBRedeemedOrders::add(const std::vector<std::string>& orderIds) {
    if (oak::gameSaveFolder().empty()) return false;
    bool sealed = true;
    std::vector<std::string> orders = read(&sealed);
    const size_t before = orders.size();
    for (const std::string& order : orderIds)
        if (std::find(orders.begin(), orders.end(), order) == orders.end()) orders.push_back(order);
    if (orders.size() == before && sealed) return true;
    Json::Value document(Json::objectValue);
    Json::Value& list = document["orders"] = Json::Value(Json::arrayValue);
    for (const std::string& order : orders) list.append(order);
    document["seal"] = seal(orders);
    const std::string text = document.toStyledString();
    if (!quorvane_SaveFile(kFile, text.data(), text.size())) {
        eng::log("GOLD: %s: not saved", kFile);
        return false;
    }
    return true;
}
