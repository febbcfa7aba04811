/*
 * Drives clip instances with a controlled clock and compares the frames, events and quads they
 * give. A test builds an animation in memory, open() loads it into a stage and makes an instance
 * of the clip "run", listen() hooks a Recorder to chosen events, and updateAt() sets the clock and
 * updates the stage. An event fires when its frame is left, not when it is reached, so an instance
 * that has just arrived on frame 12 has reported 0 to 11. Listeners must be added before the
 * update whose events they should see.
 */
#include <gtest/gtest.h>

#include <set>

#include "MovieClipFixtures.h"

using mcfix::addEvent;
using mcfix::bytes;
using mcfix::load;
using mcfix::place;

namespace {

// One notification as the listener got it. Missing data is stored as an empty string, and placed
// tells whether extra event data came along.
struct Call {
    std::string name;
    std::string data;
    int state;
    bool placed;
};

// Records every notification it gets; returns false for the names in refuse (once each).
class Recorder : public eng::Ref {
public:
    bool onEvent(MOXMovieClipInstance*, const char* name, const char* data, int, moxEventExData* ex,
                 _moxContinueEventState state, void*) {
        calls.push_back({name, data ? data : "", state, ex != nullptr});
        // erase() returns how many names it removed: 1 for a listed name, which makes the result
        // false and takes it off the list, then 0, so the next call returns true.
        return refuse.erase(name) == 0;
    }
    // Gives each call as "name:data", or just the name when there is no data; an empty filter lets
    // every call through.
    std::vector<std::string> names(const std::string& only = "") const {
        std::vector<std::string> out;
        for (const Call& c : calls) {
            if (only.empty() || c.name == only) out.push_back(c.name + (c.data.empty() ? "" : ":" + c.data));
        }
        return out;
    }
    std::vector<Call> calls;
    std::set<std::string> refuse;
};

// A new Ref starts with a count of 1 and the RefPtr adds its own, so the first one is released
// here. The tests compare exact reference counts and need the handle to be the sole owner at the
// start.
eng::RefPtr<Recorder> recorder() {
    eng::RefPtr<Recorder> r(new Recorder());
    r->release();
    return r;
}

void listen(MOXMovieClipInstance* inst, Recorder* r, std::initializer_list<const char*> names) {
    for (const char* n : names) inst->addEventListener(n, mox_event_selector(Recorder::onEvent), r);
}

// A clip "run" of `frames` frames with a "tick" event whose data is the frame number on each frame.
moxtool::Animation ticking(int frames) {
    // Every frame gets an event of its own, so the recorded data tells exactly which frames were
    // left, and in what order.
    moxtool::Animation a;
    a.version = 2;
    moxtool::Clip c = mcfix::clip("run", frames, 2);
    for (int k = 0; k < frames; ++k) place(c, k, addEvent(a, "tick", std::to_string(k)));
    a.clips.push_back(c);
    return a;
}

class Playback : public ::testing::Test {
protected:
    // Can be called again within a test: the new stage replaces the old one and the recorder
    // starts empty. The clock is not touched, so a test that reopens calls time.reset() first.
    void open(const moxtool::Animation& a) {
        stage = load(bytes(a));
        ASSERT_TRUE(stage);
        inst = stage->createMovieClipInstanceByName("run");
        ASSERT_NE(inst, nullptr);
        rec = recorder();
    }
    // The position is absolute, counted in frames: updateAt(5) followed by updateAt(8) moves three
    // frames on. The stage is passed a step of 0, so progress comes from the clock alone.
    void updateAt(double frames) {
        time.at(frames);
        stage->update(0);
    }
    // Declared first and therefore destroyed last, so the controlled clock outlasts the stage and
    // its instances.
    mcfix::ClockScope time;
    eng::RefPtr<MOXMovieClipStage> stage;
    // Owned by the stage. The pointer must not be used after an update that drops the instance
    // unless the test holds a reference of its own.
    MOXMovieClipInstance* inst = nullptr;
    eng::RefPtr<Recorder> rec;
};

// Both ends are included: ticks(0, 11) gives twelve names and ticks(1, 1) gives one.
std::vector<std::string> ticks(int from, int to) {
    std::vector<std::string> out;
    for (int k = from; k <= to; ++k) out.push_back("tick:" + std::to_string(k));
    return out;
}

}  // namespace

