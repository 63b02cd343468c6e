#pragma once
// What an animator can drive beyond the transform: components that take a colour (sprites, UI
// graphics) or an anchored position (layout rectangles) implement these.
#include "engine/core/Math.h"

namespace engine {

class AnimatedColorTarget {
public:
    virtual ~AnimatedColorTarget() = default;
    virtual void SetAnimatedColor(Color color) = 0;
};

class AnimatedAnchorTarget {
public:
    virtual ~AnimatedAnchorTarget() = default;
    virtual void SetAnimatedAnchoredPosition(Vec2 position) = 0;
};

}  // namespace engine
