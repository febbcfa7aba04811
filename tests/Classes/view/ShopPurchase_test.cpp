// A gold purchase from the shop through the desktop Java side's store, in the started game: the
// store signs the purchase, the gold manager verifies it, the main layer credits and saves it, and
// the shop shows the new balance.
#include <gtest/gtest.h>

#include "engine/platform/JniHelper.h"
#include "services/JniNatives.h"
#include "services/VexaJni.h"
#include "services/ZEBConfig.h"
#include "services/ZEBGoldManager.h"
#include "services/ZEBThirdPartyManager.h"
#include "tests/Classes/app/AppTest.h"
#include "ui/WindowLayer.h"
#include "view/ShopView.h"

namespace {

using eng::JniHelper;

class ShopPurchaseTest : public apptest::AppTest {
protected:
    void SetUp() override {
        AppTest::SetUp();
        ASSERT_NE(startGame(), nullptr);
        advanceFrames(1);
        ASSERT_TRUE(registerQuorvaneNatives(gftest::jniEnv()));
        installDesktopPlatform(ZEBManager::getInstance()->getGameSaveFolder());
        // The desktop store opens (making its key pair) and sends the prices.
        ZEBGoldManager::getInstance()->initialize();
        drain();
        advanceFrames(1);
    }
    void TearDown() override {
        drain();
        setPlatform(nullptr);
        if (platform_) gftest::jniEnv()->DeleteGlobalRef(platform_);
        AppTest::TearDown();
    }

    void installDesktopPlatform(const std::string& folder) {
        JNIEnv* env = gftest::jniEnv();
        jclass cls = env->FindClass("com/quorvane/desktop/DesktopPlatform");
        ASSERT_NE(cls, nullptr);
        jstring path = JniHelper::newStringUTF(env, folder);
        jobject p = env->NewObject(cls, env->GetMethodID(cls, "<init>", "(Ljava/lang/String;)V"), path);
        ASSERT_FALSE(JniHelper::clearException(env));
        platform_ = env->NewGlobalRef(p);
        setPlatform(p);
        env->DeleteLocalRef(p);
        env->DeleteLocalRef(path);
        env->DeleteLocalRef(cls);
    }
    static void setPlatform(jobject p) {
        JNIEnv* env = gftest::jniEnv();
        jclass cls = env->FindClass(QUORVANE_JNI_CLASS);
        env->CallStaticVoidMethod(
            cls, env->GetStaticMethodID(cls, "setPlatform", "(Lcom/quorvane/QuorvanePlatform;)V"), p);
        JniHelper::clearException(env);
        env->DeleteLocalRef(cls);
    }
    // The Java side's queued answers, as the host runs them once a frame.
    static void drain() {
        JNIEnv* env = gftest::jniEnv();
        jclass cls = env->FindClass(QUORVANE_JNI_CLASS);
        env->CallStaticVoidMethod(cls, env->GetStaticMethodID(cls, "drainGameThreadQueue", "()V"));
        EXPECT_FALSE(JniHelper::clearException(env));
        env->DeleteLocalRef(cls);
    }
    static eng::Vec2 centreOf(eng::Node* node) {
        const eng::Size size = node->getContentSize();
        return node->convertToWorldSpace(eng::Vec2(size.width / 2, size.height / 2));
    }

    jobject platform_ = nullptr;
};

TEST_F(ShopPurchaseTest, APackBoughtInTheShopIsCreditedOnceSavedAndShown) {
    PlayerInfo* player = PlayerInfo::getInstance();
    const int before = player->curMoney;
    ShopView* shop = ShopView::open(ShopView::kReturnHome);
    ASSERT_NE(shop, nullptr);
    advanceSeconds(0.5);
    // The store's prices reached the shop.
    auto* price = dynamic_cast<eng::LabelTTF*>(shop->getPackNode(1)->getChildByTag(ShopView::kTagPrice));
    ASSERT_NE(price, nullptr);
    EXPECT_NE(price->getString(), "???");

    // Two quick taps on the 700-gold pack: one purchase.
    tap(centreOf(shop->getPackNode(1)));
    clock().advance(0.1);
    tap(centreOf(shop->getPackNode(1)));
    drain();
    EXPECT_EQ(player->curMoney, before + IAP_PRODUCT_GET_GOLD[1]);
    advanceFrames(1);
    drain();
    advanceFrames(1);
    EXPECT_EQ(player->curMoney, before + IAP_PRODUCT_GET_GOLD[1]);
    char shown[16];
    std::snprintf(shown, sizeof shown, "%03d", before + IAP_PRODUCT_GET_GOLD[1]);
    EXPECT_EQ(shop->getOwnLabel()->getString(), shown);

    // Saved: a restart reads the new balance and the order.
    PlayerInfo::reset();
    eng::FileUtils::getInstance()->purgeCachedEntries();
    EXPECT_EQ(PlayerInfo::getInstance()->curMoney, before + IAP_PRODUCT_GET_GOLD[1]);
    EXPECT_EQ(PlayerInfo::getInstance()->orderList.size(), 1u);
}

}  // namespace
