// The desktop Java side: each operation carried out locally, answers delivered to the natives
// through the game-loop queue, files kept in the save folder.
#include <gtest/gtest.h>
#include <json/json.h>

#include <openssl/evp.h>
#include <openssl/x509.h>
#include <sys/stat.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "ServicesTest.h"
#include "engine/platform/JniHelper.h"
#include "services/JniNatives.h"
#include "services/VexaJni.h"
#include "services/ZEBProductorInfo.h"

namespace {

using eng::JniHelper;

// A file that is missing or empty gives an empty string, so searches in the result fail as plain
// expectations. Binary mode keeps line ends as they were written.
std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Runs the C++ managers against a real Java DesktopPlatform. Calls go from the managers through
// the static Java class to the installed platform; answers wait in a Java queue until drain()
// hands them to the registered natives, which post notifications that posts_ records. A test
// therefore listens first, acts, drains and then looks at the posts.
class DesktopPlatformTest : public gftest::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        ASSERT_NE(gftest::jvm(), nullptr);
        // The natives are registered before a platform is installed, so that every queued answer
        // has a C++ function to arrive at.
        ASSERT_TRUE(registerQuorvaneNatives(gftest::jniEnv()));
        ZEBManager::getInstance()->setGameSaveFolder(writableDir().path());
        install(writableDir().path());
        posts_ = new gftest::NotificationLog();
        posts_->retain();
    }
    void TearDown() override {
        posts_->release();
        // The queue belongs to a static Java class and outlives this test. Emptying it while the
        // platform and the manager still exist keeps late answers out of the next test.
        drain();
        setPlatform(nullptr);
        ZEBManager::reset();
        EngineTest::TearDown();
    }

    // A new desktop platform on `folder`, installed as the Java side.
    void install(const std::string& folder) {
        JNIEnv* env = gftest::jniEnv();
        jclass cls = env->FindClass("com/quorvane/desktop/DesktopPlatform");
        ASSERT_NE(cls, nullptr);
        jmethodID ctor = env->GetMethodID(cls, "<init>", "(Ljava/lang/String;)V");
        // Tests call install again on the same folder to play a restart: the new Java object
        // starts with fresh fields, so only what was written to files carries over.
        jstring path = JniHelper::newStringUTF(env, folder);
        jobject p = env->NewObject(cls, ctor, path);
        ASSERT_FALSE(JniHelper::clearException(env));
        setPlatform(p);
        // The new platform is already in place when the reference to the old one is dropped. The
        // member needs a global reference because the local one is deleted just below, while later
        // calls still use the object.
        if (platform_) env->DeleteGlobalRef(platform_);
        platform_ = env->NewGlobalRef(p);
        env->DeleteLocalRef(p);
        env->DeleteLocalRef(path);
        env->DeleteLocalRef(cls);
    }
    // A null argument takes the platform out again, as TearDown does.
    static void setPlatform(jobject p) {
        JNIEnv* env = gftest::jniEnv();
        jclass cls = env->FindClass(QUORVANE_JNI_CLASS);
        jmethodID set = env->GetStaticMethodID(cls, "setPlatform", "(Lcom/quorvane/QuorvanePlatform;)V");
        env->CallStaticVoidMethod(cls, set, p);
        JniHelper::clearException(env);
        env->DeleteLocalRef(cls);
    }
    // A global reference keeps its Java object alive until it is deleted explicitly. This runs
    // after TearDown, when no test code uses the platform any more.
    ~DesktopPlatformTest() override {
        if (platform_) gftest::jniEnv()->DeleteGlobalRef(platform_);
    }

    // Runs the Java side's queued answers, as the host does once a frame.
    static void drain() {
        JNIEnv* env = gftest::jniEnv();
        jclass cls = env->FindClass(QUORVANE_JNI_CLASS);
        jmethodID m = env->GetStaticMethodID(cls, "drainGameThreadQueue", "()V");
        env->CallStaticVoidMethod(cls, m);
        // An exception thrown by a queued answer shows up here, as a failure of the test that
        // drained it, and is cleared so that later JNI calls can run.
        EXPECT_FALSE(JniHelper::clearException(env));
        env->DeleteLocalRef(cls);
    }

    // Platform settings and state.
    void callInt(const char* name, int value) {
        JNIEnv* env = gftest::jniEnv();
        jclass cls = env->GetObjectClass(platform_);
        // JNI looks a method up by exact name and signature; (I)V means one int and no result. The
        // helpers below differ in this signature and in the argument they pass, so a setter on the
        // Java side must keep its parameter type to be found.
        env->CallVoidMethod(platform_, env->GetMethodID(cls, name, "(I)V"), static_cast<jint>(value));
        EXPECT_FALSE(JniHelper::clearException(env));
        env->DeleteLocalRef(cls);
    }
    void callText(const char* name, const std::string& value) {
        JNIEnv* env = gftest::jniEnv();
        jclass cls = env->GetObjectClass(platform_);
        jstring s = JniHelper::newStringUTF(env, value);
        env->CallVoidMethod(platform_, env->GetMethodID(cls, name, "(Ljava/lang/String;)V"), s);
        EXPECT_FALSE(JniHelper::clearException(env));
        env->DeleteLocalRef(s);
        env->DeleteLocalRef(cls);
    }
    void callBool(const char* name, bool value) {
        JNIEnv* env = gftest::jniEnv();
        jclass cls = env->GetObjectClass(platform_);
        env->CallVoidMethod(platform_, env->GetMethodID(cls, name, "(Z)V"), static_cast<jboolean>(value));
        EXPECT_FALSE(JniHelper::clearException(env));
        env->DeleteLocalRef(cls);
    }
    bool getBool(const char* name) {
        JNIEnv* env = gftest::jniEnv();
        jclass cls = env->GetObjectClass(platform_);
        bool v = env->CallBooleanMethod(platform_, env->GetMethodID(cls, name, "()Z"));
        env->DeleteLocalRef(cls);
        return v;
    }
    std::string getText(const char* name) {
        JNIEnv* env = gftest::jniEnv();
        jclass cls = env->GetObjectClass(platform_);
        auto s = static_cast<jstring>(
            env->CallObjectMethod(platform_, env->GetMethodID(cls, name, "()Ljava/lang/String;")));
        std::string v = JniHelper::jstring2string(env, s);
        if (s) env->DeleteLocalRef(s);
        env->DeleteLocalRef(cls);
        return v;
    }

    gftest::NotificationLog& posts() { return *posts_; }
    // The text a method of the platform returns, given no argument or one text.
    std::string textOf(const char* name, const char* argument = nullptr) {
        JNIEnv* env = gftest::jniEnv();
        jclass cls = env->GetObjectClass(platform_);
        jstring result = nullptr;
        // A null argument picks the Java method without parameters. An empty text is still an
        // argument and picks the one that takes a String.
        if (argument) {
            jstring a = JniHelper::newStringUTF(env, argument);
            result = static_cast<jstring>(env->CallObjectMethod(
                platform_, env->GetMethodID(cls, name, "(Ljava/lang/String;)Ljava/lang/String;"), a));
            env->DeleteLocalRef(a);
        } else {
            result = static_cast<jstring>(
                env->CallObjectMethod(platform_, env->GetMethodID(cls, name, "()Ljava/lang/String;")));
        }
        EXPECT_FALSE(JniHelper::clearException(env));
        std::string v = JniHelper::jstring2string(env, result);
        if (result) env->DeleteLocalRef(result);
        env->DeleteLocalRef(cls);
        return v;
    }
    // Reads what the platform wrote to its own "desktop" subfolder of the save folder, straight
    // from disk, so it also shows that the write has already happened.
    std::string saved(const std::string& name) const {
        return readFile(writableDir().file("desktop/" + name));
    }

    // Opens the store, buys `sku` and returns the report posted with "nativeCallBuyGold".
    eng::RefPtr<eng::Dictionary> buy(const std::string& sku) {
        // Older posts are dropped so that the search below can only find this purchase's report.
        // The test must already listen for "nativeCallBuyGold", or the result is null.
        posts().posts.clear();
        ZEBThirdPartyManager::getInstance()->initBuyIAP(IAP_STORE_SETTING);
        ZEBThirdPartyManager::getInstance()->loadProductInfo(sku);
        ZEBThirdPartyManager::getInstance()->buyProduct(sku);
        // One drain delivers the answers to all three store calls; the price answer may come along
        // and is skipped by name.
        drain();
        // The returned RefPtr holds the report itself, so a caller can keep it while a second call
        // to buy clears the log.
        for (auto& p : posts().posts)
            if (p.name == "nativeCallBuyGold") return dynamic_cast<eng::Dictionary*>(p.object.get());
        return nullptr;
    }

    ZEBManager* zeb() { return ZEBManager::getInstance(); }

