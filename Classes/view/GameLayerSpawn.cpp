// Levels, the weighted draws and the waves of a battle, with their two entrances: rising from
// behind the scenery (every type but 2) and walking in from above the top edge (type 2).

#include <vector>

#include "engine/actions/actions.h"
#include "game/CustomerRandom.h"
#include "game/GameConfig.h"
#include "game/MonsterView.h"
#include "ui/VisibleRect.h"
#include "view/GameLayer.h"

namespace {

// Where rising monsters come up from behind the foreground scenery.
constexpr float kRiseStartY = 800;
constexpr float kRiseTime = 4;
constexpr float kRiseScale = 0.5f;
// Margin between the spawn range and the sides, beyond half a monster.
constexpr int kSideMargin = 100;

// One shape for the simple types: any shape but 6, 18 and 19.
int drawSingleShape(CustomerRandom& random) {
    int s = 0;
    do {
        // The loop draws again on an excluded shape, so the remaining shapes stay equally likely
        // if rand_int is even.
        s = random.rand_int(2, 23);
    } while (s == 6 || s == 18 || s == 19);
    return s;
}

// Three (type 3) or five (higher types) different shapes from the nine simple ones.
std::vector<int> drawShapeRow(CustomerRandom& random, int type) {
    std::vector<int> pool = {2, 3, 4, 5, 7, 8, 9, 10, 11};
    const int length = type == 3 ? 3 : 5;
    std::vector<int> row;
    row.reserve(length);
    for (int place = 0; place < length; ++place) {
        // Using the result as an index relies on rand_int leaving out its upper bound. Each drawn
        // shape is erased from the pool, so none repeats; five draws from nine leave four.
        int i = random.rand_int(0, static_cast<int>(pool.size()));
        row.push_back(pool[i]);
        pool.erase(pool.begin() + i);
    }
    return row;
}

}  // namespace

int GameLayer::getLevel() const {
    return GameConfig::getInstance()->getLevel(score_);
}

int GameLayer::randomMonsterType(int level) {
    return GameConfig::getInstance()->randomMonsterType(level, *random_);
}

int GameLayer::randomMonsterMoveType(int level) {
    return GameConfig::getInstance()->randomMonsterMoveType(level, *random_);
}

// With a visible area of 640 x 1136 and a monster of 100 x 120, x runs from 50 + 100 = 150 to 640
// - 50 - 100 = 490, and the base height is 1136 + 60 = 1196, just out of sight.
void GameLayer::computeSpawnBounds() {
    const eng::Size monster = MonsterView::getMonsterSize();
    const eng::Rect visible = VisibleRect::getVisibleRect();
    const float half = monster.width * 0.5f;
    spawnMinX_ = static_cast<int>(half + kSideMargin);
    spawnMaxX_ = static_cast<int>(visible.size.width - half - kSideMargin);
    spawnBaseY_ = static_cast<int>(visible.size.height + monster.height * 0.5f);
    spawnBoundsKnown_ = true;
}

void GameLayer::createNewMonster() {
    if (!spawnBoundsKnown_) computeSpawnBounds();
    GameConfig* config = GameConfig::getInstance();
    const int level = getLevel();
    // Set before any monster is made, so the pause until the next wave holds even if some of them
    // fail.
    spawnTimer_ = config->getCoolTime(level);
    const int count = config->randomWaveSize(level, *random_);
    int y = spawnBaseY_;
    for (int n = 0; n < count; ++n) {
        const int type = randomMonsterType(level);
        std::vector<int> shapes;
        if (type <= 2) {
            shapes.push_back(drawSingleShape(*random_));
        } else {
            shapes = drawShapeRow(*random_, type);
        }
        MonsterView* monster = MonsterView::createView(type, shapes);
        if (!monster) {
            eng::log("GAME: a monster of type %d cannot be made; the wave goes on without it", type);
            continue;
        }
        const int x = random_->rand_int(spawnMinX_, spawnMaxX_);
        // The height adds up over the wave, which staggers the walkers: from 1196, steps of 12 and
        // 5 give 1208 and 1213. Rising monsters add their step too, although they start at
        // kRiseStartY.
        y += random_->rand_int(1, 20);
        monster->setSpeed(config->getWalkSpeed(level));
        const int pattern = randomMonsterMoveType(level);
        if (pattern == 1 && (type == 0 || type == 2)) {
            float sideways = static_cast<float>(random_->rand_int(100, 200));
            // The counter is a member, so directions go on alternating from one wave to the next:
            // odd counts get a positive speed, even counts a negative one.
            ++sidewaysWalkers_;
            if (sidewaysWalkers_ % 2 == 0) sideways = -sideways;
            monster->setSpeedX(sideways);
        }
        if (type == 2) {
            monster->setPosition(eng::Vec2(static_cast<float>(x), static_cast<float>(y)));
            objLayer_->addChild(monster);
            monster->startRunDown();
        } else {
            monster->setPosition(eng::Vec2(static_cast<float>(x), kRiseStartY));
            // Risers wait in backLayer_, out of reach of gestures, until the move ends and the
            // callback passes them to monsterStart.
            backLayer_->addChild(monster);
            monster->setScale(kRiseScale);
            monster->runAction(eng::Sequence::create(
                eng::MoveBy::create(kRiseTime, eng::Vec2(0, monster->getMoveUpLength())),
                eng::CallFuncN::create([this](eng::Node* node) {
                    if (auto* risen = dynamic_cast<MonsterView*>(node)) monsterStart(risen);
                })));
            monster->startRunUp();
        }
    }
}

void GameLayer::monsterStart(MonsterView* monster) {
    if (!monster || !objLayer_) return;
    // Leaving the parent can drop the last reference to the monster, so this one holds it until
    // objLayer_ has taken it.
    eng::RefPtr<MonsterView> keep(monster);
    const eng::Vec2 at = monster->getPosition();
    // No cleanup, because the call comes from the monster's own running action, and cleanup would
    // stop its actions. The position is carried over unchanged, so both layers need the same
    // origin.
    monster->removeFromParentAndCleanup(false);
    objLayer_->addChild(monster);
    monster->setPosition(at);
    monster->startRunDown();
}
