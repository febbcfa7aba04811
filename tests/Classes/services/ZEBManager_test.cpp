/*
 * Checks the manager singleton, the account record and the vexa_ wrappers against a Java side that
 * the ServicesTest fixture stands in for. A test may first queue an answer by operation code with
 * java().setAnswer, then runs an operation and compares its result and the text of the calls it
 * caused. takeCalls hands over the calls since it was last asked, so several checks can follow one
 * another in a test. The order around two events matters: constructing an account record changes
 * what the manager does with adverts and rewards, and onGameStart must run before the save folder,
 * search paths and product list can be used.
 */
#include "services/ZEBManager.h"

#include <gtest/gtest.h>

#include <functional>

#include "ServicesTest.h"
#include "engine/platform/JniHelper.h"
#include "services/VexaJni.h"
#include "services/ZEBPlayerInfo.h"
#include "services/ZEBProductorInfo.h"
#include "storage/BteaFile.h"
#include "support/TempDir.h"

namespace {

using Calls = std::vector<std::string>;

class ZEBManagerTest : public gftest::ServicesTest {
protected:
    ZEBManager* zeb() { return ZEBManager::getInstance(); }
};

// One row of the table below. The text in what only labels a failure, and call is the complete
// record expected. Rows that go to ZEBThirdPartyManager ignore the pointer passed to run.
struct OperationCase {
    const char* what;
    std::function<void(ZEBManager*)> run;
    const char* call;
};

TEST_F(ZEBManagerTest, EachOperationSendsItsCodeAndArgumentText) {
    // A recorded call is the Java method name followed by its arguments, with texts in quotes and
    // numbers bare. thirdpartOpt carries one text beside its code, so operations with several
    // arguments pack them with their own separator: submitScore("lb", 1234) sends "lb:1234", while
    // shareImageToThirdParty joins its three with semicolons.
    const OperationCase cases[] = {
        {"initBuyIAP", [](ZEBManager*) { ZEBThirdPartyManager::getInstance()->initBuyIAP("key=v"); },
         "thirdpartOpt 0 \"key=v\""},
        {"loadProductInfo",
         [](ZEBManager*) { ZEBThirdPartyManager::getInstance()->loadProductInfo("a;b;c"); },
         "thirdpartOpt 1 \"a;b;c\""},
        {"isIAPInitSUcc", [](ZEBManager*) { ZEBThirdPartyManager::getInstance()->isIAPInitSUcc(); },
         "thirdpartOpt 2 \"\""},
        {"buyProduct", [](ZEBManager*) { ZEBThirdPartyManager::getInstance()->buyProduct("gold60"); },
         "thirdpartOpt 3 \"gold60\""},
        {"buyGold", [](ZEBManager* z) { z->buyGold("gold700", false); }, "thirdpartOpt 3 \"gold700\""},
        {"getDeviceInfo", [](ZEBManager* z) { z->getDeviceInfo(); }, "thirdpartOpt 100 \"\""},
        {"getMacAddress", [](ZEBManager* z) { z->getMacAddress(); }, "thirdpartOpt 101 \"\""},
        {"getDeviceToken", [](ZEBManager* z) { z->getDeviceToken(); }, "thirdpartOpt 102 \"\""},
        {"showRate", [](ZEBManager* z) { z->showRate("Rate us"); }, "thirdpartOpt 110 \"Rate us\""},
        {"showNaviteDialog",
         [](ZEBManager* z) {
             // Six texts are joined with a bar, and their position is their meaning. An empty
             // third button therefore still keeps its place, giving "T|M|A|B||EV", and a bar
             // inside a text is turned into a slash, so "a|b" travels as "a/b" and the field count
             // stays at six.
             z->showNaviteDialog("Quit", "Leave?", "Quit", "Stay", "No", "QUIT_GAME_CONFIRM");
         },
         "thirdpartOpt 111 \"Quit|Leave?|Quit|Stay|No|QUIT_GAME_CONFIRM\""},
        {"showNaviteDialog without a third button",
         [](ZEBManager* z) { z->showNaviteDialog("T", "M", "A", "B", "", "EV"); },
         "thirdpartOpt 111 \"T|M|A|B||EV\""},
        {"showNaviteDialog with a separator in a text",
         [](ZEBManager* z) { z->showNaviteDialog("T", "a|b", "A", "B", "", "EV"); },
         "thirdpartOpt 111 \"T|a/b|A|B||EV\""},
        {"openDownLoadClientWeb", [](ZEBManager* z) { z->openDownLoadClientWeb("https://x.test/a"); },
         "thirdpartOpt 112 \"https://x.test/a\""},
        {"showSystemLoadingView", [](ZEBManager* z) { z->showSystemLoadingView("", "LOADING..."); },
         "thirdpartOpt 113 \"|LOADING...\""},
        {"closeSystemLoadingView", [](ZEBManager* z) { z->closeSystemLoadingView(); },
         "thirdpartOpt 114 \"\""},
        {"copyStringToClip", [](ZEBManager* z) { z->copyStringToClip("abc"); }, "thirdpartOpt 115 \"abc\""},
        {"customerSupport", [](ZEBManager* z) { z->customerSupport("help"); }, "thirdpartOpt 116 \"help\""},
        {"getPackageName", [](ZEBManager* z) { z->getPackageName(); }, "thirdpartOpt 117 \"\""},
        {"checkHasInstallAPP", [](ZEBManager* z) { z->checkHasInstallAPP("com.a.b"); },
         "thirdpartOpt 118 \"com.a.b\""},
        {"getSystemBootSeconds", [](ZEBManager* z) { z->getSystemBootSeconds(); }, "thirdpartOpt 120 \"\""},
        {"showOffWall", [](ZEBManager* z) { z->showOffWall(); }, "thirdpartOpt 200 \"\""},
        {"showBannerAd", [](ZEBManager* z) { z->showBannerAd(); }, "thirdpartOpt 201 \"\""},
        {"showFullScreenAd", [](ZEBManager* z) { z->showFullScreenAd(); }, "thirdpartOpt 202 \"\""},
        {"hideBannerAd", [](ZEBManager* z) { z->hideBannerAd(); }, "thirdpartOpt 203 \"\""},
        {"curAdPlatform", [](ZEBManager* z) { z->curAdPlatform(); }, "thirdpartOpt 204 \"\""},
        {"showVidioAd", [](ZEBManager* z) { z->showVidioAd(); }, "thirdpartOpt 205 \"\""},
        {"openLeaderBoard", [](ZEBManager* z) { z->openLeaderBoard(LEADERBOARD_IDENTIFY); },
         "thirdpartOpt 300 \"glyphfall_best_score\""},
        {"openGoogleArchDialog", [](ZEBManager* z) { z->openGoogleArchDialog(); }, "thirdpartOpt 301 \"\""},
        {"submitScore", [](ZEBManager* z) { z->submitScore("lb", 1234); }, "thirdpartOpt 302 \"lb:1234\""},
        {"archUnlockInGooglePlay", [](ZEBManager* z) { z->archUnlockInGooglePlay("ach_1"); },
         "thirdpartOpt 303 \"ach_1\""},
        {"isGoogleServerLogined", [](ZEBManager* z) { z->isGoogleServerLogined(); }, "thirdpartOpt 310 \"\""},
        {"loginGoogleGameServer", [](ZEBManager* z) { z->loginGoogleGameServer(); }, "thirdpartOpt 311 \"\""},
        {"thirdPartAccess", [](ZEBManager* z) { z->thirdPartAccess(1); }, "thirdpartOpt 400 \"1\""},
        {"thirdPartLogout", [](ZEBManager* z) { z->thirdPartLogout(2); }, "thirdpartOpt 401 \"2\""},
        {"isThirdPartLogined", [](ZEBManager* z) { z->isThirdPartLogined(2); }, "thirdpartOpt 402 \"2\""},
        {"getThirdPartUserInfo 0", [](ZEBManager* z) { z->getThirdPartUserInfo(0, 1); },
         "thirdpartOpt 403 \"1\""},
        {"getThirdPartUserInfo 2", [](ZEBManager* z) { z->getThirdPartUserInfo(2, 2); },
         "thirdpartOpt 405 \"2\""},
        {"shareImageToThirdParty", [](ZEBManager* z) { z->shareImageToThirdParty(1, "pic.png", "hi"); },
         "thirdpartOpt 406 \"1;pic.png;hi\""},
        {"getThirdPartAllFriends", [](ZEBManager* z) { z->getThirdPartAllFriends(1); },
         "thirdpartOpt 407 \"1\""},
        {"setInviteToThirdPart", [](ZEBManager* z) { z->setInviteToThirdPart(2); }, "thirdpartOpt 408 \"2\""},
        {"thirdPartOpt", [](ZEBManager* z) { z->thirdPartOpt(999, "any"); }, "thirdpartOpt 999 \"any\""},
        // The direct Java calls.
        {"logEvent", [](ZEBManager* z) { z->logEvent("OPEN_SHOP"); }, "quorvaneLogEvent \"OPEN_SHOP\" \"\""},
        {"logEvent with a value", [](ZEBManager* z) { z->logEvent("GET_FREE_GOLD_NUM", "30"); },
         "quorvaneLogEvent \"GET_FREE_GOLD_NUM\" \"30\""},
        {"onPlayLoginSucc", [](ZEBManager* z) { z->onPlayLoginSucc("p1"); }, "onPlayerLoginSucc \"p1\""},
        {"showExtWebView", [](ZEBManager* z) { z->showExtWebView("https://x.test/"); },
         "openExtWebUrl \"https://x.test/\""},
        {"getNetStatus", [](ZEBManager* z) { z->getNetStatus(); }, "isWifi"},
        {"exitCurGame", [](ZEBManager* z) { z->exitCurGame(); }, "exitCurGame"},
        {"sendLocalNotification", [](ZEBManager* z) { z->sendLocalNotification("Come back", 3600); },
         "pushLocalNotify \"Come back\" 0 8888 3600"},
        {"cancelLocalNotificationIfNeed", [](ZEBManager* z) { z->cancelLocalNotificationIfNeed(); },
         "pushLocalNotify \"\" 1 8888 0"},
        {"sendMessageToThirdPart", [](ZEBManager* z) { z->sendMessageToThirdPart(2, "a", "", "c"); },
         "sendMessageToThirdPart 2 \"a\" \"\" \"c\""},
    };
    // Comparing with a one-element list makes a row fail if its operation sends nothing or sends a
    // second call. Taking the calls on each pass keeps one row's record out of the next.
    for (const auto& c : cases) {
        c.run(zeb());
        EXPECT_EQ(java().takeCalls(), Calls{c.call}) << c.what;
    }
}

// The first argument selects the operation code: 0 sends 403 and 2 sends 405 in the table above.
// Counting on from there, 3 would land on 406, which shares an image, and -1 on 402, which asks
// about a login, so values outside 0 to 2 must give an empty text without reaching Java.
TEST_F(ZEBManagerTest, UserInfoOutsideItsThreeCodesMakesNoCall) {
    EXPECT_EQ(zeb()->getThirdPartUserInfo(3, 1), "");
    EXPECT_EQ(zeb()->getThirdPartUserInfo(-1, 1), "");
    EXPECT_TRUE(java().takeCalls().empty());
}

struct AnswerCase {
    int code;
    const char* answer;
    bool expected;
};

// Two rules are at work. Codes 118, 310 and 402 are true only when the leading number equals 1, so
// "01" and "1;x" pass while "11" and "-1" do not. Code 2 is true for a nonzero number, so "7" and
// "-3" both pass, and an empty answer counts as 0.
TEST_F(ZEBManagerTest, BooleanAnswersCompareTheLeadingDecimalValue) {
    const AnswerCase cases[] = {
        {118, "1", true},   {118, "01", true}, {118, "2", false}, {118, "", false},   {118, "yes", false},
        {118, "1;x", true}, {310, "1", true},  {310, "0", false}, {310, "11", false}, {402, "1", true},
        {402, "-1", false}, {2, "0", false},   {2, "", false},    {2, "7", true},     {2, "-3", true},
    };
    for (const auto& c : cases) {
        java().setAnswer(c.code, c.answer);
        bool got = false;
        // Maps each code to the method that sends it. A row with a new code needs a branch here,
        // since otherwise got keeps its initial false and no operation is run.
        switch (c.code) {
            case 118:
                got = zeb()->checkHasInstallAPP("a");
                break;
            case 310:
                got = zeb()->isGoogleServerLogined();
                break;
            case 402:
                got = zeb()->isThirdPartLogined(1);
                break;
            case 2:
                got = ZEBThirdPartyManager::getInstance()->isIAPInitSUcc();
                break;
        }
        EXPECT_EQ(got, c.expected) << c.code << " answered \"" << c.answer << "\"";
    }
}

TEST_F(ZEBManagerTest, IntegerAndTextAnswersComeBackAsTheJavaSideSentThem) {
    java().setAnswer(204, "3");
    // The number is too large for 32 bits, so it also shows that the seconds stay 64 bits wide
    // from parsing to return. The trailing " s" is dropped by the leading-digits rule.
    java().setAnswer(120, "123456789012 s");
    java().setAnswer(100, "desktop; Linux x86_64");
    java().setAnswer(117, "com.quorvane.glyphfall");
    java().setAnswer(403, "{\"name\":\"Ann\"}");
    java().setWifi(0);
    EXPECT_EQ(zeb()->curAdPlatform(), 3);
    EXPECT_EQ(zeb()->getSystemBootSeconds(), 123456789012L);
    EXPECT_EQ(zeb()->getDeviceInfo(), "desktop; Linux x86_64");
    EXPECT_EQ(zeb()->getPackageName(), "com.quorvane.glyphfall");
    EXPECT_EQ(zeb()->getThirdPartUserInfo(0, 1), "{\"name\":\"Ann\"}");
    EXPECT_EQ(zeb()->getNetStatus(), 0);
    java().setWifi(1);
    EXPECT_EQ(zeb()->getNetStatus(), 1);
}

// This parser underlies the numeric answers. Text with no leading number gives 0, the same value
// as a real "0", so callers cannot tell the two apart.
TEST_F(ZEBManagerTest, DecimalValueReadsLeadingDigitsOnly) {
    EXPECT_EQ(zebDecimalValue(""), 0);
    EXPECT_EQ(zebDecimalValue("abc"), 0);
    EXPECT_EQ(zebDecimalValue("007"), 7);
    EXPECT_EQ(zebDecimalValue("42abc"), 42);
    EXPECT_EQ(zebDecimalValue("-5"), -5);
    // Leading blanks are not skipped, unlike with strtol, so the text counts as having no number.
    EXPECT_EQ(zebDecimalValue(" 5"), 0);
    // A value beyond the 64-bit range stops at the maximum instead of wrapping round.
    EXPECT_EQ(zebDecimalValue("99999999999999999999999"), INT64_MAX);
}

TEST_F(ZEBManagerTest, WithoutTheJavaSideEveryOperationGivesItsEmptyResult) {
    // Kept so that it can be put back below. The checks in between are EXPECT ones, which carry on
    // after a failure, so the restore is still reached; an ASSERT here would leave the pointer
    // null.
    JavaVM* vm = eng::JniHelper::getJavaVM();
    eng::JniHelper::setJavaVM(nullptr);
    EXPECT_EQ(zeb()->thirdPartOpt(100, ""), "");
    EXPECT_EQ(zeb()->getNetStatus(), 0);
    EXPECT_FALSE(zeb()->isGoogleServerLogined());
    EXPECT_EQ(zeb()->curAdPlatform(), 0);
    EXPECT_EQ(zeb()->getSystemBootSeconds(), 0);
    zeb()->exitCurGame();
    zeb()->logEvent("APP_START");
    eng::JniHelper::setJavaVM(vm);
    EXPECT_TRUE(java().takeCalls().empty());
}

TEST_F(ZEBManagerTest, WithoutAnAccountRecordTheRewardOperationsLogAndCallNothing) {
    // The rest of the test means nothing if a record is registered, hence ASSERT.
    ASSERT_EQ(zeb()->getPlayerInfo(), nullptr);
    EXPECT_EQ(zeb()->getOurAppToShowInfo(), "");
    zeb()->goToDownOurApps("com.a.b", 50, "https://x.test/");
    zeb()->checkNeedAddMoneyForInstallApp();
    zeb()->applicationWillEnterForeground();
    EXPECT_TRUE(java().takeCalls().empty());
    EXPECT_TRUE(logContains("error playerInfo is NULL getOurAppToShowInfo"));
    EXPECT_TRUE(logContains("error playerInfo is NULL goToDownOurApps"));
    EXPECT_TRUE(logContains("error playerInfo is NULL checkNeedAddMoneyForInstallApp"));
    // Adverts are requested while there is no record.
    zeb()->showBannerAd();
    // The hideAd flag lives in the record, so with no record there is nothing to hold the request
    // back.
    EXPECT_EQ(java().takeCalls(), Calls{"thirdpartOpt 201 \"\""});
}

// An account record registered with the facade for the test's duration.
class WithRecord {
public:
    // Construction alone registers the record: nothing here passes it to the manager, yet
    // getPlayerInfo() returns this same pointer in the test below.
    WithRecord() : record_(new ZEBPlayerInfo()) {}
    // Gives up the reference that came from new. Being in a destructor, it also runs when an
    // ASSERT leaves the test early.
    ~WithRecord() { record_->release(); }
    ZEBPlayerInfo* operator->() const { return record_; }
    ZEBPlayerInfo* get() const { return record_; }

private:
    ZEBPlayerInfo* record_;
};

TEST_F(ZEBManagerTest, HideAdStopsTheBannerFullScreenAndVideoAdvertsButNotTheOfferWall) {
    WithRecord record;
    ASSERT_EQ(zeb()->getPlayerInfo(), record.get());
    record->hideAd = 1;
    zeb()->showBannerAd();
    zeb()->showFullScreenAd();
    zeb()->hideBannerAd();
    zeb()->showVidioAd();
    zeb()->showOffWall();
    // Of the five requests only the offer wall gets through. Even hideBannerAd is dropped while
    // the flag is set.
    EXPECT_EQ(java().takeCalls(), Calls{"thirdpartOpt 200 \"\""});
    // The flag is read at each request, so clearing it takes effect at once.
    record->hideAd = 0;
    zeb()->showBannerAd();
    zeb()->showVidioAd();
    EXPECT_EQ(java().takeCalls(), (Calls{"thirdpartOpt 201 \"\"", "thirdpartOpt 205 \"\""}));
}

TEST_F(ZEBManagerTest, CrossPromotionGoesThroughTheAccountRecord) {
    WithRecord record;
    // The applications already rewarded are sent with the query, each name followed by a
    // semicolon, the last included: "com.a;com.b;". Their amounts stay behind.
    record->succGetRewardAppSku = {{"com.a", 10}, {"com.b", 20}};
    java().setAnswer(119, "com.c;50;https://x.test/c.png;https://x.test/c");
    EXPECT_EQ(zeb()->getOurAppToShowInfo(), "com.c;50;https://x.test/c.png;https://x.test/c");
    EXPECT_EQ(java().takeCalls(), Calls{"thirdpartOpt 119 \"com.a;com.b;\""});

    // Two things happen: the application is noted in the record as waiting for a check, and its
    // page is opened. The note is what the return to the foreground works from.
    zeb()->goToDownOurApps("com.c", 50, "https://x.test/c");
    EXPECT_TRUE(record->checkSkuInNeedCheckApp("com.c"));
    EXPECT_EQ(java().takeCalls(), Calls{"openExtWebUrl \"https://x.test/c\""});

    // Back in the foreground, the record asks whether the promised application is installed.
    java().setAnswer(118, "1");
    // Asks about the waiting "com.c". The answer "1" counts as installed, which enters it among
    // the rewarded applications.
    zeb()->applicationWillEnterForeground();
    EXPECT_EQ(java().takeCalls(), Calls{"thirdpartOpt 118 \"com.c\""});
    EXPECT_TRUE(record->checkSKuInSuccGetReward("com.c"));
}

// The first four wrappers replace a null text with an empty one and still call Java. The
// notification and the two web address wrappers make no call when their text is null, which is why
// seven wrapper calls leave four records.
TEST_F(ZEBManagerTest, WrappersPassNullTextsAsEmptyOrMakeNoCall) {
    EXPECT_EQ(vexa_thirdpartOpt(5, nullptr), "");
    vexa_quorvaneLogEvent(nullptr, nullptr);
    vexa_onPlayerLoginSucc(nullptr);
    vexa_sendMessageToThirdPart(1, nullptr, "b", nullptr);
    vexa_pushLocalNotify(nullptr, 0, 8888, 1);
    vexa_updateWebUrl(nullptr, 1);
    vexa_showWebUrl(nullptr, 0, 0, 10, 10, 1);
    EXPECT_EQ(java().takeCalls(),
              (Calls{"thirdpartOpt 5 \"\"", "quorvaneLogEvent \"\" \"\"", "onPlayerLoginSucc \"\"",
                     "sendMessageToThirdPart 1 \"\" \"b\" \"\""}));
}

TEST_F(ZEBManagerTest, WrappersWithoutAFacadeOperationCallTheirMethods) {
    vexa_closeWebView(7);
    vexa_updateWebUrl("https://x.test/u", 7);
    // The numbers all differ, so a swapped pair of arguments would show in the record.
    vexa_showWebUrl("https://x.test/s", 1, 2, 300, 400, 7);
    vexa_restartCurGame();
    EXPECT_EQ(java().takeCalls(), (Calls{"closeWeb 7", "updateWebUrl \"https://x.test/u\" 7",
                                         "showWebUrl \"https://x.test/s\" 1 2 300 400 7", "restartCurGame"}));
}

TEST_F(ZEBManagerTest, TextsCrossTheBoundaryAsUtf8) {
    // The characters take two, three and four bytes in UTF-8. The last is the telling one: JNI's
    // modified UTF-8 writes it as two three-byte surrogates, so text taken through that form would
    // not come back equal.
    java().setAnswer(100, "Gerät ☃ 😀");
    EXPECT_EQ(zeb()->getDeviceInfo(), "Gerät ☃ 😀");
    zeb()->logEvent("名前", "€");
    EXPECT_EQ(java().takeCalls(), (Calls{"thirdpartOpt 100 \"\"", "quorvaneLogEvent \"名前\" \"€\""}));
}

TEST_F(ZEBManagerTest, GameStartPreparesTheSaveFolderSearchPathsAndProducts) {
    eng::FileUtils* files = eng::FileUtils::getInstance();
    std::string writable = files->getWritablePath();
    zeb()->onGameStart();

    // The save folder is the writable path without its closing slash, if it has one, so "/tmp/a/"
    // becomes "/tmp/a". The search path below carries the slash again.
    std::string folder = writable.substr(0, writable.size() - (writable.back() == '/' ? 1 : 0));
    EXPECT_EQ(zeb()->getGameSaveFolder(), folder);
    EXPECT_EQ(oak::gameSaveFolder(), folder);
    EXPECT_EQ(files->getSearchPaths(), std::vector<std::string>{folder + "/"});
    // Mode "rb" never creates a file, so a successful open shows that onGameStart made both the
    // var folder and the marker. Reading EOF at once shows that the marker is empty.
    FILE* marker = fopen((folder + "/var/.nomedia").c_str(), "rb");
    ASSERT_NE(marker, nullptr);
    EXPECT_EQ(fgetc(marker), EOF);
    fclose(marker);

    eng::Array* list = zeb()->getProductInfoList();
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->count(), 3u);
    // Listed in the order of IAP_PRODUCT_SKUs, since a product's index, gold and identifier must
    // agree by position.
    const int gold[] = {60, 700, 1500};
    for (int i = 0; i < 3; ++i) {
        auto* p = dynamic_cast<ZEBProductorInfo*>(list->objectAtIndex(i));
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(p->getIndex(), i);
        EXPECT_EQ(p->getGold(), gold[i]);
        EXPECT_EQ(p->getIdentifier(), IAP_PRODUCT_SKUs[i]);
        EXPECT_EQ(p->showPrice(), "???");
        // Compares pointers: the lookup has to return the object held in the list, not an equal
        // copy.
        EXPECT_EQ(ZEBProductorInfo::getProductBySkuId(IAP_PRODUCT_SKUs[i]), p);
    }
    EXPECT_EQ(ZEBProductorInfo::getProductBySkuId("unknown"), nullptr);

