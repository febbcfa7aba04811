/*
 * Walks one monster down the screen, takes its hits and reports how it ends. createView builds it
 * through initMonsterInfo, startRunDown lays out the icons and lets tick move it, and descHp or
 * die ends its life. In runAnimal hp_ chooses between the walk loop and the death, while die and
 * tick check state_ so that one ending is not followed by another. Both endings set needRemove_
 * and leave taking the sprite away to the battle. The icons are separate sprites obtained from the
 * battle, so tick has to carry them along.
 */
#include "game/MonsterView.h"

#include <algorithm>
#include <cstdio>

#include "audio/AudioManager.h"
#include "engine/actions/actions.h"
#include "engine/base/Log.h"
#include "game/AnimalCreateHelper.h"
#include "game/Battle.h"
#include "game/GameConfig.h"
#include "ui/VisibleRect.h"

namespace {

constexpr float kFrameTime = 1.0f / 24;
// Last frame number of each type's walk loop, indexed by type; the loops start at frame 1.
constexpr int kWalkFrames[MonsterView::kTypes] = {15, 20, 9, 27, 27};
// Types 3 and 4 play these frames of their walk format when they die.
constexpr int kDeathFirst = 28;
constexpr int kDeathLast = 35;
constexpr float kStartStride = 0.2f;
constexpr float kMaxStride = 2.0f;
// A monster has grown to full size at this height.
constexpr double kFullSizeY = 200.0;
constexpr const char* kHitSound = "EXPLODE.mp3";

// Art is numbered from 1 and types from 0, so type 0 uses "0010001.png".
std::string bodyFrameName(int type) {
    char name[32];
    std::snprintf(name, sizeof name, "%03d0001.png", type + 1);
    return name;
}

// Only the type is filled in here, "001%04d.png" for type 0; the frame number stays a placeholder.
// The suffix is appended after snprintf so that its %04d is not consumed as a conversion.
std::string walkFormat(int type) {
    char prefix[16];
    std::snprintf(prefix, sizeof prefix, "%03d", type + 1);
    return std::string(prefix) + "%04d.png";
}

}  // namespace

MonsterView* MonsterView::createView(int type, const std::vector<int>& shapes) {
    // Checked before anything else because the type later indexes kWalkFrames, which has kTypes
    // entries.
    if (type < 0 || type >= kTypes) {
        eng::log("MONSTER: no monster of type %d", type);
        return nullptr;
    }
    auto* monster = new MonsterView();
    monster->type_ = type;
    monster->shapes_ = shapes;
    if (!monster->initMonsterInfo()) {
        // Not autoreleased yet, so the failed monster is deleted directly.
        delete monster;
        return nullptr;
    }
    monster->autorelease();
    return monster;
}

MonsterView::~MonsterView() {
    // Only let go: the icons' parent may itself be tearing down its children right now. A monster
    // that dies or escapes has removed its icons before.
    for (Icon& icon : icons_) icon.sprite->release();
}

bool MonsterView::initMonsterInfo() {
    // One hit point per shape, so a row of three shapes takes three hits of damage 1.
    hp_ = int(shapes_.size());
    score_ = GameConfig::getInstance()->getMonsterScore(type_);
    state_ = kAlive;
    needRemove_ = false;
    runDown_ = false;
    speedX_ = 0;
    speed_ = 0;
    stride_ = kStartStride;
    effectTime_.fill(0);
    for (Icon& icon : icons_) {
        // An icon may already have lost its parent; the reference taken in createImage is given
        // back either way.
        if (icon.sprite->getParent()) icon.sprite->removeFromParent();
        icon.sprite->release();
    }
    icons_.clear();
    std::string body = bodyFrameName(type_);
    if (!eng::SpriteFrameCache::getInstance()->findSpriteFrame(body) || !initWithSpriteFrameName(body)) {
        eng::log("MONSTER: type %d has no body frame %s", type_, body.c_str());
        return false;
    }
    halfSize_ = eng::Size(getContentSize().width * 0.5f, getContentSize().height * 0.5f);
    return true;
}

eng::Size MonsterView::getMonsterSize() {
    return eng::Size(100, 100);
}

float MonsterView::getMoveUpLength() const {
    float h = halfSize_.height * 2;
    // With a body frame 120 high, types 0 and 1 rise 60 + 50 = 110 points and the others 60 - 20 =
    // 40.
    return type_ <= 1 ? h * 0.5f + 50 : h * 0.5f - 20;
}

// Offsets are relative to the monster's position. Only a single icon uses rowOffset; five icons
// form two rows, three 50 points below the position and two 50 points above it.
std::vector<eng::Vec2> MonsterView::iconLayout(int hp, int rowOffset) {
    switch (hp) {
        case 1:
            return {{0, float(rowOffset)}};
        case 2:
            return {{-50, 0}, {50, 0}};
        case 3:
            return {{-80, 0}, {0, 0}, {80, 0}};
        case 5:
            return {{-80, -50}, {0, -50}, {80, -50}, {-50, 50}, {50, 50}};
        default:
            return {};
    }
}

