#pragma once
// An ingredient (or a piece cut from one): worth `score` calories, cut at most once per
// generation (a whole ingredient, then each of its pieces, never a piece of a piece), sharing its
// calories among its pieces rounded up. Cooked once by a hot plate: it then counts 1.5 times and
// its colour blends towards cookedColor. Once scored (in a pot), it scores every ingredient that
// stays TIME_TO_COUNT real seconds in a contact with it that began after it scored.
//
// Hooks added to a sliceable through AddSlicerEvent are bound to this behaviour and keep it
// alive: after its object has left the scene, the hooks it put on its pieces still read its
// calories, line count and scale.
#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"
#include "engine/core/ComponentRef.h"
#include "objects/StageActivity.h"
#include "objects/WatchedObjects.h"

namespace engine {
class MeshRenderer;
class SpriteRenderer;
struct SliceRecord;
}  // namespace engine

namespace cheesepot {

class StageScoring;

struct IngredientControllerSettings {
    int score = 50;          // calories of this object
    float cookDuration = 1;  // seconds; sets the colour blend rate once cooked
    engine::Color cookedColor{0.86f, 0.55f, 0.22f, 1};
};

class IngredientController : public engine::BehaviourOf<IngredientController, IngredientControllerSettings> {
public:
    static constexpr float COOKED_SCALE = 1.5f;

    bool ObjectScoreCounted() const { return m_ScoreCounted; }
    void CountObjectScore() { m_ScoreCounted = true; }
    void CookWell();
    void SetRaw();
    bool DoesCooked() const { return scoreScale != 1.0f; }
    // scoreScale × score, truncated toward zero.
    int AchievedScore() const;

    // Adds a began and a result hook, both bound to this behaviour, to the object's sliceable.
    void AddSlicerEvent(engine::GameObject* slicableObject);
    // A cut goes on only when it really crosses the outline (more than one crossing point).
    bool SliceCheeseEventBegan(engine::SliceRecord& slice);
    // Shares this behaviour's calories among the pieces and prepares their next cut.
    void SliceCheeseEventEnd(engine::SliceRecord& slice);

    // ----- state (the pot and the stage controller read and set it) -----
    float scoreScale = 1;  // 1 raw, 1.5 cooked
    int sliceCounter = 0;  // cuts in this object's line
    bool m_ScoreCounted = false;

protected:
    void Start() override;
    void Update(float dt) override;
    void OnCollisionEnter2D(const engine::Collision2D& collision) override;
    void OnCollisionStay2D(const engine::Collision2D& collision) override;
    void OnTriggerEnter2D(engine::Collider2D& other) override;
    void OnTriggerExit2D(engine::Collider2D& other) override;

private:
    // The set-up, once: a piece is set up as soon as its cut has shared the calories, so it is
    // never cut without its own hooks, even when a second cut comes before the next frame.
    void SetUp();
    engine::Color CurrentColor() const;
    void SetColor(engine::Color color);

    bool m_SetUp = false;
    engine::ComponentRef<engine::SpriteRenderer> normalSprite;
    engine::ComponentRef<engine::MeshRenderer> m_MeshRenderer;
    float speed = 0;  // colour blend rate once cooked
    WatchedObjects dictCheckingObjects;
    engine::ComponentRef<StageScoring> m_GameManager;
    // The obstacle (or the shower whose drop) this ingredient touches acted on it.
    void ReportTouch(const engine::GameObject* other);
    ActReporter m_acts;
};

}  // namespace cheesepot
