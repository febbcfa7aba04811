// The desktop host's sessions: fixed-step frames on a frame clock, input recorded to or replayed
// from an InputTape, frame hashes taken and checked.
#include <GLES2/gl2.h>
#include <dlfcn.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "engine/base/Log.h"
#include "engine/core/FileUtils.h"
#include "engine/director/Director.h"
#include "engine/platform/DesktopHost.h"
#include "engine/platform/SdlGLView.h"

namespace eng {

struct DesktopHost::Session {
    SessionOptions options;
    bool replaying = false;
    InputTape tape;
    size_t cursor = 0;
    // Input fed by the autoplayer, delivered at the start of the next frame.
    std::vector<ViewInputEvent> pending;
    // True while the host itself delivers (fed or replayed) input.
    bool delivering = false;
    int hashEvery = 0;
    int hashesChecked = 0;
    std::string firstMismatch;
};

DesktopHost::DesktopHost() = default;
DesktopHost::~DesktopHost() = default;

namespace {
std::string hashFile(const std::string& path) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) return "";  // a folder would make the stream throw
    std::ifstream in(path, std::ios::binary);
    if (!in) return "";
    std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return InputTape::hex64(InputTape::fnv64(bytes.data(), bytes.size()));
}
}  // namespace

std::string DesktopHost::buildId() {
    static const std::string id = [] {
        Dl_info info{};
        if (dladdr(reinterpret_cast<void*>(&DesktopHost::buildId), &info) && info.dli_fname) {
            std::string h = hashFile(info.dli_fname);
            if (!h.empty()) return h;
        }
        return std::string("unknown");
    }();
    return id;
}

bool DesktopHost::isReplaying() const {
    return session_ && session_->replaying;
}

const TapeHeader* DesktopHost::replayHeader() const {
    return isReplaying() ? &session_->tape.header() : nullptr;
}

uint64_t DesktopHost::sessionSeed() const {
    if (!session_) return 0;
    return session_->replaying ? session_->tape.header().seed : session_->options.seed;
}

bool DesktopHost::startSession(const SessionOptions& options, std::string* error) {
    auto fail = [&](const std::string& why) {
        if (error) *error = why;
        session_.reset();
        return false;
    };
    if (!view_) return fail("no view is open");
    if (!options.recordPath.empty() && !options.replayPath.empty())
        return fail("--record and --replay cannot be used together");
    session_ = std::make_unique<Session>();
    Session& s = *session_;
    s.options = options;
    s.hashEvery = headless_ ? options.hashEvery : 0;

    const int width = static_cast<int>(view_->getFrameSize().width);
    const int height = static_cast<int>(view_->getFrameSize().height);
    std::string config = hashFile(FileUtils::getInstance()->fullPathForFilename(options.configDocument));
    if (config.empty()) config = "none";
    int64_t clockStart = Clock::get()->nowMicros();

    if (!options.replayPath.empty()) {
        s.replaying = true;
        std::string why;
        if (!s.tape.load(options.replayPath, &why)) return fail(why);
        const TapeHeader& h = s.tape.header();
        if (h.build != buildId())
            return fail("the recording " + options.replayPath + " was made by another build (" + h.build +
                        "; this is " + buildId() + ")");
        if (h.config != config)
            return fail("the recording " + options.replayPath + " was made with another configuration (" +
                        h.config + "; here " + config + ")");
        if (h.width != width || h.height != height)
            return fail("the recording " + options.replayPath + " was made at " + std::to_string(h.width) +
                        "x" + std::to_string(h.height) + "; run it with --size " + std::to_string(h.width) +
                        "x" + std::to_string(h.height));
        clockStart = h.clockStartMicros;
        s.hashEvery = headless_ ? h.hashEvery : 0;
        if (!headless_ && !s.tape.frameHashes().empty())
            log("HOST: a window cannot check frame hashes; replaying without them");
    } else if (!options.recordPath.empty()) {
        TapeHeader h;
        h.build = buildId();
        h.seed = options.seed;
        h.config = config;
        h.width = width;
        h.height = height;
        h.clockStartMicros = clockStart;
        h.hashEvery = s.hashEvery;
        h.settings = options.settings;
        std::string why;
        if (!s.tape.create(options.recordPath, h, &why)) return fail(why);
    }

    // Every frame lasts one step, on a clock that moves one step per frame.
    Director* director = Director::getInstance();
    director->setFixedDeltaTime(director->getAnimationInterval());
    frameClock_ = std::make_unique<ManualClock>(clockStart);
    Clock::set(frameClock_.get());
    frameNumber_ = 0;
    view_->setInputTap([this](const ViewInputEvent& e) { return sessionInputTap(e); });
    log("HOST: session %s (seed %llu)",
        s.replaying ? "replaying" : (s.tape.isWriting() ? "recording" : "started"),
        static_cast<unsigned long long>(sessionSeed()));
    return true;
}

