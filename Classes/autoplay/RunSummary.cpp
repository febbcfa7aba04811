#include "autoplay/RunSummary.h"

#include <algorithm>
#include <cstdio>

namespace autoplay {

int RunSummary::killed() const {
    int n = 0;
    for (const BattleRecord& b : battles) n += b.killed;
    return n;
}

int RunSummary::escaped() const {
    int n = 0;
    for (const BattleRecord& b : battles) n += b.escaped;
    return n;
}

std::string RunSummary::text() const {
    std::string out;
    char line[256];
    auto add = [&](const char* format, auto... values) {
        std::snprintf(line, sizeof line, format, values...);
        out += "AUTOPLAY: ";
        out += line;
        out += "\n";
    };
    std::string scores;
    int best = 0;
    for (const BattleRecord& b : battles) {
        scores += (scores.empty() ? "" : " ") + std::to_string(b.score);
        best = std::max(best, b.score);
    }
    add("battles %zu (continues %d)", battles.size(), continues);
    add("scores %s (best %d)", scores.empty() ? "-" : scores.c_str(), best);
    add("monsters killed %d escaped %d", killed(), escaped());
    add("strokes drawn %d recognised as intended %d (sloppy %d), taps %d, back %d", strokes,
        strokesRecognised, sloppyStrokes, taps, backPresses);
    add("items used %d bought %d, gold packs bought %d, offer walls %d, pauses %d", itemsUsed, itemsBought,
        packsBought, offerWalls, pauses);
    add("gold start %d earned %d spent %d end %d", goldStart, goldEarned, goldSpent, goldEnd);
    std::string names;
    for (const std::string& s : screens) names += (names.empty() ? "" : " ") + s;
    add("screens %zu: %s", screens.size(), names.empty() ? "-" : names.c_str());
    add("frames %u", frames);
    // Figures of this machine and this run: the only lines a replay does not repeat.
    add("measured frame time mean %.2f ms worst %.2f ms (%.0f frames a second)",
        frames ? frameMicrosTotal / frames / 1000.0 : 0.0, frameMicrosWorst / 1000.0,
        frameMicrosTotal > 0 ? frames / (frameMicrosTotal / 1e6) : 0.0);
    if (firstHomeMillis >= 0)
        add("measured first home frame %u after %.0f ms", firstHomeFrame, firstHomeMillis);
    std::string memory;
    for (long kib : residentAfterBattle) memory += (memory.empty() ? "" : " ") + std::to_string(kib / 1024);
    add("measured memory peak %ld MiB, after each battle (MiB): %s", peakResident / 1024,
        memory.empty() ? "-" : memory.c_str());
    return out;
}

}  // namespace autoplay
