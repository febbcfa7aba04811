/*
 * Adds up the figures of a run, prints them, and carries them between runs as text. serialize()
 * writes one record a line, parse() rebuilds a summary from such lines, merge() adds that summary
 * to a running total, and text() formats a total for reading. The fields of a record have no
 * names, only positions, so serialize() and parse() must change together. The kills and escapes of
 * a run are not stored but summed from its battles on request.
 */
#include "autoplay/RunSummary.h"

#include <algorithm>
#include <cstdio>
#include <sstream>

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
        // The blank goes before each score but the first, so an empty string still means no
        // battles and prints as "-" below.
        scores += (scores.empty() ? "" : " ") + std::to_string(b.score);
        best = std::max(best, b.score);
    }
    add("battles %zu (continues %d, given up after 20 minutes %d)", battles.size(), continues,
        battlesGivenUp);
    add("scores %s (best %d)", scores.empty() ? "-" : scores.c_str(), best);
    add("monsters killed %d escaped %d", killed(), escaped());
    add("strokes drawn %d recognised as intended %d (sloppy %d), taps %d, back %d", strokes,
        strokesRecognised, sloppyStrokes, taps, backPresses);
    add("items used %d bought %d, gold packs bought %d, offer walls %d, pauses %d", itemsUsed, itemsBought,
        packsBought, offerWalls, pauses);
    add("gold start %d earned %d spent %d end %d", goldStart, goldEarned, goldSpent, goldEnd);
    // Per skill: strokes recognised as intended of those drawn, for each shape kind drawn.
    for (const auto& [skill, kinds] : shapes) {
        // Each kind brings its own leading blank, so the format has none before the rates. The
        // pair holds drawn first and recognised second, and prints the other way round: {12, 9}
        // for kind 4 reads " 4:9/12".
        std::string rates;
        for (const auto& [kind, counts] : kinds)
            rates += " " + std::to_string(kind) + ":" + std::to_string(counts.second) + "/" +
                     std::to_string(counts.first);
        add("strokes of %s by shape (kind:recognised/drawn)%s", skill.c_str(), rates.c_str());
    }
    std::string names;
    for (const std::string& s : screens) names += (names.empty() ? "" : " ") + s;
    add("screens %zu: %s", screens.size(), names.empty() ? "-" : names.c_str());
    add("frames %u", frames);
    // Figures of this machine and this run: the only lines a replay does not repeat.
    add("measured frame time mean %.2f ms worst %.2f ms (%.0f frames a second)",
        frames ? frameMicrosTotal / frames / 1000.0 : 0.0, frameMicrosWorst / 1000.0,
        frameMicrosTotal > 0 ? frames / (frameMicrosTotal / 1e6) : 0.0);
    // The time starts at -1, and neither parse() nor merge() sets it, so a summary merged from
    // workers leaves this line out.
    if (firstHomeMillis >= 0)
        add("measured first home frame %u after %.0f ms", firstHomeFrame, firstHomeMillis);
    std::string memory;
    // Whole MiB, rounded down: 2,000 KiB prints as 1.
    for (long kib : residentAfterBattle) memory += (memory.empty() ? "" : " ") + std::to_string(kib / 1024);
    add("measured memory peak %ld MiB, after each battle (MiB): %s", peakResident / 1024,
        memory.empty() ? "-" : memory.c_str());
    return out;
}

std::string RunSummary::serialize() const {
    std::ostringstream out;
    // 17 significant digits let a double come back from text with exactly the same value.
    out.precision(17);
    // The order here is the order parse() reads in. It differs from the printed one: the gold at
    // the end comes before the gold earned and spent.
    out << "counts " << continues << ' ' << battlesGivenUp << ' ' << strokes << ' ' << strokesRecognised
        << ' ' << sloppyStrokes << ' ' << taps << ' ' << backPresses << ' ' << itemsUsed << ' ' << itemsBought
        << ' ' << packsBought << ' ' << offerWalls << ' ' << pauses << ' ' << goldStart << ' ' << goldEnd
        << ' ' << goldEarned << ' ' << goldSpent << ' ' << frames << '\n';
    out << "measured " << frameMicrosTotal << ' ' << frameMicrosWorst << ' ' << peakResident << '\n';
    // parse() reads a name up to the next blank, so screen and skill names must not contain one.
    for (const std::string& screen : screens) out << "screen " << screen << '\n';
    for (const auto& [skill, kinds] : shapes)
        for (const auto& [kind, counts] : kinds)
            out << "shape " << skill << ' ' << kind << ' ' << counts.first << ' ' << counts.second << '\n';
    // The battle record has to come before its level records, because parse() gives a level to the
    // last battle it has read.
    for (const BattleRecord& b : battles) {
        out << "battle " << b.skill << ' ' << b.score << ' ' << b.continues << ' ' << b.killed << ' '
            << b.escaped << ' ' << b.frames << '\n';
        // The frame map decides which levels are written; the other maps only add to them, with 0
        // for a level they lack. The last field is 1 when the level has a score, which tells a
        // score of 0 from none.
        for (const auto& [level, frames] : b.levelFrames) {
            // The level is copied by name because C++17 does not let a lambda capture a structured
            // binding directly.
            auto get = [level = level](const std::map<int, int>& m) {
                auto it = m.find(level);
                return it == m.end() ? 0 : it->second;
            };
            out << "level " << level << ' ' << frames << ' ' << get(b.levelEscapes) << ' '
                << get(b.levelWaves) << ' ' << get(b.levelScore) << ' ' << (b.levelScore.count(level) ? 1 : 0)
                << '\n';
        }
    }
    for (long kib : residentAfterBattle) out << "resident " << kib << '\n';
    return out.str();
}

