#pragma once
// The one-page tutorial, built in code above the home screen: the picture "ui/tuto.jpg" and a close
// button. The close button, a touch anywhere else and Back all close it with the transition.
//
//   WindowManager::getInstance()->addWindow(TutoView::create(0), true);
//
// Game-loop thread only.

#include "engine/base/base.h"
#include "engine/scene/scene.h"
#include "ui/CustomerLayer.h"

class TutoView : public CustomerLayer {
public:
    static constexpr int kTagClose = 0;
    static constexpr const char* kPicture = "ui/tuto.jpg";
    static constexpr const char* kCloseImage = "ui/ui014.png";

    // Stores the touch priority, then initialises; null when the close button cannot be made.
    static TutoView* create(int priority);
    bool init() override;
    // The opening transition without dimming.
    void initSucc() override;
    void menuCallback(eng::Ref* sender);
    bool onTouchBegan(eng::Touch* touch, eng::Event* event) override;
    void keyBackClicked() override;

    eng::Menu* getMenu() const { return menu_; }

protected:
    TutoView() = default;

private:
    // The closing transition, once.
    void close();

    eng::Menu* menu_ = nullptr;  // child
    bool leaving_ = false;
};