private:
    jobject platform_ = nullptr;
    gftest::NotificationLog* posts_ = nullptr;
};

TEST_F(DesktopPlatformTest, StoreAnswersPricesForTheProductsAskedFor) {
    posts().listen("nativeGetProductPriceSucc");
    ZEBThirdPartyManager* store = ZEBThirdPartyManager::getInstance();
    EXPECT_FALSE(store->isIAPInitSUcc());
    store->initBuyIAP(IAP_STORE_SETTING);
    EXPECT_TRUE(store->isIAPInitSUcc());
    store->loadProductInfo("p0;p1;p2");
    // The answer waits for the game-loop queue.
    EXPECT_TRUE(posts().posts.empty());
    drain();
    ASSERT_EQ(posts().posts.size(), 1u);
    auto* prices = dynamic_cast<eng::String*>(posts().posts[0].object.get());
    ASSERT_NE(prices, nullptr);
    // The answer is a single text of product:price pairs in the order asked for, joined by
    // semicolons like the request.
    EXPECT_EQ(prices->getString(), "p0:$0.99;p1:$4.99;p2:$9.99");
}

TEST_F(DesktopPlatformTest, PurchaseReportIsSignedAndVerifies) {
    posts().listen("nativeCallBuyGold");
    eng::RefPtr<eng::Dictionary> report = buy(IAP_PRODUCT_SKUs[1]);
    ASSERT_TRUE(report);
    EXPECT_EQ(report->intForKey("type"), 1);
    EXPECT_EQ(report->valueForKey("pId"), IAP_PRODUCT_SKUs[1]);
    // The signature covers this exact text. It is parsed below only to look at its fields;
    // verification gets the original string, since writing the JSON out again could change its
    // bytes.
    std::string data = report->valueForKey("purchaseData");
    std::string signature = report->valueForKey("dataSignature");

    Json::Value purchase;
    ASSERT_TRUE(Json::Reader().parse(data, purchase));
    EXPECT_FALSE(purchase["orderId"].asString().empty());
    EXPECT_EQ(purchase["productId"].asString(), IAP_PRODUCT_SKUs[1]);
    EXPECT_EQ(purchase["purchaseState"].asInt(), 0);

    ZEBThirdPartyManager* store = ZEBThirdPartyManager::getInstance();
    EXPECT_TRUE(store->verifyPurchase(data, signature));
    std::string forged = data;
    // Only the product id changes, so the text is still well-formed JSON and the refusal can come
    // only from the signature.
    forged.replace(forged.find(IAP_PRODUCT_SKUs[1]), strlen(IAP_PRODUCT_SKUs[1]), IAP_PRODUCT_SKUs[2]);
    EXPECT_FALSE(store->verifyPurchase(forged, signature));
    EXPECT_FALSE(store->verifyPurchase(data, ""));
    EXPECT_FALSE(store->verifyPurchase(data, "not base64!"));
    std::string flipped = signature;
    // The replacement differs from the old character in every case: 'A' becomes 'B' and anything
    // else becomes 'A'. The result is still valid base64 of the same length, unlike the "not
    // base64!" case above.
    flipped[10] = flipped[10] == 'A' ? 'B' : 'A';
    EXPECT_FALSE(store->verifyPurchase(data, flipped));

    // No key lies in the save folder; the next start signs with the same (built) key.
    for (const char* name : {"store_private_key.der", "store_public_key.der"})
        EXPECT_FALSE(std::filesystem::exists(writableDir().file(std::string("desktop/") + name))) << name;
    // The second platform is a new object, yet its signature must pass the same check as the first
    // one's.
    install(writableDir().path());
    eng::RefPtr<eng::Dictionary> again = buy(IAP_PRODUCT_SKUs[0]);
    ASSERT_TRUE(again);
    EXPECT_TRUE(
        store->verifyPurchase(again->valueForKey("purchaseData"), again->valueForKey("dataSignature")));
}

