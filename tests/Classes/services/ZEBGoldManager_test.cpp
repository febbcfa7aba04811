// The gold manager: the store requests it sends, the price text, the purchase report (checked
// and verified against the desktop store's signature) and the offer-wall gold.
#include "services/ZEBGoldManager.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "ServicesTest.h"
#include "engine/platform/JniHelper.h"
#include "services/JniNatives.h"
#include "services/VexaJni.h"
#include "services/ZEBPlayerInfo.h"
#include "services/ZEBProductorInfo.h"
#include "services/ZEBRedeemedOrders.h"

namespace {

using Calls = std::vector<std::string>;
using eng::JniHelper;

const std::string kSku0 = IAP_PRODUCT_SKUs[0];
const std::string kSku1 = IAP_PRODUCT_SKUs[1];
const std::string kSku2 = IAP_PRODUCT_SKUs[2];

ZEBGoldManager* gold() {
    return ZEBGoldManager::getInstance();
}

ZEBProductorInfo* product(const std::string& sku) {
    return ZEBProductorInfo::getProductBySkuId(sku);
}

// Prices in pack order 0, 1, 2. The products must be loaded first, which startGame does.
std::vector<std::string> shownPrices() {
    return {product(kSku0)->showPrice(), product(kSku1)->showPrice(), product(kSku2)->showPrice()};
}

// With the recording Java side: the requests on the operation channel, prices and offer-wall gold.
class GoldManagerTest : public gftest::ServicesTest {
protected:
    void SetUp() override {
        ServicesTest::SetUp();
        // Connects the manager to the natives' notifications without starting the game, so tests
        // that skip startGame still see native reports handled.
        gold()->registerObservers();
        posts_ = new gftest::NotificationLog();
        // The log autoreleases itself on construction; this reference holds it until TearDown.
        posts_->retain();
        for (const char* name : {"ZEB_GET_PRICE_SUCC", "ZEB_BUY_GOLD_SUCC_WITH_DETAIL", "ZEB_BUY_GOLD_SUCC",
                                 "ZEB_GET_FREE_GOLD_SUCC"})
            posts_->listen(name);
    }
    void TearDown() override {
        // Released first so that the log's observers are gone before the facade is reset.
        posts_->release();
        ServicesTest::TearDown();
    }
    // Starts the game and throws away the Java calls that this causes, so a later takeCalls
    // returns only what the test itself triggered.
    void startGame() {
        ZEBManager::getInstance()->onGameStart();
        java().takeCalls();
    }
    std::vector<gftest::NotificationLog::Post>& posts() { return posts_->posts; }

private:
    gftest::NotificationLog* posts_ = nullptr;
};

TEST_F(GoldManagerTest, GameStartInitialisesTheStoreThenAsksForThePricesOfThePacks) {
    ZEBManager::getInstance()->onGameStart();
    Calls calls = java().takeCalls();
    // Starting the game may make further Java calls; only the first two and their order are fixed
    // here.
    ASSERT_GE(calls.size(), 2u);
    EXPECT_EQ(calls[0], "thirdpartOpt 0 \"" + std::string(IAP_STORE_SETTING) + "\"");
    // The identifiers are joined with ';' in pack order and without a trailing separator, as in
    // "a;b;c".
    EXPECT_EQ(calls[1], "thirdpartOpt 1 \"" + kSku0 + ";" + kSku1 + ";" + kSku2 + "\"");
    EXPECT_FALSE(logContains("not initialised"));
}

TEST_F(GoldManagerTest, WithoutAProductListThePriceRequestIsEmpty) {
    // startGame is not called, so no products are loaded; the request is still sent, with an empty
    // list.
    gold()->loadProductInfo();
    EXPECT_EQ(java().takeCalls(), Calls{"thirdpartOpt 1 \"\""});
}

TEST_F(GoldManagerTest, TheShopsPurchaseGoesThroughTheGoldManagerToTheStore) {
    startGame();
    ZEBManager::getInstance()->buyGold(kSku1, false);
    // A purchase is operation 3 and carries the bare pack identifier.
    EXPECT_EQ(java().takeCalls(), Calls{"thirdpartOpt 3 \"" + kSku1 + "\""});
    // Nothing is credited until the store reports.
    EXPECT_TRUE(posts().empty());
}

struct PriceCase {
    const char* what;
    std::string answer;
    std::vector<std::string> prices;  // shown prices of pack 0, 1, 2 afterwards
};

TEST_F(GoldManagerTest, PriceAnswersSetThePricesOfThePacksTheyName) {
    const std::string a = kSku0, b = kSku1, c = kSku2;
    const std::vector<PriceCase> cases = {
        {"all three", a + ":0,99 €;" + b + ":4,99 €;" + c + ":9,99 €", {"0,99 €", "4,99 €", "9,99 €"}},
        {"an entry without a price is skipped",
         a + ":0,99 €;" + b + ";" + c + ":2,99 €",
         {"0,99 €", "???", "2,99 €"}},
        {"a price holding ':' is dropped", a + ":1:00;" + b + ":$4.99", {"???", "$4.99", "???"}},
        {"a blank price is no price", a + "::;" + b + ":", {"???", "???", "???"}},
        {"unknown identifiers change nothing", "other:$1;" + a + "x:$2", {"???", "???", "???"}},
        {"a later entry replaces an earlier one", a + ":$1;" + a + ":$2", {"$2", "???", "???"}},
        {"identifiers match exactly", " " + a + ":$1;" + b + " :$2", {"???", "???", "???"}},
        {"empty pieces and a trailing ';'", ";;" + c + ":$9;", {"???", "???", "$9"}},
        {"empty", "", {"???", "???", "???"}},
        {"not a price text", "garbage", {"???", "???", "???"}},
        {"prices in any script", a + ":¥120;" + b + ":٤٫٩٩", {"¥120", "٤٫٩٩", "???"}},
    };
    for (const PriceCase& k : cases) {
        SCOPED_TRACE(k.what);
        startGame();
        posts().clear();
        gold()->getProductPriceSucc(eng::String::create(k.answer));
        EXPECT_EQ(shownPrices(), k.prices);
        // Each answer is announced exactly once and without an object, even when it changed no
        // price, so listeners have to read the prices from the products.
        ASSERT_EQ(posts().size(), 1u);
        EXPECT_EQ(posts()[0].name, "ZEB_GET_PRICE_SUCC");
        EXPECT_EQ(posts()[0].object.get(), nullptr);
    }
}

TEST_F(GoldManagerTest, PricesKeepTheirLastValuesThroughLaterAnswers) {
    startGame();
    gold()->getProductPriceSucc(eng::String::create(kSku0 + ":$0.99;" + kSku1 + ":$4.99"));
    // Only pack 1 changes, from $4.99 to $3.99; "junk" names no price and pack 0 keeps $0.99.
    gold()->getProductPriceSucc(eng::String::create(kSku1 + ":$3.99;junk"));
    gold()->getProductPriceSucc(eng::String::create(""));
    gold()->getProductPriceSucc(nullptr);
    EXPECT_EQ(shownPrices(), (std::vector<std::string>{"$0.99", "$3.99", "???"}));
    // The empty and the null answer alter nothing but are announced too, which makes four posts
    // for four answers.
    EXPECT_EQ(posts().size(), 4u);
}

TEST_F(GoldManagerTest, PricesFromTheJavaSideArriveThroughTheNative) {
    startGame();
    JNIEnv* env = gftest::jniEnv();
    jstring prices = JniHelper::newStringUTF(env, kSku2 + ":9,99 €");
    // Calls the exported function directly. It posts the text as a notification, and the manager
    // picks that up through the observers registered in SetUp.
    Java_com_quorvane_QuorvaneJniHelper_nativeGetProductPriceSucc(env, nullptr, prices);
    env->DeleteLocalRef(prices);
    EXPECT_EQ(product(kSku2)->showPrice(), "9,99 €");
    ASSERT_EQ(posts().size(), 1u);
    EXPECT_EQ(posts()[0].name, "ZEB_GET_PRICE_SUCC");
}

TEST_F(GoldManagerTest, OfferWallGoldIsPostedWhateverTheAmount) {
    JNIEnv* env = gftest::jniEnv();
    // Zero and negative amounts are passed on unchanged, so the manager applies no range check and
    // listeners must expect such values.
    for (int num : {45, 0, -5}) {
        SCOPED_TRACE(num);
        posts().clear();
        jstring info = JniHelper::newStringUTF(env, "offer wall");
        Java_com_quorvane_QuorvaneJniHelper_nativeGetFreeGoldSucc(env, nullptr, num, info);
        env->DeleteLocalRef(info);
        ASSERT_EQ(posts().size(), 1u);
        EXPECT_EQ(posts()[0].name, "ZEB_GET_FREE_GOLD_SUCC");
        auto* amount = dynamic_cast<eng::Integer*>(posts()[0].object.get());
        ASSERT_NE(amount, nullptr);
        EXPECT_EQ(amount->getValue(), num);
    }
}

TEST_F(GoldManagerTest, OfferWallAnswersWithoutAnAmountPostNothing) {
    gold()->getFreeGoldSucc(nullptr);
    // Numeric text is not enough: the amount has to come in a dictionary under "num", so "45"
    // posts nothing.
    gold()->getFreeGoldSucc(eng::String::create("45"));
    eng::Dictionary* noNum = eng::Dictionary::create();
    noNum->setObject(eng::String::create("x"), "info");
    // The dictionary has the right type but only an "info" entry, so there is no amount to
    // announce.
    gold()->getFreeGoldSucc(noNum);
    EXPECT_TRUE(posts().empty());
}

TEST_F(GoldManagerTest, APurchaseReportWithoutTheStoresKeyCreditsNothing) {
    startGame();
    // The save folder holds no store key: nothing can verify.
    eng::Dictionary* report = eng::Dictionary::create();
    report->setObject(eng::Integer::create(1), "type");
    report->setObject(eng::String::create(kSku0), "pId");
    report->setObject(
        eng::String::create("{\"orderId\":\"o1\",\"productId\":\"" + kSku0 + "\",\"purchaseState\":0}"),
        "purchaseData");
    report->setObject(eng::String::create("AAAA"), "dataSignature");
    // Type, pack, order and state are all in order here, so what stops the credit is the signature
    // check, which has no key to work with.
    gold()->buyGoldSucc(report);
    // Null and an object that is not a dictionary must be tolerated as well, without a post.
    gold()->buyGoldSucc(nullptr);
    gold()->buyGoldSucc(eng::String::create("report"));
    EXPECT_TRUE(posts().empty());
    EXPECT_TRUE(logContains("rejected"));
}

// With the desktop Java side: its store signs purchase data with its own key pair, whose public
// half lies in the save folder, where the game verifies reports against it.
class StorePurchaseTest : public gftest::EngineTest {
protected:
    // The order matters: the game start fixes the save folder, install() builds the desktop
    // platform on that folder, and initialize() then opens the store through the installed
    // platform. The log starts listening last, so nothing from the preparation is counted.
    void SetUp() override {
        EngineTest::SetUp();
        ASSERT_NE(gftest::jvm(), nullptr);
        ASSERT_TRUE(registerQuorvaneNatives(gftest::jniEnv()));
        ZEBManager::getInstance()->onGameStart();
        // The store puts its public key where the game looks for it only if both use the same
        // folder.
        ASSERT_EQ(ZEBManager::getInstance()->getGameSaveFolder() + "/",
                  eng::FileUtils::getInstance()->getWritablePath());
        install(ZEBManager::getInstance()->getGameSaveFolder());
        // Opens the store (making its key pair) and loads the products, as game start does.
        gold()->initialize();
        // The answers to the opening requests are still queued on the Java side; running them now
        // keeps them out of the test.
        drain();
        posts_ = new gftest::NotificationLog();
        posts_->retain();
        for (const char* name : {"ZEB_BUY_GOLD_SUCC_WITH_DETAIL", "ZEB_BUY_GOLD_SUCC", "nativeCallBuyGold"})
            posts_->listen(name);
    }
    void TearDown() override {
        posts_->release();
        // Answers still queued are delivered while the platform and the facade exist, before
        // either is taken away.
        drain();
        // The JVM holds the platform in a static, so it has to be cleared or it would stay in
        // place after this test.
        setPlatform(nullptr);
        JNIEnv* env = gftest::jniEnv();
        // SetUp may have stopped before install() made the references, so both are checked.
        if (platform_) env->DeleteGlobalRef(platform_);
        if (store_) env->DeleteGlobalRef(store_);
        ZEBManager::reset();
        EngineTest::TearDown();
    }

