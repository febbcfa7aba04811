#pragma once
// Floating notices from the screens: the text goes to the top container (TopLayer) beside the
// window container, and to the log prefixed "NOTICE:" so headless runs show it too.
// Game-loop thread only.

#include <string>

void showScreenNotice(const std::string& text, int kind);
