/*
 * Turns each cut of the cheese into one melting piece and a number of drops that depends on its
 * area. Start hooks the cheese to the slicer; the result hook holds the remaining pieces still,
 * hooks them for further cuts and sends the chosen one through Melt. A chain of coroutines then
 * waits for the cutter, releases the drops, shrinks the piece and removes both piece and spawner.
 * Across these waits objects are passed as weak handles, because they can be destroyed in the
 * meantime.
 */
#include "objects/CheeseController.h"

#include <climits>
#include <cmath>
#include <limits>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/MeshRenderer.h"
#include "engine/slicing/Sliceable.h"
#include "services/SoundManager.h"
#include "objects/CheeseCutterController.h"
#include "objects/CheeseScaleAnimation.h"
#include "objects/Liquon_Spawner.h"
#include "objects/ViewPoint.h"
#include "objects/StageScoring.h"
#include "stagedata/Utils.h"

namespace cheesepot {

using engine::Log;
using engine::Vec2;
using engine::Vec3;

namespace {

// Halves go to the even neighbour: 2.5 gives 2, 3.5 gives 4, while 2.6 gives 3.
double RoundHalfToEven(double value) {
    const double below = std::floor(value);
    const double rest = value - below;
    if (rest > 0.5) return below + 1;
    if (rest < 0.5) return below;
    return std::fmod(below, 2.0) == 0 ? below : below + 1;
}

}  // namespace

// The first piece whose centre lies above the cut line wins at once, whatever its size; if none
// does, the smallest is taken. The returned index counts in piecePolygons, and SliceCheeseEventEnd
// uses it for slice.pieces, so both lists must have the same order.
CheeseController::MeltChoice CheeseController::ChooseMeltPiece(const std::vector<Vec2>& crossingPoints,
                                                               const std::vector<std::vector<Vec2>>& piecePolygons) {
    MeltChoice choice;
    if (crossingPoints.size() < 2 || piecePolygons.empty()) return choice;
    const Vec2 first = crossingPoints.front();
    const Vec2 last = crossingPoints.back();
    // A vertical cut has no line to be above; then the smallest piece melts.
    const bool vertical = first.x == last.x;
    // Computed for a vertical cut too, but not used then, because the test in the loop checks
    // vertical first.
    const Vec2 line = Utils::LineEquation(first, last);
    int smallest = -1;
    double smallestArea = std::numeric_limits<double>::max();
    for (size_t i = 0; i < piecePolygons.size(); ++i) {
        // The centre tested is that of the bounding box, not the centroid. For a level cut at y =
        // 1 with box centres at y = 0.5 and y = 2, the second piece is chosen.
        const double area = engine::Slicer::PolygonArea(piecePolygons[i]);
        if (!vertical && Utils::AboveLine(engine::BoundingBox(piecePolygons[i]).Center(), line))
            return {static_cast<int>(i), area};
        // The strict comparison keeps the earlier of two equal pieces.
        if (area < smallestArea) {
            smallest = static_cast<int>(i);
            smallestArea = area;
        }
    }
    return {smallest, smallestArea};
}

// An area of 5 with drops of 2 is 2.5 and gives 2 drops; an area of 7 is 3.5 and gives 4.
int CheeseController::DropCount(double meltArea, float cheeseDropArea) {
    // Written as negated comparisons so that NaN also ends in 0.
    if (!(cheeseDropArea > 0) || !(meltArea > 0)) return 0;
    const double count = RoundHalfToEven(meltArea / static_cast<double>(cheeseDropArea));
    // Converting a double beyond the range of int is undefined, so the count is capped before the
    // cast.
    if (!(count < static_cast<double>(INT_MAX))) return INT_MAX;
    return static_cast<int>(count);
}

// The sliceable component sits on a child and not on the container itself. If either is missing, a
// warning is logged and no hook is registered.
void CheeseController::Start() {
    engine::Transform* cheese = transform().Find(CHEESE_CHILD_NAME);
    if (!cheese) {
        Log::Warning("Cheese container '" + gameObject()->Name() + "' has no child \"Cheese\"; nothing to cut");
        return;
    }
    engine::Sliceable* sliceable = engine::Slicer::GetSliceable(cheese->gameObject());
    if (!sliceable) {
        Log::Warning("The cheese of '" + gameObject()->Name() + "' has no sliceable component; nothing to cut");
        return;
    }
    sliceable->SetSliceLimit(false, 0);
    AddSlicerEvent(&cheese->gameObject());
}

// Used for the whole cheese and again for each piece that is kept, since hooks are registered on
// the sliceable of one object.
void CheeseController::AddSlicerEvent(engine::GameObject* slicableObject) {
    if (!slicableObject) return;
    engine::Sliceable* sliceable = engine::Slicer::GetSliceable(*slicableObject);
    if (!sliceable) return;
    sliceable->AddSliceBeganHook(*this, [this](engine::SliceRecord& slice) { return SliceCheeseEventBegan(slice); });
    sliceable->AddSliceResultHook(*this, [this](engine::SliceRecord& slice) { SliceCheeseEventEnd(slice); });
}

// A swipe that does not cross the outline twice is refused here, before the cutting sound.
bool CheeseController::SliceCheeseEventBegan(engine::SliceRecord& slice) {
    if (slice.crossingPoints.size() < 2) return false;
    if (auto* sound = SoundManager::Instance) sound->PlaySound(sound->cheeseCut, false, true, 1.0f);
    return true;
}

// The slice count goes up before the crossing points are checked, so a cut that melts nothing is
// counted as well.
void CheeseController::SliceCheeseEventEnd(engine::SliceRecord& slice) {
    engine::Engine& engine = engine::Engine::Current();
    if (auto* gameManager = engine.FindObjectOfType<StageScoring>()) gameManager->IncreaseUserSliceCount();
    m_acts.Report(*gameObject(), Act::Cut);

    if (slice.crossingPoints.size() < 2) {
        // Only a began hook of someone else could have let such a cut through: keep every piece.
        Log::Warning("A cheese cut without two crossing points melts nothing");
        for (engine::GameObject* piece : slice.pieces) {
            if (!piece) continue;
            if (auto* body = piece->GetComponent<engine::Rigidbody2D>()) body->SetBodyType(engine::RigidbodyType2D::Kinematic);
            AddSlicerEvent(piece);
        }
        return;
    }
    const Vec2 first = slice.crossingPoints.front();
    const Vec2 last = slice.crossingPoints.back();
    const MeltChoice choice = ChooseMeltPiece(slice.crossingPoints, slice.piecePolygons);

    engine::GameObject* melt = nullptr;
    for (size_t i = 0; i < slice.pieces.size(); ++i) {
        engine::GameObject* piece = slice.pieces[i];
        if (!piece) continue;
        auto* body = piece->GetComponent<engine::Rigidbody2D>();
        // A piece without a rigid body is passed over entirely, even if it is the chosen one.
        if (!body) continue;
        if (static_cast<int>(i) == choice.piece) {
            melt = piece;
            continue;
        }
        // Held where the cut left it, ready to be cut again.
        body->SetBodyType(engine::RigidbodyType2D::Kinematic);
        // A kinematic body goes on moving at its last velocity, so both velocities are cleared to
        // hold the piece still.
        body->SetVelocity({});
        body->SetAngularVelocity(0);
        AddSlicerEvent(piece);
    }
    if (!melt) return;
    const double meltArea = choice.area;

    // Done before the cutter appears, so that the piece can no longer be hit or cut while it
    // waits.
    Melt(*melt);
    if (!(cheeseDropArea > 0)) Log::Warning("cheeseDropArea is not positive; the melted cheese gives no drops");
    const int spawnCount = DropCount(meltArea, cheeseDropArea);

    // Sorting by x makes the angle independent of the direction of the swipe: (0,0) to (4,4) and
    // (4,4) to (0,0) both give 45 degrees.
    const Vec2 left = first.x < last.x ? first : last;
    const Vec2 right = first.x < last.x ? last : first;
    const Vec2 along = right - left;
    const float angle = std::atan2(along.y, along.x) * engine::RAD2DEG;

    // The default duration times the fade and the drops when there is no cutter to ask.
    float cutterDuration = CheeseCutterControllerSettings{}.duration;
    engine::Scene* scene = gameObject() && gameObject()->scene() ? gameObject()->scene() : &engine.ActiveScene();
    if (cheeseCutterTemplate) {
        // Starts at the x of the left crossing point, so the cutter moves straight down to it.
        const Vec3 start{left.x, ViewPoint(0, CheeseCutterController::OUT_OF_VIEW_V).y, 0};
        engine::GameObject* cutter =
            scene->Instantiate(*cheeseCutterTemplate, start, angle, nullptr, [&](engine::GameObject& made) {
                if (auto* controller = made.GetComponent<CheeseCutterController>())
                    controller->targetPosition = Vec3{left.x, left.y, 0};
            });
        // Read from the cutter actually made, so that the drops start when this cutter's time is
        // up.
        if (auto* controller = cutter->GetComponent<CheeseCutterController>()) cutterDuration = controller->duration;
    } else {
        Log::Warning("Cheese container '" + gameObject()->Name() + "' has no cutter template");
    }
    // Nothing holds on the piece any more: it fades while the cutter comes down.
    auto* fade = melt->AddComponent<MeltFade>();
    fade->from = MELTING_COLOR.a;
    fade->to = WAITING_ALPHA;
    fade->seconds = cutterDuration;

    // The drops come from the middle of the cut: crossing points (0,0) and (4,2) give (2,1).
    const Vec2 spawnPoint = (first + last) * 0.5f;
    StartCoroutine(CreateCheeseSpawner(melt->Handle(), spawnPoint, spawnCount, cutterDuration));
}

// Takes the piece out of play but leaves it visible for the fade and the shrinking.
void CheeseController::Melt(engine::GameObject& piece) {
    if (auto* body = piece.GetComponent<engine::Rigidbody2D>()) body->SetBodyType(engine::RigidbodyType2D::Static);
    // The colliders must go immediately: with a deferred destroy the loop below would keep finding
    // the same one and not end.
    engine::Engine& engine = engine::Engine::Current();
    while (auto* collider = piece.GetComponent<engine::Collider2D>()) engine.DestroyImmediate(*collider);
    engine::Slicer::RemoveSliceable(piece);
    if (auto* mesh = piece.GetComponent<engine::MeshRenderer>()) mesh->SetMaterialColor(MELTING_COLOR);
    piece.transform().SetAsFirstSibling();
}

engine::Routine CheeseController::CreateCheeseSpawner(std::weak_ptr<engine::GameObject> willMeltObject,
                                                      Vec2 spawnPoint, int spawnCount, float delay) {
    co_await engine::WaitForSeconds(delay);

    float d = Liquon_SpawnerSettings{}.DelayBetweenParticles;
    std::weak_ptr<engine::GameObject> spawnerObject;
    if (spawnerTemplate && gameObject()->scene()) {
        engine::GameObject* made = gameObject()->scene()->Instantiate(*spawnerTemplate, Vec3{spawnPoint.x, spawnPoint.y, 0}, 0);
        spawnerObject = made->Handle();
        if (auto* spawner = made->GetComponent<Liquon_Spawner>()) {
            // The limit has to be in place before SpawnAll starts the release.
            spawner->WaterDropsObjectsLimit = spawnCount;
            spawner->SpawnAll(true);
            d = spawner->DelayBetweenParticles;
        } else {
            Log::Warning("The drop spawner template has no Liquon_Spawner; the cheese melts without drops");
        }
    } else {
        Log::Warning("Cheese container '" + gameObject()->Name() + "' has no drop spawner template");
    }
    // The time the release should take, which also times the shrinking, the fade and the removals.
    // With a delay of 0.05 seconds, 40 drops take 2 seconds; with no drops it is 0.
    const float T = d * static_cast<float>(spawnCount);

    if (auto piece = willMeltObject.lock(); piece && !piece->IsDestroyed()) {
        auto* animation = piece->AddComponent<CheeseScaleAnimation>();
        const Vec3 world{spawnPoint.x, spawnPoint.y, 0};
        // The anchor is given in the space of the piece's parent; without a parent that is world
        // space.
        engine::Transform* parent = piece->transform().Parent();
        animation->scaleAnchorPoint = parent ? parent->InverseTransformPoint(world) : world;
        animation->scaleUpDuration = SWELL_SECONDS;
        // Swelling and shrinking together fill T. If T is no longer than the swelling, the
        // shortest shrink time replaces a zero or negative one.
        animation->scaleDownDuration = T - SWELL_SECONDS > 0 ? T - SWELL_SECONDS : SHORTEST_SHRINK_SECONDS;
        // And is gone as its drops come out.
        if (auto* fade = piece->GetComponent<MeltFade>()) fade->Restart(0, T);
    }
    StartCoroutine(RemoveSpawnerAfterDelay(spawnerObject, T));
    StartCoroutine(RemoveObjectAfterDelay(willMeltObject, T));
}

engine::Routine CheeseController::RemoveSpawnerAfterDelay(std::weak_ptr<engine::GameObject> spawnerObject,
                                                          float delay) {
    co_await engine::WaitForSeconds(delay);
    // Frames longer than the release delay stretch the release; every drop still comes out.
    if (auto object = spawnerObject.lock(); object && !object->IsDestroyed()) {
        if (auto* spawner = object->GetComponent<Liquon_Spawner>(); spawner && spawner->IsReleasing()) {
            std::weak_ptr<engine::Component> handle = spawner->weak_from_this();
            // A strong reference kept across the wait would hold the object in memory, so it is
            // released and only the weak handle goes into the condition.
            object.reset();
            // Also ends when the spawner is destroyed from elsewhere; otherwise the wait would
            // have no end.
            co_await engine::WaitUntil([handle] {
                auto held = handle.lock();
                return !held || held->IsDestroyed() || !static_cast<Liquon_Spawner&>(*held).IsReleasing();
            });
        }
    }
    // Locked afresh, as the object may have gone during either wait.
    if (auto object = spawnerObject.lock(); object && !object->IsDestroyed()) engine::Destroy(object.get());
}

engine::Routine CheeseController::RemoveObjectAfterDelay(std::weak_ptr<engine::GameObject> g, float delay) {
    co_await engine::WaitForSeconds(delay);
    if (auto object = g.lock(); object && !object->IsDestroyed()) engine::Destroy(object.get());
}

// A melting piece no longer counts although it is still on screen, because Melt has removed its
// sliceable component.
bool CheeseController::OutOfCheese() { return !engine::Slicer::AnySliceableLeftBelow(*gameObject()); }

}  // namespace cheesepot