// Whoever can write the save folder plants a key pair of their own there and signs a purchase.
TEST_F(DesktopPlatformTest, AKeyPlantedInTheSaveFolderSignsNothing) {
    EVP_PKEY* own = EVP_RSA_gen(2048);
    ASSERT_NE(own, nullptr);
    unsigned char* der = nullptr;
    // Given a null pointer, i2d_PUBKEY allocates the buffer itself, which is why it is released
    // with OPENSSL_free.
    int derLength = i2d_PUBKEY(own, &der);
    ASSERT_GT(derLength, 0);
    gftest::writeFile(writableDir().file("desktop/store_public_key.der"),
                      std::string(reinterpret_cast<char*>(der), static_cast<size_t>(derLength)));
    OPENSSL_free(der);
    // The text has the fields a real report is checked for, so its content gives no other ground
    // for refusal.
    const std::string data = std::string("{\"orderId\":\"forged\",\"productId\":\"") + IAP_PRODUCT_SKUs[2] +
                             "\",\"purchaseState\":0}";
    size_t sigLength = 0;
    // A 2048-bit RSA key makes a signature of 256 bytes, so 512 is ample. The length goes in as
    // the room available and comes back as the bytes used.
    std::vector<unsigned char> sig(512);
    EVP_MD_CTX* ctx = EVP_MD_CTX_new();
    sigLength = sig.size();
    ASSERT_EQ(EVP_DigestSignInit(ctx, nullptr, EVP_sha256(), nullptr, own), 1);
    ASSERT_EQ(EVP_DigestSign(ctx, sig.data(), &sigLength, reinterpret_cast<const unsigned char*>(data.data()),
                             data.size()),
              1);
    EVP_MD_CTX_free(ctx);
    EVP_PKEY_free(own);
    // Base64 turns each started group of 3 bytes into 4 characters, and EVP_EncodeBlock adds a
    // zero byte. For 256 bytes that is 4 * 86 + 1 = 345; the resize then cuts the string to the
    // returned 344.
    std::string base64(4 * ((sigLength + 2) / 3) + 1, '\0');
    base64.resize(static_cast<size_t>(EVP_EncodeBlock(reinterpret_cast<unsigned char*>(base64.data()),
                                                      sig.data(), static_cast<int>(sigLength))));

    // This signature is correct for the public key lying in the save folder, so a refusal shows
    // that verification does not take its key from there.
    EXPECT_FALSE(ZEBThirdPartyManager::getInstance()->verifyPurchase(data, base64));
    // The log line tells a failed signature check apart from other reasons to return false, such
    // as unreadable base64.
    EXPECT_TRUE(logContains("purchase signature does not verify"));
}

