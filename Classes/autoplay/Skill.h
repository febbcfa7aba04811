#pragma once
// How well the autoplayer plays. Four levels, by name or number:
//   novice (1)  reacts late (0.8-1.5 s), draws sloppily half the time, often lets a monster come close
//   casual (2)  reacts in 0.5-1 s, sloppy a quarter of the time
//   skilled (3) reacts in 0.25-0.6 s, sloppy one stroke in ten (the default)
//   expert (4)  reacts in 0.1-0.3 s, rarely sloppy
// A sloppy stroke is drawn with every distortion of a hand (stretch, rotation, wobble, hooks)
// scaled up; a late one waits before the finger goes down.

#include <string>
#include <vector>

namespace autoplay {

struct Skill {
    int level = 3;
    std::string name = "skilled";
    // Distortion of a normal and of a sloppy stroke (1 = a careful hand), and how often a stroke is
    // sloppy.
    double care = 0.7, sloppy = 2.0, sloppyChance = 0.1;
    // Reaction before a stroke, in frames (60 a second).
    int reactMin = 15, reactMax = 36;
    // How often it waits longer, and how much longer.
    double lateChance = 0.1;
    int lateFrames = 40;
    // How often, with items owned and a crowd on the field, it drags one.
    double itemChance = 0.5;
};

// The level named by text ("novice", "casual", "skilled", "expert" or "1"-"4"); false if none.
bool skillByName(const std::string& text, Skill& out);
// A comma-separated list; false (and *bad set) at the first unknown name.
bool skillList(const std::string& text, std::vector<Skill>& out, std::string* bad = nullptr);

}  // namespace autoplay
