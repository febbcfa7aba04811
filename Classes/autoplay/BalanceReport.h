#pragma once
// The difficulty curve of the configuration, from autoplayed battles at two or more skill levels:
// for each level of "gameConfig.json" and each skill, how long players survive there, how many
// monsters escape per wave, and the score they reach. One plot (PNG, three panels) and the numbers
// in a CSV beside it (the same name with ".csv").

#include <string>
#include <vector>

#include "autoplay/RunSummary.h"

namespace autoplay {

struct BalanceRow {
    std::string skill;
    int level = 0;
    int battles = 0;     // battles of this skill
    int reached = 0;     // of them, how many reached the level
    double seconds = 0;  // mean seconds spent in the level by those that reached it
    double escapesPerWave = 0;
    double score = 0;  // mean score when leaving the level (or ending in it)
};

std::vector<BalanceRow> balanceRows(const std::vector<BattleRecord>& battles,
                                    const std::vector<std::string>& skills, int levels);
// Writes FILE.png and FILE.csv (each whole or not at all); false with *error.
bool writeBalanceReport(const std::string& pngPath, const std::vector<BalanceRow>& rows, std::string* error);

// A value on a plot axis whose highest mark is `top`: whole numbers with thousands marks
// ("7,190") from 10 up, else at most two decimals ("0.25").
std::string axisLabel(double value, double top);

}  // namespace autoplay
