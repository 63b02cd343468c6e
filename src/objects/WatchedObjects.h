#pragma once
// Objects being watched, each with the real time (seconds since the application started) at
// which its watch began. Pots watch what fell into them; a scored ingredient watches the
// ingredients that came to rest on it. Entries are held weakly: an object that is gone reads
// as not watched and is dropped at the next Add.
#include <map>
#include <memory>
#include <optional>

#include "engine/core/ComponentRef.h"
#include "engine/core/Math.h"

namespace engine {
class GameObject;
class Rigidbody2D;
}

namespace cheesepot {

class StageScoring;

class WatchedObjects {
public:
    bool Contains(engine::GameObject& object) const;
    // Starts watching at realTime; an object already watched keeps its start.
    void Add(engine::GameObject& object, double realTime);
    void Remove(engine::GameObject& object);
    // Seconds watched by realTime; none when the object is not watched.
    std::optional<double> WatchedFor(engine::GameObject& object, double realTime) const;
    size_t Size() const { return m_entries.size(); }
    void Clear() { m_entries.clear(); }

private:
    std::map<std::weak_ptr<engine::GameObject>, double, std::owner_less<>> m_entries;
};

// The stage controller that cached holds, else the one the scene has now (kept in cached): a
// controller enabled after the stage's objects started, as in the editor's play, is still found.
StageScoring* CurrentStageScoring(engine::ComponentRef<StageScoring>& cached);

// TIME_TO_COUNT of the stage controller, or its default without one.
int TimeToCount(const StageScoring* scoring);

// Scores a watched ingredient whose watch has lasted long enough: when it has an ingredient
// behaviour that has not scored, it is marked scored, its calories go to the stage controller
// (shown at shownAt), its body is put to rest and its watch ends. Otherwise nothing changes and
// it stays watched. Returns whether it scored.
bool ScoreWatchedIngredient(WatchedObjects& watched, engine::GameObject& ingredient, engine::Rigidbody2D* body,
                            engine::Vec3 shownAt, StageScoring* scoring);

}  // namespace cheesepot