    // Builds a DesktopPlatform for the folder, takes the store object out of its field and makes
    // the platform the one that the JNI helper class uses.
    void install(const std::string& folder) {
        JNIEnv* env = gftest::jniEnv();
        jclass cls = env->FindClass("com/quorvane/desktop/DesktopPlatform");
        ASSERT_NE(cls, nullptr);
        jstring path = JniHelper::newStringUTF(env, folder);
        jobject p = env->NewObject(cls, env->GetMethodID(cls, "<init>", "(Ljava/lang/String;)V"), path);
        ASSERT_FALSE(JniHelper::clearException(env));
        jobject s =
            env->GetObjectField(p, env->GetFieldID(cls, "store", "Lcom/quorvane/desktop/DesktopStore;"));
        ASSERT_FALSE(JniHelper::clearException(env));
        // The local references are deleted below, so global ones keep both objects usable for the
        // whole test; TearDown deletes them.
        platform_ = env->NewGlobalRef(p);
        store_ = env->NewGlobalRef(s);
        setPlatform(p);
        env->DeleteLocalRef(s);
        env->DeleteLocalRef(p);
        env->DeleteLocalRef(path);
        env->DeleteLocalRef(cls);
    }
    // Passing null removes the current platform.
    static void setPlatform(jobject p) {
        JNIEnv* env = gftest::jniEnv();
        jclass cls = env->FindClass(QUORVANE_JNI_CLASS);
        env->CallStaticVoidMethod(
            cls, env->GetStaticMethodID(cls, "setPlatform", "(Lcom/quorvane/QuorvanePlatform;)V"), p);
        JniHelper::clearException(env);
        env->DeleteLocalRef(cls);
    }
    // Runs the Java side's queued answers, as the host does once a frame.
    static void drain() {
        JNIEnv* env = gftest::jniEnv();
        jclass cls = env->FindClass(QUORVANE_JNI_CLASS);
        env->CallStaticVoidMethod(cls, env->GetStaticMethodID(cls, "drainGameThreadQueue", "()V"));
        EXPECT_FALSE(JniHelper::clearException(env));
        env->DeleteLocalRef(cls);
    }
    // The desktop store's signature of `text` (base64).
    std::string sign(const std::string& text) {
        JNIEnv* env = gftest::jniEnv();
        jclass cls = env->GetObjectClass(store_);
        jstring t = JniHelper::newStringUTF(env, text);
        auto s = static_cast<jstring>(env->CallObjectMethod(
            store_, env->GetMethodID(cls, "sign", "(Ljava/lang/String;)Ljava/lang/String;"), t));
        EXPECT_FALSE(JniHelper::clearException(env));
        std::string out = JniHelper::jstring2string(env, s);
        // The method may have returned a Java null, so the reference is checked before it is
        // deleted.
        if (s) env->DeleteLocalRef(s);
        env->DeleteLocalRef(t);
        env->DeleteLocalRef(cls);
        return out;
    }
    // The Java side reports a purchase through the native.
    static void report(int type, const std::string& pId, const std::string& data,
                       const std::string& signature) {
        JNIEnv* env = gftest::jniEnv();
        jstring a = JniHelper::newStringUTF(env, pId), b = JniHelper::newStringUTF(env, data),
                c = JniHelper::newStringUTF(env, signature);
        // The native runs on the calling thread and its report is handled before it returns, so
        // takePosted can follow without a drain.
        Java_com_quorvane_QuorvaneJniHelper_nativeCallBuyGold(env, nullptr, type, a, b, c);
        env->DeleteLocalRef(a);
        env->DeleteLocalRef(b);
        env->DeleteLocalRef(c);
    }
    // Builds the JSON by joining strings with no escaping, so the identifiers must not contain
    // quotes or backslashes. For "GPA.1", "p" and 0 it gives
    // {"orderId":"GPA.1","productId":"p","purchaseState":0}.
    static std::string purchaseData(const std::string& orderId, const std::string& productId, int state) {
        return "{\"orderId\":\"" + orderId + "\",\"productId\":\"" + productId +
               "\",\"purchaseState\":" + std::to_string(state) + "}";
    }

