#pragma once
// The battle as the things in it see it. The battle layer (view/GameLayer) implements it; monsters,
// the shooter, missiles and item effects call it, and the main layer hands it the finger's clicks
// and recognised gestures. There is at most one running battle: the layer registers itself when it
// is built, whoever leaves a battle clears the registration, and a battle that is destroyed clears
// it too, so running() never returns a freed battle.
//
// Whoever calls into the battle from outside its own frame update (the main layer's gesture routing,
// a screen's button) keeps getLayer() retained across the call: the call may end the battle and
// remove its layer. Game-loop thread only.

#include "engine/base/base.h"
#include "engine/scene/scene.h"

class MonsterView;

class Battle {
public:
    // The running battle, or null.
    static Battle* running();
    // Registers a battle as the running one; null clears the registration (the battle lives on
    // for as long as its layer is referenced).
    static void setRunning(Battle* battle);

    // The node that is the battle on screen.
    virtual eng::Layer* getLayer() = 0;

    // ---- Input routed from the main layer
    virtual void ClickCallBack(int kind, eng::Point* location) = 0;
    virtual void GestureCallBack(int kind, float score) = 0;

    // ---- Reports from monsters
    // A monster's rise behind the scenery has ended: it moves into the object layer and walks down.
    virtual void monsterStart(MonsterView* monster) = 0;
    // A monster's death is complete: its points count.
    virtual void monsterKill(MonsterView* monster) = 0;
    // A monster walked off the bottom: it costs a life.
    virtual void monsterLeave(MonsterView* monster) = 0;
    // Every missile flying at this monster loses its target.
    virtual void resetDaoDanTarget(MonsterView* monster) = 0;

    // ---- Visual effects asked for by monsters, missiles and item effects
    // A shape icon at point in the shape-icon batch; the battle keeps it, the caller may move it.
    virtual eng::Sprite* addShapeImage(const eng::Point& point, int shape) = 0;
    virtual void addWeiYan(const eng::Point& point) = 0;
    virtual void addDaoDanBomEffect(const eng::Point& point) = 0;
    virtual void zdAction() = 0;
    virtual void playMonsterHitEffect(MonsterView* monster) = 0;
    // Removes node from its parent (the end of a "then removes itself" sequence).
    virtual void actionFinishCallBack(eng::Node* node) = 0;

    // ---- The battle's layers
    // The monsters walking down: the targets of gestures and item effects.
    virtual eng::Node* getObjLayer() = 0;
    // Missiles, trails, explosions, item effects and score pop-ups.
    virtual eng::Node* getEffectLayer() = 0;

protected:
    Battle() = default;
    // Clears the registration if this battle is the running one.
    virtual ~Battle();
    Battle(const Battle&) = delete;
    Battle& operator=(const Battle&) = delete;
};
