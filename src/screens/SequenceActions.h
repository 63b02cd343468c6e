#pragma once
// Fires a list of actions one after another: each member is fired once the sequence has seen the
// one before it done, at most one member per frame. The sequence does not own its members (they
// are behaviours of their own, usually on the same object); a member that is gone, or an empty
// slot, keeps the sequence waiting.
#include <vector>

#include "engine/core/ComponentRef.h"
#include "screens/FiniteTimeAction.h"

namespace cheesepot {

// A member of a sequence: null once that action is destroyed. `actions = {a, b}` reads plainly.
using ActionRef = engine::ComponentRef<FiniteTimeAction>;

struct SequenceActionsSettings : FiniteTimeActionSettings {
    // The members in firing order.
    std::vector<ActionRef> actions;
};

class SequenceActions : public engine::ComponentOf<SequenceActions, SequenceActionsSettings, FiniteTimeAction> {
public:
    // Hides FiniteTimeAction::FireAction: Begin(), then fires the sequence itself.
    void FireAction();
    // Index 0, and fires member 0.
    void Begin();
    // Fires the next member; false (after logging "All action fired") when there is none.
    bool MoveToNextAction();
    // The member at index, or null outside the list or when the member is gone.
    FiniteTimeAction* GetAction(int index) const;

    int AnimatingIndex() const { return m_AnimatingIndex; }

protected:
    void Start() override;
    void Update(float dt) override;

private:
    int m_AnimatingIndex = 0;
};

}  // namespace cheesepot