TEST_F(Playback, HalfASecondAt24FpsFiresFramesZeroToEleven) {
    open(ticking(30));
    listen(inst, rec.get(), {"tick", MOX_ENTER_FRAME});
    // From frame 0 to frame 12 the instance leaves 0 to 11, which makes twelve ticks; frame 12 is
    // still showing and has not fired.
    updateAt(12);
    EXPECT_EQ(rec->names("tick"), ticks(0, 11));
    EXPECT_EQ(rec->names(MOX_ENTER_FRAME).size(), 12u);
    EXPECT_EQ(inst->getCurrentFrame(), 12);
    // ENTER_FRAME comes before the events of the frame being left.
    EXPECT_EQ(rec->calls[0].name, MOX_ENTER_FRAME);
    EXPECT_EQ(rec->calls[1].name, "tick");
    rec->calls.clear();
    updateAt(12.5);  // still frame 12
    EXPECT_TRUE(rec->calls.empty());
}

TEST_F(Playback, RoundsEndTheInstanceUnlessItRepeats) {
    const struct {
        int repeat;
        bool dead;
        int frame;
    } cases[] = {{0, true, 0}, {-1, false, 5}, {1, false, 5}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.repeat);
        time.reset();
        open(ticking(10));
        inst->setRepeat(c.repeat);
        listen(inst, rec.get(), {MOX_EVENT_ROUND, MOX_INSTANCE_REMOVE});
        // The stage drops a finished instance during the update, so without this reference the
        // checks on isDead() and getRound() would read a deleted object.
        eng::RefPtr<MOXMovieClipInstance> keep(inst);
        updateAt(8);
        // With ten frames, clock frame 15 is one round and frame 5 of the next. Repeat 0 allows no
        // second round and ends the instance; -1 and 1 both let it go on.
        updateAt(15);  // crosses the end of the clip
        EXPECT_EQ(rec->names(MOX_EVENT_ROUND).size(), 1u);
        EXPECT_EQ(inst->isDead(), c.dead);
        EXPECT_EQ(rec->names(MOX_INSTANCE_REMOVE).size(), c.dead ? 1u : 0u);
        EXPECT_EQ(inst->getRound(), 1);
        if (!c.dead) {
            EXPECT_EQ(inst->getCurrentFrame(), c.frame);
        }
        // The stage let go of the dead instance during that update.
        EXPECT_EQ(stage->getMovieClipInstances().size(), c.dead ? 0u : 1u);
    }
}

TEST_F(Playback, ContinuingEventsBeginGoOnAndEnd) {
    moxtool::Animation a;
    a.version = 2;
    moxtool::Clip c = mcfix::clip("run", 10);
    // The prefix marks an event that lasts over neighbouring frames. Listeners register for the
    // bare name, here "hold".
    const int hold = addEvent(a, "EVENT_CONTINUE:hold", "left hand");
    for (int k = 3; k <= 5; ++k) place(c, k, hold);
    a.clips.push_back(c);
    open(a);
    inst->setRepeat(-1);
    listen(inst, rec.get(), {"hold"});
    std::vector<std::pair<int, int>> seen;  // (frame left, state)
    // Moving one frame per update means that whatever is recorded belongs to frame f - 1, the one
    // just left. The event lies on frames 3 to 5, so its end is reported on leaving 6, the first
    // frame without it.
    for (int f = 1; f <= 8; ++f) {
        updateAt(f);
        for (const Call& call : rec->calls) seen.push_back({f - 1, call.state});
        rec->calls.clear();
    }
    const std::vector<std::pair<int, int>> expected = {{3, CONTINUE_STATE_BEGIN},
                                                       {4, CONTINUE_STATE_GOING},
                                                       {5, CONTINUE_STATE_GOING},
                                                       {6, CONTINUE_STATE_END}};
    EXPECT_EQ(seen, expected);
    // One step over all of it gives the same sequence.
    time.reset();
    open(a);
    listen(inst, rec.get(), {"hold"});
    updateAt(8);
    ASSERT_EQ(rec->calls.size(), 4u);
    EXPECT_EQ(rec->calls[3].state, CONTINUE_STATE_END);
    EXPECT_EQ(rec->calls[0].data, "left hand");
}

