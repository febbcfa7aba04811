#pragma once
// One monster: an animated sprite that walks from the top of the screen towards the shooter with a
// row of shape icons (gesture kinds). A missile fired for a shape removes that icon and a hit point;
// without hit points the monster dies and reports its kill to the running battle. A monster that
// walks off the bottom reports its escape. Item effects hold it still, pull it or strike it.
//
//   createView            a monster of type 0 .. 4 with its row of shapes (null when it cannot be made)
//   startRunUp/Down       the rise behind the scenery, then the walk down with its icons shown
//   tick                  one frame of walking: holds, stride, sideways turns, depth, escape, icons
//   descHp                a hit by a missile (mode 0), a lightning (1) or a bomb (2)
//   addEffect & co.       the hold timers of the item effects
//
// Everything it asks of the battle goes through Battle::running(); with no running battle it only
// changes itself. tick() may change the monster's z-order, which reorders it among its siblings:
// callers walk a copy of the parent's children. Game-loop thread only.

#include <array>
#include <vector>

#include "engine/scene/scene.h"
#include "game/itemEffectType.h"

class MonsterView : public eng::Sprite {
public:
    enum State { kAlive = 0, kDying = 1, kEscaped = 2 };
    // Monster types are 0 .. kTypes - 1.
    static constexpr int kTypes = 5;
    // The walk loop and a hit's restart of it run under this tag.
    static constexpr int kWalkTag = 1;
    // What a hit removes: the icon of the missile's shape, the first icon left, or every icon.
    enum HitMode { kHitShape = 0, kHitFirst = 1, kHitAll = 2 };

    // A new autoreleased monster of `type` carrying `shapes` (gesture kinds, no repeats), alive and
    // not yet walking; null for a type outside 0 .. 4 or a missing body frame.
    static MonsterView* createView(int type, const std::vector<int>& shapes);
    // Hit points, points, state, speeds, timers and icons back to a new monster's; the body frame.
    // False when the body frame is missing.
    bool initMonsterInfo();

    // The size used for layout and bounds, whatever the art: 100 x 100.
    static eng::Size getMonsterSize();
    // How far the rise behind the scenery lifts the monster.
    float getMoveUpLength() const;
    // The icon offsets for a row of `hp` shapes (1, 2, 3 or 5; any other count shows none).
    static std::vector<eng::Vec2> iconLayout(int hp, int rowOffset);
    // The offset of a one-shape row for `type`: 80, 30, 30, then 0.
    static int rowOffsetForType(int type);

    // Half size, animated, not walking.
    void startRunUp();
    // Half size, walking, icons shown; the start height is noted for the growth by depth.
    void startRunDown();
    // The walk loop while alive; the death (at once, or its frames then the kill) when not.
    void runAnimal();
    // Stops all actions, dying; icons go and missiles at it are dropped.
    void die();
    // The death is complete: removal is due and the kill is reported.
    void dieActionCallBack(eng::Node* node);

    // The icons of the row, laid out by hit points.
    void createImages(int rowOffset);
    void createImage(const eng::Vec2& offset, int shape);
    // Whether the icon of this shape is still shown.
    bool chechImage(int kind) const;
    // Removes the icon of this shape if it is shown.
    void playImageDis(int shape);
    void removeALLShapeImage();

    // A hit of `damage` hit points in `mode` (HitMode); `kind` is the shape for mode 0. Ignored once
    // the monster is dying or has escaped.
    void descHp(int damage, int mode, int kind);
    // No hit points left.
    bool isDie() const { return hp_ <= 0; }
    // The battle removes the monster at its next frame.
    bool needRemove() const { return needRemove_; }

    // One frame of dt seconds, while walking down and alive.
    void tick(float dt);

    // The hold of this kind is running.
    bool checkHasEffect(itemEffectType t) const;
    // Neither a black hole nor a lightning holds it, and it is alive (the kind is not looked at).
    bool checkCanAddEffect(itemEffectType t) const;
    // Adds `seconds` to the hold of this kind.
    void addEffect(itemEffectType t, float seconds);
    // Seconds left of the hold of this kind (0 for a kind outside 1 .. 3).
    float getEffectTime(itemEffectType t) const;
    // Moves to `point` in 0.2 s (the pull into a black hole).
    void moveToPosition(const eng::Vec2& point);

    // Walking speed, points per second at full stride.
    void setSpeed(float speed) { speed_ = speed; }
    float getSpeed() const { return speed_; }
    // Sideways speed, points per second at full stride: positive walks left, negative right, 0 none.
    void setSpeedX(float speed) { speedX_ = speed; }
    float getSpeedX() const { return speedX_; }

    int getType() const { return type_; }
    int getHp() const { return hp_; }
    // Points for the kill.
    int getScore() const { return score_; }
    State getState() const { return state_; }
    // Walking down (startRunDown), not rising.
    bool isRunDown() const { return runDown_; }
    float getStride() const { return stride_; }
    float getStartY() const { return startY_; }
    const std::vector<int>& getShapes() const { return shapes_; }
    // The icon of a shape while shown, else null; its offset from the monster.
    eng::Sprite* getImage(int shape) const;
    eng::Vec2 getImageOffset(int shape) const;
    // Half the body frame's content size.
    const eng::Size& getHalfSize() const { return halfSize_; }

private:
    MonsterView() = default;
    ~MonsterView() override;

    struct Icon {
        int shape;
        eng::Sprite* sprite;  // retained while shown
        eng::Vec2 offset;
    };
    Icon* findIcon(int shape);
    const Icon* findIcon(int shape) const;

    float speedX_ = 0;
    float speed_ = 0;
    bool runDown_ = false;
    State state_ = kAlive;
    int type_ = 0;
    int hp_ = 0;
    int score_ = 0;
    // Indexed by itemEffectType; 0 unused.
    std::array<float, 4> effectTime_{};
    std::vector<int> shapes_;
    // In row order; at most five.
    std::vector<Icon> icons_;
    bool needRemove_ = false;
    eng::Size halfSize_;
    float startY_ = 0;
    float stride_ = 0.2f;
};
