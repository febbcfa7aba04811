// The desktop host's sessions: fixed-step frames on a frame clock, input recorded to or replayed
// from an InputTape, frame hashes taken and checked.
#include <GLES2/gl2.h>
#include <dlfcn.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <typeinfo>

#include "engine/base/Log.h"
#include "engine/core/FileUtils.h"
#include "engine/director/Director.h"
#include "engine/platform/DesktopHost.h"
#include "engine/platform/SdlGLView.h"
#include "engine/scene/LabelBMFont.h"
#include "engine/scene/LabelTTF.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"

namespace eng {

// Makes a run repeatable and checks that it was. startSession validates the options, then puts the
// director on a fixed step, swaps in a manual clock and taps the view's input. From then on
// DesktopHost::frame() calls the session steps in order: context losses, input, the director's
// frame, then the hash and the clock. All of them share frameNumber_: an input event carries the
// number of frames finished before it, a hash the number including its own frame. finishSession
// undoes the tap and the clock, takes or checks a last hash and gives the verdict.
struct DesktopHost::Session {
    SessionOptions options;
    bool replaying = false;
    InputTape tape;
    // Index of the next tape event to replay. It only moves forward, and sessionBeforeFrame and
    // sessionFeedInput advance it together.
    size_t cursor = 0;
    // Input fed by the autoplayer, delivered at the start of the next frame.
    std::vector<ViewInputEvent> pending;
    // True while the host itself delivers (fed or replayed) input.
    bool delivering = false;
    // The values in force, which may differ from those in options: a replay takes the interval and
    // the kind of hash from the recording.
    int hashEvery = 0;
    TapeHeader::HashKind hashKind = TapeHeader::PIXELS;
    bool simulate = false;
    int hashesChecked = 0;
    uint32_t lastHashedFrame = 0;
    std::string firstMismatch;
};

DesktopHost::DesktopHost() = default;
DesktopHost::~DesktopHost() = default;

namespace {
// Returns "" for a file that is missing or cannot be opened; callers put their own word in its
// place. An empty file still gets a hash, that of zero bytes.
std::string hashFile(const std::string& path) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) return "";  // a folder would make the stream throw
    std::ifstream in(path, std::ios::binary);
    if (!in) return "";
    std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return InputTape::hex64(InputTape::fnv64(bytes.data(), bytes.size()));
}

// Hashes the raw bytes of the value, so T must be a plain type without padding or pointers. Floats
// count by their bits: 0.0 and -0.0 differ.
template <typename T>
uint64_t mix(uint64_t h, const T& value) {
    return InputTape::fnv64(&value, sizeof value, h);
}

// The length goes in first, so that neighbouring texts cannot run together: "ab" then "c" hashes
// differently from "a" then "bc".
uint64_t mixText(uint64_t h, const std::string& text) {
    h = mix(h, text.size());
    return InputTape::fnv64(text.data(), text.size(), h);
}

// Walks the tree depth first, a node before its children. The child count among the numbers keeps
// shapes apart: without it, a node's child and its next sibling would feed the same sequence.
uint64_t hashNode(uint64_t h, const Node* node) {
    // The dynamic type's name depends on the compiler, which does no harm as a replay requires the
    // same build.
    h = mixText(h, typeid(*node).name());
    const float numbers[] = {
        node->getPositionX(),          node->getPositionY(),     node->getContentSize().width,
        node->getContentSize().height, node->getScaleX(),        node->getScaleY(),
        node->getRotation(),           node->getAnchorPoint().x, node->getAnchorPoint().y};
    for (float f : numbers) h = mix(h, f);
    const Color3B c = node->getColor();
    const int small[] = {node->getTag(),
                         node->getLocalZOrder(),
                         node->isVisible() ? 1 : 0,
                         node->getOpacity(),
                         c.r,
                         c.g,
                         c.b,
                         static_cast<int>(node->getChildrenCount())};
    for (int i : small) h = mix(h, i);
    if (const auto* sprite = dynamic_cast<const Sprite*>(node)) {
        const Rect& r = sprite->getTextureRect();
        const float rect[] = {r.origin.x, r.origin.y, r.size.width, r.size.height};
        for (float f : rect) h = mix(h, f);
    }
    if (const auto* label = dynamic_cast<const LabelTTF*>(node)) h = mixText(h, label->getString());
    if (const auto* label = dynamic_cast<const LabelBMFont*>(node)) h = mixText(h, label->getString());
    for (const Node* child : node->getChildren()) h = hashNode(h, child);
    return h;
}
}  // namespace

