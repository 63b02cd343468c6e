#pragma once
// Keeps a stage still until a first-time player can act on it. While the opening plays, the
// physics world stands still (the opening itself runs on game time); when the opening ends with the
// stage's tutorial popup on screen, game time stops (GameManager::PausePhysics) and the popup's OK
// starts it again (a binding of the scene). A start without an opening, such as a retry, is not held.
#include <optional>

#include "engine/core/Behaviour.h"
#include "engine/core/ComponentRef.h"
#include "engine/core/Event.h"

namespace engine {
class GameObject;
class PhysicsWorld;
}  // namespace engine

namespace cheesepot {

class GameManager;
class OpenningAnimationController;

struct StageStartHoldSettings {
    engine::ComponentRef<OpenningAnimationController> opening;
    engine::ComponentRef<GameManager> game;
    std::weak_ptr<engine::GameObject> stageTutorialPopup;
};

// Its set-up must run after the stage controller's, which hides the opening on a retry.
class StageStartHold : public engine::BehaviourOf<StageStartHold, StageStartHoldSettings> {
public:
    // Whether the physics world is held for the opening.
    bool HoldsPhysics() const { return m_listener.has_value(); }

protected:
    void Start() override;
    void OnDisable() override { Release(); }

private:
    void OpeningComplete();
    void Release();

    std::optional<engine::ListenerId> m_listener;
};

}  // namespace cheesepot
