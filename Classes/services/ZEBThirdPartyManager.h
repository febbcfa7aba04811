#pragma once
// The operation channel to the Java side: one static Java method ("thirdpartOpt") that takes an
// operation code and one text and answers one text. Later results (prices, purchases) come back
// through the natives as notifications. Game-loop thread only.

#include <cstdint>
#include <string>

// The operation codes of "thirdpartOpt".
enum ZEBOptCode {
    OPT_IAP_INIT = 0,
    OPT_IAP_LOAD_PRODUCTS = 1,
    OPT_IAP_IS_INIT = 2,
    OPT_IAP_BUY = 3,
    OPT_DEVICE_INFO = 100,
    OPT_MAC_ADDRESS = 101,
    OPT_DEVICE_TOKEN = 102,
    OPT_SHOW_RATE = 110,
    OPT_NATIVE_DIALOG = 111,
    OPT_OPEN_DOWNLOAD_WEB = 112,
    OPT_SHOW_LOADING = 113,
    OPT_CLOSE_LOADING = 114,
    OPT_COPY_TO_CLIP = 115,
    OPT_CUSTOMER_SUPPORT = 116,
    OPT_PACKAGE_NAME = 117,
    OPT_HAS_INSTALLED_APP = 118,
    OPT_OUR_APP_TO_SHOW = 119,
    OPT_BOOT_SECONDS = 120,
    OPT_SHOW_OFFER_WALL = 200,
    OPT_SHOW_BANNER_AD = 201,
    OPT_SHOW_FULL_SCREEN_AD = 202,
    OPT_HIDE_BANNER_AD = 203,
    OPT_CUR_AD_PLATFORM = 204,
    OPT_SHOW_VIDEO_AD = 205,
    OPT_OPEN_LEADERBOARD = 300,
    OPT_OPEN_ACHIEVEMENTS = 301,
    OPT_SUBMIT_SCORE = 302,
    OPT_UNLOCK_ACHIEVEMENT = 303,
    OPT_GAME_SERVICE_LOGGED_IN = 310,
    OPT_GAME_SERVICE_LOGIN = 311,
    OPT_THIRD_PART_ACCESS = 400,
    OPT_THIRD_PART_LOGOUT = 401,
    OPT_THIRD_PART_IS_LOGGED_IN = 402,
    OPT_THIRD_PART_USER_INFO = 403,  // + n
    OPT_THIRD_PART_SHARE_IMAGE = 406,
    OPT_THIRD_PART_FRIENDS = 407,
    OPT_THIRD_PART_INVITE = 408,
};

// The account services of other companies that the Java side knows; the game asks for 1 and 2.
enum thirdPartTypeInfo {
    THIRD_PART_NONE = 0,
    THIRD_PART_FIRST = 1,
    THIRD_PART_SECOND = 2,
};

// The decimal value at the start of an answer ("01" is 1, "12ab" is 12); 0 without digits.
int64_t zebDecimalValue(const std::string& answer);

class ZEBThirdPartyManager {
public:
    // Stateless; created on first use, never destroyed.
    static ZEBThirdPartyManager* getInstance();

    // One call of "thirdpartOpt"; "" when the Java method is missing.
    std::string thirdPartOpt(int code, const std::string& argument);

    // Store operations. Answers of 0, 1 and 3 are ignored; results arrive through the natives.
    void initBuyIAP(const std::string& setting);
    // The product identifiers joined by ";".
    void loadProductInfo(const std::string& list);
    bool isIAPInitSUcc();
    void buyProduct(const std::string& sku);

    // Whether `signature` (base64) is the store's SHA256withRSA signature of `purchaseData`. The
    // key is IAP_STORE_PUBLIC_KEY, built in; never one from the save folder. False without it.
    bool verifyPurchase(const std::string& purchaseData, const std::string& signature);

private:
    ZEBThirdPartyManager() = default;
};
