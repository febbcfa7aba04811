#pragma once
// The pause screen over a suspended battle: sound and music switches, Home (the battle is
// abandoned: no game over, no save) and Resume. Read from "ccbi/PauseView.ccbi":
//
//   PauseView* pause = PauseView::open();   // null (logged) when the file gives no pause screen
//
// Back resumes, as the Resume button does. Game-loop thread only.

#include <string>

#include "engine/base/base.h"
#include "engine/scene/scene.h"
#include "engine/scenefile/scenefile.h"
#include "ui/CustomerLayer.h"

class MenuItemSingleImage;

class PauseView : public CustomerLayer,
                  public eng::SceneFileMemberAssigner,
                  public eng::SceneFileSelectorResolver,
                  public eng::SceneFileLoadListener {
public:
    static constexpr int kTagSound = 1;
    static constexpr int kTagMusic = 2;
    static constexpr int kTagHome = 3;
    static constexpr int kTagResume = 4;

    ENG_CREATE_FUNC(PauseView)
    // The screen-opening procedure for "PauseView".
    static PauseView* open();

    // Opening transition over a dimmed backdrop; switch images.
    void initSucc() override;
    void refreshView();
    void onMenuItemAClicked(eng::Ref* sender);
    void keyBackClicked() override;

    eng::Layer* getContentLayer() const { return contentLayer_; }
    eng::LabelTTF* getTitleLabel() const { return titleLabel_; }
    MenuItemSingleImage* getSoundBtn() const { return soundBtn_; }
    MenuItemSingleImage* getMusicBtn() const { return musicBtn_; }
    MenuItemSingleImage* getHomeBtn() const { return homeBtn_; }
    MenuItemSingleImage* getStartBtn() const { return startBtn_; }

    bool onAssignMember(eng::Ref* target, const std::string& name, eng::Node* node) override;
    eng::MenuHandler onResolveMenuItemSelector(eng::Ref* target, const std::string& name) override;
    void onNodeLoaded(eng::Node* node, eng::NodeLoader* loader) override;

protected:
    PauseView() = default;

private:
    eng::Layer* contentLayer_ = nullptr;
    eng::LabelTTF* titleLabel_ = nullptr;
    MenuItemSingleImage* soundBtn_ = nullptr;
    MenuItemSingleImage* musicBtn_ = nullptr;
    MenuItemSingleImage* homeBtn_ = nullptr;
    MenuItemSingleImage* startBtn_ = nullptr;
    // Set once the screen is on its way out.
    bool leaving_ = false;
};

class PauseViewLoader : public eng::LayerLoader {
public:
    static PauseViewLoader* loader();
    eng::Node* createNode(eng::Node* parent, eng::SceneFileReader* reader) override;
};
