#pragma once
// A clip of an animation file: its frames, each a run of final quads in drawing order, and the
// events placed on them. Clips are read by their stage and owned by it.

#include <memory>
#include <string>
#include <vector>

#include "movieclip/MOXMovieEvent.h"
#include "movieclip/MOXQuad.h"
#include "movieclip/MOXStreamData.h"

class MOXMovieClipStage;

class MOXMovieClip {
public:
    // Reads one clip record with the stage's version and event table. A record whose item
    // starts decrease, or that has no frames, is consumed but leaves the clip invalid; entries
    // naming a missing event or a frame beyond the clip are skipped. Each is logged.
    MOXMovieClip(MOXStreamData* stream, MOXMovieClipStage* stage);
    MOXMovieClip(const MOXMovieClip&) = delete;
    MOXMovieClip& operator=(const MOXMovieClip&) = delete;
    ~MOXMovieClip();

    // False when the record was inconsistent or cut short; the stage drops such clips.
    bool isValid() const { return valid_; }
    // True when the stream ended inside the record; the whole file is then unusable.
    bool isTruncated() const { return truncated_; }

    const std::string& getName() const { return name_; }
    MOXMovieClipStage* getStage() const { return stage_; }
    int getFrameCount() const { return frameCount_; }
    int getTotalQuad() const { return frameCount_ > 0 ? static_cast<int>(itemStarts_[frameCount_]) : 0; }
    // 0 for a frame outside the clip.
    int getItemCount(int frame) const;
    int getFrameItemStart(int frame) const;
    _moxV3F_C4B2_T2F_Quad* getQuads() const { return quads_; }
    _moxV3F_C4B2_T2F_Quad* getQuad(int index) const { return quads_ + index; }
    _moxV3F_C4B2_T2F_Quad* getQuad(int frame, int item) const { return quads_ + itemStarts_[frame] + item; }
    // The events of a frame in file order, or null when it has none.
    const std::vector<MOXEventInfo>* getEvent(int frame) const;

    // Reads count quads: the full form in version 0, the compact form otherwise.
    static void readQuadsData(_moxV3F_C4B2_T2F_Quad* quads, int count, MOXStreamData* stream, int version);
    // Derives centre, scale and rotation from the corners and the event's nominal width.
    static void initEventExInfo(MOXEventInfo& info);

private:
    std::string name_;
    MOXMovieClipStage* stage_ = nullptr;
    int frameCount_ = 0;
    unsigned int* itemStarts_ = nullptr;
    _moxV3F_C4B2_T2F_Quad* quads_ = nullptr;
    std::vector<std::unique_ptr<std::vector<MOXEventInfo>>> eventsByFrame_;
    bool valid_ = true;
    bool truncated_ = false;
};
