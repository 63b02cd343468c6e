/*
 * Draws the stage editor's helpers into the scene: the play frame with its banner zone, the
 * outline and corner handles of the selected piece, and arrows on belts. Build creates the fixed
 * shapes hidden and has to come first, since the Show calls do nothing without them; each Show
 * call then resizes, places and reveals its own shapes, and Hide puts all of them away. PieceBox
 * supplies the geometry, a box turned with its piece that serves both hit tests and the outline.
 */
#include "scenes/EditorOverlay.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "scenes/templates/Art.h"

namespace cheesepot {

using engine::Vec2;

namespace {
constexpr float RADIANS_PER_DEGREE = 3.14159265358979f / 180;
constexpr engine::Color SELECTION{1, 0.1f, 0.6f, 1};
constexpr engine::Color FRAME{1, 1, 1, 0.9f};
constexpr engine::Color BANNER{0.1f, 0.1f, 0.15f, 0.35f};
constexpr engine::Color ARROW{1, 1, 1, 0.95f};
// The shapes stack around this value: banner zone 498, frame and belt arrows 499, outline 500,
// handles 501.
constexpr int ORDER = 500;

// An arrow pointing right, its tip at x = 0.35.
std::vector<Vec2> ArrowShape() {
    // The shaft is 0.14 high and ends at x = 0.1, where the head widens to 0.36.
    return {{-0.35f, -0.07f}, {0.1f, -0.07f}, {0.1f, -0.18f}, {0.35f, 0}, {0.1f, 0.18f}, {0.1f, 0.07f}, {-0.35f, 0.07f}};
}
}  // namespace

// Turns the real piece to zero for the measurement and back again, so no return may come between
// the two SetEulerZ calls.
PieceBox PieceBox::Of(engine::GameObject& piece) {
    engine::Transform& root = piece.transform();
    const float degrees = root.EulerZ();
    const Vec2 at = root.Position().xy();
    // Measured unturned, then turned back: the box follows the piece, not the axes.
    root.SetEulerZ(0);
    const float far = std::numeric_limits<float>::max();
    // Starts inside out, so the first renderer's bounds replace both corners.
    engine::Bounds all{{far, far}, {-far, -far}};
    bool any = false;
    auto take = [&](const engine::Renderer& renderer) {
        // Hidden parts are left out, or the box would reach beyond what can be seen.
        if (!renderer.Enabled() || !renderer.gameObject()->ActiveInHierarchy()) return;
        engine::Bounds b = renderer.WorldBounds();
        all.min = {std::min(all.min.x, b.min.x), std::min(all.min.y, b.min.y)};
        all.max = {std::max(all.max.x, b.max.x), std::max(all.max.y, b.max.y)};
        any = true;
    };
    for (auto* sprite : piece.GetComponentsInChildren<engine::SpriteRenderer>()) take(*sprite);
    for (auto* mesh : piece.GetComponentsInChildren<engine::MeshRenderer>()) take(*mesh);
    root.SetEulerZ(degrees);
    // A piece with nothing visible still gets a box of 0.6 by 0.6 around its position, so it can
    // be outlined and hit.
    if (!any) return {at, {0.3f, 0.3f}, degrees};
    // The centre's offset from the position turns with the piece.
    const Vec2 offset = Vec2::Rotate(all.Center() - at, degrees * RADIANS_PER_DEGREE);
    return {at + offset, all.Size() * 0.5f, degrees};
}

// Turns the point back into the box's own axes, where the test is a plain comparison. With half
// (1, 0.2) at 90 degrees, a point 0.9 above the centre becomes (0.9, 0) and is inside. The margin
// widens every side, and the edge itself counts.
bool PieceBox::Contains(Vec2 world, float margin) const {
    const Vec2 local = Vec2::Rotate(world - centre, -degrees * RADIANS_PER_DEGREE);
    return std::fabs(local.x) <= half.x + margin && std::fabs(local.y) <= half.y + margin;
}

std::array<Vec2, 4> PieceBox::Corners() const {
    std::array<Vec2, 4> corners;
    // Counter-clockwise from the lower left corner of the unturned box.
    const Vec2 signs[4] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
    for (int i = 0; i < 4; ++i)
        corners[i] = centre + Vec2::Rotate({half.x * signs[i].x, half.y * signs[i].y}, degrees * RADIANS_PER_DEGREE);
    return corners;
}

// The box size and colour here are placeholders that Place replaces; layer and sorting order are
// set only here.
engine::GameObject* EditorOverlay::Shape(engine::Scene& scene, const char* name, int order) {
    engine::GameObject* object = scene.CreateGameObject(name);
    object->SetLayer(m_layer);
    art::AddShape(*object, engine::Sprite::Box({1, 1}), engine::Color{0, 0, 0, 0}, order, 0);
    object->SetActive(false);
    return object;
}

void EditorOverlay::Build(engine::Scene& scene, int layer) {
    m_scene = &scene;
    // Has to be set before the first Shape call, which reads it.
    m_layer = layer;
    m_banner = Shape(scene, "EditorBannerZone", ORDER - 2);
    m_frame = Shape(scene, "EditorPlayFrame", ORDER - 1);
    m_outline = Shape(scene, "SelectionOutline", ORDER);
    for (size_t i = 0; i < m_handles.size(); ++i) m_handles[i] = Shape(scene, "SelectionHandle", ORDER + 1);
}

namespace {
// The result is dereferenced unchecked, so the object must carry a SpriteRenderer.
engine::SpriteRenderer& Renderer(engine::GameObject& object) { return *object.GetComponent<engine::SpriteRenderer>(); }

// A box drawn by its sprite at its own size (outlines keep their width whatever the size).
void Place(engine::GameObject& object, Vec2 centre, Vec2 size, float degrees, engine::Color fill, float outline,
           engine::Color outlineColor) {
    auto& renderer = Renderer(object);
    renderer.sprite = engine::Sprite::Box(size);
    renderer.color = fill;
    renderer.outlineWidth = outline;
    renderer.outlineColor = outlineColor;
    object.transform().SetPosition({centre.x, centre.y, 0});
    object.transform().SetEulerZ(degrees);
    object.SetActive(true);
}
}  // namespace

void EditorOverlay::ShowFrame(Vec2 centre, Vec2 half, float bannerHeight) {
    if (!m_frame || !m_banner) return;
    Place(*m_frame, centre, half * 2, 0, engine::Color{0, 0, 0, 0}, 0.05f, FRAME);
    // A banner taller than the frame is cut to it: with half.y = 5, a height of 12 becomes 10.
    const float height = std::clamp(bannerHeight, 0.0f, half.y * 2);
    // Without a banner only its zone is hidden; the frame stays.
    if (height <= 0) return m_banner->SetActive(false);
    // Sits on the frame's lower edge: centre 0, half.y = 5 and height 2 put its middle at -4,
    // covering -5 to -3.
    Place(*m_banner, {centre.x, centre.y - half.y + height * 0.5f}, {half.x * 2, height}, 0, BANNER, 0.03f, FRAME);
}

void EditorOverlay::ShowSelection(const std::optional<PieceBox>& box) {
    // Build makes outline and handles together, so this one check covers the handles too.
    if (!m_outline) return;
    if (!box) {
        m_outline->SetActive(false);
        for (auto* handle : m_handles) handle->SetActive(false);
        return;
    }
    Place(*m_outline, box->centre, box->half * 2, box->degrees, engine::Color{1, 0.1f, 0.6f, 0.08f}, 0.05f, SELECTION);
    const auto corners = box->Corners();
    // Handle i takes corner i, so there must not be more handles than the four corners.
    for (size_t i = 0; i < m_handles.size(); ++i)
        Place(*m_handles[i], corners[i], {HANDLE_SIZE, HANDLE_SIZE}, box->degrees, engine::Color{1, 1, 1, 1}, 0.04f,
              SELECTION);
}

// Arrows are reused and never removed: after five belts, a call with three moves the first three
// and hides the other two.
void EditorOverlay::ShowBelts(const std::vector<BeltArrow>& belts) {
    if (!m_scene) return;
    while (m_arrows.size() < belts.size()) {
        engine::GameObject* arrow = m_scene->CreateGameObject("BeltArrow");
        arrow->SetLayer(m_layer);
        art::AddShape(*arrow, engine::Sprite::Polygon(ArrowShape()), ARROW, ORDER - 1, 0.03f, engine::Color{0, 0, 0, 0.8f});
        m_arrows.push_back(arrow);
    }
    for (size_t i = 0; i < m_arrows.size(); ++i) {
        const bool shown = i < belts.size();
        m_arrows[i]->SetActive(shown);
        if (!shown) continue;
        m_arrows[i]->transform().SetPosition({belts[i].at.x, belts[i].at.y, 0});
        // The shape points right, so a half turn makes it point left; a way of zero counts as
        // left.
        m_arrows[i]->transform().SetEulerZ(belts[i].way > 0 ? 0 : 180);
    }
}

// May be called before Build, hence the null checks; the arrow list holds only objects already
// created.
void EditorOverlay::Hide() {
    for (auto* object : {m_frame, m_banner, m_outline})
        if (object) object->SetActive(false);
    for (auto* handle : m_handles)
        if (handle) handle->SetActive(false);
    for (auto* arrow : m_arrows) arrow->SetActive(false);
}

}  // namespace cheesepot
