#pragma once
// Actions: change nodes over time.
//   Action, FiniteTimeAction, ActionInterval, ActionInstant, RepeatForever   (Action.h)
//   MoveTo/By, ScaleTo/By, RotateTo/By, FadeTo/In/Out, TintTo, DelayTime,
//   Sequence, Spawn, Repeat, EaseIn/Out/InOut, CallFunc, CallFuncN, Show,
//   Hide, Place, RemoveSelf                                                  (ActionInterval.h)
//   ActionManager                                                            (ActionManager.h)
// Run one with node->runAction(MoveBy::create(0.2f, {0, -100})).

#include "engine/actions/Action.h"
#include "engine/actions/ActionInterval.h"
#include "engine/actions/ActionManager.h"
