/*
 * Checks the text helpers mostly against tables of inputs: the parsers must accept a whole string
 * or answer nullopt, Format fills numbered placeholders, Split keeps empty fields and ReplaceAll
 * makes a single pass. The table tests stream the input text into the failure message, which tells
 * a failing row from its neighbours.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Text.h"

using namespace engine;

TEST(TextTest, ParseIntIsStrict) {
    struct Case {
        const char* text;
        std::optional<int> value;
    };
    // 99999999999 is well formed but too large for a 32-bit int, so it must give nullopt and not a
    // wrapped or clamped number.
    for (auto c : {Case{"12", 12}, Case{"-3", -3}, Case{"0", 0}, Case{"", std::nullopt}, Case{"1.0", std::nullopt},
                   Case{" 1", std::nullopt}, Case{"abc", std::nullopt}, Case{"99999999999", std::nullopt},
                   Case{"-", std::nullopt}}) {
        EXPECT_EQ(ParseInt(c.text), c.value) << c.text;
    }
}

TEST(TextTest, ParseUnsignedAndParseNumberAreStrict) {
    struct Case {
        const char* text;
        std::optional<uint64_t> whole;
        std::optional<double> number;
    };
    // The rows set the two parsers apart: UINT64_MAX still fits ParseUnsigned, a longer run of
    // digits fits only a double, and 1e999 exceeds even that. "-1" must be refused as unsigned,
    // not wrapped round.
    const Case cases[] = {
        {"12", 12, 12.0},
        {"18446744073709551615", UINT64_MAX, 18446744073709551615.0},
        {"99999999999999999999999", std::nullopt, 99999999999999999999999.0},
        {"0x10", std::nullopt, std::nullopt},
        {"1.5", std::nullopt, 1.5},
        {"-2e3", std::nullopt, -2000.0},
        {"-1", std::nullopt, -1.0},
        {"+1", std::nullopt, std::nullopt},
        {" 1", std::nullopt, std::nullopt},
        {"1 ", std::nullopt, std::nullopt},
        {"", std::nullopt, std::nullopt},
        {"inf", std::nullopt, std::nullopt},
        {"nan", std::nullopt, std::nullopt},
        {".5", std::nullopt, std::nullopt},
        {"1e999", std::nullopt, std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ParseUnsigned(c.text), c.whole) << c.text;
        EXPECT_EQ(ParseNumber(c.text), c.number) << c.text;
    }
}

TEST(TextTest, FormatFillsPlaceholders) {
    EXPECT_EQ(Format("stage_{0}_level_{1}_cleared", 1, 0), "stage_1_level_0_cleared");
    EXPECT_EQ(Format("{0}kcal", 120), "120kcal");
    // Arguments are chosen by number, so {1} gives b and {0} gives a; {2} has no argument and
    // stays as written.
    EXPECT_EQ(Format("{1}{0}{2}", "a", "b"), "ba{2}");
    EXPECT_EQ(Split("a;;b", ';'), (std::vector<std::string>{"a", "", "b"}));
}

TEST(TextTest, ReplaceAllReplacesEveryOccurrenceOnce) {
    struct Case {
        const char* text;
        const char* from;
        const char* to;
        const char* expected;
    };
    // In "aa" each original a becomes "aa" once, giving "aaaa"; searching the inserted text again
    // would never end. An empty search text changes nothing.
    for (auto c : {Case{"my page.html", " ", "%20", "my%20page.html"}, Case{"a  b", " ", "%20", "a%20%20b"},
                   Case{"info/page.html", ".html", ".jpg", "info/page.jpg"}, Case{"aa", "a", "aa", "aaaa"},
                   Case{"none", "x", "y", "none"}, Case{"abc", "", "z", "abc"}, Case{"", "a", "b", ""}}) {
        EXPECT_EQ(ReplaceAll(c.text, c.from, c.to), c.expected) << c.text;
    }
}
