#pragma once
// The battle screen: monsters walk down towards the shooter, the player draws shapes, missiles
// fly and items go off. Read from "ccbi/GameLayer.ccbi" by the screen-opening procedure:
//
//   GameLayer* battle = GameLayer::open();   // the previous battle goes, the new one registers
//   if (battle) battle->start();
//
// The layer is the running Battle (game/Battle.h) from construction until it is destroyed or
// someone clears the registration. The scene's touch manager (GameShell) gets every touch that is
// not an item drag; saving goes through GameData.
//
//   GameLayer.cpp         construction, bindings, node tree, start/reset, frame update, lives,
//                         score, achievements, game over, continue, pause
//   GameLayerSpawn.cpp    levels, weighted draws, waves and their two entrances
//   GameLayerInput.cpp    gestures to missiles, touch routing, item bar, dragging and dropping
//   GameLayerEffects.cpp  shape icons, trail puffs, explosions, hit flashes, screen shake
//
// Reproducible battles: every random decision comes from the layer's CustomerRandom and every time
// from the engine's clock. setSeedBase fixes the seeds of the battles built from then on.
//
// Game-loop thread only.

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/base/base.h"
#include "engine/scene/scene.h"
#include "engine/scenefile/scenefile.h"
#include "game/Battle.h"
#include "ui/CustomerLayer.h"

class CTouchManager;
class CustomerRandom;
class DaoDanView;
class ItemEffectView;
class MonsterView;
class PlayerView;

