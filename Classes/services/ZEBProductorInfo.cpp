/*
 * Makes autoreleased products and finds one by identifier with a linear walk over the manager's
 * product list.
 */
#include "services/ZEBProductorInfo.h"

#include "services/ZEBManager.h"

ZEBProductorInfo* ZEBProductorInfo::create(const std::string& identifier, int gold, int index) {
    auto* p = new ZEBProductorInfo(identifier, gold, index);
    // The autorelease pool takes over the creating reference, so a caller that keeps the product
    // must retain it.
    p->autorelease();
    return p;
}

ZEBProductorInfo* ZEBProductorInfo::getProductBySkuId(const std::string& identifier) {
    eng::Array* list = ZEBManager::getInstance()->getProductInfoList();
    if (!list) return nullptr;
    for (eng::Ref* item : *list) {
        auto* product = dynamic_cast<ZEBProductorInfo*>(item);
        if (product && product->getIdentifier() == identifier) return product;
    }
    return nullptr;
}
