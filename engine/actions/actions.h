#pragma once
// Actions: change nodes over time.
//   Action, FiniteTimeAction, ActionInterval, ActionInstant, RepeatForever   (scene/Action.h)
//   MoveTo/By, ScaleTo/By, RotateTo/By, FadeTo/In/Out, TintTo, DelayTime,
//   Sequence, Spawn, Repeat, EaseIn/Out/InOut, CallFunc, CallFuncN, Show,
//   Hide, Place, RemoveSelf                                                  (ActionInterval.h)
//   ActionManager                                                            (scene/ActionManager.h)
// Run one with node->runAction(MoveBy::create(0.2f, {0, -100})).

#include "engine/actions/ActionInterval.h"
#include "engine/scene/Action.h"
#include "engine/scene/ActionManager.h"
