/*
 * Makes the screens around the battle creatable by name and connects the battle layer to the
 * game-over screen's score.
 */
#include "view/ScreenLoaders.h"

#include "engine/scenefile/scenefile.h"
#include "view/HomeView.h"
#include "view/OverView.h"
#include "view/PauseView.h"

#include "view/GameLayer.h"

void registerScreenLoaders(eng::NodeLoaderLibrary* library) {
    if (!library) return;
    library->registerNodeLoader("HomeView", HomeViewLoader::loader());
    library->registerNodeLoader("PauseView", PauseViewLoader::loader());
    library->registerNodeLoader("OverView", OverViewLoader::loader());
    // The battle layer passes a plain CustomerLayer, so the cast finds the game-over screen; a
    // null or different screen is ignored.
    GameLayer::setScoreHandOver([](CustomerLayer* screen, int score) {
        if (auto* over = dynamic_cast<OverView*>(screen)) over->initWithScore(score);
    });
}
