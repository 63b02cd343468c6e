/*
 * Turns a fixed table of recipes into ingredient templates that can be sliced and cooked.
 * MakeRecipes fills the table, with outlines typed in by hand or computed by the shape helpers,
 * and IngredientRecipes keeps it for the life of the program. MakeIngredientTemplate then gives a
 * recipe's outline to the collider, the mesh and the Sliceable, and its calories and cooked colour
 * to the controller. MakeIngredientCatalogue does this for the whole table and keeps its order.
 */
#include "scenes/templates/IngredientTemplates.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/physics/Physics.h"
#include "engine/render/MeshRenderer.h"
#include "engine/slicing/Sliceable.h"
#include "objects/IngredientController.h"
#include "scenes/templates/Art.h"
#include "stagedata/Consts.h"

namespace cheesepot {

using engine::Color;
using engine::Vec2;

namespace {
// Mass is density times area: the sausage covers about 0.2 square units, so it weighs about 0.4,
// and half of it about 0.2.
constexpr float DENSITY = 2.0f;
constexpr float FRICTION = 0.5f;
constexpr float BOUNCINESS = 0.05f;
constexpr float COOK_SECONDS = 1.2f;
// Pieces thinner than this rock or jitter on whatever they lie on and never come to rest.
constexpr float MIN_PIECE_WIDTH = 0.08f;

// An outline whose radius wobbles around radii: lumpy vegetables and leafy heads.
std::vector<Vec2> Wobbly(Vec2 radii, int segments, int waves, float depth, float phase = 0) {
    std::vector<Vec2> points;
    // Stops before a full turn, since the last point joins back to the first without a repeat. The
    // wave count is a whole number, so the radius also meets itself there.
    for (int i = 0; i < segments; ++i) {
        const float a = 2 * engine::PI * static_cast<float>(i) / static_cast<float>(segments);
        // The tomato has 20 segments and 5 waves, so each step moves the sine by 90 degrees and r
        // runs 1, 1.04, 1, 0.96. Fewer segments per wave would lose the bumps. A depth below 1
        // keeps r positive, so the outline cannot cross itself at the centre.
        const float r = 1 + depth * std::sin(static_cast<float>(waves) * a + phase);
        points.push_back({radii.x * r * std::cos(a), radii.y * r * std::sin(a)});
    }
    return points;
}

// A C-shaped band between two radii, from angle a0 to a1 (degrees), rounded at both ends.
std::vector<Vec2> CurledBand(float outer, float inner, float a0, float a1, int segments) {
    std::vector<Vec2> points;
    // For the shrimp, 0.34 and 0.15 give an end radius of 0.095 around a centre line at 0.245.
    const float tip = (outer - inner) / 2, mid = (outer + inner) / 2;
    auto at = [](float r, float degrees) {
        const float a = degrees * engine::DEG2RAD;
        return Vec2{r * std::cos(a), r * std::sin(a)};
    };
    // The path goes out along the outer arc, round the tail, back along the inner arc and round
    // the head, and that order keeps its edges from crossing. The shrimp gets 11 + 3 + 11 + 3 = 28
    // points.
    for (int i = 0; i <= segments; ++i)
        points.push_back(at(outer, a0 + (a1 - a0) * static_cast<float>(i) / static_cast<float>(segments)));
    // Round tail end around the centre line.
    const Vec2 tail = at(mid, a1);
    // Skips steps 0 and 4, which would repeat the ends of the two arcs. With a1 = 200 the three
    // points lie at 245, 290 and 335 degrees around the tail's centre.
    for (int i = 1; i < 4; ++i) {
        const float a = (a1 + 180.0f * static_cast<float>(i) / 4) * engine::DEG2RAD;
        points.push_back(tail + Vec2{tip * std::cos(a), tip * std::sin(a)});
    }
    for (int i = segments; i >= 0; --i)
        points.push_back(at(inner, a0 + (a1 - a0) * static_cast<float>(i) / static_cast<float>(segments)));
    // The head turns from the inner arc back to the outer one, so its half circle starts at a0 +
    // 180. The factor 1.3 makes it bulge past the band's end by about 0.124 instead of 0.095.
    const Vec2 head = at(mid, a0);
    for (int i = 1; i < 4; ++i) {
        const float a = (a0 + 180.0f + 180.0f * static_cast<float>(i) / 4) * engine::DEG2RAD;
        points.push_back(head + Vec2{tip * 1.3f * std::cos(a), tip * 1.3f * std::sin(a)});
    }
    return points;
}

// The order matters to callers: the obstacle templates fall back on the first recipe, the carrot,
// when they are given no ingredient.
std::vector<IngredientRecipe> MakeRecipes() {
    std::vector<IngredientRecipe> recipes;
    recipes.push_back({"Carrot",
                       {{-0.46f, 0.13f},
                        {-0.36f, 0.18f},
                        {-0.1f, 0.15f},
                        {0.3f, 0.08f},
                        {0.5f, 0.01f},
                        {0.5f, -0.02f},
                        {0.3f, -0.08f},
                        {-0.1f, -0.15f},
                        {-0.36f, -0.18f},
                        {-0.46f, -0.13f},
                        {-0.49f, 0.0f}},
                       Color::FromBytes(0xFF, 0x8A, 0x3D),
                       Color::FromBytes(0xBF, 0x4F, 0x17),
                       30});
    recipes.push_back({"Tomato", Wobbly({0.3f, 0.28f}, 20, 5, 0.04f), Color::FromBytes(0xE5, 0x39, 0x35),
                       Color::FromBytes(0x8E, 0x24, 0x1C), 20});
    recipes.push_back({"Potato", Wobbly({0.38f, 0.27f}, 18, 3, 0.06f, 0.7f), Color::FromBytes(0xD7, 0xB3, 0x77),
                       Color::FromBytes(0xA0, 0x6A, 0x30), 60});
    recipes.push_back({"Shrimp", CurledBand(0.34f, 0.15f, -40, 200, 10), Color::FromBytes(0xFF, 0x9E, 0x80),
                       Color::FromBytes(0xF4, 0x51, 0x1E), 40});
    recipes.push_back({"Mushroom",
                       {{-0.1f, -0.32f},
                        {0.1f, -0.32f},
                        {0.12f, -0.05f},
                        {0.32f, -0.02f},
                        {0.36f, 0.06f},
                        {0.3f, 0.18f},
                        {0.16f, 0.27f},
                        {0.0f, 0.3f},
                        {-0.16f, 0.27f},
                        {-0.3f, 0.18f},
                        {-0.36f, 0.06f},
                        {-0.32f, -0.02f},
                        {-0.12f, -0.05f}},
                       Color::FromBytes(0xBC, 0x9A, 0x86),
                       Color::FromBytes(0x6D, 0x47, 0x3A),
                       15});
    // The radius is half of the height 0.26, so both ends become half circles.
    recipes.push_back({"Sausage", art::RoundedBox({0.82f, 0.26f}, 0.13f, 4), Color::FromBytes(0xC6, 0x5D, 0x3B),
                       Color::FromBytes(0x7A, 0x30, 0x16), 80});
    recipes.push_back({"Cabbage", Wobbly({0.42f, 0.38f}, 28, 7, 0.05f), Color::FromBytes(0x9C, 0xCC, 0x65),
                       Color::FromBytes(0x5E, 0x8C, 0x2E), 25});
    return recipes;
}
}  // namespace

// The table is built on the first call and never changes, so callers may keep the reference and
// pointers into it.
const std::vector<IngredientRecipe>& IngredientRecipes() {
    static const std::vector<IngredientRecipe> recipes = MakeRecipes();
    return recipes;
}

Template MakeIngredientTemplate(const IngredientRecipe& recipe) {
    auto ingredient = engine::GameObject::CreateTemplate(recipe.name);
    ingredient->SetTag(std::string(Consts::INGREDIENT_TAG));
    ingredient->SetLayer(art::INGREDIENT_LAYER);
    auto* body = ingredient->AddComponent<engine::Rigidbody2D>();
    body->useAutoMass = true;  // pieces weigh their share
    body->angularDamping = 0.3f;
    auto* collider = ingredient->AddComponent<engine::PolygonCollider2D>();
    // The same outline must go to the collider here, to the mesh and to the Sliceable below;
    // otherwise a piece would collide or be cut along a different edge than the one drawn.
    collider->SetPath(recipe.outline);
    collider->density = DENSITY;
    collider->friction = FRICTION;
    collider->bounciness = BOUNCINESS;
    art::AddMesh(*ingredient, recipe.outline, recipe.color, 12);
    auto* sliceable = ingredient->AddComponent<engine::Sliceable>();
    sliceable->SetOutline(recipe.outline);
    sliceable->minPieceWidth = MIN_PIECE_WIDTH;
    auto* controller = ingredient->AddComponent<IngredientController>();
    controller->score = recipe.calories;
    controller->cookDuration = COOK_SECONDS;
    controller->cookedColor = recipe.cookedColor;
    return ingredient;
}

// Builds new templates on each call, so keep the result instead of calling again to look one up.
std::vector<Template> MakeIngredientCatalogue() {
    std::vector<Template> catalogue;
    for (const auto& recipe : IngredientRecipes()) catalogue.push_back(MakeIngredientTemplate(recipe));
    return catalogue;
}

}  // namespace cheesepot