TEST_F(Playback, RemovingAnInstanceEndsItsContinuingEventsFirst) {
    moxtool::Animation a;
    a.version = 2;
    moxtool::Clip c = mcfix::clip("run", 10);
    place(c, 0, addEvent(a, "EVENT_CONTINUE:hold"));
    a.clips.push_back(c);
    open(a);
    listen(inst, rec.get(), {"hold", MOX_INSTANCE_REMOVE});
    updateAt(1);
    // Frame 0 has been left, so the event has begun and is still open. Removal has to close it
    // before the removal notice, or a listener would be left waiting for the end.
    stage->removeMovieClipInstance(inst);
    ASSERT_EQ(rec->calls.size(), 3u);
    EXPECT_EQ(rec->calls[1].state, CONTINUE_STATE_END);
    EXPECT_EQ(rec->calls[2].name, MOX_INSTANCE_REMOVE);
    // Listeners were let go; the stage deletes the instance on its next update.
    EXPECT_EQ(rec->getReferenceCount(), 1u);
    EXPECT_EQ(stage->getMovieClipInstances().size(), 1u);
    updateAt(2);
    EXPECT_TRUE(stage->getMovieClipInstances().empty());
}

TEST_F(Playback, JumpAndStopEvents) {
    const struct {
        const char* name;
        const char* data;
        int endFrame;
        bool stopped;
    } cases[] = {
        {"GOTO_PLAY", "2", 2, false},
        {"GOTO_STOP", "4", 4, true},
        {"GOTO_PLAY", "", 0, false},
        {"STOP", "", 7, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        time.reset();
        moxtool::Animation a = ticking(20);
        // The event joins the tick already on frame 7. A step towards frame 10 therefore still
        // reports tick 7, but nothing from frames 8 and 9.
        place(a.clips[0], 7, addEvent(a, c.name, c.data));
        open(a);
        listen(inst, rec.get(), {"tick"});
        updateAt(10);
        EXPECT_EQ(rec->names("tick"), ticks(0, 7));  // the step ends at the event's frame
        EXPECT_EQ(inst->getCurrentFrame(), c.endFrame);
        EXPECT_EQ(inst->isStopped(), c.stopped);
        rec->calls.clear();
        // One clock frame later a playing instance has moved one frame from its jump target. After
        // GOTO_PLAY "2" it stands on 2 at clock 10 and on 3 at clock 11, having fired tick 2.
        updateAt(11);
        if (c.stopped) {
            EXPECT_TRUE(rec->calls.empty());
            EXPECT_EQ(inst->getCurrentFrame(), c.endFrame);
        } else {
            EXPECT_EQ(rec->names("tick"), ticks(c.endFrame, c.endFrame));  // re-anchored at the jump
            EXPECT_EQ(inst->getCurrentFrame(), c.endFrame + 1);
        }
    }
}

TEST_F(Playback, PlayFromToStopsOnlyWhenAStepStartsOnTheLastFrame) {
    open(ticking(20));
    inst->setRepeat(-1);
    inst->playFromTo(0, 5);
    updateAt(5);
    EXPECT_EQ(inst->getCurrentFrame(), 5);
    EXPECT_FALSE(inst->isStopped());
    // This step starts on frame 5, the last one asked for, so the instance stops there instead of
    // going on to 8. The update before only arrived on 5, which does not stop it.
    updateAt(8);
    EXPECT_TRUE(inst->isStopped());
    EXPECT_EQ(inst->getCurrentFrame(), 5);

    // A step passing over frame 5 does not stop.
    time.reset();
    open(ticking(20));
    inst->playFromTo(0, 5);
    updateAt(3);
    updateAt(8);
    EXPECT_EQ(inst->getCurrentFrame(), 8);
    EXPECT_FALSE(inst->isStopped());
}

TEST_F(Playback, AListenerReturningFalseEndsOnlyThatDispatch) {
    open(ticking(20));
    auto second = recorder();
    listen(inst, rec.get(), {"tick"});
    listen(inst, second.get(), {"tick"});
    listen(inst, rec.get(), {"tick"});  // already there: ignored
    // Refusing the tick of frame 0 keeps it from the second recorder. The refusal is then used up,
    // so the tick of frame 1 reaches both.
    rec->refuse.insert("tick");
    updateAt(2);
    EXPECT_EQ(rec->names("tick"), ticks(0, 1));
    EXPECT_EQ(second->names("tick"), ticks(1, 1));
    EXPECT_EQ(second->getReferenceCount(), 2u);  // held by the instance
    inst->removeEventListener("tick", mox_event_selector(Recorder::onEvent), second.get());
    // Removing a listener that is already gone must change nothing; a second release would bring
    // the count below the test's own reference.
    inst->removeEventListener("tick", mox_event_selector(Recorder::onEvent), second.get());
    EXPECT_EQ(second->getReferenceCount(), 1u);
    updateAt(3);
    EXPECT_EQ(second->names("tick").size(), 1u);
}

TEST_F(Playback, DelayKeepsTheInstanceHiddenForItsFrames) {
    open(ticking(30));
    inst->setRepeat(-1);
    inst->delay(12);
    listen(inst, rec.get(), {"tick"});
    // While the delay lasts the current frame is negative, up to just before clock frame 12, where
    // frame 0 begins.
    for (double f : {1.0, 6.0, 11.9}) {
        updateAt(f);
        EXPECT_LT(inst->getCurrentFrame(), 0) << f;
    }
    // No renderer runs in these tests, so the geometry is rebuilt by hand to see that a hidden
    // instance adds no quads.
    stage->rebuildGeometry();
    EXPECT_EQ(stage->getQuadCount(), 0);
    updateAt(12);
    EXPECT_EQ(inst->getCurrentFrame(), 0);
    EXPECT_TRUE(rec->calls.empty());
    // Clock 14 less the delay of 12 leaves frame 2 showing, so frames 0 and 1 have fired.
    updateAt(14);
    EXPECT_EQ(rec->names("tick"), ticks(0, 1));
}

TEST_F(Playback, IgnoringEventsCountsRoundsOnly) {
    open(ticking(10));
    inst->setRepeat(1);
    listen(inst, rec.get(), {"tick", MOX_ENTER_FRAME, MOX_EVENT_ROUND});
    // Called after the listeners are added, to show that ticks and ENTER_FRAME are silenced while
    // the round notice still comes through.
    inst->ignoreEvent();
    updateAt(5);
    EXPECT_TRUE(rec->calls.empty());
    EXPECT_EQ(inst->getCurrentFrame(), 6);  // ignoreEvent moved one frame on
    updateAt(12);
    EXPECT_EQ(rec->names(), std::vector<std::string>{MOX_EVENT_ROUND});
    EXPECT_FALSE(inst->isDead());
    // With the extra frame, clock 19 stands for frame 20, the end of two rounds of ten. Repeat 1
    // means one round more than the first, so the instance goes.
    updateAt(19);  // wraps again: the second round was the last
    EXPECT_TRUE(stage->getMovieClipInstances().empty());
}

TEST_F(Playback, SpeedFactorScalesTheClock) {
    open(ticking(40));
    inst->setAccelerate(2.f);
    updateAt(6);
    EXPECT_EQ(inst->getCurrentFrame(), 12);
    inst->gotoAndStop(3);
    updateAt(20);
    EXPECT_EQ(inst->getCurrentFrame(), 3);
    // The clock ran from 6 to 20 while the instance was at a stop, and none of that time is made
    // up: it goes on from frame 3.
    inst->play();
    updateAt(21);
    EXPECT_EQ(inst->getCurrentFrame(), 6);
}

TEST_F(Playback, JumpingBeyondTheClipComesBackRound) {
    open(ticking(10));
    inst->setRepeat(-1);
    listen(inst, rec.get(), {MOX_EVENT_ROUND});
    // Frame 25 lies two and a half lengths into a clip of ten, yet the return counts as a single
    // round. The test fixes only the range of the resulting frame, not its number.
    inst->gotoAndPlay(25);
    updateAt(27);
    EXPECT_EQ(rec->names(MOX_EVENT_ROUND).size(), 1u);
    EXPECT_GE(inst->getCurrentFrame(), 0);
    EXPECT_LT(inst->getCurrentFrame(), 10);
}

namespace {

// Takes the x of vertex 1, the left edge, from each quad. The buffer reports its size in bytes, so
// the quad count is that size divided by the bytes of one full quad.
std::vector<float> xsOf(MOXDataBuffer& buf) {
    std::vector<float> xs;
    const int n = buf.getDataSize() / MOX_FULL_QUAD_BYTES;
    const auto* q = reinterpret_cast<const _moxV3F_C4B2_T2F_Quad*>(buf.getData());
    for (int i = 0; i < n; ++i) xs.push_back(q[i].v[1].x);
    return xs;
}

}  // namespace

TEST_F(Playback, LayerMasksPickTheItemsDrawn) {
    moxtool::Animation a;
    a.version = 1;
    a.clips.push_back(mcfix::clip("run", 2, 3));  // quads at x = 0, 10, 20
    open(a);
    const struct {
        std::vector<int> shown, hidden;
        std::vector<float> xs;
    } cases[] = {
        {{}, {}, {0, 10, 20}},    {{1}, {}, {10}},
        {{1}, {1}, {10}},  // a shown mask wins over the hidden one
        {{}, {0, 2}, {10}},       {{}, {7}, {0, 10, 20}},
        {{0, 2, 9}, {}, {0, 20}},
    };
    for (const auto& c : cases) {
        std::vector<int> shown = c.shown, hidden = c.hidden;
        // The setters get a bare pointer, so -1 ends the list. An empty list becomes just {-1},
        // which also clears the mask left by the case before.
        shown.push_back(-1);
        hidden.push_back(-1);
        inst->setShowLayersByArray(shown.data());
        inst->setHiddenLayersByArray(hidden.data());
        // The clip has two frames; asking for frame 3 still has to give a full set of quads.
        for (int frame : {0, 1, 3}) {
            MOXDataBuffer buf;
            inst->copyQuad(&buf, frame);
            EXPECT_EQ(xsOf(buf), c.xs) << frame;
        }
    }
    inst->setShowLayers(2, 0, -1);
    inst->setHiddenLayers(-1);
    MOXDataBuffer buf;
    inst->copyCurrentQuad(&buf);
    EXPECT_EQ(xsOf(buf), (std::vector<float>{0, 20}));
}

TEST_F(Playback, PositionScaleAndSubstitutionsShapeTheCopiedQuads) {
    moxtool::Animation a;
    a.version = 2;
    moxtool::Clip run = mcfix::clip("run", 2, 2);
    // Gives the items of "run" the same texture region as "from", 0 to 0.5, while "to" uses 0.5 to
    // 1. An exchanged item can then be told by its texture coordinates.
    for (auto& frame : run.frames)
        for (auto& q : frame) q = moxtool::makeQuad(q.v[1].x, 0, 10, 10, 0, 0, 0.5f, 0.5f);
    a.clips.push_back(run);
    moxtool::Clip from;
    from.name = "from";
    from.frames = {{moxtool::makeQuad(0, 0, 1, 1, 0, 0, 0.5f, 0.5f)}};
    moxtool::Clip to;
    to.name = "to";
    to.frames = {{moxtool::makeQuad(0, 0, 1, 1, 0.5f, 0.5f, 1, 1)}};
    a.clips.push_back(from);
    a.clips.push_back(to);
    open(a);

    inst->setPosition(eng::Vec2(100, 50));
    inst->setScaleX(2);
    inst->setScaleY(3);
    // Asking also clears the flag, so the second call returns false until something changes the
    // quads again.
    EXPECT_TRUE(inst->takeDirty());
    EXPECT_FALSE(inst->takeDirty());
    inst->replaceMovieByName("from", "run", -1);  // "run" has two frames: refused
    inst->replaceMovieByName("from", "to", 1);    // only the second item of each frame
    EXPECT_TRUE(inst->takeDirty());
    MOXDataBuffer buf;
    inst->copyQuad(&buf, 1);
    ASSERT_EQ(buf.getDataSize(), 2 * MOX_FULL_QUAD_BYTES);
    const auto* q = reinterpret_cast<const _moxV3F_C4B2_T2F_Quad*>(buf.getData());
    // Scaling comes before moving: the second item starts at x = 10, so 10 * 2 + 100 = 120, and
    // its top edge at y = 10 gives 10 * 3 + 50 = 80.
    EXPECT_FLOAT_EQ(q[1].v[1].x, 10 * 2 + 100.f);
    EXPECT_FLOAT_EQ(q[1].v[0].y, 10 * 3 + 50.f);
    EXPECT_FLOAT_EQ(q[0].v[0].u, 0.f);     // item 0 keeps its region
    EXPECT_NEAR(q[1].v[0].u, 0.5f, 1e-4);  // item 1 draws the other clip's
    EXPECT_FLOAT_EQ(q[1].v[3].v, 1.f);
}

TEST_F(Playback, TheStageDrawsInZOrderAndTellsItsObservers) {
    moxtool::Animation a = ticking(10);
    a.clips.push_back(mcfix::clip("other", 10));
    open(a);

    struct Ob : MOXMovieClipInstanceLifeOb {
        eng::Ref* object;
        std::vector<std::string> seen;
        eng::Ref* lifeObObject() override { return object; }
        void onCreateMovieClipInstance(MOXMovieClipInstance* i) override {
            seen.push_back("+" + i->getName());
        }
        void onDestroyMovieClipInstance(MOXMovieClipInstance* i) override {
            seen.push_back("-" + i->getName());
        }
    } ob;
    ob.object = rec.get();
    // The stage holds a reference on the object the observer names, not on the observer itself.
    // Adding it twice registers it once, so the count rises only from 1 to 2.
    stage->addMovieClipInstanceLifeOb(&ob);
    stage->addMovieClipInstanceLifeOb(&ob);
    EXPECT_EQ(rec->getReferenceCount(), 2u);

    MOXMovieClipInstance* other = stage->createMovieClipInstanceByName("other");
    other->setTag("o");
    EXPECT_EQ(stage->createMovieClipInstanceByName("missing"), nullptr);
    EXPECT_EQ(stage->getMovieClipInstanceByTag("o"), other);
    inst->setZorder(5);
    // A new z-order shows in the list after an update: "other" at its default comes before inst at
    // 5, and moves behind it once it is set to 9.
    updateAt(1);
    EXPECT_EQ(stage->getMovieClipInstances(), (std::vector<MOXMovieClipInstance*>{other, inst}));
    other->setZorder(9);
    updateAt(2);
    EXPECT_EQ(stage->getMovieClipInstances(), (std::vector<MOXMovieClipInstance*>{inst, other}));

    stage->removeMovieClipInstanceByTag("o");
    stage->removeMovieClipInstanceByName("run");
    // Observers hear of a removal at once, without an update in between. There is no "+run",
    // because open() made that instance before the observer was added.
    EXPECT_EQ(ob.seen, (std::vector<std::string>{"+other", "-other", "-run"}));
    stage->removeMovieClipInstanceLifeOb(&ob);
    EXPECT_EQ(rec->getReferenceCount(), 1u);
}
