#pragma once
// The size of the screen (the drawing surface) in pixels; screen points have their origin at the
// lower-left corner, y up.
namespace engine {

struct Screen {
    static int Width();
    static int Height();
    // Dots per inch of the display (96 when unknown).
    static float Dpi();
    static void SetDpi(float dpi);
};

}  // namespace engine
