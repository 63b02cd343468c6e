#pragma once
// A knife: cuts every ingredient that starts to overlap its overlap volume, along the segment
// from its centre towards the ingredient's, lengthened at both ends by half the diagonal of the
// ingredient's box so that it runs through the ingredient from side to side. Everything sliceable
// on that segment is cut. After a cut the knife is spent until an ingredient stops overlapping it.
#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"
#include "objects/StageActivity.h"

namespace cheesepot {

class KnifeController : public engine::BehaviourOf<KnifeController> {
public:
    bool trigger = false;        // spent: cuts nothing
    engine::Vec2 firstPoint;     // the last cut segment, world units
    engine::Vec2 secondPoint;

protected:
    void Start() override;
    void OnTriggerEnter2D(engine::Collider2D& other) override;
    void OnTriggerExit2D(engine::Collider2D& other) override;

private:
    ActReporter m_acts;
};

}  // namespace cheesepot
