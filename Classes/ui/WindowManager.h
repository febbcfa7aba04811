#pragma once
// Puts screens on the stage: each new screen joins the window container above every open screen
// (z-order) and ahead of them for touches (priority). Screens are opened by name from their scene
// files "ccbi/<Name>.ccbi" through openScreen, and the cross-promotion advert from the four fields
// the service facade hands over through showCustomerAd.
//
//   auto* home = WindowManager::getInstance()->openScreen<HomeView>("HomeView", HomeViewLoader::loader());
//   WindowManager::getInstance()->addWindow(TutoView::create(0), true);
//
// The manager keeps no list: the children of the window container are the open screens.
// Game-loop thread only.
//
// Seams filled by the game controller when it builds the containers (GameView::initGameLayers):
//   setWindowLayer(windowLayer)      the container of full screens; until it is set nothing opens
//   setCustomerAdFactory(factory)    makes the advert screen (CustomerAdView::create(0)), which
//                                    lives above this folder; until it is set no advert opens

#include <functional>
#include <string>
#include <type_traits>

#include "engine/base/base.h"
#include "engine/scenefile/scenefile.h"
#include "ui/CustomerLayer.h"
#include "ui/WindowLayer.h"

// The advert screen as the manager sees it: a screen that is filled once it is on the stage.
class CustomerAdScreen : public CustomerLayer {
public:
    // The promoted application's identifier, its gold reward, its picture's address and its
    // download address, passed on as the service facade gave them.
    virtual void showAdView(const std::string& appId, int reward, const std::string& pictureUrl,
                            const std::string& downloadUrl) = 0;
};

class WindowManager {
public:
    // Priority of the window container; screens start one step ahead of it.
    static constexpr int kPriorityBase = -800000;
    // Step of both touch priority and z-order between stacked screens.
    static constexpr int kStep = 1000;

    // The process-wide manager, created on first use.
    static WindowManager* getInstance();
    // Forgets the container and the advert factory (tests).
    static void reset();

    // The container of full screens, retained. The game controller hands it over when it builds it.
    void setWindowLayer(WindowLayer* layer);
    WindowLayer* getWindowLayer() const { return windowLayer_.get(); }

    // Makes a new, autoreleased advert screen, or null.
    using CustomerAdFactory = std::function<CustomerAdScreen*()>;
    void setCustomerAdFactory(CustomerAdFactory factory) { adFactory_ = std::move(factory); }

    // With prepare, sets the screen's touch priority (and so its menus') to getCurWindowPriority()
    // and calls its initSucc; then adds it to the container at getCurWindowZOrder(). Returns false,
    // with a log line and the screen untouched, for no screen, a screen that already has a parent,
    // or no container yet.
    bool addWindow(CustomerLayer* screen, bool prepare);
    // The touch priority for the next screen: one step ahead of the container's slot for it and of
    // every open screen.
    int getCurWindowPriority() const;
    // The z-order for the next screen: one step above its slot and above every open screen.
    int getCurWindowZOrder() const;

    // Opens the screen "appId;reward;pictureUrl;downloadUrl". False when the text is empty, does not
    // split into exactly four parts, has no download address (logged), or no advert screen could be
    // made and put on the stage.
    bool showCustomerAd(const std::string& info);

    // The one way screens are opened from scene files: registers `loader` in the shared node-loader
    // library under `name`, reads "ccbi/<name>.ccbi" and, if its root is a Screen, adds it with
    // addWindow(screen, true) and returns it. Otherwise logs "error create layer <name> no
    // CustomerLayer" and opens nothing. A name that is not a plain class name (letters, digits,
    // '_') reads no file. The returned screen belongs to the container.
    template <class Screen>
    Screen* openScreen(const std::string& name, eng::NodeLoader* loader) {
        static_assert(std::is_base_of_v<CustomerLayer, Screen>, "screens are CustomerLayers");
        eng::Node* root = readScreenFile(name, loader);
        auto* screen = dynamic_cast<Screen*>(root);
        if (!screen) {
            logNotAScreen(name);
            return nullptr;
        }
        return addWindow(screen, true) ? screen : nullptr;
    }

private:
    WindowManager() = default;

    // The root of the screen's scene file (autoreleased), or null.
    eng::Node* readScreenFile(const std::string& name, eng::NodeLoader* loader);
    static void logNotAScreen(const std::string& name);

    eng::RefPtr<WindowLayer> windowLayer_;
    CustomerAdFactory adFactory_;
};
