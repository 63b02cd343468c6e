/*
 * Checks that ParseHtmlColor takes a leading # with three, six or eight hex digits, doubling short
 * ones (F80 gives 255, 136, 0), and returns no value for the malformed texts listed.
 */
#include <gtest/gtest.h>

#include "stagedata/HtmlColor.h"

namespace cheesepot::test {
namespace {

TEST(HtmlColorTest, Parsing) {
    EXPECT_EQ(ParseHtmlColor("#40A4EE"), engine::Color::FromBytes(0x40, 0xA4, 0xEE));
    EXPECT_EQ(ParseHtmlColor("#ff000080"), engine::Color::FromBytes(255, 0, 0, 128));
    EXPECT_EQ(ParseHtmlColor("#F80"), engine::Color::FromBytes(255, 136, 0));
    for (const char* bad : {"", "40A4EE", "#", "#40A4E", "#40A4EG", "#40A4EE0", " #40A4EE"})
        EXPECT_FALSE(ParseHtmlColor(bad).has_value()) << bad;
}

}  // namespace
}  // namespace cheesepot::test
