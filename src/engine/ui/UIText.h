#pragma once
// A UI text (UTF-8, Japanese included) drawn with the found font: font size in canvas units,
// alignment in the rectangle, colour, several lines ('\n' and, with wrap, at the rectangle's
// width). The picture of the text is made again only when something it depends on changes.
#include <string>

#include "engine/platform/Image.h"
#include "engine/ui/UIGraphic.h"

namespace engine {

enum class TextAnchor { UpperLeft, UpperCenter, UpperRight, MiddleLeft, MiddleCenter, MiddleRight, LowerLeft, LowerCenter, LowerRight };

struct UITextSettings {
    std::string text;
    int fontSize = 40;
    TextAnchor alignment = TextAnchor::MiddleCenter;
    float lineSpacing = 1;
    bool wrap = true;  // break lines at the rectangle's width
    // Shrinks the font, down to minFontSize, until the text fits the rectangle.
    bool bestFit = false;
    int minFontSize = 10;
    // A rim of this width (canvas units) around the glyphs, in outlineColor (its alpha times the
    // text's); none at 0.
    float outlineWidth = 0;
    Color outlineColor{0, 0, 0, 1};
};

class UIText : public GraphicOf<UIText, UITextSettings> {
public:
    UIText() {
        color = Color{0.2f, 0.2f, 0.2f, 1};
        raycastTarget = false;
    }
    const std::string& Text() const { return text; }
    void SetText(std::string value) { text = std::move(value); }

    // Size of the text in canvas units at the current width.
    Vec2 PreferredSize() const;
    // The font size the text is drawn at in a rectangle of that size (canvas units).
    int FittedFontSize(Vec2 rectSize);
    void DrawUI(UIDrawContext& context) override;

private:
    Vec2 MeasureAt(int size, float width) const;

    std::string m_fitText;
    Vec2 m_fitRect{-1, -1};
    int m_fitFrom = -1, m_fitMin = -1, m_fitSize = -1;

    Image m_picture;
    std::string m_madeText;
    int m_madeSize = -1, m_madeWidth = -1;
    TextAnchor m_madeAlignment = TextAnchor::UpperLeft;
    float m_madeSpacing = -1;
    Image m_rim;  // the outline's picture, made from m_picture
    int m_rimRadius = -1;
    std::string m_rimOf;
};

}  // namespace engine
