/*
 * Holds the process-wide pointer to the current battle, cleared when that battle dies.
 */
#include "game/Battle.h"

namespace {
Battle* s_running = nullptr;
}

Battle* Battle::running() {
    return s_running;
}

void Battle::setRunning(Battle* battle) {
    s_running = battle;
}

Battle::~Battle() {
    if (s_running == this) s_running = nullptr;
}