TEST_F(DesktopPlatformTest, TemporaryFilesOfAnInterruptedWriteAreRemovedAtTheNextStart) {
    // The two names follow the same pattern and differ only in their number, so the age of the
    // file is what decides.
    const std::string stale = writableDir().file("desktop/device_token.gftmp.4711.tmp");
    const std::string fresh = writableDir().file("desktop/device_token.gftmp.4712.tmp");
    gftest::writeFile(stale, "half");
    gftest::writeFile(fresh, "being written");
    // Moves the modification time two hours back. The other file keeps the present time and stands
    // for a write still going on, which a starting platform must leave alone.
    std::filesystem::last_write_time(stale,
                                     std::filesystem::file_time_type::clock::now() - std::chrono::hours(2));
    install(writableDir().path());
    EXPECT_FALSE(std::filesystem::exists(stale));
    EXPECT_TRUE(std::filesystem::exists(fresh));
}

TEST_F(DesktopPlatformTest, RefusedAndCancelledPurchasesAreReportedAsNotCompleted) {
    posts().listen("nativeCallBuyGold");
    // A product that was not offered.
    ZEBThirdPartyManager::getInstance()->initBuyIAP("");
    ZEBThirdPartyManager::getInstance()->buyProduct("unknown");
    drain();
    ASSERT_EQ(posts().posts.size(), 1u);
    auto* refused = dynamic_cast<eng::Dictionary*>(posts().posts[0].object.get());
    ASSERT_NE(refused, nullptr);
    // Type 0 means not completed, against 1 for a finished purchase. A refusal is still reported,
    // so the game is not left waiting for an answer.
    EXPECT_EQ(refused->intForKey("type"), 0);

    // Now the product is one on offer and only the approval is missing. The report again has type
    // 0 and carries no purchase text that could be verified.
    callBool("setApprovePurchases", false);
    eng::RefPtr<eng::Dictionary> cancelled = buy(IAP_PRODUCT_SKUs[0]);
    ASSERT_TRUE(cancelled);
    EXPECT_EQ(cancelled->intForKey("type"), 0);
    EXPECT_EQ(cancelled->valueForKey("purchaseData"), "");
}

