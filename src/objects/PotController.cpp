/*
 * Times how long objects stay in the pot, on the real-time clock. Entering records a start time,
 * each stay callback compares the elapsed time with the limit for that kind of object, and an
 * ingredient's exit forgets its entry. Ingredients that last long enough are handed over for
 * scoring, while liquid drops are switched off. Touches and scores are also reported as stage
 * activity.
 */
#include "objects/PotController.h"

#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider2D.h"
#include "engine/animation/Animator.h"
#include "services/SoundManager.h"
#include "objects/IngredientController.h"
#include "objects/PotCoverController.h"
#include "objects/StageScoring.h"
#include "stagedata/Consts.h"

namespace cheesepot {

void PotController::Start() {
    gameManager.Set(engine::Engine::Current().FindObjectOfType<StageScoring>());
    dictCheckingObjects.Clear();
    animator.Set(gameObject()->GetComponentInChildren<engine::Animator>());
}

void PotController::OnTriggerEnter2D(engine::Collider2D& other) {
    engine::GameObject* object = other.gameObject();
    if (!object) return;
    const double now = engine::Time::RealtimeSinceStartup();
    if (object->CompareTag(Consts::INGREDIENT_TAG)) {
        if (auto* sound = SoundManager::Instance) sound->PlaySound(sound->ingredientFellInPotSound, false, true, 1.0f);
        auto* ingredient = object->GetComponent<IngredientController>();
        // An ingredient already scored is not timed again, though it still sets off the sound and
        // the animation. One already being timed keeps its first start time.
        if (ingredient && !ingredient->m_ScoreCounted && !dictCheckingObjects.Contains(*object))
            dictCheckingObjects.Add(*object, now);
        if (auto* a = animator.Get()) a->SetTrigger(FELL_IN_POT_TRIGGER);
        // The lid search goes through the whole scene, so it runs only when someone listens.
        if (m_acts.Listening()) ReportLidsAway();
    } else if (object->CompareTag(Consts::METABALL_TAG)) {
        if (!dictCheckingObjects.Contains(*object)) dictCheckingObjects.Add(*object, now);
    }
}

void PotController::OnTriggerStay2D(engine::Collider2D& other) {
    engine::GameObject* object = other.gameObject();
    if (!object) return;
    auto watched = dictCheckingObjects.WatchedFor(*object, engine::Time::RealtimeSinceStartup());
    // Empty for an object that is not being timed, such as an ingredient that had already scored
    // when it fell in.
    if (!watched) return;
    if (object->CompareTag(Consts::INGREDIENT_TAG)) {
        StageScoring* manager = CurrentStageScoring(gameManager);
        if (*watched < TimeToCount(manager)) return;
        // Both the pot and the ingredient are reported, and only when the call says that the score
        // was really made.
        if (ScoreWatchedIngredient(dictCheckingObjects, *object, other.AttachedRigidbody(), transform().Position(),
                                   manager)) {
            m_acts.Report(*gameObject(), Act::Scored);
            m_acts.Report(*object, Act::Scored);
        }
    } else if (object->CompareTag(Consts::METABALL_TAG)) {
        if (*watched < DROP_TIME_IN_POT) return;
        // Forgotten before it is switched off, so that the same drop, if put back in play, is
        // timed afresh.
        dictCheckingObjects.Remove(*object);
        object->SetActive(false);
    }
}

void PotController::ReportLidsAway() {
    // Over the pot: its resting place within this much of the pot's centre, across and above.
    constexpr float OVER_POT_ACROSS = 1.0f;
    constexpr float OVER_POT_ABOVE = 1.5f;
    // Farther than this from its resting place, the lid is away.
    constexpr float AWAY = 0.3f;
    const engine::Vec3 pot = transform().Position();
    for (auto* lid : engine::Engine::Current().FindObjectsOfType<PotCoverController>()) {
        const engine::Vec3 rest = lid->potOriginalPosition;
        // Matches by resting place, not present position, so a lid dragged far off still belongs
        // to its pot. With the pot at (0,0), a lid resting at (0.8,1.2) belongs to it, and one at
        // (0.8,1.6) does not.
        if (std::fabs(rest.x - pot.x) > OVER_POT_ACROSS || rest.y < pot.y - AWAY || rest.y > pot.y + OVER_POT_ABOVE)
            continue;
        if ((lid->transform().Position() - rest).Length() > AWAY) m_acts.Report(*lid->gameObject(), Act::LetThrough);
    }
}

void PotController::OnTriggerExit2D(engine::Collider2D& other) {
    engine::GameObject* object = other.gameObject();
    // An ingredient that leaves before its time is up starts from zero when it falls in again.
    if (object && object->CompareTag(Consts::INGREDIENT_TAG)) dictCheckingObjects.Remove(*object);
}

}  // namespace cheesepot
