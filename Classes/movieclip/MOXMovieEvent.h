#pragma once
// Events of an animation file: the named records of its event table, and the placement of an
// event on a frame as listeners receive it.

#include <string>

// Names with a meaning to playback; every other name goes to the listeners unchanged.
inline constexpr const char* MOX_EVENT_STOP = "STOP";
inline constexpr const char* MOX_EVENT_GOTO_STOP = "GOTO_STOP";
inline constexpr const char* MOX_EVENT_GOTO_PLAY = "GOTO_PLAY";
// A name with this prefix marks a continuing event (the prefix is removed from the name).
inline constexpr const char* MOX_EVENT_CONTINUE_PREFIX = "EVENT_CONTINUE:";

class MOXMovieEvent {
public:
    // Copies the data; a continuing event loses the prefix and gets its continue key
    // ("<name>@@@@<data up to its first space>").
    MOXMovieEvent(const std::string& name, const char* data, int dataLen, int width, int height);
    MOXMovieEvent(const MOXMovieEvent&) = delete;
    MOXMovieEvent& operator=(const MOXMovieEvent&) = delete;
    ~MOXMovieEvent();

    const std::string& getName() const { return name_; }
    // Zero-terminated copy of the data, null when the data length is 0.
    const char* getData() const { return data_; }
    int getDataLen() const { return dataLen_; }
    // The nominal size of the event's placement box; -1 when absent.
    int getWidth() const { return width_; }
    int getHeight() const { return height_; }
    bool isContinue() const { return continuing_; }
    const std::string& getContinueKey() const { return continueKey_; }

private:
    std::string name_;
    char* data_ = nullptr;
    int dataLen_ = 0;
    int width_ = -1;
    int height_ = -1;
    bool continuing_ = false;
    std::string continueKey_;
};

// The placement handed to listeners (all f32): nominal size, the four corners of the event's
// quad, its centre, its scale along the width side and its rotation in degrees.
struct moxEventExData {
    float width = -1.f;
    float height = -1.f;
    float corners[8] = {};
    float centerX = 0.f;
    float centerY = 0.f;
    float scale = 1.f;
    float rotation = 0.f;
};

// An event placed on a frame; the event belongs to the stage's table.
struct MOXEventInfo {
    MOXMovieEvent* event = nullptr;
    moxEventExData ex;
};
