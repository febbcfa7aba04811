/*
 * Drives the advert pop-up with real touches, real files and HTTP requests to a server on this
 * machine. An advert is described by one text of identifier, reward, picture address and download
 * address; the window manager turns it into a pop-up through the factory set by the fixture. The
 * picture is fetched while frames run, so a test calls deliver() before it looks at the picture or
 * at the saved file. Web pages are not opened: the Java side only records the calls. The managers
 * involved are shared by the whole process, which is why the fixture resets them around each test.
 */
#include "view/CustomerAdView.h"

#include <chrono>
#include <thread>

#include <zlib.h>

#include "engine/core/core.h"
#include "engine/net/http_client.h"
#include "engine/scene/scene.h"
#include "services/ZEBManager.h"
#include "services/ZEBPlayerInfo.h"
#include "support/GLTest.h"
#include "support/JvmTest.h"
#include "support/LoopbackHttpServer.h"
#include "tests/Classes/view/PictureServer.h"
#include "ui/VisibleRect.h"
#include "ui/WindowLayer.h"
#include "ui/WindowManager.h"

namespace {

using Calls = std::vector<std::string>;

// A touch layer below the advert that counts the touches reaching it.
class Below : public eng::Layer {
public:
    // The layer is autoreleased, so the caller owns nothing and has to add it to the scene to keep
    // it.
    static Below* create() {
        auto* l = new Below();
        l->init();
        l->setTouchPriority(0);
        l->setTouchEnabled(true);
        l->autorelease();
        return l;
    }
    // Returning true claims the touch, so a touch counted here was not claimed by anything asked
    // earlier.
    bool onTouchBegan(eng::Touch*, eng::Event*) override {
        ++began;
        return true;
    }
    int began = 0;
};

class CustomerAdViewTest : public gftest::GLTest {
protected:
    // The order matters: the window manager is reset before it gets this test's window layer and
    // factory, so nothing from an earlier test is left in it. The visible area is reset as well,
    // since another test may have changed the design size.
    void SetUp() override {
        GLTest::SetUp();
        ASSERT_NE(gftest::jvm(), nullptr);
        java_.takeCalls();
        VisibleRect::reset();
        // Kept pictures go to the save folder, so it is pointed at the test's own writable folder.
        ZEBManager::getInstance()->setGameSaveFolder(writableDir().path());
        // The fixture holds this reference and gives it up in TearDown. Tests read the promised
        // rewards from it.
        record_ = new ZEBPlayerInfo();
        WindowManager::reset();
        windows_ = WindowLayer::create(WindowManager::kPriorityBase);
        scene()->addChild(windows_, 800000);
        WindowManager::getInstance()->setWindowLayer(windows_);
        // showCustomerAd makes its pop-up through this factory, so open() needs it to be set.
        WindowManager::getInstance()->setCustomerAdFactory([] { return CustomerAdView::create(0); });
        png_ = pngBytes();
    }
    void TearDown() override {
        // The client goes first, while the windows, the record and the save folder that an answer
        // may need are still there.
        eng::HttpClient::reset();
        WindowManager::reset();
        record_->release();
        ZEBManager::reset();
        VisibleRect::reset();
        GLTest::TearDown();
    }

    // A 32 x 32 red PNG, made outside the save folder's names.
    std::string pngBytes() {
        // The picture is written by the test helper, read back as bytes and deleted. The purge
        // drops the remembered path, so later lookups see the folder as it is.
        std::string name = writePng("source-picture.png", 32, 32, {255, 0, 0, 255});
        std::string bytes = eng::FileUtils::getInstance()->getStringFromFile(name);
        eng::FileUtils::getInstance()->removeFile(writableDir().file(name));
        eng::FileUtils::getInstance()->purgeCachedEntries();
        return bytes;
    }

