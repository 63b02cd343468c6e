/*
 * Renders whole frames and reads pixels back to check the camera effect that merges nearby drops
 * into one filled, outlined liquid. A test adds cameras and drops, calls Frame, and then samples
 * single world points or walks along a line. Sampling turns world points into pixels through the
 * main camera, so one has to exist. The colours lie far enough apart for a pixel to tell fill,
 * outline, background and bare drop from each other.
 */
#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/render/LiquidEffect.h"
#include "engine/render/SpriteRenderer.h"
#include "support/HeadlessTest.h"

using namespace engine;
using test_support::HeadlessTest;
using test_support::Near;

namespace {
const Color BLUE_WALL{0.2f, 0.3f, 0.9f, 1};
const Color BACK{1, 1, 1, 1}, FILL{0, 0.8f, 0, 1}, STROKE{0.9f, 0, 0, 1}, DROP{0, 0, 0, 1};

class LiquidEffectTest : public HeadlessTest {
protected:
    void SetUp() override { StartEngine(216, 384); }

    MetaballCameraEffect* AddEffect(Camera& cam) {
        auto* fx = cam.gameObject()->AddComponent<MetaballCameraEffect>();
        fx->cutOutMaterial = std::make_shared<Material>(FILL);
        fx->cutOutMaterial->SetColor(Material::STROKE_COLOR, STROKE);
        return fx;
    }
    SpriteRenderer* AddDrop(Vec2 at, int layer = LIQUID_LAYER, float diameter = 0.3f) {
        auto* o = scene().CreateGameObject("drop");
        o->SetLayer(layer);
        o->transform().SetPosition(at);
        auto* r = o->AddComponent<SpriteRenderer>();
        r->sprite = Sprite::Circle(diameter);
        r->color = DROP;
        return r;
    }
    // A square blob of 11 × 11 drops, 0.1 apart, centred on c.
    void AddBlob(Vec2 c, int layer = LIQUID_LAYER) {
        // Centres reach 0.5 from c and a drop's radius is 0.15, so neighbours overlap and the
        // sprites end 0.65 out.
        for (int i = -5; i <= 5; ++i)
            for (int j = -5; j <= 5; ++j) AddDrop({c.x + 0.1f * i, c.y + 0.1f * j}, layer);
    }
    Pixel AtWorld(Vec2 w) {
        Vec3 s = Camera::Main()->WorldToScreenPoint(w);
        return At(static_cast<int>(s.x), static_cast<int>(s.y));
    }
    // The most of a channel (0 red, 1 green, 2 blue) met on the straight walk between two world points.
    int MostOn(Vec2 from, Vec2 to, int channel) {
        const Vec3 a = Camera::Main()->WorldToScreenPoint(from), b = Camera::Main()->WorldToScreenPoint(to);
        // One more step than the longer side has pixels, so no step skips a pixel: 40 across and
        // 30 down give 41 steps. The added one also keeps the division below from being by zero
        // when both points coincide.
        const int steps = static_cast<int>(std::max(std::fabs(b.x - a.x), std::fabs(b.y - a.y))) + 1;
        int most = 0;
        for (int k = 0; k <= steps; ++k) {
            const float f = static_cast<float>(k) / static_cast<float>(steps);
            const Pixel p = At(static_cast<int>(a.x + (b.x - a.x) * f), static_cast<int>(a.y + (b.y - a.y) * f));
            most = std::max(most, static_cast<int>(channel == 0 ? p.r : channel == 1 ? p.g : p.b));
        }
        return most;
    }
    // Colours met walking right along the screen row through a world point.
    void Walk(Vec2 from, float length, bool& sawStroke, bool& sawFill, bool& sawDrop) {
        sawStroke = sawFill = sawDrop = false;
        Vec3 a = Camera::Main()->WorldToScreenPoint(from);
        int steps = static_cast<int>(length * Camera::Main()->PixelsPerUnit());
        for (int k = 0; k < steps; ++k) {
            Pixel p = At(static_cast<int>(a.x) + k, static_cast<int>(a.y));
            sawStroke = sawStroke || Near(p, STROKE, 40);
            sawFill = sawFill || Near(p, FILL, 10);
            sawDrop = sawDrop || Near(p, DROP, 10);
        }
    }
};

TEST_F(LiquidEffectTest, DenseBlobIsFilledAndOutlined) {
    AddEffect(*AddCamera(BACK));
    AddBlob({0, 0});
    Frame();
    EXPECT_TRUE(Near(AtWorld({0, 0}), FILL)) << "the middle of the blob is filled";
    EXPECT_TRUE(Near(AtWorld({1.5f, 0}), BACK)) << "outside stays clear";
    bool stroke, fill, drop;
    Walk({-1.5f, 0}, 1.5f, stroke, fill, drop);
    EXPECT_TRUE(stroke) << "an outline surrounds the fill";
    EXPECT_TRUE(fill);
    EXPECT_FALSE(drop) << "the drops themselves are not drawn";
}

TEST_F(LiquidEffectTest, TheLiquidIsGlossyWhereItFacesTheLightAndFlatOnTop) {
    AddEffect(*AddCamera(BACK));
    AddBlob({0, 0});
    Frame();
    // Fill and outline have no blue; the gloss is the fill gone toward white.
    const int gloss = MetaballCameraEffect::DefaultHighlight(FILL).B8();
    // Both walks end at the centre of a corner drop, still inside the liquid. Going further would
    // meet the white background, whose blue of 255 would pass for gloss.
    EXPECT_GT(MostOn({0, 0}, {-0.5f, 0.5f}, 2), gloss / 2) << "toward the light, the rim shines";
    EXPECT_LT(MostOn({0, 0}, {0.5f, -0.5f}, 2), 20) << "away from it, it does not";
    EXPECT_TRUE(Near(AtWorld({0.1f, -0.1f}), FILL)) << "the flat top keeps the fill's colour";
}

TEST_F(LiquidEffectTest, OnlyLiquidLayersAndFlaggedSpritesJoinTheLiquid) {
    AddEffect(*AddCamera(BACK));
    AddBlob({-1, 2}, 0);  // an ordinary layer: drawn as drops
    // The same grid as AddBlob, written out because each renderer is needed to set its flag. The
    // drops stay on layer 0, so the flag alone makes them liquid.
    for (int i = -5; i <= 5; ++i)
        for (int j = -5; j <= 5; ++j) AddDrop({1 + 0.1f * i, -2 + 0.1f * j}, 0)->liquid = true;
    Frame();
    EXPECT_TRUE(Near(AtWorld({-1, 2}), DROP));
    EXPECT_TRUE(Near(AtWorld({1, -2}), FILL));
}

TEST_F(LiquidEffectTest, DropCameraCompositesOverTheBackgroundCamera) {
    Camera* bg = AddCamera(BACK);
    // The two cameras' masks are complements, so a layer is drawn by exactly one of them;
    // otherwise the bare drops would show up in the background's picture as well.
    bg->cullingMask = ~(1u << LIQUID_LAYER);
    auto* o = scene().CreateGameObject("Liquid Camera");
    o->transform().SetPosition({0, 0, -10});
    Camera* liquid = o->AddComponent<Camera>();
    liquid->depth = 1;
    // Clearing here would wipe the wall that the background camera has already drawn.
    liquid->clearFlags = CameraClearFlags::Nothing;
    liquid->cullingMask = 1u << LIQUID_LAYER;
    AddEffect(*liquid);
    auto* wall = scene().CreateGameObject("wall")->AddComponent<SpriteRenderer>();
    wall->sprite = Sprite::Box({6, 1});
    wall->color = BLUE_WALL;
    AddBlob({0, 0});
    Frame();
    EXPECT_TRUE(Near(AtWorld({0, 0}), FILL)) << "liquid over the wall";
    // The wall is 6 wide, so x = 2.5 is still on it and well outside the blob, which ends near
    // 0.65.
    EXPECT_TRUE(Near(AtWorld({2.5f, 0}), BLUE_WALL)) << "the background camera's picture stays around it";
}

TEST_F(LiquidEffectTest, SingleDropShowsAboutItsOwnSize) {
    AddEffect(*AddCamera(BACK));
    AddDrop({0, 0}, LIQUID_LAYER, 1.0f);
    Frame();
    // The centre only has to differ from the background, so fill and outline both pass. The second
    // point, at 0.9, lies 0.4 beyond the drop's radius of 0.5.
    EXPECT_FALSE(Near(AtWorld({0, 0}), BACK));
    EXPECT_TRUE(Near(AtWorld({0.9f, 0}), BACK));
}

}  // namespace
