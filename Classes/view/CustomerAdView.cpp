/*
 * Lays out a promotion panel in code and fills it with a picture read from a saved file,
 * downloading that file first when it is absent or unreadable. init builds everything under
 * content_, in the panel image's own coordinates, so it has to succeed before showAdView runs.
 * showAdView stores its values and either loads the file or sends a request, whose answer arrives
 * in onHttpRequestCompleted. Both paths end in loadImageSucc. The two buttons share menuClick,
 * which tells them apart by tag.
 */
#include "view/CustomerAdView.h"

#include "engine/core/core.h"
#include "engine/render/Image.h"
#include "services/ZEBManager.h"
#include "storage/BteaFile.h"
#include "ui/MenuItemSingleImage.h"
#include "ui/UiSettings.h"
#include "ui/VisibleRect.h"

namespace {

constexpr const char* kPanelImage = "ui/ad/ADuniversal01.png";
constexpr const char* kDownloadImage = "ui/ad/ADuniversal02.png";
constexpr const char* kCloseImage = "ui/ad/ADuniversal03.png";

constexpr float kLoadingFontSize = 40;
// The panel sprite sits at z-order 0 in content_, so these three lie behind it and show only where
// the panel image is transparent. The picture (-1) is in front of the label (-2) and the black
// frame (-10), which is why the label is not removed once a picture arrives.
constexpr int kLoadingZOrder = -2;
constexpr int kFrameZOrder = -10;
constexpr int kPictureZOrder = -1;
constexpr float kFrameSide = 544;
// The picture's top-left corner: this far from the panel's left edge and below its top edge.
constexpr float kPictureLeft = 90;
constexpr float kPictureBelowTop = 100;
const eng::Vec2 kCloseCorner(570, 649);
const eng::Vec2 kDownloadCorner(245, 0);
constexpr float kOtherScreenScale = 0.7f;

// Slashes and spaces fail the test, so a name built from accepted characters contains no directory
// separator.
bool isPlainAppIdChar(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' ||
           c == '_' || c == '-';
}

// A button whose lower-left corner lies at `corner`.
MenuItemSingleImage* button(const char* image, int tag, const eng::Vec2& corner, eng::Ref* target,
                            eng::MenuHandler handler) {
    MenuItemSingleImage* item = MenuItemSingleImage::create(image, target, std::move(handler));
    if (!item) return nullptr;
    const eng::Size size = item->getContentSize();
    // An item can exist without its picture; a zero size is what gives that away.
    if (size.width <= 0 || size.height <= 0) {
        eng::log("ADVERT: button image %s did not load", image);
        return nullptr;
    }
    item->setTag(tag);
    // The position is the button's middle: a 100 x 40 button with its corner at (245, 0) goes to
    // (295, 20).
    item->setPosition(eng::Vec2(corner.x + size.width / 2, corner.y + size.height / 2));
    return item;
}

}  // namespace

CustomerAdView* CustomerAdView::create(int priority) {
    return initWithPriority(new CustomerAdView(), priority);
}

bool CustomerAdView::init() {
    if (!CustomerAdScreen::init()) return false;

    eng::Sprite* panel = eng::Sprite::create(kPanelImage);
    if (!panel) {
        eng::log("ADVERT: %s did not load", kPanelImage);
        return false;
    }
    const eng::Size panelSize = panel->getContentSize();
    const float w = panelSize.width;
    const float h = panelSize.height;

    content_ = eng::Layer::create();
    content_->ignoreAnchorPointForPosition(false);
    content_->setContentSize(panelSize);
    content_->setPosition(VisibleRect::center());
    addChild(content_);

    panel->setPosition(eng::Vec2(w / 2, h / 2));
    content_->addChild(panel);

    loading_ = eng::LabelTTF::create("LOADING...", FONT_ZH_USE, kLoadingFontSize);
    if (loading_) {
        loading_->setPosition(eng::Vec2(w / 2, h / 2));
        content_->addChild(loading_, kLoadingZOrder);
    }

    // Shares its top-left corner with the picture placed in loadImageSucc; change both together.
    // With a panel 900 high the corner is at (90, 800) and the frame reaches down to y = 256.
    eng::LayerColor* frame = eng::LayerColor::create(eng::Color4B(0, 0, 0, 255), kFrameSide, kFrameSide);
    frame->ignoreAnchorPointForPosition(false);
    frame->setAnchorPoint(eng::Vec2(0, 1));
    frame->setPosition(eng::Vec2(kPictureLeft, h - kPictureBelowTop));
    content_->addChild(frame, kFrameZOrder);

    auto onClick = [this](eng::Ref* sender) { menuClick(sender); };
    MenuItemSingleImage* close = button(kCloseImage, kTagClose, kCloseCorner, this, onClick);
    MenuItemSingleImage* download = button(kDownloadImage, kTagDownload, kDownloadCorner, this, onClick);
    if (!close || !download) return false;
    menu_ = eng::Menu::create({close, download});
    menu_->setPosition(eng::Vec2(0, 0));
    content_->addChild(menu_);

    const eng::Size visible = VisibleRect::getVisibleRect().size;
    // The comparison is exact, in either orientation; a visible area of any other size shrinks the
    // whole panel, buttons included, to 0.7.
    const bool designSize =
        (visible.width == 720 && visible.height == 1280) || (visible.width == 1280 && visible.height == 720);
    if (!designSize) content_->setScale(kOtherScreenScale);
    return true;
}

