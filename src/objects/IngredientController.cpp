/*
 * Keeps an ingredient's score, cooked state and remaining cuts, and passes them on to its pieces
 * when it is sliced. SetUp binds the slice hooks; the result hook then shares the score out,
 * raises the cut counter and readies each piece for its own cut. Contacts serve two ends: they
 * report touched obstacles, and an ingredient that is already counted times the uncounted ones
 * resting on it until they can be scored too. scoreScale doubles as the raw or cooked flag, with 1
 * meaning raw.
 */
#include "objects/IngredientController.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Collision2D.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/slicing/Sliceable.h"
#include "objects/CheeseShowerObstacleController.h"
#include "objects/StageScoring.h"
#include "screens/GamePlayUIManager.h"
#include "stagedata/Consts.h"

namespace cheesepot {

namespace {
// Used both as the slice limit of one sliceable and as the highest counter a piece may have and
// still be cut: a piece at 1 can be cut once more, a piece at 2 cannot.
constexpr int CUTS_PER_GENERATION = 1;

bool IsIngredient(const engine::GameObject* object) {
    return object && object->CompareTag(Consts::INGREDIENT_TAG);
}
}  // namespace

void IngredientController::Start() { SetUp(); }

// Reached from Start and, for fresh pieces, straight from the slice result. The flag makes the
// second call do nothing, so the watch list and the counted mark are not reset later.
void IngredientController::SetUp() {
    if (m_SetUp) return;
    m_SetUp = true;
    engine::GameObject& self = *gameObject();
    normalSprite.Set(self.GetComponent<engine::SpriteRenderer>());
    m_MeshRenderer.Set(self.GetComponent<engine::MeshRenderer>());
    m_ScoreCounted = false;
    auto* sliceable = engine::Slicer::GetSliceable(self);
    if (sliceable) sliceable->SetSliceLimit(true, CUTS_PER_GENERATION);
    m_GameManager.Set(engine::Engine::Current().FindObjectOfType<StageScoring>());
    dictCheckingObjects.Clear();
    if (sliceable) AddSlicerEvent(&self);
}

// Fractions are dropped, not rounded: a score of 5 at a scale of 1.5 gives 7.
int IngredientController::AchievedScore() const {
    return static_cast<int>(std::trunc(scoreScale * static_cast<float>(score)));
}

void IngredientController::CookWell() {
    scoreScale = COOKED_SCALE;
    // Share of the colour change per second: a cook duration of 2 gives 0.5.
    speed = 1.0f / cookDuration;
    if (auto* hud = engine::Engine::Current().FindObjectOfType<GamePlayUIManager>())
        hud->ShowIngredientScoreUp(transform().Position());
}

// Setting the scale to 1 also stops the tinting in Update, so the white stays.
void IngredientController::SetRaw() {
    scoreScale = 1;
    SetColor(engine::Color{1, 1, 1, 1});
}

// Looks for the sprite first and then the mesh, in the same order as SetColor, so that Update
// blends from the colour it last wrote.
engine::Color IngredientController::CurrentColor() const {
    if (auto* sprite = normalSprite.Get()) return sprite->color;
    if (auto* mesh = m_MeshRenderer.Get()) return mesh->MaterialColor();
    return engine::Color{1, 1, 1, 1};
}

void IngredientController::SetColor(engine::Color color) {
    if (auto* sprite = normalSprite.Get()) {
        sprite->color = color;
    } else if (auto* mesh = m_MeshRenderer.Get()) {
        mesh->SetMaterialColor(color);
    }
}

void IngredientController::Update(float dt) {
    if (scoreScale == 1.0f) return;
    float t = speed * dt;
    // The negated test also catches NaN, which an infinite speed times a zero dt gives.
    if (!(t < 1.0f)) t = 1.0f;  // also a zero cook duration
    if (t <= 0.0f) return;      // a cooked piece keeps its colour
    // Blends from the current colour, not the starting one, so the change slows down: steps of 0.1
    // leave 0.9 and then 0.81 of the difference.
    SetColor(engine::Color::Lerp(CurrentColor(), cookedColor, t));
}

void IngredientController::AddSlicerEvent(engine::GameObject* slicableObject) {
    if (!slicableObject) return;
    auto* sliceable = engine::Slicer::GetSliceable(*slicableObject);
    if (!sliceable) return;
    // The sliceable holds this behaviour strongly, so `this` outlives the hooks.
    sliceable->AddSliceBeganHook(*this, [this](engine::SliceRecord& slice) { return SliceCheeseEventBegan(slice); });
    sliceable->AddSliceResultHook(*this, [this](engine::SliceRecord& slice) { SliceCheeseEventEnd(slice); });
}

// A cut needs at least two crossing points; with fewer the slice is refused.
bool IngredientController::SliceCheeseEventBegan(engine::SliceRecord& slice) {
    return slice.crossingPoints.size() > 1;
}

void IngredientController::SliceCheeseEventEnd(engine::SliceRecord& slice) {
    const size_t n = slice.pieces.size();
    // This behaviour's own object may have left the scene already: its pieces carry its name.
    for (engine::GameObject* piece : slice.pieces)
        if (piece && !piece->IsDestroyed()) {
            m_acts.Report(*piece, Act::Cut);
            break;
        }
    if (n > 0) {
        // Rounded up, so the shares can add up to more than the whole: 10 over 3 pieces gives 4
        // each.
        const int shared = static_cast<int>(std::ceil(static_cast<float>(score) / static_cast<float>(n)));
        for (engine::GameObject* piece : slice.pieces) {
            if (!piece || piece->IsDestroyed()) continue;
            auto* q = piece->GetComponent<IngredientController>();
            if (!q) continue;
            q->score = shared;
            q->sliceCounter = sliceCounter + 1;
            // Carried over so that pieces of a cooked ingredient count as cooked and a hot plate
            // leaves them alone.
            q->scoreScale = scoreScale;
            if (q->sliceCounter > CUTS_PER_GENERATION) {
                engine::Slicer::RemoveSliceable(*piece);
                continue;
            }
            if (auto* sliceable = engine::Slicer::GetSliceable(*piece))
                sliceable->SetSliceLimit(true, CUTS_PER_GENERATION);
            AddSlicerEvent(piece);
            // Readies an active piece at once instead of waiting for its Start.
            if (piece->ActiveInHierarchy() && q->Enabled()) q->SetUp();
        }
    }
    // Comes last, when the pieces already hold their shares and counters.
    if (auto* gameManager = CurrentStageScoring(m_GameManager)) gameManager->UpdateIngredients();
}

// A drop is traced through its parent to the shower that poured it, and one without a marked
// parent reports nothing. For other objects the nearest tagged obstacle is reported, starting with
// the object itself, so touching an untagged child counts for its obstacle.
void IngredientController::ReportTouch(const engine::GameObject* other) {
    if (!other || !m_acts.Listening()) return;
    if (other->CompareTag(Consts::METABALL_TAG)) {
        const engine::Transform* root = other->transform().Parent();
        const auto* drops = root ? root->gameObject().GetComponent<ShowerDrops>() : nullptr;
        if (auto shower = drops ? drops->shower.lock() : nullptr) m_acts.Report(*shower, Act::Touched);
        return;
    }
    for (const engine::Transform* t = &other->transform(); t; t = t->Parent())
        if (t->gameObject().CompareTag(Consts::OBSTACLE_TAG)) {
            m_acts.Report(t->gameObject(), Act::Touched);
            return;
        }
}

void IngredientController::OnTriggerEnter2D(engine::Collider2D& other) { ReportTouch(other.gameObject()); }

void IngredientController::OnCollisionEnter2D(const engine::Collision2D& collision) {
    engine::GameObject* other = collision.gameObject;
    // Comes before the filters below, so touches are reported whether or not this ingredient is
    // counted.
    ReportTouch(other);
    if (!IsIngredient(other) || !m_ScoreCounted) return;
    auto* otherIngredient = other->GetComponent<IngredientController>();
    // An ingredient already on the list keeps its first time; touching again does not restart its
    // wait.
    if (!otherIngredient || otherIngredient->m_ScoreCounted || dictCheckingObjects.Contains(*other)) return;
    dictCheckingObjects.Add(*other, engine::Time::RealtimeSinceStartup());
}

void IngredientController::OnCollisionStay2D(const engine::Collision2D& collision) {
    engine::GameObject* other = collision.gameObject;
    if (!IsIngredient(other) || !m_ScoreCounted) return;
    // Must use the same clock as the time stored on entry. No value means the other ingredient is
    // not being watched.
    auto watched = dictCheckingObjects.WatchedFor(*other, engine::Time::RealtimeSinceStartup());
    StageScoring* gameManager = CurrentStageScoring(m_GameManager);
    if (!watched || *watched < TimeToCount(gameManager)) return;
    ScoreWatchedIngredient(dictCheckingObjects, *other, collision.rigidbody, transform().Position(), gameManager);
}

void IngredientController::OnTriggerExit2D(engine::Collider2D& other) {
    engine::GameObject* object = other.gameObject();
    // Forgets the time waited so far, so a later collision starts the wait from zero.
    if (IsIngredient(object)) dictCheckingObjects.Remove(*object);
}

}  // namespace cheesepot
