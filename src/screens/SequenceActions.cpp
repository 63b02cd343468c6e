/*
 * Runs its members by polling: firing sets the index to 0 and fires the first member, and each
 * Update while the state is ANIMATING looks at the current member and, once that is done, fires
 * the next, until the index passes the end of the list and the state becomes DONE.
 */
#include "screens/SequenceActions.h"

#include "engine/core/Log.h"

namespace cheesepot {

void SequenceActions::FireAction() {
    Begin();
    FiniteTimeAction::FireAction();
}

void SequenceActions::Begin() {
    m_AnimatingIndex = 0;
    if (actions.empty()) {
        engine::Log::Warning("A sequence of no actions was fired; it is done at once");
        return;
    }
    if (auto* first = GetAction(0)) first->FiniteTimeAction::FireAction();
}

bool SequenceActions::MoveToNextAction() {
    ++m_AnimatingIndex;
    if (m_AnimatingIndex < 0 || m_AnimatingIndex >= static_cast<int>(actions.size())) {
        engine::Log::Info("All action fired");
        return false;
    }
    if (auto* next = GetAction(m_AnimatingIndex)) next->FiniteTimeAction::FireAction();
    return true;
}

FiniteTimeAction* SequenceActions::GetAction(int index) const {
    if (index < 0 || index >= static_cast<int>(actions.size())) return nullptr;
    return actions[static_cast<size_t>(index)].Get();
}

void SequenceActions::Start() { m_AnimatingIndex = 0; }

void SequenceActions::Update(float /*dt*/) {
    if (m_State != State::ANIMATING) return;
    if (actions.empty()) {
        m_State = State::DONE;
        return;
    }
    // With three members the index goes 0, 1, 2; when member 2 is done it becomes 3,
    // MoveToNextAction gives false and the sequence ends.
    FiniteTimeAction* current = GetAction(m_AnimatingIndex);
    if (current && current->IsDone() && !MoveToNextAction()) m_State = State::DONE;
}

}  // namespace cheesepot
