/*
 * Runs the pause screen on top of a suspended battle and decides whether that battle goes on or is
 * dropped. Button taps arrive through the handler resolved for the scene file and are told apart
 * by tag. The sound and music switches live in AudioManager; this screen only flips them and
 * redraws its buttons from them. Resume and Back start the closing slide and wake the battle,
 * while Home opens the next screen before it gives the battle up. Once leaving_ is set, further
 * taps and Back are ignored.
 */
#include "view/PauseView.h"

#include "audio/AudioManager.h"
#include "ui/MenuItemSingleImage.h"
#include "ui/SceneTexts.h"
#include "ui/WindowManager.h"
#include "view/ScreenFlow.h"

namespace {

constexpr const char* kMusicOn = "ui/ui007.png";
constexpr const char* kMusicOff = "ui/ui008.png";
constexpr const char* kSoundOn = "ui/ui009.png";
constexpr const char* kSoundOff = "ui/ui010.png";

}  // namespace

PauseView* PauseView::open() {
    return WindowManager::getInstance()->openScreen<PauseView>("PauseView", PauseViewLoader::loader());
}

bool PauseView::onAssignMember(eng::Ref* target, const std::string& name, eng::Node* node) {
    ENG_SCENEFILE_BIND_MEMBER(target, name, node, "contentLayer", eng::Layer, contentLayer_);
    ENG_SCENEFILE_BIND_MEMBER(target, name, node, "titleLabel", eng::LabelTTF, titleLabel_);
    ENG_SCENEFILE_BIND_MEMBER(target, name, node, "soundBtn", MenuItemSingleImage, soundBtn_);
    ENG_SCENEFILE_BIND_MEMBER(target, name, node, "musicBtn", MenuItemSingleImage, musicBtn_);
    ENG_SCENEFILE_BIND_MEMBER(target, name, node, "homeBtn", MenuItemSingleImage, homeBtn_);
    ENG_SCENEFILE_BIND_MEMBER(target, name, node, "startBtn", MenuItemSingleImage, startBtn_);
    return false;
}

eng::MenuHandler PauseView::onResolveMenuItemSelector(eng::Ref* target, const std::string& name) {
    if (target == this && name == "onMenuItemClicked")
        return [this](eng::Ref* sender) { onMenuItemAClicked(sender); };
    return nullptr;
}

void PauseView::onNodeLoaded(eng::Node*, eng::NodeLoader*) {
    eng::log("PauseView::onNodeLoaded");
    localizeSceneTexts(this);
}

void PauseView::initSucc() {
    showWindowAni(true);
    refreshView();
}

// Picks the images from AudioManager's current state and keeps no copy here, so it can be called
// after any change. A button that the scene file did not bind is skipped.
void PauseView::refreshView() {
    AudioManager* audio = AudioManager::getInstance();
    if (musicBtn_)
        musicBtn_->setNormalImage(eng::Sprite::create(audio->isAllowMusic() ? kMusicOn : kMusicOff));
    if (soundBtn_)
        soundBtn_->setNormalImage(eng::Sprite::create(audio->isAllowSoundEffect() ? kSoundOn : kSoundOff));
}

void PauseView::onMenuItemAClicked(eng::Ref* sender) {
    auto* item = dynamic_cast<eng::Node*>(sender);
    if (!item || leaving_) return;
    AudioManager* audio = AudioManager::getInstance();
    audio->addSoundToList("TAP.wav");
    // The Home branch removes this screen from its parent, which may drop the last reference
    // before the handler ends.
    eng::RefPtr<PauseView> keep(this);
    switch (item->getTag()) {
        case kTagSound:
            // Flip first, redraw second: refreshView reads the switch back, so the other order
            // would show the old image.
            audio->setAllowSoundEffect(!audio->isAllowSoundEffect());
            refreshView();
            break;
        case kTagMusic:
            audio->setAllowMusic(!audio->isAllowMusic());
            refreshView();
            break;
        case kTagHome: {
            // The home screen first: when it cannot open, the player stays here with the battle paused.
            if (!screenflow::openHomeView()) break;
            // Set only after the home screen has opened; set earlier, a failed opening would leave
            // every button and Back dead.
            leaving_ = true;
            // The battle is abandoned: no game over, no save.
            screenflow::leaveBattle();
            removeFromParent();
            break;
        }
        case kTagResume:
            // Blocks a second exit during the slide. The battle is resumed right after the slide
            // is started, without waiting for it to finish.
            leaving_ = true;
            showDownAni(0);
            screenflow::resumeBattle();
            break;
        default:
            break;
    }
}

// Takes the same steps as the Resume button, including the leaving_ guard, so Back during a
// running slide does nothing.
void PauseView::keyBackClicked() {
    if (leaving_) return;
    leaving_ = true;
    showDownAni(0);
    screenflow::resumeBattle();
}

PauseViewLoader* PauseViewLoader::loader() {
    auto* l = new PauseViewLoader();
    l->autorelease();
    return l;
}

eng::Node* PauseViewLoader::createNode(eng::Node*, eng::SceneFileReader*) {
    return PauseView::create();
}
