#pragma once
// The top container, which shows floating notices: texts that rise by 80 from the middle of the
// screen over 2 s above a stretched backdrop, then vanish. Notices queued during a frame are laid
// out together at the next frame, stacked a line apart. Where the band they sweep would cross a
// button of the screens below, they rise from the free place nearest the middle instead. Claims
// no touch. A screen opened below a rising notice that then crosses its buttons makes the notice
// start again, clear of them.

#include <string>
#include <vector>

#include "ui/CustomerLayer.h"

class TopLayer : public CustomerLayer {
public:
    static constexpr const char* kNoticeBackdrop = "ui/common/piaoBg.png";

    // Null when initialisation fails.
    static TopLayer* create(int priority);

    bool init() override;
    bool onTouchBegan(eng::Touch*, eng::Event*) override { return false; }

    // Queues a notice; kind 0 is orange, every other kind yellow. Shown from the next frame on.
    void addShowPiao(const std::string& text, int kind);
    // End of a notice part's rise: removes it with cleanup.
    void removeLabel(eng::Node* node);

    // Lays out the notices queued since the last frame.
    void update(float dt) override;

    size_t getPendingCount() const { return pending_.size(); }
    // Where the lowest notice of a batch `stackHeight` high starts: `middle` when its sweep
    // crosses no button of the scene, else the nearest free height (`middle` when there is none).
    // `found` (optional) tells whether a free place was found.
    float noticeStartY(float middle, float stackHeight, bool* found = nullptr) const;

protected:
    TopLayer() = default;

private:
    void runRise(eng::Node* node);
    // The world boxes of every visible button of the scene and of what its screens let press.
    std::vector<eng::Rect> buttonBoxes() const;
    void rehomeCrossingNotices();

    // A notice on its way up: its parts and the height its label ends at.
    struct Shown {
        eng::RefPtr<eng::LabelTTF> label;
        eng::RefPtr<eng::Sprite> backdrop;
        float endY;
    };

    std::vector<eng::RefPtr<eng::LabelTTF>> pending_;
    std::vector<Shown> shown_;
};
