/*
 * Table-driven checks of splitting a text at a delimiter and of replacing a pattern in place, with
 * the edge cases of empty texts and empty patterns.
 */
#include "storage/StringUtils.h"

#include <gtest/gtest.h>

using Pieces = std::vector<std::string>;

// A delimiter at the very end closes the last piece without opening another, so "a;b;" gives two
// pieces. An empty text still gives one empty piece.
TEST(QuorvaneSplit, KeepsEmptyPiecesButAddsNoneForATrailingDelimiter) {
    const struct {
        std::string text, delimiter;
        Pieces pieces;
    } cases[] = {
        {"a;b", ";", {"a", "b"}},
        {"a;;b", ";", {"a", "", "b"}},
        {";a", ";", {"", "a"}},
        {"a;b;", ";", {"a", "b"}},
        {"", ";", {""}},
        {";", ";", {""}},
        {"abc", ";", {"abc"}},
        {"1::2::::3", "::", {"1", "2", "", "3"}},
        {"var/i18/x.strings", "/", {"var", "i18", "x.strings"}},
        {"//x", "/", {"", "", "x"}},
        {"a", "aa", {""}},
        {"abc", "", {"abc"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(quorvane_split(c.text, c.delimiter), c.pieces)
            << '"' << c.text << "\" on \"" << c.delimiter << '"';
}

// The scan resumes behind the inserted text; otherwise "a" to "aa" would never finish. An empty
// pattern changes nothing.
TEST(StringReplace, ReplacesLeftToRightWithoutRescanningTheReplacement) {
    const struct {
        std::string text, pattern, replacement, result;
    } cases[] = {
        {"a-b-c", "-", "+", "a+b+c"}, {"aaa", "a", "aa", "aaaaaa"},
        {"aaaa", "aa", "a", "aa"},    {"line\\nbreak", "\\n", "\n", "line\nbreak"},
        {"none", "x", "y", "none"},   {"", "x", "y", ""},
        {"abab", "ab", "", ""},       {"keep", "", "z", "keep"},
    };
    for (const auto& c : cases) {
        std::string s = c.text;
        string_replace(s, c.pattern, c.replacement);
        EXPECT_EQ(s, c.result) << c.text << " / " << c.pattern;
    }
}
