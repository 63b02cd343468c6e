#include "objects/CheeseCloneObstacleController.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/physics/Collision2D.h"
#include "engine/physics/FixedJoint2D.h"
#include "objects/MetaballParticleClass.h"
#include "stagedata/Consts.h"

namespace cheesepot {

void CheeseCloneObstacleController::OnCollisionEnter2D(const engine::Collision2D& collision) {
    engine::GameObject* drop = collision.gameObject;
    if (!drop || drop->IsDestroyed() || !drop->CompareTag(Consts::METABALL_TAG)) return;
    if (cloneCounter >= limitCloneCounter) return;
    engine::Scene* scene = drop->scene();
    if (!scene) return;
    const engine::Vec3 at = drop->transform().Position();
    const auto* original = drop->GetComponent<MetaballParticleClass>();
    scene->Instantiate(*drop, at, 0, nullptr, [original](engine::GameObject& copy) {
        // The drop's welds tie it to its neighbours; the copy makes its own when it touches one.
        for (auto* joint : copy.GetComponents<engine::FixedJoint2D>())
            engine::Engine::Current().DestroyImmediate(*joint);
        // A copy that never went out of play would lie on the roof or a rim for ever, twitching
        // in its welded clump.
        if (auto* particle = copy.GetComponent<MetaballParticleClass>(); particle && original)
            particle->ContinueLifeOf(*original);
    });
    ++cloneCounter;
    m_acts.Report(*gameObject(), Act::Copied);
}

}  // namespace cheesepot