// Replaces the whole summary and does not add to it; merge() is for adding. On failure it stops at
// the first bad line and keeps what it had read by then, so the object is of use only after true.
// Fields beyond the expected ones are ignored.
bool RunSummary::parse(const std::string& text, std::string* error) {
    *this = RunSummary();
    std::istringstream in(text);
    int number = 0;
    for (std::string line; std::getline(in, line);) {
        ++number;
        std::istringstream f(line);
        std::string word;
        f >> word;
        bool ok = true;
        if (word == "counts") {
            ok = static_cast<bool>(f >> continues >> battlesGivenUp >> strokes >> strokesRecognised >>
                                   sloppyStrokes >> taps >> backPresses >> itemsUsed >> itemsBought >>
                                   packsBought >> offerWalls >> pauses >> goldStart >> goldEnd >>
                                   goldEarned >> goldSpent >> frames);
        } else if (word == "measured") {
            ok = static_cast<bool>(f >> frameMicrosTotal >> frameMicrosWorst >> peakResident);
        } else if (word == "screen") {
            std::string name;
            ok = static_cast<bool>(f >> name);
            screens.insert(name);
        } else if (word == "shape") {
            std::string skill;
            int kind = 0, drawn = 0, recognised = 0;
            ok = static_cast<bool>(f >> skill >> kind >> drawn >> recognised);
            shapes[skill][kind] = {drawn, recognised};
        } else if (word == "battle") {
            BattleRecord b;
            ok = static_cast<bool>(f >> b.skill >> b.score >> b.continues >> b.killed >> b.escaped >>
                                   b.frames);
            battles.push_back(b);
        } else if (word == "level") {
            int level = 0, escapes = 0, waves = 0, score = 0, hasScore = 0;
            uint32_t levelFrames = 0;
            // A level before any battle is refused, since back() of an empty vector is undefined.
            ok = !battles.empty() &&
                 static_cast<bool>(f >> level >> levelFrames >> escapes >> waves >> score >> hasScore);
            if (ok) {
                BattleRecord& b = battles.back();
                b.levelFrames[level] = levelFrames;
                // A 0 stands for a missing entry, so it is not stored; the score goes by its own
                // flag because 0 can be a real score.
                if (escapes) b.levelEscapes[level] = escapes;
                if (waves) b.levelWaves[level] = waves;
                if (hasScore) b.levelScore[level] = score;
            }
        } else if (word == "resident") {
            long kib = 0;
            ok = static_cast<bool>(f >> kib);
            residentAfterBattle.push_back(kib);
        } else {
            // An empty line passes; any other line with an unknown first word fails, even one of
            // blanks only.
            ok = line.empty();
        }
        if (!ok) {
            if (error) *error = "line " + std::to_string(number) + " is not a summary record";
            return false;
        }
    }
    return true;
}

void RunSummary::merge(const RunSummary& o) {
    // Taken before anything is added, since the lines below change both values. It marks a total
    // that is still blank.
    const bool first = battles.empty() && frames == 0;
    battles.insert(battles.end(), o.battles.begin(), o.battles.end());
    continues += o.continues;
    battlesGivenUp += o.battlesGivenUp;
    strokes += o.strokes;
    strokesRecognised += o.strokesRecognised;
    sloppyStrokes += o.sloppyStrokes;
    taps += o.taps;
    backPresses += o.backPresses;
    itemsUsed += o.itemsUsed;
    itemsBought += o.itemsBought;
    packsBought += o.packsBought;
    offerWalls += o.offerWalls;
    pauses += o.pauses;
    // Summaries must be merged in the order they were played: 100 to 150 followed by 150 to 120
    // gives a start of 100 and an end of 120.
    if (first) goldStart = o.goldStart;
    goldEnd = o.goldEnd;
    goldEarned += o.goldEarned;
    goldSpent += o.goldSpent;
    screens.insert(o.screens.begin(), o.screens.end());
    for (const auto& [skill, kinds] : o.shapes)
        for (const auto& [kind, counts] : kinds) {
            // A skill or kind not met before is created here with counts of 0, so the sums need no
            // special case.
            auto& mine = shapes[skill][kind];
            mine.first += counts.first;
            mine.second += counts.second;
        }
    frames += o.frames;
    frameMicrosTotal += o.frameMicrosTotal;
    // The worst frame is a maximum, as is the memory peak below; adding them would describe a
    // frame that never happened.
    frameMicrosWorst = std::max(frameMicrosWorst, o.frameMicrosWorst);
    residentAfterBattle.insert(residentAfterBattle.end(), o.residentAfterBattle.begin(),
                               o.residentAfterBattle.end());
    peakResident = std::max(peakResident, o.peakResident);
}

}  // namespace autoplay
