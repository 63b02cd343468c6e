/*
 * Builds sprites from pictures or vector shapes, works out their local geometry, and stores a
 * material's named values. Pictures pass from loading through FromLoaded and FromImage to Create,
 * and one that fails or is empty ends at the shared Missing sprite, so callers get no null
 * pointer. Vector shapes carry no texture: LocalBounds places them around the pivot, and Outline
 * builds its points from those bounds. Material keeps colours and numbers in two separate lists,
 * searched from the front.
 */
#include "engine/render/Sprite.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/platform/Resources.h"
#include "engine/render/DrawWorkers.h"
#include "engine/render/Painter.h"

namespace engine {

SpritePtr Sprite::Create(std::shared_ptr<const Image> texture, Rect rect, Vec2 pivot, float pixelsPerUnit) {
    if (!texture || texture->Empty()) return Missing();
    auto s = std::make_shared<Sprite>();
    s->m_shape = SpriteShape::Picture;
    s->m_rect = rect;
    s->m_pivot = pivot;
    // Zero or a negative scale becomes 100, which keeps the division below valid; a 200 × 50 block
    // at 100 then measures 2 × 0.5 units.
    s->m_pixelsPerUnit = pixelsPerUnit > 0 ? pixelsPerUnit : 100;
    s->m_size = {rect.width / s->m_pixelsPerUnit, rect.height / s->m_pixelsPerUnit};
    // Must come before the move below, which leaves texture null.
    s->m_name = texture->Name();
    s->m_texture = std::move(texture);
    return s;
}

SpritePtr Sprite::FromImage(std::shared_ptr<const Image> texture, float pixelsPerUnit) {
    if (!texture || texture->Empty()) return Missing();
    Rect whole{0, 0, static_cast<float>(texture->Width()), static_cast<float>(texture->Height())};
    return Create(std::move(texture), whole, {0.5f, 0.5f}, pixelsPerUnit);
}

// The pivot keeps its default of one half each way, so a 4 × 2 box spans -2 to 2 across and -1 to
// 1 up.
SpritePtr Sprite::Box(Vec2 size) {
    auto s = std::make_shared<Sprite>();
    s->m_shape = SpriteShape::Rectangle;
    s->m_size = size;
    s->m_name = "Box";
    return s;
}

SpritePtr Sprite::RoundedBox(Vec2 size, float cornerRadius) {
    auto s = std::make_shared<Sprite>();
    s->m_shape = SpriteShape::RoundedRectangle;
    s->m_size = size;
    s->m_cornerRadius = std::max(cornerRadius, 0.0f);
    s->m_name = "RoundedBox";
    return s;
}

SpritePtr Sprite::Circle(float diameter) {
    auto s = std::make_shared<Sprite>();
    s->m_shape = SpriteShape::Circle;
    s->m_size = {diameter, diameter};
    s->m_name = "Circle";
    return s;
}

SpritePtr Sprite::Polygon(std::vector<Vec2> points) {
    auto s = std::make_shared<Sprite>();
    s->m_shape = SpriteShape::Polygonal;
    Vec2 lo{0, 0}, hi{0, 0};
    // Starting at the first point rather than at zero keeps the origin out of the extent: x from 2
    // to 5 gives a width of 3, not 5. Without points the size is zero.
    if (!points.empty()) lo = hi = points[0];
    for (Vec2 p : points) {
        lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
        hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
    }
    s->m_size = hi - lo;
    s->m_points = std::move(points);
    s->m_name = "Polygon";
    return s;
}

namespace {
// Moves the picture out of a successful result, so the caller must not use image afterwards.
SpritePtr FromLoaded(std::string_view resourcePath, Result<Image>& image, float pixelsPerUnit) {
    if (!image) {
        Log::Error("Sprite '" + std::string(resourcePath) + "' couldn't be loaded: " + image.ErrorText());
        return Sprite::Missing();
    }
    return Sprite::FromImage(std::make_shared<const Image>(std::move(image).Value()), pixelsPerUnit);
}
}  // namespace

SpritePtr Sprite::Load(std::string_view resourcePath, float pixelsPerUnit) {
    auto image = Resources::LoadImage(resourcePath);
    return FromLoaded(resourcePath, image, pixelsPerUnit);
}

std::vector<SpritePtr> Sprite::LoadAll(const std::vector<std::string_view>& resourcePaths, float pixelsPerUnit) {
    // One slot per path exists before the work starts, so each task assigns only its own element
    // and the vector never reallocates under them.
    std::vector<Result<Image>> images(resourcePaths.size(), Result<Image>(Error{""}));
    DrawWorkers::Shared().ForEach(static_cast<int>(resourcePaths.size()), [&](int i) {
        images[static_cast<size_t>(i)] = Resources::LoadImage(resourcePaths[static_cast<size_t>(i)]);
    });
    std::vector<SpritePtr> sprites;
    // Runs after the decoding, in path order: sprite i belongs to path i, and a failed picture
    // keeps its place as Missing.
    for (size_t i = 0; i < resourcePaths.size(); ++i) sprites.push_back(FromLoaded(resourcePaths[i], images[i], pixelsPerUnit));
    return sprites;
}

SpritePtr Sprite::Missing() {
    static SpritePtr missing = [] {
        auto s = std::make_shared<Sprite>();
        s->m_shape = SpriteShape::Picture;
        auto img = std::make_shared<Image>(8, 8, Pixel{255, 0, 255, 255});
        // Squares of 4 pixels alternate: (5, 1) gives 1 + 0, odd, so dark; (5, 6) gives 1 + 1,
        // even, so it stays magenta.
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 8; ++x)
                if ((x / 4 + y / 4) % 2) img->SetPixel(x, y, Pixel{40, 0, 40, 255});
        img->SetName("Missing");
        s->m_texture = img;
        s->m_rect = {0, 0, 8, 8};
        s->m_pixelsPerUnit = 8;
        s->m_size = {1, 1};
        s->m_name = "Missing";
        return s;
    }();
    return missing;
}

