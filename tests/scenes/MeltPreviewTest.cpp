// The melt preview as a player meets it: a scripted drag that stops at its end point and holds
// there before the release. What the preview shows while held is what the release does.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "GamePlayFixture.h"
#include "engine/geometry/Polygon.h"
#include "engine/input/Input.h"
#include "engine/input/InputScript.h"
#include "engine/render/Graphics.h"
#include "engine/render/MeshRenderer.h"
#include "engine/slicing/Sliceable.h"
#include "objects/CheeseController.h"
#include "objects/CheeseScaleAnimation.h"
#include "objects/MeltPreview.h"

namespace cheesepot::test {
namespace {

using engine::Vec2;

constexpr int SCREEN_W = 270, SCREEN_H = 480;

// The gameplay camera shows 10 world units over the 1920 reference pixels, centred on (0, 0).
Vec2 Reference(Vec2 world) { return {540 + world.x * 192, 960 - world.y * 192}; }

struct Outlines {
    std::vector<std::vector<Vec2>> shapes;
    bool operator==(const Outlines&) const = default;
};

// The cheese's outlines in world coordinates, and one empty entry per other sliceable object
// (ingredients fall and settle on their own).
Outlines SliceableOutlines() {
    Outlines all;
    for (auto* sliceable : engine::Engine::Current().FindObjectsOfType<engine::Sliceable>())
        all.shapes.push_back(sliceable->gameObject()->GetComponentInParent<CheeseController>()
                                 ? sliceable->WorldOutline()
                                 : std::vector<Vec2>{});
    return all;
}

// The pieces that are melting now, in world coordinates.
std::vector<std::vector<Vec2>> MeltingPieces() {
    std::vector<std::vector<Vec2>> pieces;
    for (auto* mesh : engine::Engine::Current().FindObjectsOfType<engine::MeshRenderer>()) {
        if (!mesh->gameObject()->GetComponentInParent<CheeseController>()) continue;
        if (!mesh->gameObject()->GetComponent<MeltFade>()) continue;  // the melting piece fades
        std::vector<Vec2> world;
        for (Vec2 p : mesh->Polygon()) world.push_back(mesh->transform().TransformPoint({p.x, p.y, 0}).xy());
        pieces.push_back(std::move(world));
    }
    return pieces;
}

bool SameShape(const std::vector<Vec2>& a, const std::vector<Vec2>& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if ((a[i] - b[i]).Length() > 1e-3f) return false;
    return true;
}

class MeltPreviewTest : public GamePlayTest {
protected:
    void SetUp() override {
        engine::Graphics::UseHeadless(SCREEN_W, SCREEN_H);
        engine::Graphics::SetDrawingEnabled(false);
        engine::Input::Reset();
    }
    void TearDown() override { engine::Input::Reset(); }

    // The block's bounds on stage 1.
    engine::Bounds Block() const {
        auto containers = engine.FindGameObjectsWithTag(Consts::CHEESE_CONTAINER_TAG);
        EXPECT_EQ(containers.size(), 1u);
        engine::Transform* cheese = containers.empty() ? nullptr : containers[0]->transform().Find("Cheese");
        EXPECT_NE(cheese, nullptr);
        if (!cheese) return {};
        return engine::BoundingBox(engine::Slicer::GetSliceable(cheese->gameObject())->WorldOutline());
    }

