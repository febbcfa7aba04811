#pragma once
// The root of a tree the director runs: as large as the design area, anchor in the middle,
// positioned by its bottom-left corner.

#include "engine/scene/Node.h"

namespace eng {

class Scene : public Node {
public:
    ENG_CREATE_FUNC(Scene)
    bool init() override;

protected:
    Scene() = default;
};

}  // namespace eng
