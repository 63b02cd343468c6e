#pragma once
// A cheese container (tagged "CheeseContainer") whose child "Cheese" is the sliceable block.
// The block and every piece of it can be cut without limit. Each cut counts one slice of the
// player and melts one piece: the first piece whose centre lies above the cut line, else the
// smallest. The melting piece freezes, loses its collider and turns half transparent, fading
// further while a cutter comes down to the cut; after the cutter's way down a drop spawner pours
// one drop per cheeseDropArea of the piece from the middle of the cut while the piece swells,
// shrinks and fades away. The other pieces
// stay in place (kinematic, at rest) and keep their hooks.
#include <memory>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"
#include "objects/StageActivity.h"
#include "stagedata/StageCatalogues.h"

namespace engine {
class GameObject;
struct SliceRecord;
}  // namespace engine

namespace cheesepot {

struct CheeseControllerSettings {
    // A scene object with Liquon_Spawner.
    Template spawnerTemplate;
    // A scene object with CheeseCutterController.
    Template cheeseCutterTemplate;
    // Square world units of cheese that make one drop.
    float cheeseDropArea = 0.02f;
};

class CheeseController : public engine::BehaviourOf<CheeseController, CheeseControllerSettings>,
                         public StageCheeseBlock {
public:
    static constexpr const char* CHEESE_CHILD_NAME = "Cheese";
    static constexpr engine::Color MELTING_COLOR{1, 1, 1, 0.7f};
    // The melting piece's alpha when the cutter reaches the cut; then 0 as the drops pour.
    static constexpr float WAITING_ALPHA = 0.25f;
    static constexpr float SWELL_SECONDS = 0.2f;
    static constexpr float SHORTEST_SHRINK_SECONDS = 0.5f;

    // Gives the object's sliceable component a began and a result hook bound to this cheese.
    void AddSlicerEvent(engine::GameObject* slicableObject);
    // Refuses cuts with fewer than two crossing points; otherwise plays the cut sound.
    bool SliceCheeseEventBegan(engine::SliceRecord& slice);
    void SliceCheeseEventEnd(engine::SliceRecord& slice);
    engine::Routine CreateCheeseSpawner(std::weak_ptr<engine::GameObject> willMeltObject, engine::Vec2 spawnPoint,
                                        int spawnCount, float delay);
    engine::Routine RemoveObjectAfterDelay(std::weak_ptr<engine::GameObject> g, float delay);
    // Neither the container nor any of its active descendants can still be cut.
    bool OutOfCheese();

    // Which piece of a cut melts: the first piece polygon (in the record's order) whose bounding
    // box centre lies above the line through the first and the last crossing point, else the one
    // of smallest area (also for a vertical cut, which has no above). The cut on release and the
    // preview while dragging both ask this. None with fewer than two crossing points or no piece.
    struct MeltChoice {
        int piece = -1;
        double area = 0;
        bool Melts() const { return piece >= 0; }
    };
    static MeltChoice ChooseMeltPiece(const std::vector<engine::Vec2>& crossingPoints,
                                      const std::vector<std::vector<engine::Vec2>>& piecePolygons);

    // Drops for a melted area: area / cheeseDropArea (widened to double), rounded half to even.
    static int DropCount(double meltArea, float cheeseDropArea);

protected:
    void Start() override;

private:
    void Melt(engine::GameObject& piece);
    // Removes the spawner after delay seconds, or once its release has ended when that is later.
    engine::Routine RemoveSpawnerAfterDelay(std::weak_ptr<engine::GameObject> spawnerObject, float delay);

    ActReporter m_acts;
};

}  // namespace cheesepot