    struct Drag {
        MeltPreview::Shown held;     // what the preview showed on the last held frame
        bool worldStill = true;      // no outline changed and no slice counted while dragging
        int slicesAfter = 0;
        size_t ingredientsBefore = 0, ingredientsAfter = 0;
    };
    // Drags from one world point to another in 0.1 s, holds 0.1 s there, releases, and lets the
    // cut land.
    Drag DragAndRelease(Vec2 from, Vec2 to) {
        Drag drag;
        const Vec2 a = Reference(from), b = Reference(to);
        auto script = engine::ParseInputScript("0 swipe " + std::to_string(a.x) + " " + std::to_string(a.y) + " " +
                                                   std::to_string(b.x) + " " + std::to_string(b.y) + " 0.1 0.1",
                                               "drag.txt");
        EXPECT_TRUE(script.Ok()) << script.ErrorText();
        engine::InputScriptPlayer player(script.Value());
        auto* preview = engine.FindObjectOfType<MeltPreview>();
        auto* swipe = engine.FindObjectOfType<engine::SwipeController>();
        EXPECT_TRUE(preview && swipe);
        if (!preview || !swipe) return drag;
        const Outlines before = SliceableOutlines();
        drag.ingredientsBefore = engine.FindGameObjectsWithTag(Consts::INGREDIENT_TAG).size();
        bool dragged = false;
        for (int frame = 0; frame < 60; ++frame) {
            player.BeforeFrame((frame + 1) * FRAME, SCREEN_W, SCREEN_H);
            engine.Frame(FRAME);
            if (swipe->IsDragging()) {
                dragged = true;
                drag.held = preview->Showing();
                if (SliceableOutlines() != before || Game()->m_UserSliceCount != 0) drag.worldStill = false;
            } else if (dragged) {
                EXPECT_TRUE(preview->Showing().melting.empty() && preview->Showing().cutLines.empty())
                    << "the preview goes with the release";
                break;
            }
        }
        EXPECT_TRUE(dragged);
        engine.Frame(FRAME);
        drag.slicesAfter = Game()->m_UserSliceCount;
        drag.ingredientsAfter = engine.FindGameObjectsWithTag(Consts::INGREDIENT_TAG).size();
        return drag;
    }
};

TEST_F(MeltPreviewTest, ReleasingMakesTheCutThatWasPreviewed) {
    struct Case {
        const char* name;
        // End points as fractions of the block's bounds (0, 0 lower left; 1, 1 upper right).
        Vec2 from, to;
        bool cutsCheese;
        bool cutsTomato;
        // The previewed piece holds the bounds' corner (0..1 each), when given.
        std::optional<Vec2> meltHolds;
    };
    const Case cases[] = {
        {"rising through the middle", {0.3f, -0.5f}, {0.7f, 1.5f}, true, false, Vec2{0.1f, 0.9f}},
        {"falling through the middle", {0.3f, 1.5f}, {0.7f, -0.5f}, true, false, Vec2{0.9f, 0.9f}},
        {"top right corner", {0.6f, 1.4f}, {1.2f, 0.2f}, true, false, Vec2{0.95f, 0.9f}},
        // The small corner lies below the line: the rest of the block is what melts.
        {"bottom left corner", {-0.2f, 0.6f}, {0.3f, -0.4f}, true, false, Vec2{0.9f, 0.9f}},
        {"horizontal", {-0.3f, 0.5f}, {1.3f, 0.5f}, true, false, Vec2{0.5f, 0.9f}},
        // No side is above a vertical line: the smaller piece melts.
        {"vertical", {0.2f, -0.6f}, {0.2f, 1.6f}, true, false, Vec2{0.1f, 0.5f}},
        {"beside the block", {1.3f, -0.5f}, {1.6f, 1.5f}, false, false, std::nullopt},
        {"ending inside the block", {0.5f, -0.8f}, {0.5f, 0.5f}, false, false, std::nullopt},
        {"through the tomato and the block", {0.15f, -0.6f}, {0.45f, 3.0f}, true, true, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Load(1);
        const engine::Bounds box = Block();
        auto at = [&](Vec2 f) { return Vec2{box.min.x + f.x * box.Size().x, box.min.y + f.y * box.Size().y}; };
        Drag drag = DragAndRelease(at(c.from), at(c.to));
        EXPECT_TRUE(drag.worldStill);

        const auto melting = MeltingPieces();
        EXPECT_EQ(drag.held.melting.size(), c.cutsCheese ? 1u : 0u);
        ASSERT_EQ(melting.size(), drag.held.melting.size());
        if (!melting.empty()) {
            EXPECT_TRUE(SameShape(melting[0], drag.held.melting[0])) << "the released cut melts the previewed piece";
            if (c.meltHolds) {
                EXPECT_TRUE(engine::ContainsPoint(drag.held.melting[0], at(*c.meltHolds)));
            }
        }
        EXPECT_EQ(drag.slicesAfter, c.cutsCheese ? 1 : 0);
        EXPECT_EQ(drag.held.cutLines.size(), c.cutsTomato ? 1u : 0u);
        EXPECT_EQ(drag.ingredientsAfter > drag.ingredientsBefore, c.cutsTomato);
    }
}

}  // namespace
}  // namespace cheesepot::test