    // Opens the advert the way start-up does and returns it.
    CustomerAdView* open(const std::string& appId, int reward, const std::string& pictureUrl,
                         const std::string& downloadUrl = "https://store.test/app") {
        // The fields are joined by semicolons, as in "com.a;10;<picture address>;<download
        // address>". An identifier that contains a semicolon would shift the fields after it.
        const std::string info = appId + ";" + std::to_string(reward) + ";" + pictureUrl + ";" + downloadUrl;
        if (!WindowManager::getInstance()->showCustomerAd(info)) return nullptr;
        auto& children = windows_->getChildren();
        // The newest window is the last child. The cast gives null if that child is something
        // other than the advert.
        return children.empty() ? nullptr : dynamic_cast<CustomerAdView*>(children.back());
    }

    // Runs frames until every request has been answered.
    void deliver() {
        // The limit of 20 seconds turns an unanswered request into a failed check instead of an
        // endless loop.
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (eng::HttpClient::getInstance()->getPendingCount() > 0 &&
               std::chrono::steady_clock::now() < deadline) {
            // Answers are handed over while frames run, so waiting alone would not bring them. The
            // short sleep gives the network side time to work between frames.
            advanceFrames(1);
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        // A failed ASSERT in a helper leaves only the helper; the calling test goes on with its
        // own checks.
        ASSERT_EQ(eng::HttpClient::getInstance()->getPendingCount(), 0u);
        advanceFrames(1);
    }

    bool saved(const std::string& name) const {
        return eng::FileUtils::getInstance()->isFileExist(writableDir().file(name));
    }
    std::string savedBytes(const std::string& name) const {
        return eng::FileUtils::getInstance()->getStringFromFile(writableDir().file(name));
    }

    // The centre of a button in GL design coordinates.
    static eng::Vec2 centreOf(CustomerAdView* ad, int tag) {
        // Half the content size is the button's centre in its own coordinates. The conversion then
        // takes in the panel's position and scale.
        eng::Node* item = ad->getMenu()->getChildByTag(tag);
        eng::Size s = item->getContentSize();
        return item->convertToWorldSpace(eng::Vec2(s.width / 2, s.height / 2));
    }

    gftest::RecordingJavaSide java_;
    ZEBPlayerInfo* record_ = nullptr;
    WindowLayer* windows_ = nullptr;
    viewtest::PictureServer server_;
    // The bytes that the server sends, kept for comparison with the saved file.
    std::string png_;
};

// ---- Layout

TEST_F(CustomerAdViewTest, PanelFrameLabelAndButtonsSitWhereTheLayoutPutsThem) {
    // No picture is served under this address, so the layout is checked with only the label and
    // the frame in place.
    CustomerAdView* ad = open("com.a", 10, server_.url("/none.png"));
    ASSERT_NE(ad, nullptr);
    // On the stage at once, without a transition, ahead of the open screens.
    EXPECT_EQ(ad->getTouchPriority(), WindowManager::kPriorityBase - WindowManager::kStep);
    eng::Node* content = ad->getContent();
    const eng::Size size = content->getContentSize();
    EXPECT_EQ(size, eng::Size(720, 740));
    EXPECT_FALSE(content->isIgnoreAnchorPointForPosition());
    EXPECT_EQ(content->getPosition(), VisibleRect::center());
    EXPECT_FLOAT_EQ(content->getScale(), 1.0f);

    eng::LabelTTF* label = ad->getLoadingLabel();
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->getString(), "LOADING...");
    EXPECT_EQ(label->getLocalZOrder(), -2);
    // The middle of the 720 x 740 panel.
    EXPECT_EQ(label->getPosition(), eng::Vec2(360, 370));

    eng::LayerColor* frame = nullptr;
    for (eng::Node* child : content->getChildren())
        if (auto* c = dynamic_cast<eng::LayerColor*>(child)) frame = c;
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->getContentSize(), eng::Size(544, 544));
    EXPECT_EQ(frame->getAnchorPoint(), eng::Vec2(0, 1));
    // The anchor is the top-left corner, so the frame starts 90 from the left and 740 - 640 = 100
    // below the top of the panel. It reaches down to 640 - 544 = 96.
    EXPECT_EQ(frame->getPosition(), eng::Vec2(90, 640));
    // Far below the label's -2, so the black frame never covers the text.
    EXPECT_EQ(frame->getLocalZOrder(), -10);

