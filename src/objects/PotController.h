#pragma once
// A pot: watches what falls into its overlap volume. An ingredient that stays TIME_TO_COUNT real
// seconds scores its calories at the pot; a liquid drop that stays DROP_TIME_IN_POT real
// seconds is taken out of the scene.
#include "engine/core/Behaviour.h"
#include "engine/core/ComponentRef.h"
#include "objects/StageActivity.h"
#include "objects/WatchedObjects.h"
#include "stagedata/StageCatalogues.h"

namespace engine {
class Animator;
}

namespace cheesepot {

class StageScoring;

class PotController : public engine::BehaviourOf<PotController>, public StagePotTarget {
public:
    static constexpr double DROP_TIME_IN_POT = 0.13333334;
    static constexpr const char* FELL_IN_POT_TRIGGER = "ObjectFellInPot";

    engine::ComponentRef<StageScoring> gameManager;
    WatchedObjects dictCheckingObjects;
    engine::ComponentRef<engine::Animator> animator;

protected:
    void Start() override;
    void OnTriggerEnter2D(engine::Collider2D& other) override;
    void OnTriggerStay2D(engine::Collider2D& other) override;
    void OnTriggerExit2D(engine::Collider2D& other) override;

private:
    // A lid that rests over this pot lets an ingredient through when it is away.
    void ReportLidsAway();
    ActReporter m_acts;
};

}  // namespace cheesepot
