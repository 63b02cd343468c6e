#pragma once
// Makes spawnCount ingredients from a template, as its own children at random whole-number
// places, a batch every delayBetweenEachSpawn real seconds once told to start. A batch makes
// ceil(spawnPerTime / 2) ingredients, named "Ingredient 0", "Ingredient 2", ...; making stops by
// itself in the first batch that finds the total reached. The places are taken from two ranges
// of 10 whole units that start at the top-left corner of the view. No batch is made while the
// physics world stands still.
#include "engine/core/Behaviour.h"
#include "objects/Stopwatch.h"
#include "stagedata/StageCatalogues.h"

namespace cheesepot {

// Whole numbers from start up to but not including start + length.
struct IntRange {
    int start = 0;
    int length = 0;
    bool operator==(const IntRange&) const = default;
};

struct IngredientSpawnerSettings {
    Template ingredientTemplate;       // the ingredient to make
    int spawnCount = 4;                // ingredients to make in all
    int spawnPerTime = 1;              // a batch makes ceil(spawnPerTime / 2)
    float delayBetweenEachSpawn = 0.5f;  // real seconds between batches
};

class IngredientSpawner : public engine::BehaviourOf<IngredientSpawner, IngredientSpawnerSettings> {
public:
    static constexpr int RANGE_LENGTH = 10;
    static constexpr const char* NAME_PREFIX = "Ingredient ";

    void StartRandomSpawn() { shouldSpawn = true; }
    void StopSpawn() { shouldSpawn = false; }

    bool ShouldSpawn() const { return shouldSpawn; }
    int SpawnedCounter() const { return mSpawnedCounter; }
    IntRange XRange() const { return xRange; }
    IntRange YRange() const { return yRange; }

protected:
    void Start() override;
    void Update(float dt) override;

private:
    void SpawnBatch();

    int mSpawnedCounter = 0;
    Stopwatch mTimeHelper;
    IntRange xRange;
    IntRange yRange;
    bool shouldSpawn = false;
    bool m_WarnedNoTemplate = false;
};

}  // namespace cheesepot
