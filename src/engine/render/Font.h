#pragma once
// Text into pictures with SDL2_ttf and a font found by fontconfig (one with Japanese glyphs).
// Without a usable font one error is logged and text is drawn as plain boxes, one per character.
#include <string>
#include <string_view>

#include "engine/platform/Image.h"

namespace engine {

enum class TextAlignment { Left, Center, Right };

struct TextLayout {
    int fontSize = 32;          // pixels
    int maxWidth = 0;           // pixels; 0: lines break only at '\n'
    TextAlignment alignment = TextAlignment::Left;
    float lineSpacing = 1.0f;
};

class Font {
public:
    // The file of the font used for text: the program's FONT environment setting when set, else fontconfig's best match
    // for Japanese text (in another language, the best of those with proportional letters, when there is one). Empty
    // when none is found.
    static const std::string& FontFile();
    // Replaces the font file (an empty path goes back to the search); for tests and settings.
    static void SetFontFile(std::string file);
    // Whether text is drawn with a real font (false: the box fallback).
    static bool Available();

    // White text with coverage in alpha, lines top first; an empty picture for empty text.
    static Image Render(std::string_view utf8, const TextLayout& layout);
    // Size in pixels that Render would give.
    static void Measure(std::string_view utf8, const TextLayout& layout, int& width, int& height);
    static int LineHeight(int fontSize);
};

}  // namespace engine
