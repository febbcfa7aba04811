#pragma once
// The gallery of a run: one PNG of every screen and state the run reached, named for it
// ("home.png", "battle-crowded.png", ...), the first time it is reached, and at the end one
// contact sheet ("contact-sheet.png") of them all with their names. Shots read the frame back from
// the desktop host's offscreen surface, so a run in a window takes none.

#include <map>
#include <string>
#include <vector>

namespace autoplay {

class Gallery {
public:
    explicit Gallery(std::string dir);

    // Takes a shot of the frame just drawn, unless one of that name exists; when the frame was
    // not drawn (a run that draws nothing), of the next one, which the host then draws.
    void shot(const std::string& name);
    // A shot of the frame with a platform dialog drawn over it as the desktop shows it (a dimmed
    // game below a box with the title, the message and the non-empty buttons): headless, the dialog
    // has no window of its own to be seen in.
    void shotAsked(const std::string& name, const std::string& title, const std::string& message,
                   const std::vector<std::string>& buttons);
    // The same, `frames` frames from now.
    void shotLater(const std::string& name, int frames);
    // Called once a frame: takes the shots that are due.
    void takePending();
    // Writes the contact sheet; false (logged) when it cannot.
    bool writeContactSheet();
    const std::vector<std::string>& names() const { return names_; }

private:
    void take(const std::string& name);
    // The frame just drawn, as RGBA rows from the top; false (said once) when there is none to read.
    bool readFrame(std::vector<unsigned char>& rgba, int& w, int& h);

    std::string dir_;
    std::vector<std::string> names_;
    std::map<std::string, int> later_;
    bool warned_ = false;
};

// Writes RGBA rows (from the top) as a PNG file with cairo.
bool writePng(const std::string& path, const unsigned char* rgba, int width, int height);

}  // namespace autoplay
