/*
 * Runs one battle: it seeds the random source, completes the node tree around the scene file's
 * layers, advances the battle each frame and handles its end, continue and pause. Control goes
 * from create through the member bindings to initSucc, and then to start, which resets the state
 * and schedules update. Kills and escapes change the score and lives, and the last life lost leads
 * to gameOver. over_ halts the frame work until jieguan or reset clears it, while paused_ records
 * that the node has been suspended. The seed base and its battle count are shared by successive
 * battles.
 */
#include "view/GameLayer.h"

#include <algorithm>
#include <climits>

#include "audio/AudioManager.h"
#include "engine/actions/actions.h"
#include "engine/core/core.h"
#include "game/AchievementConfig.h"
#include "game/CustomerRandom.h"
#include "game/DaoDanView.h"
#include "game/GameConfig.h"
#include "game/GameData.h"
#include "game/GameShell.h"
#include "game/ItemEffectView.h"
#include "game/MonsterView.h"
#include "game/PlayerInfo.h"
#include "game/PlayerView.h"
#include "gesture/CTouchManager.h"
#include "services/ZEBManager.h"
#include "storage/StringUtils.h"
#include "storage/TimeUtils.h"
#include "ui/VisibleRect.h"
#include "ui/WindowManager.h"

namespace {

// These outlive a single layer; the count covers only battles initialised while a base is set.
std::optional<uint32_t> s_seedBase;
uint32_t s_seededBattles = 0;
constexpr uint32_t kSeedStep = 0x9E3779B9u;

// A sprite batch on the sheet's texture; a plain node when the texture does not load (logged by
// the texture cache), so that the battle still runs.
eng::Node* makeBatch(const char* texture) {
    if (eng::SpriteBatchNode* batch =
            eng::SpriteBatchNode::create(texture, eng::SpriteBatchNode::DEFAULT_CAPACITY))
        return batch;
    return eng::Node::create();
}

// The label's text, rendered again only when it changes.
void setLabel(eng::LabelTTF* label, int value) {
    if (!label) return;
    const char* text = converIntToString(value);
    if (label->getString() != text) label->setString(text);
}

}  // namespace

// ---- Construction

GameLayer::GameLayer() {
    // Registration happens before init, so the running battle is already this layer while the
    // scene file is being read.
    Battle::setRunning(this);
}

// Defined here because the header only forward-declares CustomerRandom and ItemEffectView, while
// the references to them are released here, where both types are complete.
GameLayer::~GameLayer() = default;