    // The names posted since the last call, without the native report.
    std::vector<std::string> takePosted() {
        std::vector<std::string> names;
        for (auto& p : posts_->posts)
            if (p.name != "nativeCallBuyGold") names.push_back(p.name);
        lastPosts_ = std::move(posts_->posts);
        // A moved-from vector has no guaranteed content, so it is cleared explicitly.
        posts_->posts.clear();
        return names;
    }
    // Finds the first post of that name in the batch kept by the last takePosted, or null. The
    // pointer is invalid after the next takePosted.
    const gftest::NotificationLog::Post* lastPost(const std::string& name) const {
        for (auto& p : lastPosts_)
            if (p.name == name) return &p;
        return nullptr;
    }

    jobject platform_ = nullptr;

private:
    jobject store_ = nullptr;
    gftest::NotificationLog* posts_ = nullptr;
    std::vector<gftest::NotificationLog::Post> lastPosts_;
};

// A credit is exactly these two posts in this order, the detailed one first; comparing whole
// vectors also catches a duplicate.
const std::vector<std::string> kCredited = {"ZEB_BUY_GOLD_SUCC_WITH_DETAIL", "ZEB_BUY_GOLD_SUCC"};

TEST_F(StorePurchaseTest, ABuyThroughTheFacadeIsVerifiedAndAnnouncedWithItsDetail) {
    ZEBManager::getInstance()->buyGold(kSku1, false);
    // The store answers through the Java queue, so nothing arrives until it is drained.
    drain();
    // Stops the test if a post is missing, since the lastPost results are dereferenced below.
    ASSERT_EQ(takePosted(), kCredited);

    const auto* done = lastPost("ZEB_BUY_GOLD_SUCC");
    auto* id = dynamic_cast<eng::String*>(done->object.get());
    ASSERT_NE(id, nullptr);
    EXPECT_EQ(id->getString(), kSku1);

    const auto* native = lastPost("nativeCallBuyGold");
    auto* sent = dynamic_cast<eng::Dictionary*>(native->object.get());
    auto* detail = dynamic_cast<eng::Dictionary*>(lastPost("ZEB_BUY_GOLD_SUCC_WITH_DETAIL")->object.get());
    ASSERT_NE(sent, nullptr);
    ASSERT_NE(detail, nullptr);
    // The detail holds these three entries and no others.
    EXPECT_EQ(detail->allKeys(), (std::vector<std::string>{"dataSignature", "productId", "purchaseData"}));
    EXPECT_EQ(detail->valueForKey("productId"), kSku1);
    // The signature covers the exact text of the purchase data, so the detail must carry that text
    // unchanged and not a re-serialised copy.
    EXPECT_EQ(detail->valueForKey("purchaseData"), sent->valueForKey("purchaseData"));
    EXPECT_EQ(detail->valueForKey("dataSignature"), sent->valueForKey("dataSignature"));
}

TEST_F(StorePurchaseTest, CancelledAndRefusedPurchasesCreditNothing) {
    JNIEnv* env = gftest::jniEnv();
    jclass cls = env->GetObjectClass(platform_);
    // Makes the desktop store turn purchases down from here on; the setting belongs to the
    // platform object that this test installed.
    env->CallVoidMethod(platform_, env->GetMethodID(cls, "setApprovePurchases", "(Z)V"), JNI_FALSE);
    ASSERT_FALSE(JniHelper::clearException(env));
    env->DeleteLocalRef(cls);
    ZEBManager::getInstance()->buyGold(kSku0, false);
    ZEBManager::getInstance()->buyGold("not.a.pack", false);
    drain();
    EXPECT_TRUE(takePosted().empty());
    // The store did report back, so the missing credit comes from the manager refusing the report
    // and not from silence.
    EXPECT_NE(lastPost("nativeCallBuyGold"), nullptr);
}

// One purchase report and whether it must credit. A null signature means that the store signs the
// data, an empty one sends the report unsigned, and other text is sent as it stands, except for
// the marker "use signedData".
struct ReportCase {
    const char* what;
    int type;
    std::string pId;
    std::string data;
    // Signed by the store unless `signature` is given.
    const char* signature;
    bool credited;
};

TEST_F(StorePurchaseTest, OnlyACompleteSignedReportForThePackItNamesCredits) {
    // This data is never reported itself; it only supplies a genuine signature for the forged
    // case.
    const std::string signedData = purchaseData("GPA.1", kSku0, 0);
    // Most refused cases carry a valid signature, so each one fails because of the field that its
    // name gives. Order identifiers differ from case to case, so the refusal of an order already
    // credited cannot hide the reason under test.
    const std::vector<ReportCase> cases = {
        {"complete", 1, kSku0, purchaseData("GPA.2", kSku0, 0), nullptr, true},
        {"not completed", 0, kSku0, purchaseData("GPA.3", kSku0, 0), nullptr, false},
        {"type 2", 2, kSku0, purchaseData("GPA.4", kSku0, 0), nullptr, false},
        {"unknown pack", 1, "other", purchaseData("GPA.5", "other", 0), nullptr, false},
        {"empty order identifier", 1, kSku0, purchaseData("", kSku0, 0), nullptr, false},
        {"productId differs from pId", 1, kSku0, purchaseData("GPA.6", kSku2, 0), nullptr, false},
        {"pId differs from productId", 1, kSku2, purchaseData("GPA.7", kSku0, 0), nullptr, false},
        {"empty productId", 1, kSku0, purchaseData("GPA.8", "", 0), nullptr, false},
        {"not purchased", 1, kSku0, purchaseData("GPA.9", kSku0, 1), nullptr, false},
        {"purchaseState missing", 1, kSku0, "{\"orderId\":\"GPA.10\",\"productId\":\"" + kSku0 + "\"}",
         nullptr, false},
        {"purchaseState as text", 1, kSku0,
         "{\"orderId\":\"GPA.11\",\"productId\":\"" + kSku0 + "\",\"purchaseState\":\"0\"}", nullptr, false},
        {"orderId not a text", 1, kSku0,
         "{\"orderId\":12,\"productId\":\"" + kSku0 + "\",\"purchaseState\":0}", nullptr, false},
        {"purchase data not JSON", 1, kSku0, "orderId=GPA.12", nullptr, false},
        {"purchase data a JSON array", 1, kSku0, "[1,2]", nullptr, false},
        {"unsigned", 1, kSku0, purchaseData("GPA.13", kSku0, 0), "", false},
        {"signature not base64", 1, kSku0, purchaseData("GPA.14", kSku0, 0), "not base64!", false},
        {"forged: data changed after signing", 1, kSku2, purchaseData("GPA.1", kSku2, 0), "use signedData",
         false},
    };
    const std::string signedSignature = sign(signedData);
    for (const ReportCase& k : cases) {
        SCOPED_TRACE(k.what);
        // In the forged case the signature was made for order GPA.1 with pack 0, while the
        // reported data names pack 2 under the same order. The signature is real but belongs to
        // other text, so it does not verify.
        std::string signature = !k.signature                                   ? sign(k.data)
                                : std::string(k.signature) == "use signedData" ? signedSignature
                                                                               : std::string(k.signature);
        report(k.type, k.pId, k.data, signature);
        // The result is either both credit posts or none; a single one of them fails too.
        EXPECT_EQ(takePosted(), k.credited ? kCredited : std::vector<std::string>{});
    }
}

TEST_F(StorePurchaseTest, ARejectedReportLogsWhy) {
    report(1, kSku0, purchaseData("GPA.20", kSku0, 0), "");
    EXPECT_TRUE(takePosted().empty());
    EXPECT_TRUE(
        logContains("purchase report for '" + kSku0 + "' rejected: the store's signature does not verify"));
}

TEST_F(StorePurchaseTest, ASignedReportCreditsItsOrderOnce) {
    // Creating the record is enough for the crediting code to find it, so it must exist before the
    // report; credited orders appear in its orderList.
    ZEBPlayerInfo record;
    const std::string data = purchaseData("GPA.30", kSku2, 0);
    const std::string signature = sign(data);
    report(1, kSku2, data, signature);
    EXPECT_EQ(takePosted(), kCredited);
    EXPECT_EQ(record.orderList, std::vector<std::string>{"GPA.30"});
    // The same data and signature still verify; it is the order identifier that is recognised, and
    // the list does not grow.
    report(1, kSku2, data, signature);
    EXPECT_TRUE(takePosted().empty());
    EXPECT_TRUE(logContains("order already credited"));
    EXPECT_EQ(record.orderList, std::vector<std::string>{"GPA.30"});
}

}  // namespace