int MonsterView::rowOffsetForType(int type) {
    if (type == 0) return 80;
    if (type == 1 || type == 2) return 30;
    return 0;
}

void MonsterView::startRunUp() {
    setScale(0.5f);
    runDown_ = false;
    runAnimal();
}

void MonsterView::startRunDown() {
    setScale(0.5f);
    runDown_ = true;
    // The icons are placed from the current position, and tick moves them only once runDown_ is
    // set.
    createImages(rowOffsetForType(type_));
    startY_ = getPositionY();
    // Only type 2 restarts its walk loop here; the other types keep whatever loop is already
    // running.
    if (type_ == 2) runAnimal();
}

void MonsterView::runAnimal() {
    // Without this a hit would add a second walk loop on top of the running one.
    stopActionByTag(kWalkTag);
    AnimalCreateHelper* helper = AnimalCreateHelper::getInstance();
    if (hp_ > 0) {
        eng::Animation* walk =
            helper->createAnimation(1, kWalkFrames[type_], kFrameTime, walkFormat(type_), "", true);
        eng::Action* loop = eng::RepeatForever::create(eng::Animate::create(walk));
        loop->setTag(kWalkTag);
        runAction(loop);
        return;
    }
    // Types 0 to 2 have no death frames here, so their kill is reported within this call. Types 3
    // and 4 first play frames 28 to 35, eight frames or a third of a second, and report
    // afterwards.
    if (type_ <= 2) {
        dieActionCallBack(this);
        return;
    }
    eng::Animation* death =
        helper->createAnimation(kDeathFirst, kDeathLast, kFrameTime, walkFormat(type_), "", true);
    runAction(
        eng::Sequence::create(eng::Animate::create(death),
                              eng::CallFuncN::create([this](eng::Node* node) { dieActionCallBack(node); })));
}

void MonsterView::die() {
    // Once only: a second death would report a second kill.
    if (state_ != kAlive) return;
    // Comes before runAnimal, which may start the death sequence; stopping later would cancel that
    // sequence together with its kill report.
    stopAllActions();
    state_ = kDying;
    // runAnimal picks the death by hit points, so a monster killed with some left is brought to 0;
    // a count already below 0 stays.
    hp_ = std::min(hp_, 0);
    // Reporting the kill may let go of the last reference held elsewhere.
    eng::RefPtr<MonsterView> self(this);
    runAnimal();
    removeALLShapeImage();
    if (Battle* battle = Battle::running()) battle->resetDaoDanTarget(this);
}

void MonsterView::dieActionCallBack(eng::Node*) {
    // Set before the report, so the battle already sees the monster as due for removal inside
    // monsterKill.
    needRemove_ = true;
    if (Battle* battle = Battle::running()) battle->monsterKill(this);
}

void MonsterView::createImages(int rowOffset) {
    std::vector<eng::Vec2> layout = iconLayout(hp_, rowOffset);
    // Stops at the shorter of the two lists, so a count without a layout, such as 4, creates no
    // icon.
    for (size_t i = 0; i < layout.size() && i < shapes_.size(); ++i) createImage(layout[i], shapes_[i]);
}

void MonsterView::createImage(const eng::Vec2& offset, int shape) {
    Battle* battle = Battle::running();
    if (!battle) return;
    // Drops an icon already shown for this shape, so a shape has at most one entry in icons_.
    playImageDis(shape);
    eng::Sprite* sprite = battle->addShapeImage(getPosition() + offset, shape);
    if (!sprite) return;
    sprite->retain();
    icons_.push_back({shape, sprite, offset});
}

MonsterView::Icon* MonsterView::findIcon(int shape) {
    for (Icon& icon : icons_)
        if (icon.shape == shape) return &icon;
    return nullptr;
}

const MonsterView::Icon* MonsterView::findIcon(int shape) const {
    for (const Icon& icon : icons_)
        if (icon.shape == shape) return &icon;
    return nullptr;
}

bool MonsterView::chechImage(int kind) const {
    return findIcon(kind) != nullptr;
}

eng::Sprite* MonsterView::getImage(int shape) const {
    const Icon* icon = findIcon(shape);
    return icon ? icon->sprite : nullptr;
}

eng::Vec2 MonsterView::getImageOffset(int shape) const {
    const Icon* icon = findIcon(shape);
    return icon ? icon->offset : eng::Vec2();
}

void MonsterView::playImageDis(int shape) {
    auto it =
        std::find_if(icons_.begin(), icons_.end(), [shape](const Icon& icon) { return icon.shape == shape; });
    if (it == icons_.end()) return;
    eng::Sprite* sprite = it->sprite;
    // The entry goes first, which invalidates the iterator; the sprite pointer was copied out and
    // its reference is released last, after it has left its parent.
    icons_.erase(it);
    sprite->removeFromParent();
    sprite->release();
}