TEST_F(DesktopPlatformTest, DialogsAnswerWithTheConfiguredButton) {
    posts().listen("QUIT_GAME_CONFIRM");
    zeb()->showNaviteDialog("Quit", "Leave the game?", "Quit", "Stay", "", "QUIT_GAME_CONFIRM");
    // The setting changes between the dialogs, but nothing is drained until all three are shown.
    // The expected 0, 1, 0 thus also shows that each answer is fixed when its dialog opens: read
    // at the drain, the last setting would have applied to all of them.
    callInt("setDialogButton", 1);
    zeb()->showNaviteDialog("Quit", "Leave the game?", "Quit", "Stay", "", "QUIT_GAME_CONFIRM");
    // A button that the dialog does not have falls back to the first.
    callInt("setDialogButton", 2);
    // The third label is empty, so the dialog has buttons 0 and 1 only, and the configured 2 is
    // out of range.
    zeb()->showNaviteDialog("Quit", "Leave the game?", "Quit", "Stay", "", "QUIT_GAME_CONFIRM");
    drain();
    ASSERT_EQ(posts().posts.size(), 3u);
    const int expected[] = {0, 1, 0};
    for (int i = 0; i < 3; ++i) {
        auto* index = dynamic_cast<eng::Integer*>(posts().posts[i].object.get());
        ASSERT_NE(index, nullptr);
        EXPECT_EQ(index->getValue(), expected[i]);
    }
}

TEST_F(DesktopPlatformTest, WaitingIndicatorShowsAndHides) {
    EXPECT_FALSE(getBool("isWaitingShown"));
    zeb()->showSystemLoadingView("", "LOADING...");
    // The indicator changes during the call itself, with no drain needed, unlike the answers that
    // go through the queue.
    EXPECT_TRUE(getBool("isWaitingShown"));
    zeb()->closeSystemLoadingView();
    EXPECT_FALSE(getBool("isWaitingShown"));
}

