/*
 * Replaces the texts in a loaded node tree, using each node's name as the lookup key.
 * localizeSceneTexts visits the nodes and counts the successes; localizeNode picks the way to set
 * the text by the node's type.
 */
#include "ui/SceneTexts.h"

#include <string>
#include <vector>

#include "engine/scene/scene.h"
#include "i18n/I18nManager.h"
#include "ui/MenuItemImageLabel.h"
#include "ui/MenuItemImageLabelFnt.h"

namespace {

std::string localized(const std::string& key, const std::string& fallback) {
    return getLocalizedString(key.c_str(), fallback.c_str());
}

// True when the node shows a text and it was set from its name.
bool localizeNode(eng::Node* node) {
    const std::string& key = node->getName();
    if (key.empty()) return false;
    if (auto* label = dynamic_cast<eng::LabelTTF*>(node)) {
        // The current text is the fallback, so a key without a value leaves the label reading as
        // before.
        label->setString(localized(key, label->getString()));
        return true;
    }
    if (auto* label = dynamic_cast<eng::LabelBMFont*>(node)) {
        label->setString(localized(key, label->getString()));
        return true;
    }
    if (auto* item = dynamic_cast<MenuItemImageLabelFnt*>(node)) {
        if (eng::LabelBMFont* label = item->getLabel()) {
            // Goes through the item, not its label, so the new caption is fitted to the image and
            // centred again.
            item->setString(localized(key, label->getString()).c_str());
            return true;
        }
        return false;
    }
    if (auto* item = dynamic_cast<MenuItemImageLabel*>(node)) {
        if (eng::LabelTTF* label = item->getLabel()) {
            label->setString(localized(key, label->getString()));
            return true;
        }
    }
    return false;
}

}  // namespace

int localizeSceneTexts(eng::Node* root) {
    if (!root) return 0;
    int set = 0;
    // An explicit stack replaces recursion, so deep trees do not use up the call stack. Parents
    // come before their children, and the last child is visited first.
    std::vector<eng::Node*> pending{root};
    while (!pending.empty()) {
        eng::Node* node = pending.back();
        pending.pop_back();
        if (localizeNode(node)) ++set;
        for (eng::Node* child : node->getChildren()) pending.push_back(child);
    }
    return set;
}
