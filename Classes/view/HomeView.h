#pragma once
// The home screen: Play (the item purchase before a battle), the gold shop, the tutorial, the
// platform's achievements and leaderboard, the offer wall, the music and sound switches, and a
// hidden test button that downloads the battle configuration from the configuration server.
// Read from "ccbi/HomeView.ccbi":
//
//   HomeView* home = HomeView::open();   // null (logged) when the file gives no home screen
//
// The configuration server is a setting: the settings key kConfigServerKey (the launcher's
// --config-server option writes it), "http://host:port" with no path. With none set the test
// button only says so. A downloaded document is applied only when it is non-empty, passes the
// configuration's rules and the sane bounds of checkDownloadedConfig, and was saved as
// "gameConfig.json" in the game save folder; otherwise the old configuration stays.
//
// Game-loop thread only.

#include <string>

#include <json/value.h>

#include "engine/base/base.h"
#include "engine/net/http_client.h"
#include "engine/scene/scene.h"
#include "engine/scenefile/scenefile.h"
#include "ui/CustomerLayer.h"

class MenuItemSingleImage;

class HomeView : public CustomerLayer,
                 public eng::SceneFileMemberAssigner,
                 public eng::SceneFileSelectorResolver,
                 public eng::SceneFileLoadListener {
public:
    // Button tags of the scene file.
    static constexpr int kTagPlay = 1;
    static constexpr int kTagShop = 2;
    static constexpr int kTagAchievements = 3;
    static constexpr int kTagTutorial = 4;
    static constexpr int kTagMoreGames = 5;
    static constexpr int kTagLeaderboard = 6;
    static constexpr int kTagMusic = 7;
    static constexpr int kTagSound = 8;
    static constexpr int kTagTestConfig = 100;

    // The configuration download.
    static constexpr const char* kConfigServerKey = "Glyphfall_ConfigServer";
    static constexpr const char* kConfigPath = "/useranalysis/gameinfo/getJsonByKey.do?key=tarrakConfig";
    static constexpr const char* kConfigRequestTag = "getGameConfigVersion";
    static constexpr const char* kConfigHeader = "Content-Type: application/json; charset=utf-8";

    ENG_CREATE_FUNC(HomeView)
    // The screen-opening procedure for "HomeView".
    static HomeView* open();

    // Switch images; the test button and its label hidden. No opening transition.
    void initSucc() override;
    // The music and sound buttons show the current switches.
    void refreshView();
    void onMenuItemAClicked(eng::Ref* sender);
    // Back asks for the quit confirmation.
    void keyBackClicked() override;

    // Sends the configuration request; false (with a notice) when no server is set.
    bool requestTestConfig();
    void onHttpRequestCompleted(eng::HttpClient* client, eng::HttpResponse* response);
    // Empty when `doc` may be applied: the configuration's own rules, then its sane bounds
    // (GameConfig::checkLimits, which every configuration keeps). Otherwise why not.
    static std::string checkDownloadedConfig(const Json::Value& doc);
    // The server setting, or "" when none is set.
    static std::string configServer();

    // Bindings (children of this screen; null when the file lacks them).
    MenuItemSingleImage* getSoundBtn() const { return soundBtn_; }
    MenuItemSingleImage* getMusicBtn() const { return musicBtn_; }
    MenuItemSingleImage* getReadTestConfigBtn() const { return readTestConfigBtn_; }
    eng::LabelTTF* getReadTestConfigLabel() const { return readTestConfigLabel_; }

    bool onAssignMember(eng::Ref* target, const std::string& name, eng::Node* node) override;
    eng::MenuHandler onResolveMenuItemSelector(eng::Ref* target, const std::string& name) override;
    eng::ControlHandler onResolveControlSelector(eng::Ref* target, const std::string& name) override;
    void onNodeLoaded(eng::Node* node, eng::NodeLoader* loader) override;

protected:
    HomeView() = default;

private:
    MenuItemSingleImage* soundBtn_ = nullptr;
    MenuItemSingleImage* musicBtn_ = nullptr;
    MenuItemSingleImage* readTestConfigBtn_ = nullptr;
    eng::LabelTTF* readTestConfigLabel_ = nullptr;
};

class HomeViewLoader : public eng::LayerLoader {
public:
    static HomeViewLoader* loader();
    eng::Node* createNode(eng::Node* parent, eng::SceneFileReader* reader) override;
};