namespace {

// The store's side of the save folder keeps every credited order too: a report is refused when
// either record holds its order, so replacing the account file credits nothing again.
TEST_F(StorePurchaseTest, EitherRecordRefusesAnOrderItHolds) {
    const std::string ledger = writableDir().file(ZEBRedeemedOrders::kFileName);
    // Reports a correctly signed purchase of pack 0 for the order and tells whether both credit
    // posts followed. Only the records can make it return false, as everything else in the report
    // is valid.
    auto credit = [&](const std::string& order) {
        const std::string data = purchaseData(order, kSku0, 0);
        report(1, kSku0, data, sign(data));
        return takePosted() == kCredited;
    };
    {
        // Each block has its own record, which serves as the account only until the block ends.
        ZEBPlayerInfo record;
        record.orderList = {"GPA.old"};
        ASSERT_TRUE(credit("GPA.40"));
        EXPECT_EQ(record.orderList, (std::vector<std::string>{"GPA.old", "GPA.40"}));
    }
    // Starts as false, so the true expected below can only come from read().
    bool sealed = false;
    // The store's record also holds GPA.old, which was only in the account: a credit writes the
    // account's earlier orders as well as the new one.
    EXPECT_EQ(ZEBRedeemedOrders::read(&sealed), (std::vector<std::string>{"GPA.old", "GPA.40"}));
    EXPECT_TRUE(sealed);

    // The account replaced by one that never saw the order.
    {
        ZEBPlayerInfo replaced;
        // This account is empty, so the refusal comes from the store's record alone.
        EXPECT_FALSE(credit("GPA.40"));
        EXPECT_TRUE(logContains("rejected: order already credited (the store's record holds it)"));
        EXPECT_TRUE(replaced.orderList.empty());
        EXPECT_TRUE(credit("GPA.41"));
    }
    // The store's record removed: the account still refuses, and the next credit writes both again.
    std::filesystem::remove(ledger);
    {
        ZEBPlayerInfo record;
        record.orderList = {"GPA.40", "GPA.41"};
        // Here the roles are reversed: the store's record is gone and only the account knows the
        // order.
        EXPECT_FALSE(credit("GPA.41"));
        EXPECT_TRUE(credit("GPA.42"));
    }
    // GPA.old is missing because the file that held it was removed and this account never had it.
    // The new file is built from the account's two orders plus GPA.42.
    EXPECT_EQ(ZEBRedeemedOrders::read(), (std::vector<std::string>{"GPA.40", "GPA.41", "GPA.42"}));
}

TEST_F(StorePurchaseTest, AnEditedStoreRecordIsNoticedAndItsOrdersStillCount) {
    const std::string ledger = writableDir().file(ZEBRedeemedOrders::kFileName);
    // The seal is computed for GPA.50 alone while the list also names GPA.51, as if an order had
    // been added by hand.
    gftest::writeFile(ledger, "{\"orders\": [\"GPA.50\", \"GPA.51\"], \"seal\": \"" +
                                  ZEBRedeemedOrders::seal({"GPA.50"}) + "\"}");
    // Starts as true, so read() has to clear it for the check below to pass.
    bool sealed = true;
    EXPECT_EQ(ZEBRedeemedOrders::read(&sealed), (std::vector<std::string>{"GPA.50", "GPA.51"}));
    EXPECT_FALSE(sealed);
    EXPECT_TRUE(
        logContains("GOLD: desktop/redeemed_orders.json: does not match its seal; its orders still count"));

    ZEBPlayerInfo record;
    const std::string data = purchaseData("GPA.51", kSku0, 0);
    // The signature is valid and the account is empty, so the order is refused because the record
    // lists it, broken seal or not.
    report(1, kSku0, data, sign(data));
    EXPECT_TRUE(takePosted().empty());
    // A new order credits, and the record is sealed again with every order it held.
    const std::string fresh = purchaseData("GPA.52", kSku0, 0);
    report(1, kSku0, fresh, sign(fresh));
    EXPECT_EQ(takePosted(), kCredited);
    EXPECT_EQ(ZEBRedeemedOrders::read(&sealed), (std::vector<std::string>{"GPA.50", "GPA.51", "GPA.52"}));
    EXPECT_TRUE(sealed);

    // Text that is not JSON, orders that are not strings, and a proper list with no seal: each
    // must read as unsealed.
    for (const std::string& damaged : {std::string("not json"), std::string("{\"orders\": [1, 2]}"),
                                       std::string("{\"orders\": [\"GPA.53\"]}")}) {
        gftest::writeFile(ledger, damaged);
        // The comma operator runs read() first and then tests the flag it set. The inner
        // parentheses keep the macro from taking the comma as an argument separator.
        EXPECT_FALSE((ZEBRedeemedOrders::read(&sealed), sealed)) << damaged;
    }
}

}  // namespace