    // Holds a button's bottom-left corner. Menu items are placed by their centre, so half their
    // size is added to the corner before comparing.
    struct Button {
        int tag;
        eng::Vec2 corner;
    };
    for (const Button& b :
         {Button{CustomerAdView::kTagClose, {570, 649}}, Button{CustomerAdView::kTagDownload, {245, 0}}}) {
        eng::Node* item = ad->getMenu()->getChildByTag(b.tag);
        ASSERT_NE(item, nullptr) << b.tag;
        eng::Size s = item->getContentSize();
        EXPECT_EQ(item->getPosition(), eng::Vec2(b.corner.x + s.width / 2, b.corner.y + s.height / 2))
            << b.tag;
    }
    EXPECT_EQ(ad->getMenu()->getParent(), content);
}

TEST_F(CustomerAdViewTest, ContentIsScaledDownOffTheDesignSize) {
    struct Case {
        float w, h, scale;
    };
    // Only the size 720 x 1280, upright or turned, keeps the full scale. A width of 768 at the
    // same height already gets 0.7.
    for (const Case& c : {Case{720, 1280, 1.0f}, Case{1280, 720, 1.0f}, Case{768, 1280, 0.7f}}) {
        view()->setDesignResolutionSize(c.w, c.h, eng::ResolutionPolicy::SHOW_ALL);
        // The visible area has to be worked out again after the design size changes, or the centre
        // would still be that of the previous case.
        VisibleRect::reset();
        // Created without a window layer, so this reference is what keeps the pop-up alive during
        // the checks.
        eng::RefPtr<CustomerAdView> ad(CustomerAdView::create(0));
        ASSERT_NE(ad.get(), nullptr);
        EXPECT_FLOAT_EQ(ad->getContent()->getScale(), c.scale) << c.w << " x " << c.h;
        EXPECT_EQ(ad->getContent()->getPosition(), eng::Vec2(c.w / 2, c.h / 2));
    }
}

TEST_F(CustomerAdViewTest, PictureFileNameComesFromThePlainIdentifierOnly) {
    struct Case {
        const char* appId;
        const char* name;
    };
    // Dots become underscores and .jpg is added, while hyphens and underscores stay. A slash,
    // backslash, space or semicolon makes the whole identifier unusable, and the empty name means
    // that no file may be written.
    for (const Case& c :
         {Case{"a.b.c", "a_b_c.jpg"}, Case{"nodots", "nodots.jpg"}, Case{"com.x-y_z", "com_x-y_z.jpg"},
          Case{"", ""}, Case{"../../evil", ""}, Case{"a/b", ""}, Case{"/tmp/x", ""}, Case{"a\\b", ""},
          Case{"a b", ""}, Case{"a;b", ""}})
        EXPECT_EQ(CustomerAdView::imageFileNameFor(c.appId), c.name) << c.appId;
}

// ---- The picture

