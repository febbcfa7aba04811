#pragma once
// The game's time of day, read through the engine's clock so that tests drive it by hand.

// Seconds plus microseconds / 1,000,000 of the engine clock (eng::Clock::get()).
double secondNow();
