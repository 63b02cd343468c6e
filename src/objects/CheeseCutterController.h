#pragma once
// The cutter that comes down from above the view to a cheese cut: it moves to targetPosition at
// the speed that takes it there in `duration`, lights the fire blade along the cut and plays the
// burner, and a second later rises back above the view at the same speed and goes a second
// after that.
#include <memory>

#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"
#include "stagedata/StageCatalogues.h"

namespace cheesepot {

struct CheeseCutterControllerSettings {
    // Where the cutter goes; set by the cheese before the cutter's set-up.
    engine::Vec3 targetPosition;
    Template fireBladeTemplate;
    // Seconds to come down to the cut; the cheese waits as long before the drops start.
    float duration = 1;
};

class CheeseCutterController : public engine::BehaviourOf<CheeseCutterController, CheeseCutterControllerSettings> {
public:
    // Seconds the fire blade burns, and the cutter's time to leave afterwards.
    static constexpr float FIRE_SECONDS = 1;
    static constexpr float LEAVE_SECONDS = 1;
    // The view height fraction above the view where the cutter comes from and goes to.
    static constexpr float OUT_OF_VIEW_V = 1.1f;

    void MoveCheeseCutterOutScreen();
    void RemoveObjects();

    float Speed() const { return speed; }
    bool ReleasedFireBlade() const { return releasedFireBlade; }
    engine::GameObject* FireBlade() const { return fireBlade.lock().get(); }

protected:
    void Start() override;
    void Update(float dt) override;
    void LateUpdate(float dt) override;

private:
    float speed = 1;
    std::weak_ptr<engine::GameObject> fireBlade;
    bool releasedFireBlade = false;
};

}  // namespace cheesepot
