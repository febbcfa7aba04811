#pragma once
// What one autoplayed (or replayed) run did, and how it reads at the end of the run.

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace autoplay {

struct BattleRecord {
    std::string skill;
    int score = 0;
    int continues = 0;
    int killed = 0, escaped = 0;
    uint32_t frames = 0;
    // Per level of the configuration: frames spent there, monsters that escaped there, waves seen.
    std::map<int, uint32_t> levelFrames;
    std::map<int, int> levelEscapes;
    std::map<int, int> levelWaves;
    std::map<int, int> levelScore;  // the score when the battle left the level (or ended in it)
};

struct RunSummary {
    std::vector<BattleRecord> battles;
    int continues = 0;
    // Battles the hand stopped drawing in after 20 minutes, so that they end.
    int battlesGivenUp = 0;
    int strokes = 0, strokesRecognised = 0, sloppyStrokes = 0, taps = 0, backPresses = 0;
    int itemsUsed = 0, itemsBought = 0, packsBought = 0, offerWalls = 0, pauses = 0;
    int goldStart = 0, goldEnd = 0, goldEarned = 0, goldSpent = 0;
    std::set<std::string> screens;
    // Per skill and shape kind: strokes drawn and recognised as intended.
    std::map<std::string, std::map<int, std::pair<int, int>>> shapes;
    uint32_t frames = 0;
    // Measured on this machine, not repeated by a replay: the "AUTOPLAY: measured" lines.
    double frameMicrosTotal = 0, frameMicrosWorst = 0;
    // From the process's start to the first frame that shows the home screen.
    double firstHomeMillis = -1;
    uint32_t firstHomeFrame = 0;
    // Resident memory at the end of each battle, and the peak, in KiB.
    std::vector<long> residentAfterBattle;
    long peakResident = 0;

    int killed() const;
    int escaped() const;
    // The summary as printed: one "AUTOPLAY: key value" line per figure.
    std::string text() const;
    // A worker's summary handed to the run that merges it (one record a line), and back; false
    // (with *error) for a text that is not one.
    std::string serialize() const;
    bool parse(const std::string& text, std::string* error);
    // Adds another run's battles and counts (battles after these, gold from the first start to the
    // other's end, the worst and the peak of the two).
    void merge(const RunSummary& other);
};

}  // namespace autoplay
