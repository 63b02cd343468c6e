#pragma once
// Scales its object toward `scaleTarget` (local scale). The rate is fixed at first start,
// scaleSpeed = (scaleTarget - scale) / duration, and only its x component sets the step, so a
// uniform scale of all three axes takes sqrt(3) * duration. Done disables the action; a target
// whose x equals the starting x never finishes unless the scale already sits on it.
#include "engine/core/Math.h"
#include "screens/FiniteTimeAction.h"

namespace cheesepot {

struct ScaleToSettings : FiniteTimeActionSettings {
    engine::Vec3 scaleTarget{};
};

class ScaleTo : public engine::ComponentOf<ScaleTo, ScaleToSettings, FiniteTimeAction> {
public:
    // Per second, computed at first start.
    engine::Vec3 scaleSpeed{};

protected:
    void Start() override;
    void Update(float dt) override;

private:
    bool m_Instant = false;
};

}  // namespace cheesepot