bool DesktopHost::sessionInputTap(const ViewInputEvent& e) {
    Session& s = *session_;
    if (!s.delivering && (s.replaying || !s.options.windowInput)) return false;
    if (s.tape.isWriting()) s.tape.add(TapeEvent{frameNumber_, static_cast<char>(e.kind), e.id, e.x, e.y});
    return true;
}

void DesktopHost::feed(const ViewInputEvent& event) {
    if (session_ && !session_->replaying) session_->pending.push_back(event);
}

void DesktopHost::sessionBeforeFrame() {
    Session& s = *session_;
    if (!s.replaying) return;
    const auto& events = s.tape.events();
    if (s.cursor < events.size() && events[s.cursor].frame == frameNumber_ &&
        events[s.cursor].kind == TapeEvent::kContextLoss) {
        ++s.cursor;
        recreatePending_ = true;
    }
}

void DesktopHost::sessionContextLost() {
    Session& s = *session_;
    if (s.tape.isWriting()) s.tape.add(TapeEvent{frameNumber_, TapeEvent::kContextLoss, 0, 0, 0});
}

void DesktopHost::sessionFeedInput() {
    Session& s = *session_;
    s.delivering = true;
    if (s.replaying) {
        const auto& events = s.tape.events();
        while (s.cursor < events.size() && events[s.cursor].frame == frameNumber_ &&
               events[s.cursor].kind != TapeEvent::kContextLoss) {
            const TapeEvent& t = events[s.cursor++];
            view_->handleInputEvent(
                ViewInputEvent{static_cast<ViewInputEvent::Kind>(t.kind), t.id, t.x, t.y});
        }
    } else {
        std::vector<ViewInputEvent> batch;
        batch.swap(s.pending);
        for (const ViewInputEvent& e : batch) view_->handleInputEvent(e);
    }
    s.delivering = false;
}

bool DesktopHost::readFrame(std::vector<unsigned char>& rgba, int& width, int& height) {
    if (!view_ || !headless_) return false;
    view_->makeCurrent();
    width = static_cast<int>(view_->getFrameSize().width);
    height = static_cast<int>(view_->getFrameSize().height);
    const size_t row = static_cast<size_t>(width) * 4;
    std::vector<unsigned char> pixels(row * static_cast<size_t>(height));
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    if (glGetError() != GL_NO_ERROR) return false;
    rgba.resize(pixels.size());
    for (int y = 0; y < height; ++y)
        std::copy_n(pixels.data() + static_cast<size_t>(height - 1 - y) * row, row,
                    rgba.data() + static_cast<size_t>(y) * row);
    return true;
}

void DesktopHost::sessionAfterFrame() {
    Session& s = *session_;
    ++frameNumber_;
    if (s.hashEvery > 0 && frameNumber_ % static_cast<uint32_t>(s.hashEvery) == 0) {
        std::vector<unsigned char> rgba;
        int w = 0, h = 0;
        if (readFrame(rgba, w, h)) {
            uint64_t hash = InputTape::fnv64(rgba.data(), rgba.size());
            if (s.tape.isWriting()) {
                s.tape.addFrameHash(frameNumber_, hash);
            } else if (s.replaying) {
                auto it = s.tape.frameHashes().find(frameNumber_);
                if (it != s.tape.frameHashes().end()) {
                    ++s.hashesChecked;
                    if (it->second != hash && s.firstMismatch.empty()) {
                        s.firstMismatch =
                            "frame " + std::to_string(frameNumber_) + " differs from the recording";
                        log("REPLAY: %s", s.firstMismatch.c_str());
                    }
                }
            }
        }
    }
    if (frameClock_) frameClock_->advance(Director::getInstance()->getFixedDeltaTime());
    if (frameObserver_) frameObserver_(frameNumber_);
    if (s.replaying && frameNumber_ >= s.tape.frames()) quitRequested_ = true;
}

bool DesktopHost::finishSession(std::string* error) {
    if (!session_) return true;
    std::unique_ptr<Session> s = std::move(session_);
    if (view_) view_->setInputTap(nullptr);
    frameObserver_ = nullptr;
    if (Clock::get() == frameClock_.get()) Clock::set(nullptr);
    frameClock_.reset();
    bool ok = true;
    std::string why;
    if (s->tape.isWriting()) {
        ok = s->tape.finish(frameNumber_, &why);
    } else if (s->replaying) {
        if (!s->firstMismatch.empty()) {
            ok = false;
            why = "the replay of " + s->options.replayPath + " does not match: " + s->firstMismatch;
        } else if (frameNumber_ < s->tape.frames()) {
            ok = false;
            why = "the replay of " + s->options.replayPath + " stopped at frame " +
                  std::to_string(frameNumber_) + " of " + std::to_string(s->tape.frames());
        } else {
            log("REPLAY: %u frames, %d frame hashes match", frameNumber_, s->hashesChecked);
        }
    }
    if (!ok && error) *error = why;
    return ok;
}

}  // namespace eng
