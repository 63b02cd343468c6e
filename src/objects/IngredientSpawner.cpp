/*
 * Update is a timed gate: with shouldSpawn set, the delay passed and the world moving, it calls
 * SpawnBatch and restarts the stopwatch. Start takes the ranges from the view once and clears the
 * flag, so StartRandomSpawn must come after it.
 */
#include "objects/IngredientSpawner.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/physics/PhysicsWorld.h"
#include "objects/ViewPoint.h"

namespace cheesepot {

void IngredientSpawner::Start() {
    mSpawnedCounter = 0;
    mTimeHelper.Restart();
    const engine::Vec2 topLeft = ViewPoint(0, 1);
    // The cast drops the fraction toward zero: a left edge at -5.6 gives x from -5 to 4.
    xRange = {static_cast<int>(topLeft.x), RANGE_LENGTH};
    yRange = {static_cast<int>(topLeft.y), RANGE_LENGTH};
    shouldSpawn = false;
}

void IngredientSpawner::Update(float) {
    if (!shouldSpawn || mTimeHelper.ElapsedMilliseconds() < delayBetweenEachSpawn * 1000.0) return;
    // Batches made while the world stands still would hang on each other; the next one comes when
    // it moves.
    if (engine::PhysicsWorld::StandsStill(*this)) return;
    SpawnBatch();
    // Restarted even when the batch made nothing, so a missing template is tried again only after
    // another delay.
    mTimeHelper.Restart();
}

void IngredientSpawner::SpawnBatch() {
    if (spawnPerTime <= 0) return;
    // i goes up by two and also gives the name: a spawnPerTime of 3 makes ingredients 0 and 2, and
    // the next batch uses the same names again.
    for (int i = 0;; i += 2) {
        // Checked before each ingredient, so a total reached at the end of a batch clears the flag
        // only in the next one.
        if (mSpawnedCounter >= spawnCount) {
            shouldSpawn = false;
            return;
        }
        engine::Scene* scene = gameObject()->scene();
        if (!ingredientTemplate || !scene) {
            if (!m_WarnedNoTemplate)
                engine::Log::Warning("Ingredient spawner '" + gameObject()->Name() + "' has no ingredient template");
            m_WarnedNoTemplate = true;
            return;
        }
        const int x = engine::Random::Range(xRange.start, xRange.start + xRange.length);
        const int y = engine::Random::Range(yRange.start, yRange.start + yRange.length);
        const std::string name = NAME_PREFIX + std::to_string(i);
        const float templateAngle = ingredientTemplate->transform().LocalEulerZ();
        scene->Instantiate(*ingredientTemplate, transform().Position(), 0, &transform(),
                           [&](engine::GameObject& ingredient) {
                               ingredient.SetName(name);
                               // Placed like a child of the template's own pose: only its place is new.
                               ingredient.transform().SetLocalEulerZ(templateAngle);
                               ingredient.transform().SetLocalPosition(
                                   {static_cast<float>(x), static_cast<float>(y), 0});
                           });
        ++mSpawnedCounter;
        if (i + 2 >= spawnPerTime) return;
    }
}

}  // namespace cheesepot
