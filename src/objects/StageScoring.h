#pragma once
// What the stage's objects report to the stage controller above them: player slices, scored
// calories and changes to the set of ingredients. The stage controller implements it; objects
// find it in the scene like any behaviour.
#include "engine/core/Math.h"

namespace cheesepot {

class StageScoring {
public:
    // Seconds an ingredient rests in a pot (or on a scored ingredient) before it scores, when no
    // stage controller says otherwise.
    static constexpr int DEFAULT_TIME_TO_COUNT = 1;

    virtual ~StageScoring() = default;
    virtual void IncreaseUserSliceCount() = 0;
    virtual void IncreaseScore(int addScore, engine::Vec3 potPosition) = 0;
    virtual void UpdateIngredients() = 0;
    virtual int TimeToCount() const = 0;
};

}  // namespace cheesepot
