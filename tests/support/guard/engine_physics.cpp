// Physics' process-wide state: the layer collisions new worlds start with.
#include "engine/physics/PhysicsWorld.h"
#include "support/ServiceGuard.h"

namespace {
[[maybe_unused]] const bool REGISTERED =
    test_support::AddRestoreStep(CHEESEPOT_GUARD_LEVEL, [] { engine::PhysicsWorld::ResetDefaultLayerCollisions(); });
}  // namespace
