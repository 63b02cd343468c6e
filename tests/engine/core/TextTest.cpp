#include <gtest/gtest.h>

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
    for (auto c : {Case{"12", 12}, Case{"-3", -3}, Case{"0", 0}, Case{"", std::nullopt}, Case{"1.0", std::nullopt},
                   Case{" 1", std::nullopt}, Case{"abc", std::nullopt}, Case{"99999999999", std::nullopt},
                   Case{"-", std::nullopt}}) {
        EXPECT_EQ(ParseInt(c.text), c.value) << c.text;
    }
}

TEST(TextTest, FormatFillsPlaceholders) {
    EXPECT_EQ(Format("stage_{0}_level_{1}_cleared", 1, 0), "stage_1_level_0_cleared");
    EXPECT_EQ(Format("{0}kcal", 120), "120kcal");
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
    for (auto c : {Case{"my page.html", " ", "%20", "my%20page.html"}, Case{"a  b", " ", "%20", "a%20%20b"},
                   Case{"info/page.html", ".html", ".jpg", "info/page.jpg"}, Case{"aa", "a", "aa", "aaaa"},
                   Case{"none", "x", "y", "none"}, Case{"abc", "", "z", "abc"}, Case{"", "a", "b", ""}}) {
        EXPECT_EQ(ReplaceAll(c.text, c.from, c.to), c.expected) << c.text;
    }
}
