/*
 * Holds the installed shell as a plain pointer, never deleting it.
 */
#include "game/GameShell.h"

namespace {
GameShell* s_shell = nullptr;
}

GameShell* GameShell::get() {
    return s_shell;
}

void GameShell::install(GameShell* shell) {
    s_shell = shell;
}
