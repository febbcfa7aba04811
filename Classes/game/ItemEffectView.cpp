/*
 * Shows an item effect as an animated sprite and applies it to monsters of the running battle.
 * createView builds the node, start applies the effect once, and tick counts down the time left.
 * Lightning alone keeps working in tick, holding and striking its targets again. Targets are
 * looked up afresh from the object layer each time, so no monster pointer is kept between calls.
 */
#include "game/ItemEffectView.h"

#include <cmath>
#include <cstdio>

#include "audio/AudioManager.h"
#include "engine/actions/actions.h"
#include "engine/base/Log.h"
#include "game/AnimalCreateHelper.h"
#include "game/Battle.h"
#include "game/MonsterView.h"
#include "ui/VisibleRect.h"

namespace {

constexpr float kFrameTime = 1.0f / 24;
// Black holes pull at most this many monsters.
constexpr size_t kHoleCapacity = 3;

// Indexed directly by effect kind; entry 0 is a filler, because kinds start at 1.
struct Look {
    int frames;
    const char* sound;
};
// By kind, 1 .. 3.
constexpr Look kLooks[4] = {{0, ""}, {10, "EFF_HOLE.mp3"}, {3, "EFF_LIGHTING.mp3"}, {33, "EFF_EXPLODE.mp3"}};

// The frame number stays a placeholder for createAnimation to fill, so "%04d" is appended outside
// snprintf: kind 2 gives "tx2%04d.png".
std::string frameFormat(itemEffectType kind) {
    char prefix[16];
    std::snprintf(prefix, sizeof prefix, "tx%d", int(kind));
    return std::string(prefix) + "%04d.png";
}

// Kind 2 gives "tx20001.png".
std::string firstFrame(itemEffectType kind) {
    char name[32];
    std::snprintf(name, sizeof name, "tx%d%04d.png", int(kind), 1);
    return name;
}

bool isLiving(const MonsterView* m) {
    return m->getState() == MonsterView::kAlive && !m->isDie();
}

// The monsters among the object layer's children, in child order.
std::vector<MonsterView*> monstersOnField() {
    std::vector<MonsterView*> monsters;
    Battle* battle = Battle::running();
    eng::Node* layer = battle ? battle->getObjLayer() : nullptr;
    if (!layer) return monsters;
    for (eng::Node* child : layer->getChildren())
        if (auto* m = dynamic_cast<MonsterView*>(child)) monsters.push_back(m);
    return monsters;
}

}  // namespace

// Zero marks a one-shot effect: initView then plays the animation once and removes the node,
// instead of looping it.
float ItemEffectView::durationOf(itemEffectType kind) {
    return kind == ITEM_EFFECT_BLACK_HOLE || kind == ITEM_EFFECT_LIGHTNING ? kHoldTime : 0.0f;
}

ItemEffectView* ItemEffectView::createView(itemEffectType kind, const eng::Vec2& p) {
    if (!isItemEffectType(kind)) {
        eng::log("ITEM: no effect of kind %d", int(kind));
        return nullptr;
    }
    auto* effect = new ItemEffectView();
    // Set before initView, which derives the frame names, the duration and the position from it.
    effect->kind_ = kind;
    if (!effect->initView(p)) {
        delete effect;
        return nullptr;
    }
    effect->autorelease();
    return effect;
}

bool ItemEffectView::initView(const eng::Vec2& p) {
    std::string first = firstFrame(kind_);
    if (!eng::SpriteFrameCache::getInstance()->findSpriteFrame(first) || !initWithSpriteFrameName(first)) {
        eng::log("ITEM: effect %d has no frame %s", int(kind_), first.c_str());
        return false;
    }
    remaining_ = durationOf(kind_);
    strikeTime_ = 0;
    eng::Animation* animation = AnimalCreateHelper::getInstance()->createAnimation(
        kLooks[kind_].frames, kFrameTime, frameFormat(kind_), "", false, true);
    eng::Animate* animate = eng::Animate::create(animation);
    // A looping effect has no finishing callback, and tick does not remove it either, so its
    // removal is left to the owner.
    if (remaining_ > 0)
        runAction(eng::RepeatForever::create(animate));
    else
        runAction(eng::Sequence::create(
            animate, eng::CallFuncN::create([this](eng::Node* node) { actionFinishCallBack(node); })));
    // Lightning covers a horizontal band, so only the height of p matters to it.
    setPosition(kind_ == ITEM_EFFECT_LIGHTNING ? eng::Vec2(VisibleRect::center().x, p.y) : p);
    setScale(2.0f);
    return true;
}

void ItemEffectView::actionFinishCallBack(eng::Node*) {
    removeFromParent();
}