Rect Sprite::LocalBounds() const {
    // Polygon points are already local, so the pivot is not applied; m_size alone could not tell
    // where they lie.
    if (m_shape == SpriteShape::Polygonal) {
        if (m_points.empty()) return {};
        Vec2 lo = m_points[0], hi = m_points[0];
        for (Vec2 p : m_points) {
            lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
            hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
        }
        return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
    }
    return {-m_pivot.x * m_size.x, -m_pivot.y * m_size.y, m_size.x, m_size.y};
}

std::vector<Vec2> Sprite::Outline(int segments) const {
    Rect b = LocalBounds();
    switch (m_shape) {
        case SpriteShape::Rectangle: return RoundedRectPoints(b, 0);
        // Each corner gets a quarter of the segments, but at least 2: 32 gives 8, and 4 gives 2
        // instead of 1.
        case SpriteShape::RoundedRectangle: return RoundedRectPoints(b, m_cornerRadius, std::max(2, segments / 4));
        case SpriteShape::Circle: return EllipsePoints(b.Center(), b.Size() * 0.5f, segments);
        case SpriteShape::Polygonal: return m_points;
        case SpriteShape::Picture: return {};
    }
    return {};
}

Color Material::GetColor(std::string_view property) const {
    for (auto& [k, v] : m_colors)
        if (k == property) return v;
    return Color{};
}

// Overwriting an existing entry keeps names unique within the list, so the first match in GetColor
// is the only one.
void Material::SetColor(std::string_view property, Color color) {
    for (auto& [k, v] : m_colors)
        if (k == property) {
            v = color;
            return;
        }
    m_colors.emplace_back(std::string(property), color);
}

float Material::GetFloat(std::string_view property, float fallback) const {
    for (auto& [k, v] : m_floats)
        if (k == property) return v;
    return fallback;
}

void Material::SetFloat(std::string_view property, float value) {
    for (auto& [k, v] : m_floats)
        if (k == property) {
            v = value;
            return;
        }
    m_floats.emplace_back(std::string(property), value);
}

// A name counts whether it was set as a colour or as a number.
bool Material::HasProperty(std::string_view property) const {
    for (auto& [k, v] : m_colors)
        if (k == property) return true;
    for (auto& [k, v] : m_floats)
        if (k == property) return true;
    return false;
}

}  // namespace engine
