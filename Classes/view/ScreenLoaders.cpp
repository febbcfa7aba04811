#include "view/ScreenLoaders.h"

#include "engine/scenefile/scenefile.h"
#include "view/HomeView.h"
#include "view/OverView.h"
#include "view/PauseView.h"

#if __has_include("view/GameLayer.cpp")
#include "view/GameLayer.h"
#define GF_HAVE_GAME_LAYER 1
#endif

void registerScreenLoaders(eng::NodeLoaderLibrary* library) {
    if (!library) return;
    library->registerNodeLoader("HomeView", HomeViewLoader::loader());
    library->registerNodeLoader("PauseView", PauseViewLoader::loader());
    library->registerNodeLoader("OverView", OverViewLoader::loader());
#ifdef GF_HAVE_GAME_LAYER
    GameLayer::setScoreHandOver([](CustomerLayer* screen, int score) {
        if (auto* over = dynamic_cast<OverView*>(screen)) over->initWithScore(score);
    });
#endif
}
