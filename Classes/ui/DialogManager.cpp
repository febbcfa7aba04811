/*
 * Asks the player to confirm quitting through a presenter function set from outside. The request
 * pauses the director, looks up the texts, records them and hands them over; nothing here resumes
 * the director.
 */
#include "ui/DialogManager.h"

#include "engine/core/core.h"
#include "engine/director/director.h"
#include "i18n/I18nManager.h"

namespace {
DialogManager* s_instance = nullptr;
}  // namespace

DialogManager* DialogManager::getInstance() {
    if (!s_instance) s_instance = new DialogManager();
    return s_instance;
}

void DialogManager::reset() {
    if (s_instance) {
        // The instance itself is kept, so pointers from getInstance() stay valid.
        s_instance->presenter_ = nullptr;
        s_instance->question_ = {};
    }
}

void DialogManager::showConfirmQuitDialog() {
    eng::Director* director = eng::Director::getInstance();
    if (director->isPaused()) return;
    // Pausing with nobody to show the dialog would freeze the game for good.
    if (!presenter_) {
        eng::log("DIALOG: no platform dialogs; the quit confirmation is not shown");
        return;
    }
    director->pause();
    std::string title = getLocalizedString("UI:N:TISHI", "Hint");
    std::string message = getLocalizedString("quitgame1", "Are you sure to quit");
    std::string quit = getLocalizedString("quitgame", "Quit");
    std::string back = getLocalizedString("UI:N:Back", "Back");
    // Recorded before the presenter runs, so lastQuestion() is already current inside it. The
    // empty third text means no third button.
    question_ = {title, message, {quit, back, ""}};
    presenter_(title, message, quit, back, "", "QUIT_GAME_CONFIRM");
}