uint64_t DesktopHost::stateHash() {
    const Scene* scene = Director::getInstance()->getRunningScene();
    // With no running scene the result is the hash of zero bytes, a fixed value that still
    // compares equal between runs.
    uint64_t h = InputTape::fnv64(nullptr, 0);
    return scene ? hashNode(h, scene) : h;
}

bool DesktopHost::isSimulating() const {
    return session_ && session_->simulate;
}

std::string DesktopHost::buildId() {
    // Computed once, on the first call, as it reads the whole binary. dladdr finds that binary
    // through the address of this very function.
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

// The pointer leads into the session's tape and is good only until the session ends.
const TapeHeader* DesktopHost::replayHeader() const {
    return isReplaying() ? &session_->tape.header() : nullptr;
}

uint64_t DesktopHost::sessionSeed() const {
    if (!session_) return 0;
    return session_->replaying ? session_->tape.header().seed : session_->options.seed;
}

// Every check comes before the first change to the director, the clock or the view's tap, so a
// refused start leaves those as they were.
bool DesktopHost::startSession(const SessionOptions& options, std::string* error) {
    auto fail = [&](const std::string& why) {
        if (error) *error = why;
        // The message is complete before this point, so it may quote the tape header that the
        // reset destroys.
        session_.reset();
        return false;
    };
    if (!view_) return fail("no view is open");
    if (!options.recordPath.empty() && !options.replayPath.empty())
        return fail("--record and --replay cannot be used together");
    session_ = std::make_unique<Session>();
    Session& s = *session_;
    s.options = options;
    s.hashEvery = options.hashEvery;
    // A window draws whatever the session asks; its hashes hold the state.
    s.simulate = headless_ && options.simulate;
    // Pixels are hashed only when they are drawn offscreen: headless without simulate gives
    // PIXELS, while a simulating run or a window gives STATE.
    s.hashKind = s.simulate || !headless_ ? TapeHeader::STATE : TapeHeader::PIXELS;

    const int width = static_cast<int>(view_->getFrameSize().width);
    const int height = static_cast<int>(view_->getFrameSize().height);
    std::string config = hashFile(FileUtils::getInstance()->fullPathForFilename(options.configDocument));
    // A word instead of an empty text, so that a recording made without the document matches a
    // replay that has none either.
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
        // Starts the replay at the recorded time, so that code reading the clock sees the same
        // values as in the recording.
        clockStart = h.clockStartMicros;
        // The caller's interval is ignored here: with another one, frames would come due for which
        // the tape holds no hash.
        s.hashEvery = h.hashEvery;
        s.hashKind = h.hashKind;
        // Pixels are checked only where they are drawn offscreen; the state is checked anywhere.
        s.simulate = headless_ && h.hashKind == TapeHeader::STATE && options.simulate;
        // The session starts all the same, but frameHash then yields nothing, so even a full
        // replay ends in finishSession's "checked no frame hash".
        if (!headless_ && h.hashKind == TapeHeader::PIXELS)
            log("HOST: a window cannot check the recording's pixel hashes; replay it with --headless");
    } else if (!options.recordPath.empty()) {
        TapeHeader h;
        h.build = buildId();
        h.seed = options.seed;
        h.config = config;
        h.width = width;
        h.height = height;
        h.clockStartMicros = clockStart;
        h.hashEvery = s.hashEvery;
        h.hashKind = s.hashKind;
        h.settings = options.settings;
        std::string why;
        if (!s.tape.create(options.recordPath, h, &why)) return fail(why);
    }

    // Every frame lasts one step, on a clock that moves one step per frame.
    Director* director = Director::getInstance();
    director->setFixedDeltaTime(director->getAnimationInterval());
    director->setDrawingSkipped(s.simulate);
    frameClock_ = std::make_unique<ManualClock>(clockStart);
    // The clock is handed over as a bare pointer; frameClock_ keeps it alive until finishSession
    // has unset it.
    Clock::set(frameClock_.get());
    frameNumber_ = 0;
    view_->setInputTap([this](const ViewInputEvent& e) { return sessionInputTap(e); });
    log("HOST: session %s (seed %llu%s)",
        s.replaying ? "replaying" : (s.tape.isWriting() ? "recording" : "started"),
        static_cast<unsigned long long>(sessionSeed()), s.simulate ? ", nothing drawn" : "");
    return true;
}