class GameLayer : public CustomerLayer,
                  public Battle,
                  public eng::SceneFileMemberAssigner,
                  public eng::SceneFileSelectorResolver {
public:
    // z-orders of the node tree (higher in front).
    static constexpr int kZSky = -3;
    static constexpr int kZBackLayer = -2;
    static constexpr int kZForeground = -1;
    static constexpr int kZPlayer = 0;
    static constexpr int kZObjLayer = 1;
    static constexpr int kZEffectLayer = 2;
    static constexpr int kZShapeBatch = 10;
    static constexpr int kZUiLayer = 10000;
    static constexpr int kZDraggedItem = 1000;
    // Inside effectLayer.
    static constexpr int kZBatchesInEffectLayer = -1;
    static constexpr int kZHitFlash = 500;
    static constexpr int kZScorePopUp = 1000;
    // Inside the shape-icon batch.
    static constexpr int kZShapeIcon = 100;

    static constexpr int kLives = 3;
    // Item-bar slots are uiLayer's children with tag kind + kItemSlotTagBase (11, 12, 13).
    static constexpr int kItemSlotTagBase = 10;
    // A frame this long or longer is dropped.
    static constexpr double kMaxFrameTime = 0.3;

    // A new battle layer (the loader's factory): registers itself as the running battle and seeds
    // its random source. Autoreleased; null when the layer cannot be initialised.
    static GameLayer* create();
    // The screen-opening procedure for "GameLayer": removes the running battle's layer (if any) and
    // clears the registration, reads the scene file and puts the new layer on the stage. Null (and
    // a log line) when the file does not give a battle layer. The caller then calls start().
    static GameLayer* open();
    ~GameLayer() override;

    bool init() override;
    // Builds the node tree (called by the window manager).
    void initSucc() override;

    // reset(), refreshView(), then the frame update runs.
    void start();
    // Not paused, score 0, best = the saved best score, three lives, a wave due, not over, no
    // dragged item, no item uses, no sideways walker yet. Effects, missiles and monsters stay.
    void reset();
    void update(float dt) override;

    // ---- Levels and waves
    // The level of the current score.
    int getLevel() const;
    // Spawns one wave.
    void createNewMonster();
    int randomMonsterType(int level);
    int randomMonsterMoveType(int level);

    // ---- Battle
    eng::Layer* getLayer() override { return this; }
    // Does nothing.
    void ClickCallBack(int kind, eng::Point* location) override;
    // Fires one missile at every living monster on screen that shows `kind`; the score is not used.
    void GestureCallBack(int kind, float score) override;
    void monsterStart(MonsterView* monster) override;
    void monsterKill(MonsterView* monster) override;
    void monsterLeave(MonsterView* monster) override;
    void resetDaoDanTarget(MonsterView* monster) override;
    eng::Sprite* addShapeImage(const eng::Point& point, int shape) override;
    void addWeiYan(const eng::Point& point) override;
    void addDaoDanBomEffect(const eng::Point& point) override;
    void zdAction() override;
    void playMonsterHitEffect(MonsterView* monster) override;
    void actionFinishCallBack(eng::Node* node) override;
    eng::Node* getObjLayer() override { return objLayer_; }
    eng::Node* getEffectLayer() override { return effectLayer_; }

    // ---- Missiles
    // One missile at `monster`, fired for `kind`, from the shooter's muzzle.
    void addDaoDan(MonsterView* monster, int kind);
    // Removes every missile that has no target.
    void removeNoTargetDaoDan();

    // ---- Head-up display
    void refreshHpView();
    void refreshItemView();
    void refreshView();
    // Records and reports every achievement of `kind` and `subType` that `value` unlocks.
    void checkArchIsUnlock(int kind, int value, int subType);
    // Uses one item of `kind` (1 black hole, 2 lightning, 3 bomb) at `location` (scene space), as a
    // drop at the end of a drag does. False, with nothing used, when the player owns none or its
    // effect cannot be made.
    bool useItem(int kind, const eng::Point& location);
    // "ui/ui%03d.png" with kind + 14.
    static std::string getItemImage(int kind);

    // ---- Game over, continue, pause
    // Once per game over: keeps the best score, saves now, opens "OverView" with the score. When
    // the game-over screen cannot be opened, the home screen is shown instead.
    void gameOver();
    // Continue after a game over: three lives, a wave due, a bomb at the centre; score kept.
    void jieguan();
    // Suspends the battle and opens "PauseView" (true), or resumes it (false). When the pause
    // screen cannot be opened the battle goes on.
    void pauseGameAll(bool pause);
    // The pause button.
    void onMenuItemAClicked(eng::Ref* sender);
    // How the opened game-over screen receives the battle's score (OverView::initWithScore): the
    // screens' loader registration sets it (registerScreenLoaders), tests set their own; without
    // it the screen opens without the score.
    using ScoreHandOver = std::function<void(CustomerLayer* overView, int score)>;
    static void setScoreHandOver(ScoreHandOver handOver);

    // ---- Touches (single finger; a second finger while an item is dragged is not claimed)
    bool onTouchBegan(eng::Touch* touch, eng::Event* event) override;
    void onTouchMoved(eng::Touch* touch, eng::Event* event) override;
    void onTouchEnded(eng::Touch* touch, eng::Event* event) override;
    void onTouchCancelled(eng::Touch* touch, eng::Event* event) override;

    // ---- Scene file
    bool onAssignMember(eng::Ref* target, const std::string& memberName, eng::Node* node) override;
    eng::MenuHandler onResolveMenuItemSelector(eng::Ref* target, const std::string& selectorName) override;

    // ---- Seeds
    // From now on battle k (k = 0, 1, ... counted from this call) is seeded with
    // base + k * 0x9E3779B9 (modulo 2^32), so battle 0 gets base itself. Without a base (the
    // default, or after clearSeedBase) a battle is seeded with secondNow() in whole seconds.
    static void setSeedBase(uint32_t base);
    static void clearSeedBase();
    static std::optional<uint32_t> getSeedBase();
    // The seed this battle's random stream started from.
    uint32_t getSeed() const { return seed_; }

    // ---- State, for the screens, the autoplayer and tests
    int getScore() const { return score_; }
    // `score` plus `points` (a negative one counts 0), held at INT_MAX.
    static int addScore(int score, int points);
    int getBest() const { return best_; }
    int getLives() const { return lives_; }
    float getSpawnTimer() const { return spawnTimer_; }
    bool isOver() const { return over_; }
    bool isPaused() const { return paused_; }
    // Uses of an item kind in this battle.
    int getItemUses(int kind) const;
    // The sprite following the finger while an item is dragged, else null.
    eng::Sprite* getDraggedItem() const { return draggedItem_.get(); }
    CustomerRandom* getRandom() const { return random_.get(); }
    PlayerView* getPlayer() const { return player_; }
    eng::Layer* getBackLayer() const { return backLayer_; }
    eng::Node* getUiLayer() const { return uiLayer_; }
    eng::Node* getArchNode() const { return archNode_; }
    // The missile batch, the effect batch (trail puffs, explosions) and the shape-icon batch.
    eng::Node* getMissileBatch() const { return missileBatch_; }
    eng::Node* getEffectBatch() const { return effectBatch_; }
    eng::Node* getShapeBatch() const { return shapeBatch_; }
    eng::Sprite* getForeground() const { return foreground_; }
    eng::LabelTTF* getCurScoreLabel() const { return curScoreLabel_; }
    eng::LabelTTF* getBestScoreLabel() const { return bestScoreLabel_; }
    // The effects with a duration that the frame update ticks (black hole, lightning).
    const std::vector<eng::RefPtr<ItemEffectView>>& getRunningEffects() const { return runningEffects_; }

protected:
    GameLayer();

private:
    // Opens "PauseView" or "OverView" through the window manager with the loader registered for it
    // in the shared node-loader library.
    static CustomerLayer* openScreenByName(const std::string& name);
    // Gives the opened game-over screen this battle's score.
    static void handOverScore(CustomerLayer* overView, int score);
    static ScoreHandOver& scoreHandOver();
    void showHome();
    // The scene's touch manager, looked up again while the shell has none.
    CTouchManager* touchManager();
    // The frame animations of the visual effects, built once per layer.
    void buildAnimations();
    // The owned count of an item kind (a missing entry is created as 0).
    static int& itemCount(int kind);
    // Drops the dragged item's sprite from the tree and forgets it.
    void dropDraggedItem();
    void placeDraggedItem(eng::Touch* touch);
    // The process-wide spawn bounds, from the visible rectangle at the start of this battle.
    void computeSpawnBounds();

    // From the scene file (children of this layer).
    eng::Layer* objLayer_ = nullptr;
    eng::Layer* effectLayer_ = nullptr;
    eng::Layer* uiLayer_ = nullptr;
    eng::Node* archNode_ = nullptr;
    eng::LabelTTF* bestTitleLabel_ = nullptr;
    eng::LabelTTF* bestScoreLabel_ = nullptr;
    eng::LabelTTF* curScoreLabel_ = nullptr;

    // Built in initSucc (children of this layer or of effectLayer).
    eng::Layer* backLayer_ = nullptr;
    // Sprite batches (plain nodes when a sheet's texture does not load).
    eng::Node* missileBatch_ = nullptr;
    eng::Node* effectBatch_ = nullptr;
    eng::Node* shapeBatch_ = nullptr;
    eng::Sprite* foreground_ = nullptr;
    PlayerView* player_ = nullptr;
    // The scene's; it outlives every battle.
    CTouchManager* touchManager_ = nullptr;

    bool over_ = false;
    bool paused_ = false;
    std::map<int, int> itemUses_;
    int score_ = 0;
    int best_ = 0;
    int lives_ = kLives;
    float spawnTimer_ = 0;
    eng::RefPtr<CustomerRandom> random_;
    uint32_t seed_ = 0;
    // Held, so that a touch arriving after it left the tree never reaches a freed sprite.
    eng::RefPtr<eng::Sprite> draggedItem_;
    int draggedItemTag_ = 0;
    std::vector<eng::RefPtr<ItemEffectView>> runningEffects_;

    // Spawn bounds and the count of sideways walkers: computed or reset with each battle.
    int spawnMinX_ = 0;
    int spawnMaxX_ = 0;
    int spawnBaseY_ = 0;
    bool spawnBoundsKnown_ = false;
    int sidewaysWalkers_ = 0;

    // Inside update(); a game over there shows the home screen (when the game-over screen does
    // not open) only once the frame's work is done.
    bool updating_ = false;
    bool homeAfterUpdate_ = false;
    // Scratch lists of a frame: the children being walked and those to remove (kept, so that a
    // frame allocates nothing).
    std::vector<eng::Node*> walk_;
    std::vector<eng::Node*> removals_;
    eng::RefPtr<eng::Animation> trailAnimation_;
    eng::RefPtr<eng::Animation> explosionAnimation_;
    eng::RefPtr<eng::Animation> hitAnimation_;
};

// The scene-file loader of "GameLayer".
class GameLayerLoader : public eng::LayerLoader {
public:
    static GameLayerLoader* loader();
    eng::Node* createNode(eng::Node* parent, eng::SceneFileReader* reader) override;
};
