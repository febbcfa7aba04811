#pragma once
// The store's side of the record of redeemed purchases: every order identifier the game has
// credited, kept in the desktop store's folder of the save folder (kFileName, beside the store's own
// records) as well as in the account file, which the player can edit or replace. The gold manager
// refuses a report whose order either record holds.
//
// The file is one JSON object, {"orders": [identifiers], "seal": hex}, whose seal is an HMAC-SHA256
// of the orders keyed with the build's data key. A list that does not match its seal is logged and
// its orders still count: an edited record refuses more, never less. Without a save folder nothing
// is kept. Game-loop thread only.

#include <string>
#include <vector>

class ZEBRedeemedOrders {
public:
    // Below the game save folder.
    static constexpr const char* kFileName = "desktop/redeemed_orders.json";

    // Whether the record holds the order.
    static bool contains(const std::string& orderId);
    // Adds the orders not there yet and writes the record atomically. False (logged) when it cannot be
    // written; the old record then stays.
    static bool add(const std::vector<std::string>& orderIds);
    // Every order of the record, in the order they were added; *sealed (when given) says whether the
    // list matched its seal (a missing record matches).
    static std::vector<std::string> read(bool* sealed = nullptr);
    // The seal of a list of orders, as hex.
    static std::string seal(const std::vector<std::string>& orderIds);
};
