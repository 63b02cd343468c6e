#pragma once
// What a sprite renderer or a UI image shows: a block of a picture, or a flat vector shape
// (rectangle, rounded rectangle, circle, polygon). Sprites are shared, immutable values.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

class Image;

enum class SpriteShape { Picture, Rectangle, RoundedRectangle, Circle, Polygonal };

class Sprite;
using SpritePtr = std::shared_ptr<const Sprite>;

class Sprite {
public:
    // The block rect (in the picture's pixels, origin lower-left) of texture; pivot as fractions
    // of the block; pixelsPerUnit picture pixels make one world unit.
    static SpritePtr Create(std::shared_ptr<const Image> texture, Rect rect, Vec2 pivot = {0.5f, 0.5f},
                            float pixelsPerUnit = 100);
    // The whole picture, pivot at the centre.
    static SpritePtr FromImage(std::shared_ptr<const Image> texture, float pixelsPerUnit = 100);
    // Shapes centred on the pivot; sizes in world units (in canvas units when shown by a UI image,
    // which stretches the shape to its rectangle and keeps the corner radius as given).
    static SpritePtr Box(Vec2 size);
    static SpritePtr RoundedBox(Vec2 size, float cornerRadius);
    static SpritePtr Circle(float diameter);
    // A simple polygon (local points around the pivot).
    static SpritePtr Polygon(std::vector<Vec2> points);
    // A picture from the asset folder; a missing or broken one logs one error and gives the
    // magenta fallback box.
    static SpritePtr Load(std::string_view resourcePath, float pixelsPerUnit = 100);
    // Several at once, their pictures decoded side by side on the drawing threads.
    static std::vector<SpritePtr> LoadAll(const std::vector<std::string_view>& resourcePaths, float pixelsPerUnit = 100);
    // The visible stand-in for a picture that could not be loaded.
    static SpritePtr Missing();

    SpriteShape Shape() const { return m_shape; }
    const std::shared_ptr<const Image>& Texture() const { return m_texture; }
    Rect TextureRect() const { return m_rect; }
    Vec2 Pivot() const { return m_pivot; }
    float PixelsPerUnit() const { return m_pixelsPerUnit; }
    // Size in world units (the picture block divided by pixelsPerUnit, or the shape's size).
    Vec2 Size() const { return m_size; }
    float CornerRadius() const { return m_cornerRadius; }
    const std::vector<Vec2>& Points() const { return m_points; }
    const std::string& Name() const { return m_name; }
    // The outline of a vector shape in local units (around the pivot); empty for pictures.
    std::vector<Vec2> Outline(int segments = 32) const;
    // The rectangle the sprite covers in local units (around the pivot).
    Rect LocalBounds() const;

    Sprite() = default;

private:
    SpriteShape m_shape = SpriteShape::Rectangle;
    std::shared_ptr<const Image> m_texture;
    Rect m_rect;
    Vec2 m_pivot{0.5f, 0.5f};
    float m_pixelsPerUnit = 100;
    Vec2 m_size{1, 1};
    float m_cornerRadius = 0;
    std::vector<Vec2> m_points;
    std::string m_name;
};

// Named colour and number properties ("_Color", "_StrokeColor", ...), as shaders take them.
class Material {
public:
    static constexpr const char* COLOR = "_Color";
    static constexpr const char* STROKE_COLOR = "_StrokeColor";

    Material() = default;
    explicit Material(Color color) { SetColor(COLOR, color); }

    Color GetColor(std::string_view property) const;  // white when absent
    void SetColor(std::string_view property, Color color);
    float GetFloat(std::string_view property, float fallback = 0) const;
    void SetFloat(std::string_view property, float value);
    bool HasProperty(std::string_view property) const;
    Color MainColor() const { return GetColor(COLOR); }
    void SetMainColor(Color color) { SetColor(COLOR, color); }

    std::string name;

private:
    std::vector<std::pair<std::string, Color>> m_colors;
    std::vector<std::pair<std::string, float>> m_floats;
};

}  // namespace engine
