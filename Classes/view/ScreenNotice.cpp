/*
 * Logs a notice and shows it on the first TopLayer found among the window container's siblings.
 */
#include "view/ScreenNotice.h"

#include "engine/base/base.h"
#include "ui/TopLayer.h"
#include "ui/WindowManager.h"

void showScreenNotice(const std::string& text, int kind) {
    eng::log("NOTICE: %s", text.c_str());
    WindowLayer* windows = WindowManager::getInstance()->getWindowLayer();
    eng::Node* holder = windows ? windows->getParent() : nullptr;
    // Before the window container is on the stage, the notice reaches only the log.
    if (!holder) return;
    for (eng::Node* child : holder->getChildren()) {
        if (auto* top = dynamic_cast<TopLayer*>(child)) {
            top->addShowPiao(text, kind);
            return;
        }
    }
}