GameLayer* GameLayer::create() {
    auto* layer = new GameLayer();
    if (!layer->init()) {
        delete layer;
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

bool GameLayer::init() {
    if (!CustomerLayer::init()) return false;
    random_ = CustomerRandom::create();
    if (!random_) return false;
    if (s_seedBase) {
        // With base 5, battle 0 gets 5 and battle 1 gets 0x9E3779BE. Unsigned arithmetic wraps,
        // and because the step is odd no seed repeats within 2^32 battles.
        seed_ = *s_seedBase + s_seededBattles * kSeedStep;
        ++s_seededBattles;
    } else {
        // Going through int64_t lets a large time wrap modulo 2^32; converting an out-of-range
        // floating-point value straight to uint32_t would be undefined. Battles created within the
        // same second get the same seed.
        seed_ = static_cast<uint32_t>(static_cast<int64_t>(secondNow()));
    }
    random_->seed = seed_;
    return true;
}

GameLayer* GameLayer::open() {
    if (Battle* previous = Battle::running()) {
        // The reference keeps the old layer alive while it is taken off the stage. The
        // registration has to be cleared before the new screen opens, since the new layer
        // registers itself in its constructor and a later clear would wipe that out. The old
        // battle is gone even when the new one fails to open.
        eng::RefPtr<eng::Layer> keep(previous->getLayer());
        Battle::setRunning(nullptr);
        if (keep) keep->removeFromParent();
    }
    return WindowManager::getInstance()->openScreen<GameLayer>("GameLayer", GameLayerLoader::loader());
}

void GameLayer::setSeedBase(uint32_t base) {
    s_seedBase = base;
    s_seededBattles = 0;
}

void GameLayer::clearSeedBase() {
    s_seedBase.reset();
    s_seededBattles = 0;
}

std::optional<uint32_t> GameLayer::getSeedBase() {
    return s_seedBase;
}

// ---- Scene file

bool GameLayer::onAssignMember(eng::Ref* target, const std::string& memberName, eng::Node* node) {
    // The quoted names are matched against the scene file's, so "curScoreLable" cannot be
    // respelled here alone. Labels that stay unbound are tolerated by setLabel, and initSucc
    // replaces missing layers.
    ENG_SCENEFILE_BIND_MEMBER(target, memberName, node, "objLayer", eng::Layer, objLayer_);
    ENG_SCENEFILE_BIND_MEMBER(target, memberName, node, "effectLayer", eng::Layer, effectLayer_);
    ENG_SCENEFILE_BIND_MEMBER(target, memberName, node, "uiLayer", eng::Layer, uiLayer_);
    ENG_SCENEFILE_BIND_MEMBER(target, memberName, node, "curScoreLable", eng::LabelTTF, curScoreLabel_);
    ENG_SCENEFILE_BIND_MEMBER(target, memberName, node, "bestScoreLabel", eng::LabelTTF, bestScoreLabel_);
    ENG_SCENEFILE_BIND_MEMBER(target, memberName, node, "bestTitleLabel", eng::LabelTTF, bestTitleLabel_);
    ENG_SCENEFILE_BIND_MEMBER(target, memberName, node, "archNode", eng::Node, archNode_);
    return false;
}

eng::MenuHandler GameLayer::onResolveMenuItemSelector(eng::Ref* target, const std::string& selectorName) {
    if (target == this && selectorName == "onItemClick") {
        return [this](eng::Ref* sender) { onMenuItemAClicked(sender); };
    }
    return nullptr;
}

GameLayerLoader* GameLayerLoader::loader() {
    auto* l = new GameLayerLoader();
    l->autorelease();
    return l;
}

eng::Node* GameLayerLoader::createNode(eng::Node*, eng::SceneFileReader*) {
    return GameLayer::create();
}

// ---- Node tree

void GameLayer::initSucc() {
    const eng::Vec2 centre = VisibleRect::center();
    if (eng::Sprite* sky = eng::Sprite::create("ui/gamebg1.png")) {
        sky->setPosition(centre);
        addChild(sky, kZSky);
    }
    foreground_ = eng::Sprite::create("ui/gamebg2.png");
    if (foreground_) {
        foreground_->setPosition(centre);
        addChild(foreground_, kZForeground);
    }
    backLayer_ = eng::Layer::create();
    addChild(backLayer_, kZBackLayer);

    player_ = PlayerView::createView();
    if (player_) {
        player_->setPosition(VisibleRect::bottom() + eng::Vec2(0, 100));
        addChild(player_, kZPlayer);
    }

    // A scene file without these layers still gives a battle that runs; the binding logged it.
    for (eng::Layer** layer : {&objLayer_, &effectLayer_, &uiLayer_}) {
        if (*layer) continue;
        eng::log("GAME: GameLayer.ccbi lacks a layer; an empty one stands in");
        *layer = eng::Layer::create();
        addChild(*layer);
    }
    reorderChild(objLayer_, kZObjLayer);
    reorderChild(effectLayer_, kZEffectLayer);

    // Two batches on one sheet keep the lists apart: update walks missileBatch_ without meeting
    // the puffs and explosions of effectBatch_.
    missileBatch_ = makeBatch("ui/tx.png");
    effectBatch_ = makeBatch("ui/tx.png");
    shapeBatch_ = makeBatch("ui/shape.png");
    effectLayer_->addChild(missileBatch_, kZBatchesInEffectLayer);
    effectLayer_->addChild(effectBatch_, kZBatchesInEffectLayer);
    addChild(shapeBatch_, kZShapeBatch);

    touchManager_ = GameShell::get() ? GameShell::get()->getTouchManager() : nullptr;
    if (touchManager_) touchManager_->clearDrawNode();

    if (archNode_) archNode_->setVisible(false);
    reorderChild(uiLayer_, kZUiLayer);

    buildAnimations();
    refreshView();
}

// ---- Start and frame

void GameLayer::start() {
    reset();
    refreshView();
    scheduleUpdate();
}

void GameLayer::reset() {
    paused_ = false;
    score_ = 0;
    best_ = PlayerInfo::getInstance()->maxScore;
    lives_ = kLives;
    // Zero means a wave is due: the first update subtracts its dt and finds the timer at or below
    // 0.
    spawnTimer_ = 0;
    over_ = false;
    dropDraggedItem();
    itemUses_.clear();
    sidewaysWalkers_ = 0;
    spawnBoundsKnown_ = false;
}

void GameLayer::update(float dt) {
    // A long frame is skipped whole rather than shortened, so nothing jumps ahead: 0.25 s runs in
    // full, while 0.3f, slightly above 0.3 as a double, is dropped.
    if (static_cast<double>(dt) >= kMaxFrameTime || over_) return;
    // A game over inside this frame may take the layer off the stage.
    eng::RefPtr<GameLayer> keep(this);
    updating_ = true;

    // Monsters: tick in child order, then remove the finished ones.
    // A monster's tick changes its z-order, which reorders the children: walk a copy.
    if (objLayer_) {
        walk_.assign(objLayer_->getChildren().begin(), objLayer_->getChildren().end());
        removals_.clear();
        for (eng::Node* node : walk_) {
            auto* monster = dynamic_cast<MonsterView*>(node);
            if (!monster) continue;
            monster->tick(dt);
            // Finished monsters are only collected here, because removing one during the walk
            // could free a node that walk_ still points to.
            if (monster->needRemove()) removals_.push_back(monster);
        }
        for (eng::Node* node : removals_) node->removeFromParent();
        removals_.clear();
        walk_.clear();
    }

    // Item effects with a duration.
    for (size_t i = 0; i < runningEffects_.size(); ++i) runningEffects_[i]->tick(dt);
    // Ticking is finished before anything is erased. The index advances only when nothing was
    // erased, because erase moves the next effect into slot i: if the first of two has run out,
    // the second lands in slot 0 and is tested there.
    for (size_t i = 0; i < runningEffects_.size();) {
        if (runningEffects_[i]->getRemaining() <= 0) {
            runningEffects_[i]->removeFromParent();
            runningEffects_.erase(runningEffects_.begin() + static_cast<std::ptrdiff_t>(i));
        } else {
            ++i;
        }
    }

    // Missiles.
    if (missileBatch_) {
        // The list is not copied; the size is read again at each step, so a missile appended
        // during the walk is reached too.
        const std::vector<eng::Node*>& missiles = missileBatch_->getChildren();
        for (size_t i = 0; i < missiles.size(); ++i) {
            if (auto* missile = dynamic_cast<DaoDanView*>(missiles[i])) missile->tick(dt);
        }
    }
    // Comes after the ticks, so missiles whose monster left in this frame, and was dropped as a
    // target by monsterLeave, go in the same frame.
    removeNoTargetDaoDan();

    spawnTimer_ -= dt;
    if (spawnTimer_ <= 0) createNewMonster();

    // Cleared before the postponed home screen is shown, since from here on the layer may leave
    // the stage; keep holds it until the method returns.
    updating_ = false;
    if (homeAfterUpdate_) {
        homeAfterUpdate_ = false;
        showHome();
    }
}

// ---- Lives, score, achievements

int GameLayer::addScore(int score, int points) {
    // Adding in long long avoids int overflow: INT_MAX - 5 plus 10 gives INT_MAX. A negative
    // starting score also counts as 0, so -20 plus 30 gives 30.
    const long long sum = static_cast<long long>(std::max(0, score)) + std::max(0, points);
    return sum > INT_MAX ? INT_MAX : static_cast<int>(sum);
}

void GameLayer::monsterKill(MonsterView* monster) {
    if (!monster) return;
    const int points = monster->getScore();
    if (effectLayer_) {
        if (eng::LabelTTF* label = eng::LabelTTF::create(converIntToString(points), "", 40)) {
            // The monster's position is relative to its own parent, so the pop-up lines up only
            // while that parent and effectLayer_ share an origin.
            label->setPosition(monster->getPosition());
            effectLayer_->addChild(label, kZScorePopUp);
            label->runAction(eng::Sequence::create(
                eng::MoveBy::create(0.5f, eng::Vec2(0, 100)),
                eng::CallFuncN::create([](eng::Node* node) { node->removeFromParent(); })));
        }
    }
    // Saturates: a score never wraps round to a negative one.
    score_ = addScore(score_, points);
    // Only this battle's copy rises here; the player's maxScore is written in gameOver.
    if (best_ < score_) best_ = score_;
    setLabel(curScoreLabel_, score_);
    setLabel(bestScoreLabel_, best_);
    checkArchIsUnlock(kAchievementScore, score_, 0);
}

void GameLayer::monsterLeave(MonsterView* monster) {
    // Missiles must let go of the monster first, because update removes it once it is finished.
    resetDaoDanTarget(monster);
    lives_ -= 1;
    refreshHpView();
    AudioManager::getInstance()->addSoundToList("HURT.wav");
    // Several monsters may leave in one frame: with one life left, two of them take lives_ to 0
    // and then -1. Both calls reach gameOver, which ignores the second.
    if (lives_ < 1) gameOver();
}

void GameLayer::refreshHpView() {
    if (!uiLayer_) return;
    // Heart t shows while at least t lives remain: with 2 lives, hearts 1 and 2 are visible and 3
    // is hidden. A negative count hides them all.
    for (int t = 1; t <= kLives; ++t) {
        if (eng::Node* heart = uiLayer_->getChildByTag(t)) heart->setVisible(lives_ >= t);
    }
}

void GameLayer::refreshView() {
    refreshHpView();
    refreshItemView();
    setLabel(curScoreLabel_, score_);
    setLabel(bestScoreLabel_, best_);
}

void GameLayer::checkArchIsUnlock(int kind, int value, int subType) {
    eng::Array* achievements = GameConfig::getInstance()->getAchievements();
    if (!achievements || achievements->count() == 0) return;
    // The array may be replaced by a configuration load; hold it across the walk.
    eng::RefPtr<eng::Array> keep(achievements);
    PlayerInfo* player = PlayerInfo::getInstance();
    for (size_t i = 0; i < achievements->count(); ++i) {
        auto* achievement = dynamic_cast<AchievementConfig*>(achievements->objectAtIndex(i));
        // Achievements already unlocked are skipped before the value is looked at, so the check on
        // every kill does not submit them again.
        if (!achievement || !achievement->isMatch(kind, subType) || achievement->isUnlock()) continue;
        if (!achievement->isReached(value)) continue;
        player->addAchievement(achievement->getGid());
        achievement->submitToGoogleUnlock();
    }
}

// ---- Game over, continue, pause

void GameLayer::gameOver() {
    if (over_) return;
    // Set before anything else, so a further call made while the steps below run returns at once.
    over_ = true;
    PlayerInfo* player = PlayerInfo::getInstance();
    // The best score goes into the player data before the save, and the save comes before the
    // screen opens, so the result is kept even if no game-over screen appears.
    if (player->maxScore < best_) player->maxScore = best_;
    GameData::getInstance()->saveCurPlayerInfo();

    CustomerLayer* screen = openScreenByName("OverView");
    if (!screen) {
        eng::log("GAME: the game-over screen does not open; the home screen is shown");
        // Not from inside the frame update: the home screen takes this layer off the stage.
        if (updating_) {
            homeAfterUpdate_ = true;
        } else {
            showHome();
        }
        return;
    }
    handOverScore(screen, score_);
}

void GameLayer::showHome() {
    if (GameShell* shell = GameShell::get()) {
        shell->showHomeView();
    } else {
        eng::log("GAME: no application shell to show the home screen");
    }
}

// Unlike reset, this leaves the score, the best score, the item uses and the sideways-walker count
// alone. Clearing over_ is enough to restart the frame work, because gameOver does not unschedule
// update.
void GameLayer::jieguan() {
    ZEBManager::getInstance()->logEvent("PLAYER_USE_CONTINUE");
    lives_ = kLives;
    spawnTimer_ = 0;
    over_ = false;
    dropDraggedItem();
    refreshView();
    if (!effectLayer_) return;
    if (ItemEffectView* bomb = ItemEffectView::createView(ITEM_EFFECT_BOMB, VisibleRect::center())) {
        effectLayer_->addChild(bomb);
        bomb->start();
    } else {
        eng::log("GAME: the continue's bomb cannot be made");
    }
}

// The base node's enter and leave handling suspend and resume the layer and every descendant
// (updates, timers, actions) while the layer's own touch registration stays.
void GameLayer::pauseGameAll(bool pause) {
    // A repeated request must stop here, otherwise the node would be entered or left twice in a
    // row.
    if (pause == paused_) return;
    paused_ = pause;
    if (!pause) {
        eng::Node::onEnter();  // NOLINT(bugprone-parent-virtual-call)
        return;
    }
    eng::Node::onExit();  // NOLINT(bugprone-parent-virtual-call)
    if (!openScreenByName("PauseView")) {
        eng::log("GAME: the pause screen does not open; the battle goes on");
        // Both earlier steps have to be undone: with paused_ still true, the next press of the
        // pause button would be ignored as no change.
        paused_ = false;
        eng::Node::onEnter();  // NOLINT(bugprone-parent-virtual-call)
    }
}

void GameLayer::onMenuItemAClicked(eng::Ref*) {
    pauseGameAll(true);
}

// The screens' loaders are registered in the shared library under their class names (tests
// register stand-ins there).
CustomerLayer* GameLayer::openScreenByName(const std::string& name) {
    eng::NodeLoader* loader = eng::NodeLoaderLibrary::getInstance()->getNodeLoader(name);
    return WindowManager::getInstance()->openScreen<CustomerLayer>(name, loader);
}

void GameLayer::handOverScore(CustomerLayer* overView, int score) {
    if (scoreHandOver()) scoreHandOver()(overView, score);
}

GameLayer::ScoreHandOver& GameLayer::scoreHandOver() {
    // Built on first use, so it can be set before any battle exists, even during static
    // initialisation elsewhere.
    static ScoreHandOver handOver;
    return handOver;
}

void GameLayer::setScoreHandOver(ScoreHandOver handOver) {
    // Applies to every battle from now on; an empty function turns the hand-over off.
    scoreHandOver() = std::move(handOver);
}
