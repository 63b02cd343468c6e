/*
 * Pairs each state change with the enabled flag, so a fired action gets ticked and a stopped one
 * reads as done wherever its object happens to be.
 */
#include "screens/FiniteTimeAction.h"

#include "engine/core/Log.h"
#include "engine/core/Text.h"

namespace cheesepot {

void FiniteTimeAction::FireAction() {
    m_State = State::ANIMATING;
    SetEnabled(true);
}

void FiniteTimeAction::StopAction() {
    m_State = State::DONE;
    SetEnabled(false);
}

bool FiniteTimeAction::ValidDuration(float duration, const char* actionName) {
    if (duration > 0) return true;
    engine::Log::Warning(engine::Format("{0} has a duration of {1}; it will jump to its target", actionName, duration));
    return false;
}

}  // namespace cheesepot
