#pragma once
// The cross-promotion pop-up shown at start: the promoted application's picture inside the advert
// panel, a close button and a download button that records the install reward and opens the
// application's download page. Built in code; the window manager makes it through
//   WindowManager::getInstance()->setCustomerAdFactory([] { return CustomerAdView::create(0); });
//
// The picture is downloaded once over HTTP and kept in the game save folder under a name made from
// the application identifier ("a.b.c" -> "a_b_c.jpg"); later showings use that file without a
// request. Only a 2xx answer whose body decodes as an image is kept. Identifiers that are not plain
// application identifiers (letters, digits, '.', '_', '-') get no file: nothing is fetched or
// written for them and the pop-up keeps its "LOADING..." frame.
//
// Game-loop thread only.

#include <string>

#include "engine/base/base.h"
#include "engine/net/http_client.h"
#include "engine/scene/scene.h"
#include "ui/WindowManager.h"

class CustomerAdView : public CustomerAdScreen {
public:
    // Button tags.
    static constexpr int kTagClose = 1;
    static constexpr int kTagDownload = 2;
    // Tag of the picture request.
    static constexpr const char* kRequestTag = "getAdImage";

    // Stores the touch priority and builds the layout; null when the advert pictures do not load.
    static CustomerAdView* create(int priority);
    bool init() override;

    // Stores the four values and shows the cached picture, or starts its download.
    void showAdView(const std::string& appId, int reward, const std::string& pictureUrl,
                    const std::string& downloadUrl) override;
    // Adds the cached picture to the content; false (nothing added) when it does not load.
    bool loadImageSucc();
    void onHttpRequestCompleted(eng::HttpClient* client, eng::HttpResponse* response);
    // Both buttons: close (tag 1) or download (tag 2) remove the screen; download then records the
    // reward and opens the page through the service facade.
    void menuClick(eng::Ref* sender);

    // The cached picture's name for an identifier, or "" when the identifier is not a plain one.
    static std::string imageFileNameFor(const std::string& appId);

    eng::Node* getContent() const { return content_; }
    eng::Sprite* getPicture() const { return picture_; }
    eng::LabelTTF* getLoadingLabel() const { return loading_; }
    eng::Menu* getMenu() const { return menu_; }
    const std::string& getAppId() const { return appId_; }
    int getReward() const { return reward_; }
    const std::string& getImageUrl() const { return imageUrl_; }
    const std::string& getDownloadUrl() const { return downloadUrl_; }
    const std::string& getImageFileName() const { return imageFileName_; }

private:
    CustomerAdView() = default;
    void requestPicture();

    // Children of this screen, kept by it.
    eng::Layer* content_ = nullptr;
    eng::Sprite* picture_ = nullptr;
    eng::LabelTTF* loading_ = nullptr;
    eng::Menu* menu_ = nullptr;

    int reward_ = 0;
    std::string imageUrl_;
    std::string downloadUrl_;
    std::string appId_;
    std::string imageFileName_;
};