// Stops at the first character that is not accepted, so no partial name comes back: "my app" gives
// "", while "x.y-2" gives "x_y-2.jpg". showAdView takes the empty result to mean that there is no
// file to look for.
std::string CustomerAdView::imageFileNameFor(const std::string& appId) {
    if (appId.empty()) return {};
    std::string name;
    for (char c : appId) {
        if (!isPlainAppIdChar(c)) return {};
        name += c == '.' ? '_' : c;
    }
    return name + ".jpg";
}

void CustomerAdView::showAdView(const std::string& appId, int reward, const std::string& pictureUrl,
                                const std::string& downloadUrl) {
    appId_ = appId;
    reward_ = reward;
    imageUrl_ = pictureUrl;
    downloadUrl_ = downloadUrl;
    imageFileName_ = imageFileNameFor(appId);
    // The values are already stored at this point, so the download button still has them without a
    // picture.
    if (imageFileName_.empty()) {
        eng::log("ADVERT: \"%s\" is not an application identifier; no picture is fetched", appId.c_str());
        return;
    }
    // A cached file that no longer decodes is fetched again.
    if (eng::FileUtils::getInstance()->isFileExist(imageFileName_) && loadImageSucc()) return;
    requestPicture();
}

void CustomerAdView::requestPicture() {
    eng::HttpRequest* request = eng::HttpRequest::create();
    request->setRequestType(eng::HttpRequest::Type::GET);
    request->setUrl(imageUrl_);
    request->setTag(kRequestTag);
    request->setResponseCallback(this, [this](eng::HttpClient* client, eng::HttpResponse* response) {
        onHttpRequestCompleted(client, response);
    });
    eng::HttpClient::getInstance()->send(request);
}

// Each early return leaves the pop-up as it was, with its buttons working. The order matters: the
// body is decoded before it is saved, so data that is not an image does not reach the disk.
void CustomerAdView::onHttpRequestCompleted(eng::HttpClient*, eng::HttpResponse* response) {
    if (!response) {
        eng::log("get image error");
        return;
    }
    if (!response->isSucceed()) {
        eng::log("ADVERT: picture %s not fetched: %s", imageUrl_.c_str(), response->getErrorBuffer().c_str());
        return;
    }
    const std::vector<char>& body = response->getResponseDataRef();
    // This image only tests the bytes; the one on screen is loaded from the saved file.
    eng::RefPtr<eng::Image> image(eng::Image::create());
    if (body.empty() ||
        !image->initWithImageData(reinterpret_cast<const unsigned char*>(body.data()), body.size())) {
        eng::log("ADVERT: picture %s is not an image; not kept", imageUrl_.c_str());
        return;
    }
    if (!quorvane_SaveFile(imageFileName_, body.data(), body.size())) {
        eng::log("ADVERT: picture %s could not be kept", imageFileName_.c_str());
        return;
    }
    loadImageSucc();
}

bool CustomerAdView::loadImageSucc() {
    // The new sprite is made before the old one is removed, so a failed load keeps the current
    // picture and a repeated call replaces it instead of stacking another.
    eng::Sprite* sprite = eng::Sprite::create(imageFileName_);
    if (!sprite) return false;
    if (picture_) picture_->removeFromParent();
    picture_ = sprite;
    picture_->setAnchorPoint(eng::Vec2(0, 1));
    picture_->setPosition(eng::Vec2(kPictureLeft, content_->getContentSize().height - kPictureBelowTop));
    content_->addChild(picture_, kPictureZOrder);
    return true;
}

void CustomerAdView::menuClick(eng::Ref* sender) {
    auto* item = dynamic_cast<eng::Node*>(sender);
    if (!item) return;
    const int tag = item->getTag();
    if (tag != kTagClose && tag != kTagDownload) return;
    // Removing the screen may drop its last reference.
    eng::RefPtr<CustomerAdView> keep(this);
    removeFromParent();
    // Runs after the screen has left the tree and still reads its fields, so keep must live until
    // this call returns.
    if (tag == kTagDownload) ZEBManager::getInstance()->goToDownOurApps(appId_, reward_, downloadUrl_);
}
