#pragma once
// Fixed texts of a screen loaded from a scene file shown in the player's language. A scene file's
// fixed text carries its strings key as its node name ("name": "UI:N:Pause"); the written text is
// the English fallback used when the strings file has no value for the key.
//
//   eng::Node* root = reader->readNodeGraphFromFile(...);
//   localizeSceneTexts(root);   // every screen calls this once its file has loaded
//
// Game-loop thread only.

namespace eng {
class Node;
}

// Walks the tree under root (root included) and replaces the text of every named text node (a
// system-font label, a bitmap-font label, a menu item with a label) by the localised text of its
// name. Nodes without a name, and nodes that show no text, are left alone. Returns the number of
// texts set. A null root sets none.
int localizeSceneTexts(eng::Node* root);
