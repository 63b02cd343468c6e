#pragma once
// The size of the screen (the drawing surface) in pixels; screen points have their origin at the
// lower-left corner, y up.
namespace engine {

struct Screen {
    static int Width();
    static int Height();
    // Dots per inch of the display (DEFAULT_DPI when unknown).
    static float Dpi();
    // A value that is not positive goes back to DEFAULT_DPI.
    static void SetDpi(float dpi);

    static constexpr float DEFAULT_DPI = 96;
};

}  // namespace engine
