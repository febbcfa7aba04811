#pragma once
// Registers the loaders of the screens around the battle ("HomeView", "PauseView", "OverView") in
// a node-loader library, so that whoever opens them by name (the battle layer) finds them, and
// hands the battle layer the game-over screen's score hand-over. The game controller calls it with
// the shared library at start.

namespace eng {
class NodeLoaderLibrary;
}

void registerScreenLoaders(eng::NodeLoaderLibrary* library);
