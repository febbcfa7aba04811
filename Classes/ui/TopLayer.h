#pragma once
// The top container, which shows floating notices: texts that rise by 80 from the middle of the
// screen over 2 s above a stretched backdrop, then vanish. Notices queued during a frame are laid
// out together at the next frame, stacked a line apart. Where the band they sweep would cross a
// button of the screens below, they rise from the free place nearest the middle instead. Claims
// no touch.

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
    float noticeStartY(float middle, float stackHeight) const;

protected:
    TopLayer() = default;

private:
    void runRise(eng::Node* node);

    std::vector<eng::RefPtr<eng::LabelTTF>> pending_;
};
