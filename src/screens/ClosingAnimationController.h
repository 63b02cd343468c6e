#pragma once
// Placeholder until the result screen lands.
#include "engine/core/Event.h"

namespace cheesepot {
class ClosingAnimationController {
public:
    static inline engine::Event<> AnimationCompleteDelegate;
};
}  // namespace cheesepot
