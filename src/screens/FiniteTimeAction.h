#pragma once
// Base of the timed actions (MoveTo, ScaleTo, SequenceActions): a behaviour that a screen attaches
// to the object it animates, aims, fires, and then polls until it reports done.
//
// Life: created IDLE and enabled; FireAction() (or m_State = ANIMATING plus enabling by hand)
// makes it ANIMATING; reaching its target makes it DONE. The rate of an action is computed once,
// in Start, and kept for every later firing.
#include <cstdint>

#include "engine/core/Behaviour.h"

namespace cheesepot {

struct FiniteTimeActionSettings {
    // Nominal seconds for the whole change; set before the action first starts.
    float duration = 0;
};

class FiniteTimeAction : public engine::Behaviour {
public:
    enum class State : int32_t { IDLE = 0, ANIMATING = 1, DONE = 2 };

    // Read and also written directly by callers (set ANIMATING and enable to fire by hand).
    State m_State = State::IDLE;

    // ANIMATING and enabled. A DONE action fired again heads for its current target.
    void FireAction();
    // DONE and disabled.
    void StopAction();
    bool IsDone() const { return m_State == State::DONE; }
    bool IsAnimating() const { return m_State == State::ANIMATING; }

protected:
    // False (with a warning) for a duration that is not positive: such an action lands on its
    // target at its first animating tick instead of dividing by it.
    static bool ValidDuration(float duration, const char* actionName);
};

}  // namespace cheesepot
