// The notification centre and the settings store: a setting changes, a post tells whoever listens,
// and flush() writes the settings to "UserDefault.json" in the writable folder, where the next run
// (here: after a reset) finds them.
//
// Run: build/dev/bin/example_notifications_settings

#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "engine/core/core.h"

// Observers are Refs; the centre does not retain them.
class SoundPanel : public eng::Ref {
public:
    void onChanged(eng::Ref* sender) {
        auto* value = dynamic_cast<eng::Bool*>(sender);
        std::printf("  panel hears \"sound changed\": %s\n", value && value->getValue() ? "on" : "off");
        ++heard;
    }
    int heard = 0;
};

int main() {
    // A fresh writable folder, as a first run would have.
    char folder[] = "/tmp/glyphfall-example-XXXXXX";
    if (!mkdtemp(folder)) return 1;
    eng::FileUtils::getInstance()->setWritablePath(folder);

    eng::UserDefault* settings = eng::UserDefault::getInstance();
    eng::NotificationCenter* centre = eng::NotificationCenter::getInstance();

    auto* panel = new SoundPanel();  // count 1, ours
    centre->addObserver(
        panel, [panel](eng::Ref* sender) { panel->onChanged(sender); }, "sound changed");

    // Getters take a default for a key never set.
    std::printf("first run: sound=%d best=%d\n", settings->getBoolForKey("sound", true),
                settings->getIntegerForKey("best", 0));

    settings->setBoolForKey("sound", false);
    settings->setIntegerForKey("best", 4200);
    // The posted object travels as a Ref: wrap plain values in the engine's value objects.
    centre->postNotification("sound changed", eng::Bool::create(false));

    // Nothing is on disk until flush().
    if (!settings->flush()) return 1;
    std::printf("saved to %s\n", settings->getFilePath().c_str());

    // Forget what is in memory; the next read loads the file again.
    eng::UserDefault::reset();
    bool sound = settings->getBoolForKey("sound", true);
    int best = settings->getIntegerForKey("best", 0);
    std::printf("next run: sound=%d best=%d\n", sound, best);

    // Remove the observer before the panel goes away.
    centre->removeAllObservers(panel);
    centre->postNotification("sound changed", eng::Bool::create(true));  // nobody hears it

    bool ok = panel->heard == 1 && !sound && best == 4200;
    panel->release();
    // The posted values were autoreleased; without a director frame, drain the pool by hand.
    eng::AutoreleasePool::getInstance()->drain();
    std::filesystem::remove_all(folder);
    return ok ? 0 : 1;
}