TEST_F(DesktopPlatformTest, GameServiceLogsInAndKeepsAchievementsAndBestScores) {
    posts().listen("GOOGLE_PLAY_SERVER_LOGIN_SUCC");
    EXPECT_FALSE(zeb()->isGoogleServerLogined());
    // The login counts only once its answer has been handed over, so the queue is drained before
    // the state is asked again.
    zeb()->loginGoogleGameServer();
    drain();
    EXPECT_EQ(posts().posts.size(), 1u);
    EXPECT_TRUE(zeb()->isGoogleServerLogined());

    // The lower score comes second, so a file that merely kept the latest value would show 900.
    zeb()->submitScore(LEADERBOARD_IDENTIFY, 1234);
    zeb()->submitScore(LEADERBOARD_IDENTIFY, 900);
    zeb()->submitScore("a:b", 5);
    zeb()->archUnlockInGooglePlay("ach_first_blood");
    std::string file = saved("game_service.properties");
    EXPECT_NE(file.find(std::string("leaderboard.") + LEADERBOARD_IDENTIFY + "=1234"), std::string::npos)
        << file;
    // In a properties file a colon can end the key, so it is written with a backslash. The C++
    // literal doubles that backslash: the file holds a\:b=5.
    EXPECT_NE(file.find("leaderboard.a\\:b=5"), std::string::npos) << file;
    EXPECT_NE(file.find("achievement.ach_first_blood="), std::string::npos) << file;

    // The next start keeps them; a lower score does not replace the best.
    install(writableDir().path());
    // 1000 lies below the stored 1234 but would win if the restarted platform had forgotten it.
    zeb()->submitScore(LEADERBOARD_IDENTIFY, 1000);
    EXPECT_NE(saved("game_service.properties").find("=1234"), std::string::npos);
}

TEST_F(DesktopPlatformTest, OfferWallGrantsTheConfiguredGold) {
    posts().listen("nativeGetFreeGoldSucc");
    callInt("setOfferWallGold", 45);
    zeb()->showOffWall();
    drain();
    ASSERT_EQ(posts().posts.size(), 1u);
    auto* report = dynamic_cast<eng::Dictionary*>(posts().posts[0].object.get());
    ASSERT_NE(report, nullptr);
    EXPECT_EQ(report->intForKey("num"), 45);
}

TEST_F(DesktopPlatformTest, AnalyticsNotificationsAndWebPagesGoToFiles) {
    zeb()->logEvent("APP_START");
    zeb()->logEvent("PURCHASE_ITEM_02", "line\nbreak");
    std::string analytics = saved("analytics.log");
    // Fields are separated by tabs: time stamp, event name, parameter. Without a parameter the
    // last field is empty but its tab stays, so every line has the same number of fields.
    EXPECT_NE(analytics.find("\tAPP_START\t\n"), std::string::npos) << analytics;
    // The line break inside the parameter becomes a space; otherwise one event would take up two
    // lines of the log.
    EXPECT_NE(analytics.find("\tPURCHASE_ITEM_02\tline break\n"), std::string::npos) << analytics;

    zeb()->sendLocalNotification("Come back!", 600);
    EXPECT_EQ(getText("getNotifications"), "8888=Come back!");
    zeb()->cancelLocalNotificationIfNeed();
    // Cancelling empties the list of pending notifications, while the log keeps both the
    // scheduling and the cancelling line.
    EXPECT_EQ(getText("getNotifications"), "");
    std::string notes = saved("notifications.log");
    EXPECT_NE(notes.find("schedule\t8888\t600\tCome back!"), std::string::npos) << notes;
    EXPECT_NE(notes.find("cancel\t8888"), std::string::npos) << notes;

    // The characters that a shell would expand must reach the file exactly as given.
    zeb()->showExtWebView("https://example.test/a?b=$(touch x)");
    EXPECT_NE(saved("web.log").find("https://example.test/a?b=$(touch x)"), std::string::npos);
}