void MonsterView::removeALLShapeImage() {
    // Walks shapes_, which does not change, because playImageDis erases from icons_ and would
    // break a loop over that.
    for (int shape : shapes_) playImageDis(shape);
}

// Removes icons according to the mode, then takes the damage and either dies or restarts the walk.
// The damage counts even when no matching icon was shown.
void MonsterView::descHp(int damage, int mode, int kind) {
    if (state_ != kAlive) return;
    AudioManager* audio = AudioManager::getInstance();
    if (mode == kHitFirst) {
        // First in the order of shapes_, skipping the shapes whose icon is already gone.
        for (int shape : shapes_) {
            if (chechImage(shape)) {
                playImageDis(shape);
                audio->addSoundToList(kHitSound);
                break;
            }
        }
    } else if (mode == kHitAll) {
        removeALLShapeImage();
    } else {
        playImageDis(kind);
    }
    audio->addSoundToList(kHitSound);
    hp_ -= damage;
    // Keeps the monster alive through the battle's calls below, since members are still read after
    // them.
    eng::RefPtr<MonsterView> self(this);
    if (Battle* battle = Battle::running()) battle->playMonsterHitEffect(this);
    if (hp_ < 1)
        die();
    else
        runAnimal();
}

void MonsterView::tick(float dt) {
    if (!runDown_ || state_ != kAlive) return;
    bool held = false;
    // Holds run down side by side, not one after another: 3 s of black hole and 3 s of lightning
    // started together end together. The frame in which a timer reaches 0 still counts as held.
    for (int kind = ITEM_EFFECT_BLACK_HOLE; kind <= ITEM_EFFECT_BOMB; ++kind) {
        float& left = effectTime_[size_t(kind)];
        if (left > 0) {
            left = std::max(0.0f, left - dt);
            held = true;
        }
    }
    if (!held) {
        // The stride grows by one per second of unheld walking, from 0.2 to 2, and half of it
        // scales the speed. A monster therefore starts at a tenth of its speed and reaches all of
        // it after 1.8 s.
        stride_ = std::min(stride_ + dt, kMaxStride);
        eng::Vec2 p = getPosition();
        float factor = stride_ * 0.5f;
        p.y -= dt * speed_ * factor;
        if (speedX_ != 0) {
            p.x -= dt * speedX_ * factor;
            float half = getMonsterSize().width * 0.5f;
            int rightBound = int(VisibleRect::right().x);
            // The turn depends on the direction as well as the place, so a monster past the edge
            // turns once and walks back instead of flipping every frame. With the right edge at
            // 640 it turns at 590.
            if ((speedX_ > 0 && p.x <= half) || (speedX_ < 0 && p.x >= float(rightBound) - half))
                speedX_ = -speedX_;
        }
        setPosition(p);

        // Lower monsters are drawn in front; an unchanged order leaves the siblings' order alone.
        int z = int(10000 - p.y);
        if (z != getLocalZOrder()) setLocalZOrder(z);
        // Share of the way from the start height down to 200. Starting at 800, a monster at 500
        // has r = 0.5 and scale 0.75, and from 200 downwards the scale stays 1.
        double r = (double(startY_) - double(p.y)) / (double(startY_) - kFullSizeY);
        if (r > 0) setScale(float(std::min(1.0, r * 0.5 + 0.5)));

        if (p.y <= -(getContentSize().height * 0.5f)) {
            // monsterLeave may drop the last other reference, and needRemove_ is still written
            // after it.
            eng::RefPtr<MonsterView> self(this);
            state_ = kEscaped;
            removeALLShapeImage();
            if (Battle* battle = Battle::running()) battle->monsterLeave(this);
            needRemove_ = true;
        }
    }
    if (needRemove_) return;
    // Reached by held monsters too, so the icons follow one that moveToPosition is pulling.
    for (Icon& icon : icons_) icon.sprite->setPosition(getPosition() + icon.offset);
}

bool MonsterView::checkHasEffect(itemEffectType t) const {
    // The kind is checked first because it indexes effectTime_.
    return isItemEffectType(t) && effectTime_[size_t(t)] > 0;
}

bool MonsterView::checkCanAddEffect(itemEffectType) const {
    return effectTime_[ITEM_EFFECT_BLACK_HOLE] <= 0 && effectTime_[ITEM_EFFECT_LIGHTNING] <= 0 &&
           state_ == kAlive && hp_ > 0;
}

void MonsterView::addEffect(itemEffectType t, float seconds) {
    // Time is added to what is left: 3 s on top of a remaining 1 s gives 4 s.
    if (isItemEffectType(t)) effectTime_[size_t(t)] += seconds;
}

float MonsterView::getEffectTime(itemEffectType t) const {
    return isItemEffectType(t) ? effectTime_[size_t(t)] : 0.0f;
}

void MonsterView::moveToPosition(const eng::Vec2& point) {
    // Carries no walk tag, so restarting the walk loop does not stop the pull.
    runAction(eng::MoveTo::create(0.2f, point));
}
