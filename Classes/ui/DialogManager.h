#pragma once
// The platform's modal dialogs. The one dialog is the quit confirmation shown when Back reaches no
// screen: it pauses the director (the game freezes; drawing goes on) and asks the Java side to
// show the dialog, which posts "QUIT_GAME_CONFIRM" back with the index of the pressed button
// (0: Quit). Whoever handles that answer resumes the director or ends the game.
//
// Seam filled by the game controller at start: setNativeDialogPresenter(fn), where fn hands the
// six texts to the service facade's native-dialog request (ZEBManager::showNaviteDialog), which
// lives above this folder. Until it is set no dialog is asked for and the game is not paused.
// Game-loop thread only.

#include <functional>
#include <string>
#include <vector>

class DialogManager {
public:
    // Title, message, first, second and third button (empty: none), and the name of the
    // notification that carries the answer.
    using NativeDialogPresenter =
        std::function<void(const std::string& title, const std::string& message, const std::string& first,
                           const std::string& second, const std::string& third, const std::string& answer)>;

    // The process-wide manager, created on first use.
    static DialogManager* getInstance();
    // Forgets the presenter (tests).
    static void reset();

    void setNativeDialogPresenter(NativeDialogPresenter presenter) { presenter_ = std::move(presenter); }

    // The texts of the last dialog asked for, as the player reads them (empty before the first).
    struct Question {
        std::string title, message;
        std::vector<std::string> buttons;  // the three, empty where there is none
    };
    const Question& lastQuestion() const { return question_; }

    // Pauses the director and asks for the quit confirmation. Does nothing while the director is
    // paused (a dialog is already up).
    void showConfirmQuitDialog();

private:
    DialogManager() = default;
    NativeDialogPresenter presenter_;
    Question question_;
};