// The log lines' time stamp is made by hand (java.time's formatter is slow to start); it reads as
// Instant.toString() does, across dates, fractions and the years it leaves to toString().
TEST_F(DesktopPlatformTest, LogLinesAreStampedAsInstantToStringWrites) {
    JNIEnv* env = gftest::jniEnv();
    jclass instant = env->FindClass("java/time/Instant");
    jclass files = env->FindClass("com/quorvane/desktop/DesktopFiles");
    ASSERT_NE(instant, nullptr);
    ASSERT_NE(files, nullptr);
    jmethodID of = env->GetStaticMethodID(instant, "ofEpochSecond", "(JJ)Ljava/time/Instant;");
    jmethodID toString = env->GetMethodID(instant, "toString", "()Ljava/lang/String;");
    jmethodID stamp = env->GetStaticMethodID(files, "timestamp", "(Ljava/time/Instant;)Ljava/lang/String;");
    ASSERT_FALSE(JniHelper::clearException(env));
    // Instant.toString() writes no fraction or one of 3, 6 or 9 digits: 123000000 ns gives .123,
    // 123456000 gives .123456, 1 gives .000000001 and 40000000 gives .040. The seconds cover times
    // before 1970, leap days and century years, and both sides of the limits at year 0 and year
    // 9999, beyond which the year gets a sign.
    const struct {
        long long seconds;
        long long nanos;
    } cases[] = {
        {0, 0},
        {1798892400, 0},
        {1798892400, 123000000},
        {1798892400, 123456000},
        {1798892400, 1},
        {1709164800, 999999999},
        {946684799, 0},
        {951868800, 500},
        {-1, 0},
        {-86400 * 366LL, 0},
        {-62167219200LL, 0},
        {-62167219201LL, 0},
        {253402300799LL, 0},
        {253402300800LL, 0},
        {4102444800LL, 40000000},
    };
    for (const auto& c : cases) {
        // The call takes variable arguments, which C++ does not convert to the Java parameter
        // types, so both values are cast to the 64-bit type that (JJ) promises.
        jobject t = env->CallStaticObjectMethod(instant, of, static_cast<jlong>(c.seconds),
                                                static_cast<jlong>(c.nanos));
        ASSERT_FALSE(JniHelper::clearException(env));
        auto expected = static_cast<jstring>(env->CallObjectMethod(t, toString));
        auto made = static_cast<jstring>(env->CallStaticObjectMethod(files, stamp, t));
        ASSERT_FALSE(JniHelper::clearException(env));
        EXPECT_EQ(JniHelper::jstring2string(env, made), JniHelper::jstring2string(env, expected))
            << c.seconds << " s " << c.nanos << " ns";
        // Local references made outside a Java call are not freed when this function returns, so
        // each round gives back its own three.
        env->DeleteLocalRef(made);
        env->DeleteLocalRef(expected);
        env->DeleteLocalRef(t);
    }
    env->DeleteLocalRef(files);
    env->DeleteLocalRef(instant);
}

TEST_F(DesktopPlatformTest, InstalledAndPromotedApplicationsFollowTheSettings) {
    EXPECT_FALSE(zeb()->checkHasInstallAPP("com.other.game"));
    // The space after the comma is deliberate: the second name is found only if the list is
    // trimmed.
    callText("setInstalledApps", "com.other.game, com.third");
    EXPECT_TRUE(zeb()->checkHasInstallAPP("com.other.game"));
    EXPECT_TRUE(zeb()->checkHasInstallAPP("com.third"));

    EXPECT_EQ(zeb()->thirdPartOpt(OPT_OUR_APP_TO_SHOW, ""), "");
    callText("setPromotedApp", "com.other.game;50;https://x.test/i.png;https://x.test/dl");
    // The argument lists application ids, each followed by a semicolon, that are not to be
    // promoted. "com.a;" does not name the promoted one, so its whole record comes back; the next
    // call names it and gets an empty text. Being installed, as set above, does not hold it back.
    EXPECT_EQ(zeb()->thirdPartOpt(OPT_OUR_APP_TO_SHOW, "com.a;"),
              "com.other.game;50;https://x.test/i.png;https://x.test/dl");
    EXPECT_EQ(zeb()->thirdPartOpt(OPT_OUR_APP_TO_SHOW, "com.a;com.other.game;"), "");
}

