// Every text of the title (its panels and the selection screens included) and of a stage's HUD
// and popups fits its box, in Japanese and in English: measured as it is drawn, at the size it is
// fitted to and wrapped at its box's width.
#include <gtest/gtest.h>

#include <string>

#include "GamePlayFixture.h"
#include "engine/platform/Translation.h"
#include "engine/render/Font.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIText.h"
#include "menus/TopSceneUIManager.h"
#include "screens/GamePlayUIManager.h"
#include "services/SceneManagerWithParameters.h"

namespace cheesepot::test {
namespace {

class TextFitTest : public GamePlayTest {
protected:
    void ExpectEveryTextFits(const std::string& where) {
        int checked = 0;
        for (engine::UIText* text : engine.FindObjectsOfType<engine::UIText>()) {
            engine::RectTransform* rect = text->GetRectTransform();
            if (!rect || text->Text().empty()) continue;
            const engine::Vec2 box = rect->Size();
            const int size = text->FittedFontSize(box);
            engine::TextLayout layout{size, text->wrap ? static_cast<int>(box.x) : 0};
            int width = 0, height = 0;
            engine::Font::Measure(text->Text(), layout, width, height);
            ++checked;
            EXPECT_LE(width, box.x + 1) << where << ": \"" << text->Text() << "\" is wider than its box";
            EXPECT_LE(height, box.y + 1) << where << ": \"" << text->Text() << "\" is taller than its box";
        }
        EXPECT_GT(checked, 0) << where;
    }
};

TEST_F(TextFitTest, EveryTextFitsItsBoxInBothLanguages) {
    engine::Font::SetFontFile({});  // the real font: boxes would measure nothing like it
    if (!engine::Font::Available()) GTEST_SKIP() << "no font with Japanese glyphs";
    for (engine::Language language : {engine::Language::Japanese, engine::Language::English}) {
        ASSERT_TRUE(engine::Translation::Use(language));
        const std::string code(engine::Translation::Code(language));
        SceneManagerWithParameters::Load(TOP_SCENE);
        engine.Frame(FRAME);
        engine.Frame(FRAME);
        auto* title = engine.FindObjectOfType<TopSceneUIManager>();
        ASSERT_NE(title, nullptr);
        for (engine::GameObject* panel : {title->panelInfo, title->panelConfirmQuit, title->ownAdsPopup})
            panel->SetActive(true);
        ExpectEveryTextFits("title, " + code);
        Load(1, false);
        auto* hud = engine.FindObjectOfType<GamePlayUIManager>();
        ASSERT_NE(hud, nullptr);
        for (engine::GameObject* popup : {hud->tutorialPopup, hud->specificStageTutorialPopup, hud->pausedPopup,
                                          hud->gameOverPopup, hud->rewardedPopup, hud->enjoyGamePopup,
                                          hud->requestReviewPopup})
            if (popup) popup->SetActive(true);
        ExpectEveryTextFits("stage 1, " + code);
    }
}

}  // namespace
}  // namespace cheesepot::test