// Returning false keeps an event from the engine. Input from the window is refused during a replay
// or when windowInput is off, while the host's own passes because delivering is set. Only accepted
// events reach the tape, so it holds what the engine was given.
bool DesktopHost::sessionInputTap(const ViewInputEvent& e) {
    Session& s = *session_;
    if (!s.delivering && (s.replaying || !s.options.windowInput)) return false;
    if (s.tape.isWriting()) s.tape.add(TapeEvent{frameNumber_, static_cast<char>(e.kind), e.id, e.x, e.y});
    return true;
}

void DesktopHost::feed(const ViewInputEvent& event) {
    // Queued, not delivered, so that fed input enters at a fixed point of the frame. Without a
    // session the event is dropped.
    if (session_ && !session_->replaying) session_->pending.push_back(event);
}

void DesktopHost::sessionBeforeFrame() {
    Session& s = *session_;
    if (!s.replaying) return;
    const auto& events = s.tape.events();
    // Takes one loss per call. frame() then returns without reaching sessionAfterFrame, so
    // frameNumber_ stands still and the next call finds the remaining events of the same frame.
    if (s.cursor < events.size() && events[s.cursor].frame == frameNumber_ &&
        events[s.cursor].kind == TapeEvent::kContextLoss) {
        ++s.cursor;
        // Set directly, because recreateContext() does nothing during a replay.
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
        // Matches the exact frame number, which relies on the tape holding its events in frame
        // order. A context loss stops the loop and is left for sessionBeforeFrame.
        while (s.cursor < events.size() && events[s.cursor].frame == frameNumber_ &&
               events[s.cursor].kind != TapeEvent::kContextLoss) {
            const TapeEvent& t = events[s.cursor++];
            view_->handleInputEvent(
                ViewInputEvent{static_cast<ViewInputEvent::Kind>(t.kind), t.id, t.x, t.y});
        }
    } else {
        std::vector<ViewInputEvent> batch;
        // Emptying the queue first means that input fed by a handler during delivery waits for the
        // next frame and cannot disturb the loop.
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
    // Makes the rows tightly packed, as the buffer expects. With an alignment of 8, a width of 5
    // would take 24 bytes a row instead of 20 and run past the end.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    if (glGetError() != GL_NO_ERROR) return false;
    rgba.resize(pixels.size());
    // GL delivers the bottom row first, so the rows are turned over: at height 800, output row 0
    // comes from row 799.
    for (int y = 0; y < height; ++y)
        std::copy_n(pixels.data() + static_cast<size_t>(height - 1 - y) * row, row,
                    rgba.data() + static_cast<size_t>(y) * row);
    return true;
}

// False means that no hash could be taken, as for pixels in a window; the callers then neither
// record nor count one.
bool DesktopHost::frameHash(TapeHeader::HashKind kind, uint64_t& hash) {
    if (kind == TapeHeader::STATE) {
        hash = stateHash();
        return true;
    }
    std::vector<unsigned char> rgba;
    int w = 0, h = 0;
    if (!readFrame(rgba, w, h)) return false;
    hash = InputTape::fnv64(rgba.data(), rgba.size());
    return true;
}

void DesktopHost::sessionAfterFrame() {
    Session& s = *session_;
    // Counted before the hash, so the first frame is number 1 and an interval of 30 hashes frames
    // 30, 60 and so on.
    ++frameNumber_;
    const bool due = s.hashEvery > 0 && frameNumber_ % static_cast<uint32_t>(s.hashEvery) == 0;
    uint64_t hash = 0;
    // frameHash stands last in the condition, so the read-back or tree walk is spent only on a
    // frame that is due and has a tape to use it.
    if (due && (s.tape.isWriting() || s.replaying) && frameHash(s.hashKind, hash)) {
        s.lastHashedFrame = frameNumber_;
        if (s.tape.isWriting()) {
            s.tape.addFrameHash(frameNumber_, hash);
        } else {
            auto it = s.tape.frameHashes().find(frameNumber_);
            std::string fault;
            if (it == s.tape.frameHashes().end())
                fault = "the recording has no hash for frame " + std::to_string(frameNumber_);
            else if (++s.hashesChecked, it->second != hash)
                fault = "frame " + std::to_string(frameNumber_) + " differs from the recording";
            // Only the first difference is kept, since later ones may just follow from it. The
            // replay runs on, and finishSession reports the failure.
            if (!fault.empty() && s.firstMismatch.empty()) {
                s.firstMismatch = fault;
                log("REPLAY: %s", s.firstMismatch.c_str());
            }
        }
    }
    // Moves after the hash and before the observer, which therefore sees the time of the coming
    // frame.
    if (frameClock_) frameClock_->advance(Director::getInstance()->getFixedDeltaTime());
    if (frameObserver_) frameObserver_(frameNumber_);
    if (s.replaying && frameNumber_ >= s.tape.frames()) quitRequested_ = true;
}

// Belongs before close(): the last hash needs the running scene or the open view.
bool DesktopHost::finishSession(std::string* error) {
    if (!session_) return true;
    // Taken out of the member first, so inSession() is false from here on, whichever way the
    // function ends.
    std::unique_ptr<Session> s = std::move(session_);
    if (view_) view_->setInputTap(nullptr);
    frameObserver_ = nullptr;
    // Unset before the clock is destroyed, and only if it is still the one in use, so that a clock
    // set by others since then stays.
    if (Clock::get() == frameClock_.get()) Clock::set(nullptr);
    frameClock_.reset();
    Director::getInstance()->setDrawingSkipped(false);
    bool ok = true;
    std::string why;
    if (s->tape.isWriting()) {
        // A hash after the last frame too, so that every recording has one to check.
        uint64_t hash = 0;
        // Skipped when the last frame already has its hash. With an interval of 30, a run of 75
        // frames holds hashes for 30, 60 and 75, and one of 60 frames adds nothing here.
        if (frameNumber_ > s->lastHashedFrame && frameHash(s->hashKind, hash))
            s->tape.addFrameHash(frameNumber_, hash);
        ok = s->tape.finish(frameNumber_, &why);
    } else if (s->replaying) {
        uint64_t hash = 0;
        auto last = s->tape.frameHashes().find(frameNumber_);
        // The counterpart of the recording's last hash: it is compared only when the replay
        // stopped exactly at the recorded end and that frame was not checked already.
        if (frameNumber_ == s->tape.frames() && frameNumber_ > s->lastHashedFrame &&
            last != s->tape.frameHashes().end() && frameHash(s->hashKind, hash)) {
            ++s->hashesChecked;
            if (hash != last->second && s->firstMismatch.empty())
                s->firstMismatch = "frame " + std::to_string(frameNumber_) + " differs from the recording";
        }
        // A difference outranks a replay that stopped short, and that outranks one without checks;
        // a replay passes only if none of the three holds.
        if (!s->firstMismatch.empty()) {
            ok = false;
            why = "the replay of " + s->options.replayPath + " does not match: " + s->firstMismatch;
        } else if (frameNumber_ < s->tape.frames()) {
            ok = false;
            why = "the replay of " + s->options.replayPath + " stopped at frame " +
                  std::to_string(frameNumber_) + " of " + std::to_string(s->tape.frames());
        } else if (s->hashesChecked == 0) {
            ok = false;
            why = "the replay of " + s->options.replayPath + " checked no frame hash" +
                  (s->hashKind == TapeHeader::PIXELS && !headless_
                       ? " (its pixel hashes are checked only --headless)"
                       : " (the recording holds none for its frames)");
        } else {
            log("REPLAY: %u frames, %d frame hashes match", frameNumber_, s->hashesChecked);
        }
    }
    if (!ok && error) *error = why;
    return ok;
}

}  // namespace eng
