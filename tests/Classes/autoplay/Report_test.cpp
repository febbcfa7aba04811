// The pieces of the tools' output: the progress line, the plot's axis labels, and a worker's
// summary read back and merged.
#include <gtest/gtest.h>

#include "autoplay/BalanceReport.h"
#include "autoplay/Progress.h"
#include "autoplay/RunSummary.h"

namespace {

TEST(Progress, LineSaysDoneOfAllElapsedAndWhatIsLeft) {
    struct Case {
        int done, total;
        double elapsed;
        const char* line;
    };
    // The time left is the elapsed time per finished unit times the units remaining: 3 of 40 in 42
    // s gives 42 / 3 * 37 = 518 s, shown as 8:38. With none done there is no rate to go by, and
    // with all done nothing remains, so both lines end at the elapsed time.
    const Case cases[] = {
        {0, 40, 0.4, "battles 0 of 40, 0:00 elapsed"},
        {3, 40, 42, "battles 3 of 40, 0:42 elapsed, about 8:38 left"},
        {20, 40, 3600, "battles 20 of 40, 1:00:00 elapsed, about 1:00:00 left"},
        {40, 40, 125, "battles 40 of 40, 2:05 elapsed"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(autoplay::Progress::line("battles", c.done, c.total, c.elapsed), c.line) << c.done;
}

TEST(BalanceReport, AxisLabelsAreWholeNumbersWithThousandsMarks) {
    struct Case {
        double value, top;
        const char* label;
    };
    // The axis top matters as well as the value: 12.4 under a top of 49.6 loses its fraction,
    // while 0.25 under a top of 1 keeps it. Halves round up, 1797.5 to 1,798.
    const Case cases[] = {
        {7190, 7190, "7,190"}, {1797.5, 7190, "1,798"}, {0, 7190, "0"},    {1234567, 1234567, "1,234,567"},
        {999, 999, "999"},     {12.4, 49.6, "12"},      {0.25, 1, "0.25"}, {0.5, 1, "0.5"},
        {2, 8, "2"},
    };
    for (const Case& c : cases) EXPECT_EQ(autoplay::axisLabel(c.value, c.top), c.label) << c.value;
}

TEST(RunSummary, AWorkersSummaryReadsBackAndMerges) {
    autoplay::RunSummary a;
    a.continues = 1;
    a.strokes = 10;
    a.strokesRecognised = 9;
    a.goldStart = 30;
    a.goldEnd = 45;
    a.goldEarned = 15;
    a.frames = 600;
    a.screens = {"HomeView", "GameLayer"};
    // Each pair is drawn, then recognised, the reverse of the printed order. The two shapes add up
    // to the totals above: 6 + 4 = 10 strokes, 5 + 4 = 9 recognised.
    a.shapes["novice"][4] = {6, 5};
    a.shapes["novice"][7] = {4, 4};
    autoplay::BattleRecord b;
    b.skill = "novice";
    b.score = 120;
    b.frames = 590;
    // Frames are per level and sum to the battle's 590; the score is a running total, so the last
    // level holds the battle's 120.
    b.levelFrames = {{0, 400}, {1, 190}};
    b.levelEscapes = {{1, 2}};
    b.levelWaves = {{0, 3}, {1, 2}};
    b.levelScore = {{0, 60}, {1, 120}};
    a.battles = {b};
    a.residentAfterBattle = {2048};

    autoplay::RunSummary back;
    std::string error;
    ASSERT_TRUE(back.parse(a.serialize(), &error)) << error;
    EXPECT_EQ(back.text(), a.text());
    ASSERT_EQ(back.battles.size(), 1u);
    EXPECT_EQ(back.battles[0].levelFrames, b.levelFrames);
    EXPECT_EQ(back.battles[0].levelEscapes, b.levelEscapes);
    EXPECT_EQ(back.battles[0].levelScore, b.levelScore);

    autoplay::RunSummary merged;
    merged.merge(back);
    autoplay::RunSummary other = back;
    // Differs from the first summary's 45, so the check below can tell that the merge keeps the
    // later end.
    other.goldEnd = 50;
    other.shapes["novice"][4] = {1, 0};
    merged.merge(other);
    EXPECT_EQ(merged.battles.size(), 2u);
    // Added from the strokes fields, 10 + 10, not recounted from the shapes, which now hold 7 + 8.
    EXPECT_EQ(merged.strokes, 20);
    EXPECT_EQ(merged.continues, 2);
    // Start and end gold come from the first and last summary merged, while earned gold is summed,
    // 15 + 15.
    EXPECT_EQ(merged.goldStart, 30);
    EXPECT_EQ(merged.goldEnd, 50);
    EXPECT_EQ(merged.goldEarned, 30);
    EXPECT_EQ(merged.shapes["novice"][4], std::make_pair(7, 5));
    EXPECT_EQ(merged.shapes["novice"][7], std::make_pair(8, 8));
    EXPECT_NE(merged.text().find("strokes of novice by shape (kind:recognised/drawn) 4:5/7 7:8/8"),
              std::string::npos)
        << merged.text();

    EXPECT_FALSE(back.parse("counts 1 2\n", &error));
    EXPECT_EQ(error, "line 1 is not a summary record");
    EXPECT_FALSE(back.parse("level 0 1 2 3 4 0\n", &error));
}

}  // namespace
