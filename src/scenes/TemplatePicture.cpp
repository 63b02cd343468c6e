/*
 * Flattens a template's object tree into a list of shapes measured in the template root's own
 * frame, then rebuilds each shape as a canvas element. Sprites and meshes are gathered first,
 * sorted by drawing order and measured together, so one scale and one centre serve the whole
 * picture and its parts keep their places. A first pass takes what the template shows at rest;
 * when that covers almost nothing, a second pass takes the switched-off and transparent parts too.
 * The template is only read.
 */
#include "scenes/TemplatePicture.h"

#include <algorithm>
#include <limits>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/RectTransform.h"
#include "scenes/UiKit.h"

namespace cheesepot {

using engine::Vec2;

namespace {
// One shape of the picture, in the template's own units.
struct Shape {
    engine::SpritePtr sprite;
    engine::Color color;
    float outline = 0;
    engine::Color outlineColor;
    Vec2 centre, size;
    float degrees = 0;
    int order = 0;
};

// hidden: also what the template keeps switched off or transparent until it plays (a tutorial's
// hand), drawn opaque.
std::vector<Shape> ShapesOf(const engine::GameObject& original, bool hidden) {
    std::vector<Shape> shapes;
    const engine::Transform& root = original.transform();
    // Goes out to world space and back, so where the template itself stands or how it is turned
    // drops out of the result.
    auto inRoot = [&](const engine::Transform& t, Vec2 local) {
        return root.InverseTransformPoint(t.TransformPoint({local.x, local.y, 0})).xy();
    };
    // What a template keeps switched off (a lid's open state, a nozzle's drop) is not drawn.
    auto shown = [&](const engine::Component& c) {
        if (hidden) return true;
        // A parent that is switched off hides its children, so the walk asks each object up to the
        // topmost one.
        for (const engine::Transform* t = &c.transform(); t; t = t->Parent())
            if (!t->gameObject().ActiveSelf()) return false;
        return c.Enabled();
    };
    for (auto* sprite : original.GetComponentsInChildren<engine::SpriteRenderer>(true)) {
        if (!shown(*sprite) || !sprite->sprite || (!hidden && sprite->color.a <= 0)) continue;
        engine::Color color = sprite->color;
        // Raises faint sprites only: an alpha of 0 becomes 0.9, an alpha of 1 stays.
        if (hidden) color.a = std::max(color.a, 0.9f);
        const engine::Rect local = sprite->sprite->LocalBounds();
        // A mirrored part has a negative scale; the absolute value below keeps its size positive,
        // so a 2 x 1 sprite scaled by -1.5 along x measures 3 x 1.
        const engine::Vec3 scale = sprite->transform().LossyScale();
        shapes.push_back({sprite->sprite, color, sprite->outlineWidth, sprite->outlineColor,
                          inRoot(sprite->transform(), local.Center()),
                          {local.width * std::abs(scale.x), local.height * std::abs(scale.y)},
                          sprite->transform().EulerZ() - root.EulerZ(), sprite->sortingOrder});
    }
    for (auto* mesh : original.GetComponentsInChildren<engine::MeshRenderer>(true)) {
        if (!shown(*mesh) || mesh->Polygon().size() < 3) continue;
        std::vector<Vec2> points;
        const float far = std::numeric_limits<float>::max();
        Vec2 low{far, far}, high{-far, -far};
        for (Vec2 p : mesh->Polygon()) {
            Vec2 q = inRoot(mesh->transform(), p);
            points.push_back(q);
            low = {std::min(low.x, q.x), std::min(low.y, q.y)};
            high = {std::max(high.x, q.x), std::max(high.y, q.y)};
        }
        // The points are already in the root's frame with the mesh's turn in them, so the shape's
        // own angle is 0.
        shapes.push_back({engine::Sprite::Polygon(points), mesh->MaterialColor(), 0, {}, (low + high) * 0.5f, high - low, 0,
                          mesh->sortingOrder});
    }
    // Stable, so shapes of equal order stay as they were gathered, sprites before meshes.
    std::stable_sort(shapes.begin(), shapes.end(), [](const Shape& a, const Shape& b) { return a.order < b.order; });
    return shapes;
}
}  // namespace

namespace {
float Area(const std::vector<Shape>& shapes) {
    float area = 0;
    for (const Shape& s : shapes) area += s.size.x * s.size.y;
    return area;
}
// Below this a template shows next to nothing until it plays.
constexpr float VISIBLE_AREA = 0.05f;
}  // namespace

void AddTemplatePicture(engine::Scene& scene, engine::RectTransform& into, const engine::GameObject& original, Vec2 size) {
    std::vector<Shape> shapes = ShapesOf(original, false);
    if (Area(shapes) < VISIBLE_AREA) shapes = ShapesOf(original, true);
    // Without a shape the corners below would keep their starting extremes.
    if (shapes.empty()) return;
    const float far = std::numeric_limits<float>::max();
    Vec2 low{far, far}, high{-far, -far};
    for (const Shape& s : shapes) {
        // The corners as turned, so a tilted part fits too.
        const float radians = s.degrees * 3.14159265f / 180;
        for (Vec2 corner : {Vec2{-1, -1}, Vec2{1, -1}, Vec2{1, 1}, Vec2{-1, 1}}) {
            Vec2 p = s.centre + Vec2::Rotate({corner.x * s.size.x * 0.5f, corner.y * s.size.y * 0.5f}, radians);
            low = {std::min(low.x, p.x), std::min(low.y, p.y)};
            high = {std::max(high.x, p.x), std::max(high.y, p.y)};
        }
    }
    const Vec2 extent = high - low, middle = (low + high) * 0.5f;
    // The smaller ratio lets both sides fit: 2 x 4 units into 100 x 100 gives min(50, 25) = 25, a
    // picture of 50 x 100. The 0.01 keeps a flat picture from dividing by zero.
    const float fit = std::min(size.x / std::max(extent.x, 0.01f), size.y / std::max(extent.y, 0.01f));
    for (const Shape& s : shapes) {
        engine::RectTransform* part = ui::Element(scene, "Part", &into.transform(), ui::anchor::CENTER,
                                                  (s.centre - middle) * fit, s.size * fit);
        part->transform().SetLocalEulerZ(s.degrees);
        ui::Decor(*part, s.sprite, s.color, s.outline * fit, s.outlineColor);
    }
}

}  // namespace cheesepot