TEST_F(CustomerAdViewTest, OnlyAnImageAnsweredWith2xxIsKeptAndShown) {
    server_.serve("/pic.png", 200, png_);
    server_.serve("/garbage.png", 200, "<html>not a picture</html>");
    server_.serve("/empty.png", 200, "");
    server_.serve("/error.png", 500, png_);
    // A real picture whose header (CRC and all) claims 30000 x 30000 pixels.
    std::string huge = png_;
    // In a PNG the width and height are four bytes each, high byte first, starting at offset 16.
    // 0x7530 is 30000. The length 8 must be given, because the text contains zero bytes and would
    // otherwise end at the first one.
    huge.replace(16, 8, std::string("\x00\x00\x75\x30\x00\x00\x75\x30", 8));
    // The checksum covers the four letters of the chunk type and its 13 data bytes, 17 in all from
    // offset 12. It is stored right behind them at 12 + 17 = 29, high byte first, so the loop
    // shifts by 24, 16, 8 and 0. With a valid checksum only the size is left as a reason to refuse
    // the picture.
    const uLong crc = crc32(0, reinterpret_cast<const Bytef*>(huge.data() + 12), 17);
    for (int i = 0; i < 4; ++i) huge[29 + i] = static_cast<char>(crc >> (24 - 8 * i));
    server_.serve("/huge.png", 200, huge);
    // A WebP header (258 x 1029, no zero byte) over an SVG body of the same size: an image to
    // SDL_image once, neither PNG nor JPEG now.
    server_.serve("/polyglot.jpg", 200,
                  "RIFF\x7f\x7f\x7f\x7fWEBPVP8L\x7f\x7f\x7f\x7f\x2f\x01\x01\x01\x01<svg "
                  "xmlns=\"http://www.w3.org/2000/svg\" width=\"258\" height=\"1029\"><rect width=\"10\" "
                  "height=\"10\"/></svg>");
    // Nothing listens on this port, so the request fails without any HTTP status.
    const std::string refused =
        "http://127.0.0.1:" + std::to_string(gftest::LoopbackHttpServer::closedPort()) + "/p.png";
    struct Case {
        const char* appId;
        std::string url;
        bool shown;
    };
    // Each refused case fails for its own reason. com.error, for one, gets a good picture with
    // status 500, so the status has to be checked as well as the bytes.
    const Case cases[] = {
        {"com.ok", server_.url("/pic.png"), true},
        {"com.missing", server_.url("/missing.png"), false},
        {"com.error", server_.url("/error.png"), false},
        {"com.refused", refused, false},
        {"com.garbage", server_.url("/garbage.png"), false},
        {"com.empty", server_.url("/empty.png"), false},
        {"com.huge", server_.url("/huge.png"), false},
        {"com.polyglot", server_.url("/polyglot.jpg"), false},
        {"com.file", "file://" + writableDir().path() + "/x.png", false},
    };
    for (const Case& c : cases) {
        CustomerAdView* ad = open(c.appId, 10, c.url);
        ASSERT_NE(ad, nullptr) << c.appId;
        eng::RefPtr<CustomerAdView> keep(ad);
        deliver();
        const std::string name = CustomerAdView::imageFileNameFor(c.appId);
        // File and picture go together: refused bytes must not stay in the folder, where the next
        // showing would find them.
        EXPECT_EQ(saved(name), c.shown) << c.appId;
        EXPECT_EQ(ad->getPicture() != nullptr, c.shown) << c.appId;
        if (c.shown) {
            // The bytes are stored as received. The name ends in .jpg although this picture is a
            // PNG, so the format has to be told from the content.
            EXPECT_EQ(savedBytes(name), png_);
            EXPECT_EQ(ad->getPicture()->getParent(), ad->getContent());
            // One above the label's -2, so the picture covers the loading text, which is never
            // removed.
            EXPECT_EQ(ad->getPicture()->getLocalZOrder(), -1);
            EXPECT_EQ(ad->getPicture()->getAnchorPoint(), eng::Vec2(0, 1));
            EXPECT_EQ(ad->getPicture()->getPosition(), eng::Vec2(90, 640));
        }
        // The label and the buttons stay either way.
        EXPECT_EQ(ad->getLoadingLabel()->getParent(), ad->getContent());
        // Removes the pop-up before the next case, which opens its own on the same window layer.
        ad->removeFromParent();
    }
    EXPECT_TRUE(logContains("PNG picture of 30000x30000 pixels is beyond the limit"));
    EXPECT_TRUE(logContains("IMAGE: neither PNG nor JPEG; not decoded"));
}

TEST_F(CustomerAdViewTest, DownloadedPictureIsDrawnInFrontOfTheBlackFrame) {
    server_.serve("/pic.png", 200, png_);
    // The answer is held back, so that the first frame is drawn while the picture is surely
    // missing.
    server_.hold(true);
    CustomerAdView* ad = open("com.ok", 10, server_.url("/pic.png"));
    ASSERT_NE(ad, nullptr);
    // The picture's corner is 90 right of and 100 below the panel's top-left corner.
    eng::Vec2 inside = ad->getContent()->convertToWorldSpace(eng::Vec2(100, 630));
    // The point (100, 630) lies 10 inside the corner at (90, 640), so it is within both the frame
    // and the picture: black before the answer, red after it.
    renderFrame();
    EXPECT_TRUE(gftest::colorNear(pixel(int(inside.x), int(inside.y)), {0, 0, 0, 255}));
    server_.hold(false);
    deliver();
    renderFrame();
    EXPECT_TRUE(gftest::colorNear(pixel(int(inside.x), int(inside.y)), {255, 0, 0, 255}));
}

