/*
 * Opens screens and stacks them in the window container. openScreen() gets a root node from
 * readScreenFile() and passes it to addWindow(), which prepares it and adds it; showCustomerAd()
 * takes the same last step with a screen from the advert factory. Touch priority and z-order are
 * worked out anew from the container's children each time, so the container has to be set before a
 * screen can open.
 */
#include "ui/WindowManager.h"

#include <climits>
#include <cstdlib>
#include <vector>

#include "storage/StringUtils.h"

namespace {

WindowManager* s_instance = nullptr;

// Screen names become file names: only plain class names are accepted.
bool isPlainClassName(const std::string& name) {
    // An empty name would otherwise pass the loop and lead to the path "ccbi/.ccbi".
    if (name.empty()) return false;
    for (char c : name) {
        // Dots and slashes fail here, so a name such as "../a" cannot lead out of the "ccbi/"
        // folder.
        bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
        if (!ok) return false;
    }
    return true;
}

// Decimal text as atoi reads it (leading blanks, a sign, digits up to the first other character;
// no number gives 0), with values beyond int held at its limits.
int decimalToInt(const std::string& text) {
    // strtol stops at the limits of long. Where long is wider than int, the two checks do the
    // rest: "3000000000" becomes 2147483647. Where both are equally wide, strtol has already done
    // it.
    long value = std::strtol(text.c_str(), nullptr, 10);
    if (value > INT_MAX) return INT_MAX;
    if (value < INT_MIN) return INT_MIN;
    return static_cast<int>(value);
}

}  // namespace

WindowManager* WindowManager::getInstance() {
    if (!s_instance) s_instance = new WindowManager();
    return s_instance;
}

// The instance itself stays, so pointers from getInstance() remain valid. If none exists yet, none
// is made.
void WindowManager::reset() {
    if (!s_instance) return;
    s_instance->windowLayer_ = nullptr;
    s_instance->adFactory_ = nullptr;
}

void WindowManager::setWindowLayer(WindowLayer* layer) {
    windowLayer_ = layer;
}

bool WindowManager::addWindow(CustomerLayer* screen, bool prepare) {
    if (!screen) {
        eng::log("WINDOW: addWindow without a screen");
        return false;
    }
    if (screen->getParent()) {
        eng::log("WINDOW: addWindow with a screen that is already on the stage");
        return false;
    }
    if (!windowLayer_) {
        eng::log("WINDOW: no window container yet; the screen is not shown");
        return false;
    }
    if (prepare) {
        // Has to come before addChild(): the screen must not count itself among the open ones, and
        // initSucc() may already rely on the priority.
        screen->setTouchPriority(getCurWindowPriority());
        screen->initSucc();
        // initSucc() is the screen's own code and may have given it a parent; adding it again
        // would give it a second one. False here means only that the manager did not place it.
        if (screen->getParent()) {
            eng::log("WINDOW: a screen placed itself from initSucc; it stays where it is");
            return false;
        }
    }
    windowLayer_->addChild(screen, getCurWindowZOrder());
    return true;
}

// Lower numbers are further ahead. An empty container gives -800000 - 1000 = -801000. The loop
// matters once a lower screen has closed: if only the one at -802000 is left, the slot for n = 1
// is -802000 as well, so the result moves on to -803000.
int WindowManager::getCurWindowPriority() const {
    size_t n = windowLayer_ ? windowLayer_->getChildrenCount() : 0;
    int p = kPriorityBase - kStep * static_cast<int>(n + 1);
    if (!windowLayer_) return p;
    for (eng::Node* child : windowLayer_->getChildren()) {
        auto* screen = dynamic_cast<CustomerLayer*>(child);
        if (screen && screen->getTouchPriority() <= p) p = screen->getTouchPriority() - kStep;
    }
    return p;
}

// Mirrors getCurWindowPriority() upwards: with only a screen at 2000 left, the slot is 2000 too
// and the result becomes 3000.
int WindowManager::getCurWindowZOrder() const {
    size_t n = windowLayer_ ? windowLayer_->getChildrenCount() : 0;
    int z = kStep * static_cast<int>(n + 1);
    if (!windowLayer_) return z;
    for (eng::Node* child : windowLayer_->getChildren()) {
        auto* screen = dynamic_cast<CustomerLayer*>(child);
        if (screen && screen->getLocalZOrder() >= z) z = screen->getLocalZOrder() + kStep;
    }
    return z;
}

bool WindowManager::showCustomerAd(const std::string& info) {
    if (info.empty()) return false;
    std::vector<std::string> parts = quorvane_split(info, ";");
    // The split drops the empty field after a trailing separator; it counts here.
    if (info.back() == ';') parts.emplace_back();
    // A ';' inside one of the addresses makes a fifth part, and such an advert is refused.
    if (parts.size() != 4) return false;
    // "app;10;pic;" would open an advert whose download button leads nowhere.
    if (parts[3].empty()) {
        eng::log("WINDOW: advert for \"%.64s\" has no download address; not shown", parts[0].c_str());
        return false;
    }
    if (!adFactory_) {
        eng::log("WINDOW: no advert screen to show");
        return false;
    }
    CustomerAdScreen* ad = adFactory_();
    // The advert is filled only after it is on the stage; one that addWindow() refuses never gets
    // its data.
    if (!ad || !addWindow(ad, true)) return false;
    ad->showAdView(parts[0], decimalToInt(parts[1]), parts[2], parts[3]);
    return true;
}

eng::Node* WindowManager::readScreenFile(const std::string& name, eng::NodeLoader* loader) {
    if (!isPlainClassName(name)) {
        eng::log("WINDOW: \"%s\" is not a screen class name; no file is read", name.c_str());
        return nullptr;
    }
    if (!loader) {
        eng::log("WINDOW: no loader for %s", name.c_str());
        return nullptr;
    }
    eng::NodeLoaderLibrary* library = eng::NodeLoaderLibrary::getInstance();
    library->registerNodeLoader(name, loader);
    // The reference keeps the reader alive until the whole graph has been read.
    eng::RefPtr<eng::SceneFileReader> reader(eng::SceneFileReader::create(library));
    std::string path = "ccbi/" + name + ".ccbi";
    return reader->readNodeGraphFromFile(path);
}

// Reached both when no node could be read and when the root is of another type, since the cast in
// openScreen() gives null for either.
void WindowManager::logNotAScreen(const std::string& name) {
    eng::log("error create layer %s no CustomerLayer", name.c_str());
}
