/*
 * Reads one clip record from front to back: name, event entries, item starts, then quads. The
 * counts of entries, frames and quads are checked against the bytes remaining before their data is
 * read, and a shortfall marks the clip truncated. A record that is merely inconsistent is still
 * passed over to its end, so the stream can go on to what follows. The item starts are running
 * totals that cut the single quad array into frames, and the frame accessors rely on them.
 */
#include "movieclip/MOXMovieClip.h"

#include <cmath>
#include <cstring>

#include "engine/base/Log.h"
#include "movieclip/MOXMovieClipStage.h"

namespace {

void readColor(MOXStreamData* s, _moxC4B& c) {
    s->read(&c, 4);
}

}  // namespace

MOXMovieClip::MOXMovieClip(MOXStreamData* stream, MOXMovieClipStage* stage) : stage_(stage) {
    const int version = stage->getVersion();
    const char* key = stage->getKey().c_str();
    name_ = stream->readString();

    const int entryCount = stream->readUInt16();
    const int entryBytes = version >= 2 ? 4 + 32 : 4;
    if (entryCount * entryBytes > stream->getRemaining()) {
        truncated_ = true;
        valid_ = false;
        return;
    }
    int missing = 0;
    for (int i = 0; i < entryCount; ++i) {
        MOXEventInfo info;
        const int frame = stream->readUInt16();
        const int eventIndex = stream->readUInt16();
        info.event = stage->getEvent(eventIndex);
        if (version >= 2) {
            // Read before the event is checked, so an entry whose event is missing still uses up
            // its 32 bytes and the next entry stays aligned.
            stream->read(info.ex.corners, 32);
            if (info.event) initEventExInfo(info);
        }
        if (!info.event) {
            ++missing;
            continue;
        }
        if (static_cast<int>(eventsByFrame_.size()) <= frame) eventsByFrame_.resize(frame + 1);
        auto& list = eventsByFrame_[frame];
        if (!list) list = std::make_unique<std::vector<MOXEventInfo>>();
        list->push_back(info);
    }

    if (missing) {
        eng::log("MOVIECLIP: %s: clip %s: %d frame events name events beyond the table; skipped", key,
                 name_.c_str(), missing);
    }

    const int frames = stream->readUInt16();
    if (2 * (frames + 1) > stream->getRemaining()) {
        truncated_ = true;
        valid_ = false;
        return;
    }
    // One start more than there are frames: starts 0, 3, 5 describe two frames of 3 and 2 items,
    // and the last start is the total number of quads.
    itemStarts_ = new unsigned int[frames + 1];
    for (int k = 0; k <= frames; ++k) itemStarts_[k] = stream->readUInt16();
    frameCount_ = frames;
    const int quadCount = static_cast<int>(itemStarts_[frames]);
    const int quadBytes = version == 0 ? MOX_FULL_QUAD_BYTES : MOX_COMPACT_QUAD_BYTES;
    if (quadCount * quadBytes > stream->getRemaining()) {
        truncated_ = true;
        valid_ = false;
        return;
    }

    // A decreasing start would give its frame a negative item count.
    for (int k = 0; k < frames; ++k) {
        if (itemStarts_[k] > itemStarts_[k + 1]) {
            eng::log("MOVIECLIP: %s: clip %s: item start of frame %d decreases; clip skipped", key,
                     name_.c_str(), k + 1);
            valid_ = false;
            break;
        }
    }
    if (frames == 0) {
        eng::log("MOVIECLIP: %s: clip %s has no frames; clip skipped", key, name_.c_str());
        valid_ = false;
    }
    if (!valid_) {
        // The quads are passed over unread, so the stream stands at the end of the record.
        stream->seek(quadCount * quadBytes, 1);
        return;
    }

    quads_ = new _moxV3F_C4B2_T2F_Quad[quadCount > 0 ? quadCount : 1];
    readQuadsData(quads_, quadCount, stream, version);

    if (static_cast<int>(eventsByFrame_.size()) > frames) {
        eng::log("MOVIECLIP: %s: clip %s: events placed beyond its %d frames; skipped", key, name_.c_str(),
                 frames);
        eventsByFrame_.resize(frames);
    }
}

MOXMovieClip::~MOXMovieClip() {
    delete[] itemStarts_;
    delete[] quads_;
}

int MOXMovieClip::getItemCount(int frame) const {
    if (frame < 0 || frame >= frameCount_) return 0;
    return static_cast<int>(itemStarts_[frame + 1] - itemStarts_[frame]);
}

// frame == frameCount_ is allowed here: the entry after the last frame holds the total.
int MOXMovieClip::getFrameItemStart(int frame) const {
    if (frame < 0 || frame > frameCount_) return 0;
    return static_cast<int>(itemStarts_[frame]);
}

const std::vector<MOXEventInfo>* MOXMovieClip::getEvent(int frame) const {
    if (frame < 0 || frame >= static_cast<int>(eventsByFrame_.size())) return nullptr;
    return eventsByFrame_[frame].get();
}

// Version 0 quads are copied straight into the structures, so the memory layout must equal the
// file's. The compact form stores two colours once per quad, copied here to each vertex, and
// texture coordinates as 16-bit fractions: 65535 becomes 1.0 and 13107 becomes 0.2.
void MOXMovieClip::readQuadsData(_moxV3F_C4B2_T2F_Quad* quads, int count, MOXStreamData* stream,
                                 int version) {
    if (version == 0) {
        if (count > 0) stream->read(quads, count * MOX_FULL_QUAD_BYTES);
        return;
    }
    for (int i = 0; i < count; ++i) {
        _moxV3F_C4B2_T2F_Quad& q = quads[i];
        _moxC4B m{}, a{};
        readColor(stream, m);
        readColor(stream, a);
        for (auto& v : q.v) {
            v.x = stream->readFloat();
            v.y = stream->readFloat();
            v.z = 0.f;
            v.mcolor = m;
            v.acolor = a;
            v.u = static_cast<float>(stream->readUInt16() / 65535.0);
            v.v = static_cast<float>(stream->readUInt16() / 65535.0);
        }
    }
}

void MOXMovieClip::initEventExInfo(MOXEventInfo& info) {
    moxEventExData& ex = info.ex;
    const int w = info.event ? info.event->getWidth() : -1;
    // Without a positive width there is nothing to divide by. The width of -1 also makes the
    // instance hand its listeners a null placement.
    if (w <= 0) {
        ex.width = ex.height = -1.f;
        ex.centerX = ex.centerY = 0.f;
        ex.scale = 1.f;
        ex.rotation = 0.f;
        return;
    }
    ex.width = static_cast<float>(w);
    ex.height = static_cast<float>(info.event->getHeight());
    const float* c = ex.corners;
    ex.centerX = (c[0] + c[6]) * 0.5f;
    ex.centerY = (c[1] + c[7]) * 0.5f;
    // The edge from corner 0 to corner 2, cut to whole units, gives scale and angle. An edge of
    // (30, 40) with width 25 has length 50 and scale 2; an edge of (0, 40) gives rotation 360 - 90
    // = 270.
    const int dx = moxTruncToInt(double(c[4]) - double(c[0]));
    const int dy = moxTruncToInt(double(c[5]) - double(c[1]));
    const double ddx = dx, ddy = dy;
    ex.scale = static_cast<float>(std::sqrt(ddx * ddx + ddy * ddy) / w);
    ex.rotation = static_cast<float>(360.0 - std::atan2(ddy, ddx) * 180.0 / M_PI);
}