TEST_F(CustomerAdViewTest, SecondShowingUsesTheKeptPictureWithoutARequest) {
    server_.serve("/pic.png", 200, png_);
    CustomerAdView* first = open("com.ok", 10, server_.url("/pic.png"));
    ASSERT_NE(first, nullptr);
    deliver();
    ASSERT_EQ(server_.requests(), Calls{"GET /pic.png"});
    first->removeFromParent();

    // Same identifier, so the same file name: the picture saved by the first showing is found and
    // shown during opening. That is why it can be checked before any frame has run.
    CustomerAdView* second = open("com.ok", 10, server_.url("/pic.png"));
    ASSERT_NE(second, nullptr);
    EXPECT_NE(second->getPicture(), nullptr);
    EXPECT_EQ(eng::HttpClient::getInstance()->getPendingCount(), 0u);
    deliver();
    EXPECT_EQ(server_.requests(), Calls{"GET /pic.png"});
}

TEST_F(CustomerAdViewTest, KeptPictureThatNoLongerDecodesIsFetchedAgain) {
    const std::string damaged = "damaged";
    // com_ok.jpg is the name made from com.ok, so the pop-up finds this file first. As it does not
    // decode, the picture is requested and the damaged file is replaced.
    ASSERT_TRUE(eng::FileUtils::getInstance()->writeStringToFile(damaged, writableDir().file("com_ok.jpg")));
    server_.serve("/pic.png", 200, png_);
    CustomerAdView* ad = open("com.ok", 10, server_.url("/pic.png"));
    ASSERT_NE(ad, nullptr);
    EXPECT_EQ(ad->getPicture(), nullptr);
    deliver();
    EXPECT_EQ(server_.requests(), Calls{"GET /pic.png"});
    EXPECT_EQ(savedBytes("com_ok.jpg"), png_);
    EXPECT_NE(ad->getPicture(), nullptr);
}

TEST_F(CustomerAdViewTest, PathPiecesInTheAddressOrIdentifierWriteNothingOutsideTheSaveFolder) {
    server_.serve("/x.png", 200, png_);
    // The address's dot segments only change what is fetched; the name comes from the identifier.
    CustomerAdView* ad = open("com.ok", 10, server_.url("/a/../../x.png"));
    ASSERT_NE(ad, nullptr);
    deliver();
    EXPECT_EQ(savedBytes("com_ok.jpg"), png_);
    // This is where the file would land if the name were taken from the address.
    EXPECT_FALSE(eng::FileUtils::getInstance()->isFileExist(writableDir().path() + "/../x.png"));
    ad->removeFromParent();

    // An identifier with path pieces gets no file and no request; the buttons still work.
    for (const char* appId : {"../../evil", "sub/dir.app", "/tmp/evil"}) {
        // The pop-up opens even for a bad identifier. Only the picture is given up, and that is
        // decided before a request is made.
        CustomerAdView* odd = open(appId, 10, server_.url("/x.png"));
        ASSERT_NE(odd, nullptr) << appId;
        EXPECT_EQ(eng::HttpClient::getInstance()->getPendingCount(), 0u) << appId;
        EXPECT_EQ(odd->getPicture(), nullptr) << appId;
        odd->removeFromParent();
    }
    // The single request belongs to com.ok; the three odd identifiers added none.
    EXPECT_EQ(server_.requests(), Calls{"GET /x.png"});
    // Saving under sub/dir.app would have needed this folder.
    EXPECT_FALSE(eng::FileUtils::getInstance()->isDirectoryExist(writableDir().file("sub")));
    EXPECT_TRUE(logContains("is not an application identifier"));
}

