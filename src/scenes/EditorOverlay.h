#pragma once
// What the stage editor draws over its layout, on a layer of its own that neither play nor the
// thumbnails show: the play camera's frame with the banner's zone at its foot, the selection's
// outline with its four handles, and an arrow on every belt pointing the way it carries.
#include <array>
#include <optional>
#include <vector>

#include "engine/core/Math.h"

namespace engine {
class GameObject;
class Scene;
class SpriteRenderer;
}  // namespace engine

namespace cheesepot {

// A piece's extent: a box around its position's centre, turned with the piece.
struct PieceBox {
    engine::Vec2 centre;
    engine::Vec2 half;
    float degrees = 0;

    // The piece's drawings (sprites and meshes), measured as if it were not turned.
    static PieceBox Of(engine::GameObject& piece);
    bool Contains(engine::Vec2 world, float margin = 0) const;
    // Lower left, lower right, upper right, upper left.
    std::array<engine::Vec2, 4> Corners() const;
    float Area() const { return half.x * half.y * 4; }
};

class EditorOverlay {
public:
    static constexpr float HANDLE_SIZE = 0.22f;

    void Build(engine::Scene& scene, int layer);
    // The frame a play shows (centre and half size in world units) and the banner's height there.
    void ShowFrame(engine::Vec2 centre, engine::Vec2 half, float bannerHeight);
    void ShowSelection(const std::optional<PieceBox>& box);
    // One arrow a belt: where it is drawn and the way it carries (+1 right, -1 left).
    struct BeltArrow {
        engine::Vec2 at;
        int way = 1;
    };
    void ShowBelts(const std::vector<BeltArrow>& belts);
    // Everything hidden (during play).
    void Hide();

private:
    engine::GameObject* Shape(engine::Scene& scene, const char* name, int order);
    int m_layer = 0;
    engine::Scene* m_scene = nullptr;
    engine::GameObject* m_frame = nullptr;
    engine::GameObject* m_banner = nullptr;
    engine::GameObject* m_outline = nullptr;
    std::array<engine::GameObject*, 4> m_handles{};
    std::vector<engine::GameObject*> m_arrows;
};

}  // namespace cheesepot
