// Every screen that shows the ad banner keeps its buttons and texts above it: the title, the
// level selection (also scrolled to its end), the stage selection scrolled to its last row, the
// list of the player's own stages, the quit question and a stage.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/device/DesktopAdService.h"
#include "engine/render/Graphics.h"
#include "engine/render/Screen.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/UIText.h"
#include "GamePlayFixture.h"
#include "menus/StageSelectionUIManager.h"
#include "menus/TopSceneUIManager.h"
#include "scenes/SelectionScreens.h"
#include "screens/GamePlayUIManager.h"
#include "services/AdManager.h"
#include "support/Keys.h"

namespace cheesepot::test {
namespace {

struct Box {
    float left = 0, bottom = 0, right = 0, top = 0;  // screen pixels, origin lower left
    bool Empty() const { return right <= left || top <= bottom; }
    Box Cut(const Box& o) const {
        return {std::max(left, o.left), std::max(bottom, o.bottom), std::min(right, o.right), std::min(top, o.top)};
    }
};

Box BoxOf(const engine::RectTransform& rect) {
    auto c = rect.GetWorldCorners();
    Box b{c[0].x, c[0].y, c[0].x, c[0].y};
    for (const auto& p : c) {
        b.left = std::min(b.left, p.x), b.right = std::max(b.right, p.x);
        b.bottom = std::min(b.bottom, p.y), b.top = std::max(b.top, p.y);
    }
    return b;
}

// The stand-in ad service, made before the engine and gone after it; and a 9:16 screen.
struct AdsBeforeEngine {
    AdsBeforeEngine() : ads(Settings()) {
        engine::Graphics::UseHeadless(540, 960);
        engine::AdService::Install(&ads);
    }
    ~AdsBeforeEngine() { engine::AdService::Install(nullptr); }
    static engine::DesktopAdSettings Settings() {
        engine::DesktopAdSettings s;
        s.timing = engine::AdLoadTiming::Frames;
        s.loadFrames = 2;
        return s;
    }
    engine::DesktopAdService ads;
};

class BannerClearanceTest : public AdsBeforeEngine, public GamePlayTest {
protected:
    // The banner's rectangle on the screen; empty when it is not shown.
    Box Banner() {
        if (!AdManager::Instance) return {};
        for (engine::GameObject* root : engine.PersistentScene().RootObjects()) {
            if (root->Name() != "Ad " + AdManager::Instance->BannerUnitId() || root->IsDestroyed() ||
                !root->ActiveInHierarchy())
                continue;
            auto* panel = root->transform().Children().front()->gameObject().GetComponent<engine::RectTransform>();
            return BoxOf(*panel);
        }
        return {};
    }

    // Every shown button and text of the active scene that reaches into the banner, by name.
    std::vector<std::string> UnderTheBanner() {
        const Box banner = Banner();
        const Box screen{0, 0, static_cast<float>(engine::Screen::Width()), static_cast<float>(engine::Screen::Height())};
        std::vector<std::string> under;
        for (engine::GameObject* root : engine.ActiveScene().RootObjects()) {
            for (auto* rect : root->GetComponentsInChildren<engine::RectTransform>()) {
                engine::GameObject& object = *rect->gameObject();
                auto* text = object.GetComponent<engine::UIText>();
                const bool shown = (text && !text->Text().empty() && text->color.a > 0) || object.GetComponent<engine::Button>();
                if (!object.ActiveInHierarchy() || !shown) continue;
                // What a scroll view's mask or the screen's edge hides does not count.
                Box seen = BoxOf(*rect).Cut(screen);
                for (engine::Transform* up = object.transform().Parent(); up; up = up->Parent())
                    if (up->gameObject().GetComponent<engine::RectMask2D>())
                        seen = seen.Cut(BoxOf(*up->gameObject().GetComponent<engine::RectTransform>()));
                if (!seen.Empty() && !seen.Cut(banner).Empty()) under.push_back(object.Name());
            }
        }
        return under;
    }

    // Checks the screen on display, with the banner shown.
    void ExpectClear(const char* screen) {
        const Box banner = Banner();
        ASSERT_FALSE(banner.Empty()) << screen << ": the banner is shown";
        EXPECT_NEAR(banner.top, 84, 0.5f) << "56 dp at 1.5 pixels a dp";
        const auto under = UnderTheBanner();
        std::string names;
        for (const auto& n : under) names += " " + n;
        EXPECT_TRUE(under.empty()) << screen << ":" << names;
    }

    void Click(const char* name) {
        engine::GameObject* object = engine.Find(name);
        ASSERT_NE(object, nullptr) << name;
        object->GetComponent<engine::Button>()->Click();
        engine.RunFor(1.5);
    }
};

TEST_F(BannerClearanceTest, NoButtonOrTextOfAScreenWithTheBannerLiesUnderIt) {
    engine.LoadScene(TOP_SCENE);
    engine.RunFor(1.5);
    ExpectClear("title");

    Click("BtnLevels");
    ExpectClear("level selection");

    Click("Level1");
    auto* scroll = engine.Find(SelectionScreenNames::SCROLL_VIEW)->GetComponent<engine::ScrollRect>();
    ASSERT_NE(scroll, nullptr);
    scroll->SetVerticalNormalizedPosition(0);  // the last row
    engine.RunFor(0.5);
    ExpectClear("stage selection at its end");
    // The last row shows whole above the banner.
    const auto cells = engine.FindObjectsOfType<StageItemUIController>();
    ASSERT_FALSE(cells.empty());
    float lowest = 1e9f;
    for (auto* cell : cells) lowest = std::min(lowest, BoxOf(*cell->gameObject()->GetComponent<engine::RectTransform>()).bottom);
    EXPECT_GT(lowest, Banner().top);

    // The level list scrolled to its end shows the player's own stages whole, and their list keeps
    // its buttons above the banner.
    test_support::PressKey(engine, engine::Key::Escape, FRAME);
    engine.RunFor(1.5);
    auto* levels = engine.Find(SelectionScreenNames::LEVEL_SCROLL_VIEW)->GetComponent<engine::ScrollRect>();
    ASSERT_NE(levels, nullptr);
    levels->SetVerticalNormalizedPosition(0);
    engine.RunFor(0.5);
    ExpectClear("level selection at its end");
    EXPECT_GT(BoxOf(*engine.Find("Level6")->GetComponent<engine::RectTransform>()).bottom, Banner().top);
    Click("Level6");
    ExpectClear("the player's stages");
    ASSERT_TRUE(engine.Find(SelectionScreenNames::PLAYER_STAGES_BAR)->ActiveInHierarchy());

    for (int back = 0; back < 3; ++back) {
        test_support::PressKey(engine, engine::Key::Escape, FRAME);
        engine.RunFor(1.5);
    }
    ASSERT_TRUE(engine.FindObjectOfType<TopSceneUIManager>()->panelConfirmQuit->ActiveSelf());
    ExpectClear("quit question");

    Load(1);
    auto* hud = engine.FindObjectOfType<GamePlayUIManager>();
    ASSERT_NE(hud, nullptr);
    engine.RunFor(1);
    ExpectClear("stage with its tutorial");
    hud->DisableTutorialPopup();
    engine.RunFor(1);
    ExpectClear("stage");
}

}  // namespace
}  // namespace cheesepot::test