TEST_F(CustomerAdViewTest, PictureArrivingAfterCloseIsStillKept) {
    server_.serve("/pic.png", 200, png_);
    CustomerAdView* ad = open("com.ok", 10, server_.url("/pic.png"));
    ASSERT_NE(ad, nullptr);
    // Closed before any answer was handled. The request goes on without the pop-up, and its
    // picture is saved for the next showing.
    tap(centreOf(ad, CustomerAdView::kTagClose));
    EXPECT_EQ(windows_->getChildrenCount(), 0u);
    deliver();
    EXPECT_EQ(savedBytes("com_ok.jpg"), png_);
}

// ---- Buttons

TEST_F(CustomerAdViewTest, DownloadRecordsTheRewardAndOpensThePageCloseOnlyCloses) {
    // Stands for the game below the pop-up. Its counter tells whether a touch got past the advert.
    Below* below = Below::create();
    scene()->addChild(below, -1);
    advanceFrames(1);

    CustomerAdView* ad = open("com.promo", 150, server_.url("/none.png"), "https://store.test/promo");
    ASSERT_NE(ad, nullptr);
    // The pop-up claims touches outside its buttons.
    tap(eng::Vec2(20, 20));
    EXPECT_EQ(below->began, 0);
    EXPECT_EQ(windows_->getChildrenCount(), 1u);

    tap(centreOf(ad, CustomerAdView::kTagClose));
    EXPECT_EQ(windows_->getChildrenCount(), 0u);
    // Closing promises no reward and opens no page; both belong to the download button.
    EXPECT_TRUE(record_->needCheckAppSku.empty());
    EXPECT_TRUE(java_.takeCalls().empty());

    ad = open("com.promo", 150, server_.url("/none.png"), "https://store.test/promo");
    ASSERT_NE(ad, nullptr);
    tap(centreOf(ad, CustomerAdView::kTagDownload));
    EXPECT_EQ(windows_->getChildrenCount(), 0u);
    // The reward from the advert is noted under the identifier as a promise still to be checked;
    // it is not yet in the map of rewards already given.
    EXPECT_EQ(record_->needCheckAppSku, (std::map<std::string, int>{{"com.promo", 150}}));
    EXPECT_EQ(java_.takeCalls(), Calls{"openExtWebUrl \"https://store.test/promo\""});
    deliver();
    // The same point as before now reaches the layer below, so the closed pop-up no longer claims
    // touches.
    tap(eng::Vec2(20, 20));
    EXPECT_EQ(below->began, 1);
}

TEST_F(CustomerAdViewTest, DownloadOfAnApplicationRewardedBeforePromisesNothingNew) {
    // A reward already given keeps the identifier out of the promises, whatever the new advert
    // offers. The page opens all the same.
    record_->succGetRewardAppSku["com.promo"] = 50;
    CustomerAdView* ad = open("com.promo", 150, server_.url("/none.png"), "https://store.test/promo");
    ASSERT_NE(ad, nullptr);
    tap(centreOf(ad, CustomerAdView::kTagDownload));
    EXPECT_TRUE(record_->needCheckAppSku.empty());
    EXPECT_EQ(java_.takeCalls(), Calls{"openExtWebUrl \"https://store.test/promo\""});
    EXPECT_TRUE(logContains("already get reward com.promo"));
}

TEST_F(CustomerAdViewTest, OtherSendersAndTheBackKeyLeaveThePopUpOpen) {
    CustomerAdView* ad = open("com.promo", 150, server_.url("/none.png"));
    ASSERT_NE(ad, nullptr);
    eng::RefPtr<eng::Node> other(eng::Node::create());
    // A sender whose tag belongs to neither button, and then no sender at all: both must be
    // ignored.
    other->setTag(3);
    ad->menuClick(other.get());
    ad->menuClick(nullptr);
    pressBack();
    EXPECT_EQ(ad->getParent(), windows_);
    EXPECT_TRUE(java_.takeCalls().empty());
}

}  // namespace
