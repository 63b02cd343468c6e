/*
 * Sorts a stage's objects into kinds, judges from act masks whether they did their job, and
 * derives swipe lists to play. Ids are looked up in tables, while a cheese block also needs its
 * geometry compared with the ingredients. RecipeSwipes builds its cuts from the layout alone; the
 * functions after it transform an existing list, working on the copy that TimedSwipes returns
 * because they read each swipe's time without testing for it. Nothing is kept between calls, and
 * the random variants depend on the seed passed in.
 */
#include "app/StageIdeas.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <random>

#include "objects/StageActivity.h"
#include "scenes/templates/CheeseTemplates.h"
#include "scenes/templates/IngredientTemplates.h"
#include "scenes/templates/ObstacleTemplates.h"
#include "scenes/templates/PotTemplates.h"
#include "scenes/templates/StageObstacleTemplates.h"

namespace cheesepot {

namespace {
bool Has(unsigned acts, Act act) { return (acts & static_cast<unsigned>(act)) != 0; }

// A mirrored object has a negative scale; the absolute value keeps its half size positive, which
// the range tests below depend on.
engine::Vec2 BlockHalfSize(engine::Vec2 scale) {
    return {CHEESE_BLOCK_SIZE.x / 2 * std::fabs(scale.x), CHEESE_BLOCK_SIZE.y / 2 * std::fabs(scale.y)};
}

// Half the width of an ingredient of the catalogue at a scale; a middling one when unknown.
float IngredientHalfWidth(const std::string& id, engine::Vec2 scale) {
    for (auto& recipe : IngredientRecipes()) {
        if (recipe.name != id || recipe.outline.empty()) continue;
        // The width is the outline's full extent, not twice the distance from its origin: x from
        // -0.4 to 0.6 at scale 0.5 gives 1.0 / 2 * 0.5 = 0.25.
        float low = recipe.outline[0].x, high = low;
        for (auto p : recipe.outline) {
            low = std::min(low, p.x);
            high = std::max(high, p.x);
        }
        return (high - low) / 2 * std::fabs(scale.x);
    }
    // The scale is not applied here: an ingredient missing from the catalogue, or listed without
    // an outline, counts as 0.6 wide at any scale.
    return 0.3f;
}

// How far above a block's top an ingredient's centre may sit and still rest on it.
constexpr float RESTING_ABOVE = 1.2f;
constexpr float RESTING_BELOW = 0.1f;

// For a block centred at y = 1 with a half height of 0.5 the top is 1.5, so centres from 1.4 to
// 2.7 count as resting, provided they lie within the block's width.
bool RestsOn(const engine::Vec2 ingredient, const CheeseSourceData& block) {
    const engine::Vec2 half = BlockHalfSize(block.scale);
    const float top = block.position.y + half.y;
    return std::fabs(ingredient.x - block.position.x) <= half.x && ingredient.y >= top - RESTING_BELOW &&
           ingredient.y <= top + RESTING_ABOVE;
}

// Beside a block, within its height, not on it: the block is a wall it leans against.
bool LeansOn(const IngredientData& ingredient, const CheeseSourceData& block) {
    const engine::Vec2 half = BlockHalfSize(block.scale);
    // The last term is slack beyond exact contact. With a block half width of 1 and an ingredient
    // half width of 0.3, centres more than 1 and up to 1.45 away sideways count as leaning.
    const float reach = half.x + IngredientHalfWidth(ingredient.id.value_or(""), ingredient.scale) + 0.15f;
    const float dx = std::fabs(ingredient.position.x - block.position.x);
    // The strict comparison makes this the counterpart of RestsOn, which takes distances up to
    // half.x: an ingredient cannot both rest on and lean against the same block.
    return dx > half.x && dx <= reach && std::fabs(ingredient.position.y - block.position.y) <= half.y;
}

struct KindOfId {
    const char* id;
    ObjectKind kind;
};
// Several ids may share a kind. An obstacle id without a row makes ClassifyStageObjects return an
// error, so a new obstacle template needs an entry here.
const KindOfId OBSTACLE_KINDS[] = {
    {ObstacleTemplateNames::CONVEYOR, ObjectKind::Belt},
    {StageObstacleNames::HOT_PLATE, ObjectKind::HotPlate},
    {StageObstacleNames::KNIFE, ObjectKind::Knife},
    {ObstacleTemplateNames::FONDUE, ObjectKind::Fondue},
    {PotTemplateNames::POT_COVER, ObjectKind::PotCover},
    {ObstacleTemplateNames::CHEESE_CLONE, ObjectKind::CloneRoof},
    {ObstacleTemplateNames::CHEESE_SHOWER, ObjectKind::Shower},
    {ObstacleTemplateNames::INGREDIENT_SPAWNER, ObjectKind::Spawner},
    {StageObstacleNames::WALL, ObjectKind::Wall},
    {StageObstacleNames::WALL_SHORT, ObjectKind::Wall},
    {StageObstacleNames::SHELF, ObjectKind::Shelf},
    {StageObstacleNames::SHELF_SHORT, ObjectKind::Shelf},
    {StageObstacleNames::SHELF_LONG, ObjectKind::Shelf},
    {StageObstacleNames::RAMP, ObjectKind::Shelf},
    {StageObstacleNames::BLOCK, ObjectKind::Shelf},
};

// The first text is what a recorded idea has to match, and the row order is the order of
// StageIdeaNames. Each row sets either a kind or a trick; CheckRules looks at the kind first.
const std::pair<const char*, StageIdea> IDEAS[] = {
    {"belt", {ObjectKind::Belt, StageIdea::Trick::None, "belt"}},
    {"hot plate", {ObjectKind::HotPlate, StageIdea::Trick::None, "hot plate"}},
    {"knife", {ObjectKind::Knife, StageIdea::Trick::None, "knife"}},
    {"fondue", {ObjectKind::Fondue, StageIdea::Trick::None, "fondue"}},
    {"pot cover", {ObjectKind::PotCover, StageIdea::Trick::None, "pot cover"}},
    {"cheese wall", {ObjectKind::CheeseWall, StageIdea::Trick::None, "cheese wall"}},
    {"clone roof", {ObjectKind::CloneRoof, StageIdea::Trick::None, "clone roof"}},
    {"shower", {ObjectKind::Shower, StageIdea::Trick::None, "shower"}},
    {"several pots", {std::nullopt, StageIdea::Trick::SeveralPots, "several pots"}},
    {"tilt", {std::nullopt, StageIdea::Trick::Tilt, "tilt"}},
    {"order", {std::nullopt, StageIdea::Trick::Order, "order"}},
    {"timing", {std::nullopt, StageIdea::Trick::Timing, "timing"}},
    {"cut through an ingredient", {std::nullopt, StageIdea::Trick::CutThroughIngredient, "cut through an ingredient"}},
};
}  // namespace

const char* KindName(ObjectKind kind) {
    switch (kind) {
        case ObjectKind::CheeseBlock: return "cheese";
        case ObjectKind::CheeseWall: return "cheese wall";
        case ObjectKind::Pot: return "pot";
        case ObjectKind::Belt: return "belt";
        case ObjectKind::HotPlate: return "hot plate";
        case ObjectKind::Knife: return "knife";
        case ObjectKind::Fondue: return "fondue";
        case ObjectKind::PotCover: return "pot cover";
        case ObjectKind::CloneRoof: return "clone roof";
        case ObjectKind::Shower: return "shower";
        case ObjectKind::Wall: return "wall";
        case ObjectKind::Shelf: return "shelf";
        case ObjectKind::Spawner: return "ingredient spawner";
        case ObjectKind::Ingredient: return "ingredient";
    }
    // The switch has no default, so compilers can warn when a new kind is left out; a listed kind
    // does not get here.
    return "?";
}

bool KindActed(ObjectKind kind, unsigned acts) {
    switch (kind) {
        case ObjectKind::CheeseBlock:
        case ObjectKind::CheeseWall:
        case ObjectKind::Knife: return Has(acts, Act::Cut);
        case ObjectKind::Pot: return Has(acts, Act::Scored);
        case ObjectKind::HotPlate: return Has(acts, Act::Cooked);
        case ObjectKind::CloneRoof: return Has(acts, Act::Copied);
        case ObjectKind::PotCover: return Has(acts, Act::Touched) || Has(acts, Act::LetThrough);
        case ObjectKind::Belt:
        case ObjectKind::Fondue:
        case ObjectKind::Shower:
        case ObjectKind::Wall:
        case ObjectKind::Shelf:
        case ObjectKind::Spawner: return Has(acts, Act::Touched);
        // Any act counts for an ingredient, but KindMustAct exempts ingredients, so an idle one
        // does not fail the objects rule.
        case ObjectKind::Ingredient: return acts != 0;
    }
    return false;
}

engine::Result<std::vector<ObjectKind>> ClassifyStageObjects(const LevelData& stage,
                                                             const std::vector<StageObject>& objects) {
    // Filled in step with the objects, so kinds[i] belongs to objects[i]; the report's checks and
    // tables rely on that pairing.
    std::vector<ObjectKind> kinds;
    for (auto& object : objects) {
        std::optional<ObjectKind> kind;
        switch (object.list) {
            case StageObjectList::Cheese:
                if (object.id == CheeseTemplateNames::CHEESE_SOURCE) {
                    kind = ObjectKind::CheeseBlock;
                    const auto& block = stage.listCheeseSourceData[object.index];
                    // One leaning ingredient is enough to make the block a wall, even when others
                    // rest on top of it.
                    for (auto& ingredient : stage.listIngredientData)
                        if (LeansOn(ingredient, block)) kind = ObjectKind::CheeseWall;
                }
                break;
            case StageObjectList::Pot:
                if (object.id == PotTemplateNames::POT) kind = ObjectKind::Pot;
                break;
            case StageObjectList::Obstacle:
                for (auto& known : OBSTACLE_KINDS)
                    if (object.id == known.id) kind = known.kind;
                break;
            case StageObjectList::Ingredient:
                for (auto& recipe : IngredientRecipes())
                    if (object.id == recipe.name) kind = ObjectKind::Ingredient;
                break;
        }
        if (!kind)
            return engine::Error{"stage " + std::to_string(stage.levelNumber) + ": " + StageObjectEntry(object) +
                                 " names \"" + object.id + "\", an object the report cannot classify"};
        kinds.push_back(*kind);
    }
    return kinds;
}

std::optional<StageIdea> ParseStageIdea(const std::string& text) {
    // The match is exact, so a different case or a stray space gives no idea.
    for (auto& [name, idea] : IDEAS)
        if (text == name) return idea;
    return std::nullopt;
}

std::string StageIdeaNames() {
    std::string names;
    for (auto& [name, idea] : IDEAS) names += (names.empty() ? "" : ", ") + std::string(name);
    return names;
}

std::vector<ScriptedSwipe> RecipeSwipes(const LevelData& stage) {
    std::vector<const CheeseSourceData*> blocks;
    for (auto& block : stage.listCheeseSourceData) blocks.push_back(&block);
    // Stable, so blocks at the same x keep their order in the stage record and the recipe comes
    // out the same each time.
    std::stable_sort(blocks.begin(), blocks.end(),
                     [](auto* a, auto* b) { return a->position.x < b->position.x; });
    // Sideways travel per unit of height: about 0.364 at 20 degrees.
    const float lean = std::tan(RecipePlay::LEAN_DEGREES * engine::DEG2RAD);
    std::vector<ScriptedSwipe> swipes;
    double at = RecipePlay::FIRST_CUT;
    for (auto* block : blocks) {
        std::vector<const IngredientData*> resting;
        for (auto& ingredient : stage.listIngredientData)
            if (RestsOn(ingredient.position, *block)) resting.push_back(&ingredient);
        std::stable_sort(resting.begin(), resting.end(),
                         [](auto* a, auto* b) { return a->position.x < b->position.x; });
        const engine::Vec2 half = BlockHalfSize(block->scale);
        const float top = block->position.y + half.y, bottom = block->position.y - half.y;
        for (auto* ingredient : resting) {
            // Towards the block's middle: the piece from the ingredient to the block's end melts.
            const float side = ingredient->position.x <= block->position.x ? 1.0f : -1.0f;
            // An ingredient at x = -1 with half width 0.3 on a block centred at 0 has side 1, so
            // the cut crosses the block's bottom at -1 + 0.3 + 0.12 = -0.58.
            const float x = ingredient->position.x +
                            side * (IngredientHalfWidth(ingredient->id.value_or(""), ingredient->scale) + RecipePlay::GAP);
            // Beside the ingredient at the block's bottom, leaning away from it upwards: what stays
            // of the block never reaches under the ingredient as it falls.
            const float high = top + 0.25f, low = bottom - 0.25f;
            ScriptedSwipe swipe;
            // The offset is measured from the block's bottom. For a crossing at -0.58, side 1 and
            // a block 1 high, the cut starts at -0.58 - 0.091 = -0.671 and ends at -0.58 + 0.455 =
            // -0.125.
            swipe.from = {x + side * lean * (low - bottom), low};
            swipe.to = {x + side * lean * (high - bottom), high};
            swipe.at = at;
            swipes.push_back(swipe);
            // The clock runs on across blocks, so cuts on different blocks are spaced like cuts on
            // the same one.
            at += RecipePlay::SPACING;
        }
    }
    return swipes;
}

std::vector<std::vector<ScriptedSwipe>> VariedSwipes(const std::vector<ScriptedSwipe>& swipes, int count,
                                                     uint64_t seed) {
    std::vector<std::vector<ScriptedSwipe>> variants;
    // No swipes give no variants, rather than count empty ones; the survey then records no recipe
    // share.
    if (swipes.empty()) return variants;
    std::mt19937_64 random(seed);
    // Each call draws the next random number, so adding or reordering calls changes every later
    // value for a given seed. The braces around the coordinates below fix the order of the draws:
    // x, then y.
    auto off = [&](double range) { return std::uniform_real_distribution<double>(-range, range)(random); };
    const auto timed = TimedSwipes(swipes);
    for (int v = 0; v < count; ++v) {
        std::vector<ScriptedSwipe> variant = timed;
        for (auto& swipe : variant) {
            const float p = RecipePlay::VARY_POSITION;
            swipe.from = swipe.from + engine::Vec2{static_cast<float>(off(p)), static_cast<float>(off(p))};
            swipe.to = swipe.to + engine::Vec2{static_cast<float>(off(p)), static_cast<float>(off(p))};
            // Times vary independently, so cuts 0.5 s apart can change places: 3.0 + 0.3 comes
            // after 3.5 - 0.3.
            swipe.at = std::max(0.0, *swipe.at + off(RecipePlay::VARY_TIME));
        }
        variants.push_back(std::move(variant));
    }
    return variants;
}

std::vector<ScriptedSwipe> SwappedOrder(const std::vector<ScriptedSwipe>& swipes) {
    auto timed = TimedSwipes(swipes);
    std::vector<ScriptedSwipe> swapped = timed;
    for (size_t i = 0; i < timed.size(); ++i) {
        // Read from the untouched copy, since swapped is being overwritten. Lines A, B, C at 3, 4
        // and 5 s become C, B, A at 3, 4 and 5 s; each line keeps its direction, and a single cut
        // stays as it was.
        swapped[i].from = timed[timed.size() - 1 - i].from;
        swapped[i].to = timed[timed.size() - 1 - i].to;
    }
    return swapped;
}

std::vector<ScriptedSwipe> Shifted(const std::vector<ScriptedSwipe>& swipes, double seconds) {
    auto shifted = TimedSwipes(swipes);
    // Clamping can bring cuts together: 0.5 s and 1.0 s moved by -1.5 s both land on 0.
    for (auto& swipe : shifted) swipe.at = std::max(0.0, *swipe.at + seconds);
    return shifted;
}

std::vector<ScriptedSwipe> MirroredTilt(const std::vector<ScriptedSwipe>& swipes) {
    auto mirrored = TimedSwipes(swipes);
    for (auto& swipe : mirrored) {
        // Taken before either end changes. From x = 1 to x = 2 the middle is 1.5 and the ends
        // become 2 and 1, with the heights kept; an upright cut is unchanged.
        const float middle = (swipe.from.x + swipe.to.x) / 2;
        swipe.from.x = 2 * middle - swipe.from.x;
        swipe.to.x = 2 * middle - swipe.to.x;
    }
    return mirrored;
}

}  // namespace cheesepot
