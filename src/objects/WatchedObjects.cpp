/*
 * Keeps the start time of each watch under a weak handle, turns it into elapsed seconds, and
 * carries out the scoring that ends a watch. Add and WatchedFor must be given times from the same
 * clock. ScoreWatchedIngredient does not test the elapsed time itself; that is left to its caller.
 */
#include "objects/WatchedObjects.h"

#include <iterator>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/Rigidbody2D.h"
#include "objects/IngredientController.h"
#include "objects/StageScoring.h"

namespace cheesepot {

bool WatchedObjects::Contains(engine::GameObject& object) const {
    auto it = m_entries.find(object.Handle());
    return it != m_entries.end() && !it->first.expired();
}

void WatchedObjects::Add(engine::GameObject& object, double realTime) {
    std::erase_if(m_entries, [](const auto& entry) { return entry.first.expired(); });
    // try_emplace leaves an existing start alone: added at 10 and again at 12, an object reads as
    // watched for 3 seconds at 13.
    m_entries.try_emplace(object.Handle(), realTime);
}

void WatchedObjects::Remove(engine::GameObject& object) { m_entries.erase(object.Handle()); }

std::optional<double> WatchedObjects::WatchedFor(engine::GameObject& object, double realTime) const {
    auto it = m_entries.find(object.Handle());
    if (it == m_entries.end() || it->first.expired()) return std::nullopt;
    return realTime - it->second;
}

StageScoring* CurrentStageScoring(engine::ComponentRef<StageScoring>& cached) {
    if (StageScoring* scoring = cached.Get()) return scoring;
    StageScoring* found = engine::Engine::Current().FindObjectOfType<StageScoring>();
    // A failed search is not kept, so the next call looks again.
    if (found) cached.Set(found);
    return found;
}

int TimeToCount(const StageScoring* scoring) {
    return scoring ? scoring->TimeToCount() : StageScoring::DEFAULT_TIME_TO_COUNT;
}

bool ScoreWatchedIngredient(WatchedObjects& watched, engine::GameObject& ingredient, engine::Rigidbody2D* body,
                            engine::Vec3 shownAt, StageScoring* scoring) {
    auto* controller = ingredient.GetComponent<IngredientController>();
    if (!controller || controller->m_ScoreCounted) return false;
    // Marked before the score is reported, and also without a stage controller, so the same
    // ingredient cannot score twice.
    controller->m_ScoreCounted = true;
    if (scoring) {
        scoring->IncreaseScore(controller->AchievedScore(), shownAt);
    } else {
        engine::Log::Warning("No GameManager in the scene: " + ingredient.Name() + " scored no calories");
    }
    if (body) {
        body->SetSleepMode(engine::RigidbodySleepMode2D::StartAwake);
        body->Sleep();
    }
    watched.Remove(ingredient);
    return true;
}

}  // namespace cheesepot