TEST_F(DesktopPlatformTest, DeviceFactsAndAccountServices) {
    EXPECT_EQ(zeb()->getPackageName(), "com.quorvane.glyphfall");
    // rfind with start 0 can match only at the very beginning, so this asks whether the text
    // starts with "desktop;".
    EXPECT_EQ(zeb()->getDeviceInfo().rfind("desktop;", 0), 0u);
    std::string token = zeb()->getDeviceToken();
    EXPECT_FALSE(token.empty());
    // The token must stay the same from call to call, not be made anew each time.
    EXPECT_EQ(zeb()->getDeviceToken(), token);
    EXPECT_GT(zeb()->getSystemBootSeconds(), 0);
    EXPECT_EQ(zeb()->getNetStatus(), 1);
    EXPECT_FALSE(zeb()->isThirdPartLogined(1));
    EXPECT_EQ(zeb()->getThirdPartUserInfo(0, 1), "");
}

}  // namespace

// The achievements list names each achievement of the catalogue with its state, and any other
// unlocked one; the leaderboard lists every score the player submitted, best first.
TEST_F(DesktopPlatformTest, GameServiceListsAchievementsWithTheirStateAndTheSubmittedScores) {
    // The third entry has an empty googleKey and must not appear in the list. The other two are
    // described from their type, subType and value.
    callText("setAchievementCatalogue", R"({"AchievementConfig":[
        {"gid": 1, "type": 0, "subType": 0, "value": 500, "googleKey": "ach_500"},
        {"gid": 2, "type": 2, "subType": 0, "value": 3, "googleKey": "ach_chain"},
        {"gid": 3, "type": 1, "subType": 1, "value": 4, "googleKey": ""}]})");
    zeb()->archUnlockInGooglePlay("ach_chain");
    // This key is not in the catalogue, so its line comes after the catalogue's and has no
    // description.
    zeb()->archUnlockInGooglePlay("ach_elsewhere");
    const std::string achievements = textOf("achievementsText");
    std::istringstream lines(achievements);
    std::string first, second, third, more;
    std::getline(lines, first);
    std::getline(lines, second);
    std::getline(lines, third);
    EXPECT_EQ(first, "ach_500 | score 500 in a battle | locked");
    // Only the start is compared, because the time of unlocking follows; "20" is the beginning of
    // its year.
    EXPECT_EQ(second.rfind("ach_chain | hit 3 monsters with one stroke | unlocked 20", 0), 0u) << second;
    EXPECT_EQ(third.rfind("ach_elsewhere | unlocked 20", 0), 0u) << third;
    EXPECT_FALSE(std::getline(lines, more)) << achievements;

    EXPECT_EQ(textOf("leaderboardText", LEADERBOARD_IDENTIFY), "");
    zeb()->submitScore(LEADERBOARD_IDENTIFY, 900);
    zeb()->submitScore(LEADERBOARD_IDENTIFY, 1234);
    // The same score submitted twice must give two rows, and the 5000 sent to the other board must
    // give none here.
    zeb()->submitScore(LEADERBOARD_IDENTIFY, 900);
    zeb()->submitScore("other", 5000);
    // The next start still has them.
    install(writableDir().path());
    std::istringstream board(textOf("leaderboardText", LEADERBOARD_IDENTIFY));
    std::vector<std::string> rows;
    // Cuts off the time of submission, which changes with each run: a row such as "1 | 1234 |
    // 20..." is kept as "1 | 1234". A row without a time would stay whole and fail the comparison.
    for (std::string row; std::getline(board, row);) rows.push_back(row.substr(0, row.find(" | 20")));
    EXPECT_EQ(rows, (std::vector<std::string>{"1 | 1234", "2 | 900", "3 | 900"}));
    // Headless, the lists are printed and nothing else changes.
    zeb()->openGoogleArchDialog();
    zeb()->openLeaderBoard(LEADERBOARD_IDENTIFY);
    drain();
}