// Null means no monsters at all, while an empty array means none qualified; start plays its sound
// only in the second case. Callers wrap the result in a RefPtr to hold it while they work through
// it.
eng::Array* ItemEffectView::getTargetList() const {
    std::vector<MonsterView*> monsters = monstersOnField();
    if (monsters.empty()) return nullptr;
    eng::Array* targets = eng::Array::create();
    const eng::Vec2 e = getPosition();
    const float top = VisibleRect::top().y;
    switch (kind_) {
        case ITEM_EFFECT_LIGHTNING: {
            // The band edges are cut to whole units, so 250.7 becomes 250; both edges count as
            // inside.
            float low = float(int(e.y - kBandHalfHeight));
            float high = float(int(e.y + kBandHalfHeight));
            for (MonsterView* m : monsters) {
                float y = m->getPositionY();
                if (isLiving(m) && y >= low && y <= high) targets->addObject(m);
            }
            break;
        }
        case ITEM_EFFECT_BOMB:
            for (MonsterView* m : monsters)
                if (isLiving(m) && m->getPositionY() <= top) targets->addObject(m);
            break;
        case ITEM_EFFECT_BLACK_HOLE: {
            // With three monsters or fewer there is nothing to choose, so neither height nor
            // distance is looked at.
            if (monsters.size() <= kHoleCapacity) {
                for (MonsterView* m : monsters) targets->addObject(m);
                break;
            }
            float maximum = 0;
            MonsterView* farthest = nullptr;
            for (MonsterView* m : monsters) {
                float y = m->getPositionY();
                if (y < e.y || y >= top) continue;
                if (targets->count() < kHoleCapacity) {
                    targets->addObject(m);
                    continue;
                }
                int d = int(m->getPosition().distance(e));
                // Zero doubles as "not measured yet", so the first measurement waits until the
                // hole is full. Holding distances 100, 200 and 300, a newcomer at 150 replaces the
                // one at 300 and the maximum drops to 200; a later one at 250 is then passed over.
                if (maximum == 0) farthest = getMaxLength(targets, maximum);
                if (float(d) < maximum) {
                    long at = targets->indexOfObject(farthest);
                    // The newcomer takes the farthest monster's place, which keeps the count at
                    // kHoleCapacity.
                    targets->insertObject(m, size_t(at));
                    targets->removeObject(farthest);
                    farthest = getMaxLength(targets, maximum);
                }
            }
            break;
        }
        default:
            break;
    }
    return targets;
}

// Returns the farthest monster and writes its distance, in whole units, to length. A null or empty
// list, or monsters all exactly at the centre, gives null and 0; the caller's "nearer than" test
// then fails, so that null is not used.
MonsterView* ItemEffectView::getMaxLength(eng::Array* monsters, float& length) const {
    int maximum = 0;
    MonsterView* farthest = nullptr;
    const eng::Vec2 e = getPosition();
    if (monsters) {
        for (eng::Ref* object : *monsters) {
            auto* m = static_cast<MonsterView*>(object);
            float d = m->getPosition().distance(e);
            if (d > float(maximum)) {
                maximum = int(d);
                farthest = m;
            }
        }
    }
    length = float(maximum);
    return farthest;
}

void ItemEffectView::start() {
    eng::RefPtr<eng::Array> targets(getTargetList());
    if (!targets) return;
    AudioManager::getInstance()->addSoundToList(kLooks[kind_].sound);
    switch (kind_) {
        case ITEM_EFFECT_BLACK_HOLE:
            for (eng::Ref* object : *targets) {
                auto* m = static_cast<MonsterView*>(object);
                // A monster that cannot take the effect is not pulled either.
                if (!m->checkCanAddEffect(kind_)) continue;
                m->addEffect(kind_, remaining_);
                m->moveToPosition(getPosition());
            }
            break;
        case ITEM_EFFECT_LIGHTNING:
            // Every target is held before the first strike lands; fire also starts the strike
            // timer that tick runs down.
            stopTargets();
            fire();
            break;
        case ITEM_EFFECT_BOMB: {
            for (eng::Ref* object : *targets) {
                auto* m = static_cast<MonsterView*>(object);
                // The list was made before the first hit, so each monster's state is tested again
                // at its turn.
                if (isLiving(m)) m->descHp(9999, MonsterView::kHitAll, 0);
            }
            // Runs once per bomb, even when no monster was in reach.
            if (Battle* battle = Battle::running()) battle->zdAction();
            break;
        }
        default:
            break;
    }
}

// Repeated by tick, so monsters that enter the band later are held too. Each gets only the time
// the effect has left, not the full duration.
void ItemEffectView::stopTargets() {
    eng::RefPtr<eng::Array> targets(getTargetList());
    if (!targets) return;
    for (eng::Ref* object : *targets) {
        auto* m = static_cast<MonsterView*>(object);
        if (m->checkCanAddEffect(kind_)) m->addEffect(kind_, remaining_);
    }
}

void ItemEffectView::fire() {
    // Reset before the early return, so the interval also restarts when the field is empty.
    strikeTime_ = kStrikeInterval;
    eng::RefPtr<eng::Array> targets(getTargetList());
    if (!targets) return;
    for (eng::Ref* object : *targets) {
        auto* m = static_cast<MonsterView*>(object);
        if (isLiving(m)) m->descHp(1, MonsterView::kHitFirst, 0);
        if (m->checkCanAddEffect(kind_)) m->addEffect(kind_, remaining_);
    }
}

void ItemEffectView::tick(float dt) {
    remaining_ -= dt;
    // Time left is clamped at zero, and from then on lightning neither holds nor strikes. A bomb
    // starts at zero, so its first tick with a positive dt ends here.
    if (remaining_ < 0) {
        remaining_ = 0;
        return;
    }
    if (kind_ != ITEM_EFFECT_LIGHTNING) return;
    stopTargets();
    strikeTime_ -= dt;
    // fire sets a full interval again, so any overshoot is dropped, and one tick strikes at most
    // once however large dt is.
    if (strikeTime_ < 0) fire();
}
