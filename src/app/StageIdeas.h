#pragma once
// What the stage report knows of a stage's objects and ideas: the kind of each object of a stage
// record and the acts that count as the object doing its job, the ideas a stage teaches, and the
// plays the report makes besides the solver's: the recipe play every stage is tried with, and the
// recorded solution with its cuts swapped, moved or mirrored.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Result.h"
#include "scenes/StageRunner.h"
#include "stagedata/LevelData.h"

namespace cheesepot {

enum class ObjectKind {
    CheeseBlock,  // a block ingredients rest on
    CheeseWall,   // a block an ingredient leans against from the side
    Pot,
    Belt,
    HotPlate,
    Knife,
    Fondue,
    PotCover,
    CloneRoof,
    Shower,
    Wall,   // a tiled wall
    Shelf,  // a shelf, ramp or block of kitchen
    Spawner,
    Ingredient,
};
// "belt", "hot plate", ...: the words the ideas use.
const char* KindName(ObjectKind kind);
// Whether the acts of an object of this kind show it did its job: a belt or shelf touched, a
// plate cooked, a knife or a cheese block cut, a clone roof copied, a lid touched or let an
// ingredient through, a pot scored.
bool KindActed(ObjectKind kind, unsigned acts);
// Ingredients are what acts on the objects; they need not act themselves.
inline bool KindMustAct(ObjectKind kind) { return kind != ObjectKind::Ingredient; }

// The kind of each object of StageObjects(stage), or an error naming the stage and the first
// object whose id the report cannot classify.
engine::Result<std::vector<ObjectKind>> ClassifyStageObjects(const LevelData& stage,
                                                             const std::vector<StageObject>& objects);

// What a stage teaches: one kind of object, several pots, or a trick.
struct StageIdea {
    enum class Trick { None, Tilt, Order, Timing, CutThroughIngredient, SeveralPots };
    std::optional<ObjectKind> kind;
    Trick trick = Trick::None;
    std::string name;
};
// "belt", "hot plate", "knife", "fondue", "pot cover", "cheese wall", "clone roof", "shower",
// "several pots", "tilt", "order", "timing", "cut through an ingredient"; none for anything else.
std::optional<StageIdea> ParseStageIdea(const std::string& text);
// The idea names, in that order, for messages.
std::string StageIdeaNames();

namespace RecipePlay {
inline constexpr double FIRST_CUT = 3.0;
inline constexpr double SPACING = 0.5;
// The cut leans this far from upright, and stands this far beside the ingredient's edge.
inline constexpr float LEAN_DEGREES = 20;
inline constexpr float GAP = 0.12f;
inline constexpr int VARIANTS = 16;
inline constexpr float VARY_POSITION = 0.1f;
inline constexpr double VARY_TIME = 0.3;
}  // namespace RecipePlay

// The recipe play of a stage: for every cheese block from left to right, for every ingredient
// that rests on it from left to right, one cut just beside the ingredient (GAP from its edge at
// the block's bottom), on its side towards the block's middle, leaning LEAN_DEGREES away from it
// so that the piece under the ingredient is the one that melts; the first cut at 3 s, the next
// ones 0.5 s apart. Empty without such an ingredient.
std::vector<ScriptedSwipe> RecipeSwipes(const LevelData& stage);
// Variants of swipes: every coordinate moved by up to ±VARY_POSITION and every time by up to
// ±VARY_TIME (never before 0), seeded.
std::vector<std::vector<ScriptedSwipe>> VariedSwipes(const std::vector<ScriptedSwipe>& swipes, int count,
                                                     uint64_t seed);

// The solution with the cuts' lines in the opposite order at the same times.
std::vector<ScriptedSwipe> SwappedOrder(const std::vector<ScriptedSwipe>& swipes);
// The solution with every cut moved by seconds (never before 0).
std::vector<ScriptedSwipe> Shifted(const std::vector<ScriptedSwipe>& swipes, double seconds);
// The solution with every cut leaning the other way about the upright through its middle.
std::vector<ScriptedSwipe> MirroredTilt(const std::vector<ScriptedSwipe>& swipes);

}  // namespace cheesepot
