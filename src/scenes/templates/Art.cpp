/*
 * Supplies the shapes and renderers of the world art. Box, Ellipse, RoundedBox and Mirrored
 * produce outlines as point lists, which Translated and Scaled can adjust before AddMesh turns
 * them into a mesh; AddShape does the same job for a ready sprite. Child and Decoration create the
 * objects that carry such renderers. The outline functions work on values and leave the caller's
 * points alone, and their lists don't repeat the first point at the end.
 */
#include "scenes/templates/Art.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/render/LiquidEffect.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SpriteRenderer.h"

namespace cheesepot::art {

// Alpha is kept, so the outline of a translucent fill is equally translucent. Nothing is clamped:
// a factor above 1 brightens instead.
Color Darker(Color c, float factor) { return {c.r * factor, c.g * factor, c.b * factor, c.a}; }

int LiquidLayer() { return engine::LIQUID_LAYER; }

// Counterclockwise from the bottom left corner, the direction Ellipse and RoundedBox also take.
std::vector<Vec2> Box(Vec2 size, Vec2 center) {
    const float hx = size.x / 2, hy = size.y / 2;
    return {{center.x - hx, center.y - hy},
            {center.x + hx, center.y - hy},
            {center.x + hx, center.y + hy},
            {center.x - hx, center.y + hy}};
}

// Starts at the rightmost point: four segments give right, top, left and bottom. Zero segments
// give an empty list.
std::vector<Vec2> Ellipse(Vec2 radii, int segments, Vec2 center) {
    std::vector<Vec2> points;
    points.reserve(static_cast<size_t>(segments));
    for (int i = 0; i < segments; ++i) {
        const float a = 2 * engine::PI * static_cast<float>(i) / static_cast<float>(segments);
        points.push_back({center.x + radii.x * std::cos(a), center.y + radii.y * std::sin(a)});
    }
    return points;
}

std::vector<Vec2> RoundedBox(Vec2 size, float radius, int cornerSegments, Vec2 center) {
    // Limiting the radius to half the shorter side keeps hx and hy from going negative. A box of
    // 100 by 40 with radius 30 gets radius 20, hx = 30 and hy = 0.
    radius = std::min(radius, std::min(size.x, size.y) / 2);
    const float hx = size.x / 2 - radius, hy = size.y / 2 - radius;
    const Vec2 corners[4] = {{hx, -hy}, {hx, hy}, {-hx, hy}, {-hx, -hy}};
    std::vector<Vec2> points;
    for (int c = 0; c < 4; ++c) {
        // Corners go counterclockwise from the bottom right, each sweeping a quarter turn: the
        // first from -90 to 0 degrees, the next from 0 to 90. The straight sides arise between one
        // corner's last point and the next one's first. cornerSegments must be at least 1, as it
        // is a divisor.
        const float start = -engine::PI / 2 + static_cast<float>(c) * engine::PI / 2;
        for (int i = 0; i <= cornerSegments; ++i) {
            const float a = start + engine::PI / 2 * static_cast<float>(i) / static_cast<float>(cornerSegments);
            const Vec2 p{center.x + corners[c].x + radius * std::cos(a),
                         center.y + corners[c].y + radius * std::sin(a)};
            // A radius of half the size makes neighbouring corners meet: keep one point there.
            if (!points.empty() && ApproximatelyEqual(points.back(), p)) continue;
            points.push_back(p);
        }
    }
    // The loop compares only neighbours in the list, so the closing pair is checked here. They
    // meet when hx is 0, as in a box of 40 by 100 with radius 20, where both lie at the bottom
    // middle.
    if (points.size() > 1 && ApproximatelyEqual(points.back(), points.front())) points.pop_back();
    return points;
}

std::vector<Vec2> Mirrored(const std::vector<Vec2>& rightHalfTopToBottom) {
    // Right half from top to bottom runs clockwise; reverse it and add the mirrored left half.
    std::vector<Vec2> points(rightHalfTopToBottom.rbegin(), rightHalfTopToBottom.rend());
    // Points exactly on the axis are skipped, or they would appear twice. (0, 1), (1, 0), (0, -1)
    // becomes (0, -1), (1, 0), (0, 1), (-1, 0).
    for (const Vec2& p : rightHalfTopToBottom)
        if (p.x != 0) points.push_back({-p.x, p.y});
    return points;
}

std::vector<Vec2> Translated(std::vector<Vec2> points, Vec2 by) {
    for (Vec2& p : points) p += by;
    return points;
}

// Scales about the origin, not the shape's centre, so an outline already moved away shifts as
// well; scale before translating. A single negative factor reverses the direction of the points.
std::vector<Vec2> Scaled(std::vector<Vec2> points, Vec2 by) {
    for (Vec2& p : points) p = Vec2::Scale(p, by);
    return points;
}

engine::GameObject* Child(engine::GameObject& parent, std::string name, Vec2 localPosition, float localEulerZ) {
    auto child = engine::GameObject::CreateTemplate(std::move(name));
    // A child of an object on the liquid layer thus starts on that layer too.
    child->SetLayer(parent.Layer());
    child->transform().SetParent(&parent.transform(), false);
    child->transform().SetLocalPosition(localPosition);
    child->transform().SetLocalEulerZ(localEulerZ);
    return child.get();
}

engine::SpriteRenderer* AddShape(engine::GameObject& object, engine::SpritePtr sprite, Color fill, int order,
                                 float outline) {
    return AddShape(object, std::move(sprite), fill, order, outline, Darker(fill));
}

engine::SpriteRenderer* AddShape(engine::GameObject& object, engine::SpritePtr sprite, Color fill, int order,
                                 float outline, Color outlineColor) {
    auto* renderer = object.AddComponent<engine::SpriteRenderer>();
    renderer->sprite = std::move(sprite);
    renderer->color = fill;
    renderer->outlineWidth = outline;
    renderer->outlineColor = outlineColor;
    renderer->sortingOrder = order;
    return renderer;
}

engine::MeshRenderer* AddMesh(engine::GameObject& object, std::vector<Vec2> polygon, Color fill, int order,
                              float outline) {
    auto* mesh = object.AddComponent<engine::MeshRenderer>();
    mesh->SetPolygon(std::move(polygon));
    // Each mesh gets a material of its own, so recolouring one leaves the others unchanged.
    mesh->material = std::make_shared<engine::Material>(fill);
    mesh->outlineWidth = outline;
    mesh->outlineColor = Darker(fill);
    mesh->sortingOrder = order;
    return mesh;
}

engine::GameObject* Decoration(engine::GameObject& parent, std::string name, engine::SpritePtr sprite, Color fill,
                               Vec2 localPosition, int order, float outline, float localEulerZ) {
    engine::GameObject* object = Child(parent, std::move(name), localPosition, localEulerZ);
    AddShape(*object, std::move(sprite), fill, order, outline);
    return object;
}

}  // namespace cheesepot::art