    // The player is known at start and reported with an empty identifier, last.
    Calls calls = java().takeCalls();
    // Calling back() on an empty vector is undefined, so the test must stop here if nothing was
    // recorded.
    ASSERT_FALSE(calls.empty());
    EXPECT_EQ(calls.back(), "onPlayerLoginSucc \"\"");
}

TEST_F(ZEBManagerTest, AfterGameStartTheSaveFolderIsSearchedBeforeThePackagedResources) {
    gftest::TempDir packaged;
    eng::FileUtils* files = eng::FileUtils::getInstance();
    // The resource root is set and filled before onGameStart, which then puts the save folder
    // ahead of it.
    files->setResourceRoot(packaged.path() + "/");
    ASSERT_TRUE(files->writeStringToFile("packaged", packaged.file("both.txt")));
    ASSERT_TRUE(files->writeStringToFile("packaged only", packaged.file("packaged.txt")));
    zeb()->onGameStart();
    // The same name now exists in both places. The read finds the saved copy first, while
    // "packaged.txt", absent from the save folder, falls through to the packaged one.
    ASSERT_TRUE(saveBteaFile("both.txt", "saved", false));
    EXPECT_EQ(readBteaFile("both.txt", false), "saved");
    EXPECT_EQ(readBteaFile("packaged.txt", false), "packaged only");
}

// The identifier is one that is found after a start, so the null result comes from the missing
// list and not from an unknown name. The test depends on no product list being left over from
// another test.
TEST_F(ZEBManagerTest, ProductsBeforeGameStartAreNone) {
    EXPECT_EQ(zeb()->getProductInfoList(), nullptr);
    EXPECT_EQ(ZEBProductorInfo::getProductBySkuId(IAP_PRODUCT_SKUs[0]), nullptr);
}

}  // namespace
