// One gold pack: its shown price and the look-up by store identifier in the facade's list.
#include "services/ZEBProductorInfo.h"

#include <gtest/gtest.h>

#include "ServicesTest.h"

namespace {

class ZEBProductorInfoTest : public gftest::ServicesTest {};

TEST_F(ZEBProductorInfoTest, ThePriceShowsAsQuestionMarksUntilTheStoreSendsOne) {
    ZEBProductorInfo* p = ZEBProductorInfo::create("gold60", 60, 0);
    EXPECT_EQ(p->showPrice(), "???");
    p->setPrice("$0.99");
    EXPECT_EQ(p->showPrice(), "$0.99");
    EXPECT_EQ(p->getPrice(), "$0.99");
    // Setting an empty price counts as having none, so the placeholder comes back even after a
    // real price was shown.
    p->setPrice("");
    EXPECT_EQ(p->showPrice(), "???");
}

TEST_F(ZEBProductorInfoTest, LookUpIsByExactIdentifierInListOrder) {
    ZEBManager::getInstance()->onGameStart();
    eng::Array* list = ZEBManager::getInstance()->getProductInfoList();
    ASSERT_NE(list, nullptr);
    auto* first = dynamic_cast<ZEBProductorInfo*>(list->objectAtIndex(1));
    // The appended entry repeats the identifier of the one at index 1, so a look-up that preferred
    // the last match would return this object instead of first.
    list->addObject(ZEBProductorInfo::create(IAP_PRODUCT_SKUs[1], 1, 3));
    EXPECT_EQ(ZEBProductorInfo::getProductBySkuId(IAP_PRODUCT_SKUs[1]), first);
    const std::string sku = IAP_PRODUCT_SKUs[0];
    // Near misses: a trailing space, a lost first character, an empty string and an upper-case
    // word. Trimming or partial matching would wrongly find a pack.
    for (const std::string& near : {sku + " ", sku.substr(1), std::string(), std::string("GOLD")})
        EXPECT_EQ(ZEBProductorInfo::getProductBySkuId(near), nullptr) << near;
}

}  // namespace
