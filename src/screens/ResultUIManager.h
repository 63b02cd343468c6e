#pragma once
// Placeholder until the result screen lands.
#include "engine/core/Behaviour.h"

namespace cheesepot {
class ResultUIManager : public engine::BehaviourOf<ResultUIManager> {
public:
    int m_LevelIndex = 0;
    int m_StageIndex = 0;
    void SetUpStageTitle() {}
    void BeginClosingAnimation(int) {}
};
}  // namespace cheesepot
