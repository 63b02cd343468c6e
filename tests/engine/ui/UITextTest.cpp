/*
 * Checks text drawing by counting pixels near a colour inside boxes of the finished frame. AddText
 * puts white text in a centred rectangle, a test changes its settings, Frame draws, and Count
 * looks where glyphs must or must not be.
 */
#include "UITest.h"
#include "engine/render/Font.h"
#include "engine/ui/UIText.h"

using namespace engine;
using ui_test::UITest;

namespace {
class UITextTest : public UITest {
protected:
    // Count of frame pixels close to the colour inside a screen box.
    int Count(Color c, int x0, int y0, int x1, int y1) {
        int n = 0;
        // The upper bounds are exclusive, so boxes that share an edge count no pixel twice.
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) n += test_support::Near(At(x, y), c, 60) ? 1 : 0;
        return n;
    }
    UIText* AddText(std::string text) {
        RectTransform* rt = Element("Text");
        // At scale 0.5 this is 400 × 150 pixels around (270, 480): x from 70 to 470, y from 405 to
        // 555.
        rt->SetSizeDelta({800, 300});
        auto* t = rt->gameObject()->AddComponent<UIText>();
        t->text = std::move(text);
        t->fontSize = 80;
        t->color = Color{1, 1, 1, 1};
        return t;
    }
};

TEST_F(UITextTest, JapaneseTextIsDrawnWithTheFoundFont) {
    ASSERT_FALSE(Font::FontFile().empty()) << "fontconfig finds a font with Japanese glyphs";
    AddCamera(Color{0, 0, 0, 1});
    UIText* text = AddText("ステージ クリア！\n次へ");
    Frame();
    EXPECT_TRUE(Font::Available());
    int white = Count(Color{1, 1, 1, 1}, 70, 405, 470, 555);
    EXPECT_GT(white, 800);
    // Rows count upward, so this box lies below the rectangle's lower edge at 405.
    EXPECT_EQ(Count(Color{1, 1, 1, 1}, 0, 0, 540, 300), 0) << "nothing outside the text's rectangle";
    Vec2 size = text->PreferredSize();
    EXPECT_GT(size.y, 2 * 80 * 0.9f) << "two lines";
}

TEST_F(UITextTest, AlignmentPlacesTheTextInItsRectangle) {
    AddCamera(Color{0, 0, 0, 1});
    UIText* text = AddText("あ");
    text->alignment = TextAnchor::UpperLeft;
    Frame();
    // Rectangle: 400 × 150 pixels, lower-left at (70, 405).
    EXPECT_GT(Count(Color{1, 1, 1, 1}, 70, 480, 150, 555), 20);
    // The box in the opposite corner must stay empty, or the glyph was not moved by the alignment.
    EXPECT_EQ(Count(Color{1, 1, 1, 1}, 390, 405, 470, 480), 0);
    text->alignment = TextAnchor::LowerRight;
    Frame();
    EXPECT_EQ(Count(Color{1, 1, 1, 1}, 70, 480, 150, 555), 0);
    EXPECT_GT(Count(Color{1, 1, 1, 1}, 390, 405, 470, 480), 20);
}

TEST_F(UITextTest, BestFitShrinksATallTextUntilItFitsAndLeavesAShortOneAlone) {
    AddCamera(Color{0, 0, 0, 1});
    UIText* tall = AddText("にんじんも\nじゃがいもも\n鍋へ");  // 3 lines at 80 do not fit 200
    tall->GetRectTransform()->SetSizeDelta({800, 200});
    tall->bestFit = true;
    tall->minFontSize = 20;
    UIText* shortText = AddText("鍋へ");
    shortText->bestFit = true;
    Frame();
    const int fitted = tall->FittedFontSize({800, 200});
    EXPECT_LT(fitted, 80);
    EXPECT_GE(fitted, 20);
    tall->fontSize = fitted;
    EXPECT_LE(tall->PreferredSize().y, 200.5f) << "the fitted size fits";
    // One size larger must overflow; without this check any small size would pass. The extra 0.5
    // in both limits allows for rounding in the measured height.
    tall->fontSize = fitted + 1;
    EXPECT_GT(tall->PreferredSize().y, 200.5f) << "and is the largest that does";
    EXPECT_EQ(shortText->FittedFontSize({800, 300}), 80);
    // 200 units are 100 pixels, so the tall rectangle starts at row 430; the box stops two rows
    // short of it.
    EXPECT_EQ(Count(Color{1, 1, 1, 1}, 0, 0, 540, 428), 0) << "nothing below the tall text's rectangle";
}

TEST_F(UITextTest, MissingFontLogsOnceAndDrawsBoxes) {
    Font::SetFontFile("/no/such/font.ttf");
    Log::Clear();
    AddCamera(Color{0, 0, 0, 1});
    AddText("テスト");
    AddText("もう一つ");
    // Two texts over two frames ask for the missing font repeatedly, yet one error line is
    // allowed.
    Frame();
    Frame();
    EXPECT_EQ(Log::Count(LogLevel::Error, "font.ttf"), 1u);
    EXPECT_GT(Count(Color{1, 1, 1, 1}, 70, 405, 470, 555), 100) << "boxes stand in for the glyphs";
}

}  // namespace
