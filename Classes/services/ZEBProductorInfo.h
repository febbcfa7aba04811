#pragma once
// One gold pack of the store: its product identifier, the gold one purchase credits, its position
// in the product list and the display price the store sent (empty until prices arrive).

#include <string>

#include "engine/base/base.h"

class ZEBProductorInfo : public eng::Ref {
public:
    static ZEBProductorInfo* create(const std::string& identifier, int gold, int index);

    const std::string& getIdentifier() const { return identifier_; }
    int getGold() const { return gold_; }
    int getIndex() const { return index_; }
    const std::string& getPrice() const { return price_; }
    void setPrice(const std::string& price) { price_ = price; }

    // The price, or "???" while there is none.
    std::string showPrice() const { return price_.empty() ? "???" : price_; }

    // The first product of the facade's product list with exactly this identifier; null when there
    // is none (or no list before game start).
    static ZEBProductorInfo* getProductBySkuId(const std::string& identifier);

private:
    ZEBProductorInfo(const std::string& identifier, int gold, int index)
        : identifier_(identifier), gold_(gold), index_(index) {}

    std::string identifier_;
    int gold_ = 0;
    int index_ = 0;
    std::string price_;
};
