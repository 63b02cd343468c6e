// The templates and catalogues of the gameplay scene carry what the stage builder, the stage
// controller and the behaviours look for: tags, names, children and parts.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <set>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/physics/Physics.h"
#include "engine/render/LiquidEffect.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Sprite.h"
#include "engine/render/TrailRenderer.h"
#include "engine/slicing/Sliceable.h"
#include "engine/animation/Animator.h"
#include "objects/CheeseController.h"
#include "objects/CheeseCutterController.h"
#include "objects/ConveyorController.h"
#include "objects/HotPlateObstacleController.h"
#include "objects/IngredientController.h"
#include "objects/KnifeController.h"
#include "objects/Liquon_Spawner.h"
#include "objects/MetaballParticleClass.h"
#include "objects/PotController.h"
#include "objects/PotCoverController.h"
#include "scenes/templates/CheeseTemplates.h"
#include "scenes/templates/HandTutorialTemplate.h"
#include "scenes/templates/IngredientTemplates.h"
#include "scenes/templates/PotTemplates.h"
#include "scenes/templates/StageObstacleTemplates.h"
#include "stagedata/Consts.h"

namespace cheesepot::test {
namespace {

using engine::GameObject;

// Builds the templates and catalogues directly, without loading the gameplay scene, and checks
// what other code looks up in them by tag, name, child path or component. Where a controller holds
// the name or path it searches for, the tests use that same constant or field, so a renamed child
// or clip fails here and not in the middle of a stage. A null check with ASSERT comes before most
// dereferences. Most tests just inspect the templates; the grazing cut test also runs physics in
// the engine's active scene.
class TemplatesTest : public ::testing::Test {
protected:
    TemplatesTest() { engine::Log::SetEcho(false); }

    // Gives null for a missing path, so the caller can assert on it before using the object.
    static GameObject* Child(const Template& t, const char* path) {
        engine::Transform* found = t->transform().Find(path);
        return found ? &found->gameObject() : nullptr;
    }
    // The outline is cut as given and drawn and collided as the same polygon.
    static void ExpectSliceableShape(const GameObject& object) {
        auto* sliceable = object.GetComponent<engine::Sliceable>();
        // An ASSERT in this helper leaves only the helper. The failure is recorded, but the
        // calling test goes on.
        ASSERT_NE(sliceable, nullptr) << object.Name();
        EXPECT_TRUE(sliceable->HasValidOutline()) << object.Name();
        auto* mesh = object.GetComponent<engine::MeshRenderer>();
        ASSERT_NE(mesh, nullptr) << object.Name();
        EXPECT_EQ(mesh->Polygon(), sliceable->outline) << object.Name();
        auto* collider = object.GetComponent<engine::PolygonCollider2D>();
        ASSERT_NE(collider, nullptr) << object.Name();
        EXPECT_EQ(collider->Path(), sliceable->outline) << object.Name();
    }

    // One engine for each test, so objects created in its scene don't reach the next test.
    engine::Engine engine;
};

TEST_F(TemplatesTest, StageTemplatesCarryTheTagsAndNamesTheBuilderUses) {
    // The material is made once and passed in, since the cheese source needs the liquid it melts
    // into.
    auto liquid = MakeCheeseLiquidMaterial();
    struct Case {
        Template made;
        std::string name;
        std::string_view tag;
    } cases[] = {
        {MakeCheeseSourceTemplate(liquid), "Cheese", Consts::CHEESE_CONTAINER_TAG},
        {MakePotTemplate(), "Pot", Consts::POT_TAG},
        {MakeHandTutorialTemplate(), "HandTutorial", Consts::HAND_TUTORIAL_TAG},
        {MakeDropTemplate(), CheeseTemplateNames::DROP, Consts::METABALL_TAG},
    };
    for (const auto& c : cases) {
        ASSERT_NE(c.made, nullptr);
        // Checks that the object is marked as a template to copy from and is not itself a piece of
        // the stage.
        EXPECT_TRUE(c.made->IsTemplate()) << c.name;
        EXPECT_EQ(c.made->Name(), c.name);
        EXPECT_TRUE(c.made->CompareTag(c.tag)) << c.name << " is tagged " << c.made->Tag();
    }
}

TEST_F(TemplatesTest, CheeseSourceHoldsAHeldBlockAndWhatMeltsIt) {
    auto liquid = MakeCheeseLiquidMaterial();
    Template source = MakeCheeseSourceTemplate(liquid);
    auto* cheese = source->GetComponent<CheeseController>();
    ASSERT_NE(cheese, nullptr);

    GameObject* block = Child(source, CheeseController::CHEESE_CHILD_NAME);
    ASSERT_NE(block, nullptr);
    ExpectSliceableShape(*block);
    auto* body = block->GetComponent<engine::Rigidbody2D>();
    ASSERT_NE(body, nullptr);
    // Kinematic, so gravity doesn't pull the block down while it is held.
    EXPECT_EQ(body->bodyType, engine::RigidbodyType2D::Kinematic);

    // The drop spawner and its drop.
    ASSERT_NE(cheese->spawnerTemplate, nullptr);
    auto* spawner = cheese->spawnerTemplate->GetComponent<Liquon_Spawner>();
    ASSERT_NE(spawner, nullptr);
    // Must be the very material passed in. A second one with the same look would not follow
    // changes made to the first.
    EXPECT_EQ(spawner->WaterMaterial, liquid);
    // The drop hangs two templates deep: the cheese controller holds the spawner, and the spawner
    // holds the drop.
    const Template& drop = spawner->WaterDropObject;
    ASSERT_NE(drop, nullptr);
    EXPECT_TRUE(drop->CompareTag(Consts::METABALL_TAG));
    EXPECT_NE(drop->GetComponent<engine::Rigidbody2D>(), nullptr);
    EXPECT_NE(drop->GetComponent<engine::Collider2D>(), nullptr);
    EXPECT_NE(drop->GetComponent<engine::TrailRenderer>(), nullptr);
    EXPECT_NE(drop->GetComponent<MetaballParticleClass>(), nullptr);
    // Drops belong on the liquid layer, which sets them apart from the ordinary objects.
    EXPECT_EQ(drop->Layer(), engine::LIQUID_LAYER);

    // The cutter and its fire blade.
    ASSERT_NE(cheese->cheeseCutterTemplate, nullptr);
    auto* cutter = cheese->cheeseCutterTemplate->GetComponent<CheeseCutterController>();
    ASSERT_NE(cutter, nullptr);
    EXPECT_NE(cutter->fireBladeTemplate, nullptr);
    EXPECT_GT(cutter->duration, 0);
}

TEST_F(TemplatesTest, PotWatchesItsInsideAndAnswersTheFallTrigger) {
    Template pot = MakePotTemplate();
    EXPECT_NE(pot->GetComponent<PotController>(), nullptr);
    // The overlap volume is on the pot's own object, so the pot hears its overlaps.
    auto* volume = pot->GetComponent<engine::BoxCollider2D>();
    ASSERT_NE(volume, nullptr);
    EXPECT_TRUE(volume->isTrigger);
    // Narrower than the opening, so something touching the rim from outside is not counted as
    // being in the pot.
    EXPECT_LT(volume->size.x, POT_OPENING_WIDTH);
    auto* animator = pot->GetComponent<engine::Animator>();
    ASSERT_NE(animator, nullptr);
    // Follows the link from the trigger's name to a clip name, then checks that a clip with that
    // name exists. A trigger naming a missing clip would have nothing to play.
    auto trigger = animator->triggers.find(PotController::FELL_IN_POT_TRIGGER);
    ASSERT_NE(trigger, animator->triggers.end());
    EXPECT_TRUE(std::any_of(animator->clips.begin(), animator->clips.end(),
                            [&](auto& clip) { return clip->name == trigger->second; }));
    // Solid walls hold what fell in.
    int walls = 0;
    // Adds 1 for each solid collider and 0 for a trigger, so the overlap volume on the pot itself,
    // which is visited too, doesn't count. Passing true includes inactive children.
    for (auto* collider : pot->GetComponentsInChildren<engine::Collider2D>(true)) walls += !collider->isTrigger;
    EXPECT_EQ(walls, 3);
}

TEST_F(TemplatesTest, IngredientCatalogueHasDistinctSliceableIngredients) {
    auto catalogue = MakeIngredientCatalogue();
    ASSERT_GE(catalogue.size(), 6u);
    // Sets drop duplicates, so each one reaching the catalogue's size at the end proves that the
    // names, calories and colours are all different.
    std::set<std::string> names;
    std::set<int> calories;
    std::set<uint32_t> colours;
    for (const Template& ingredient : catalogue) {
        SCOPED_TRACE(ingredient->Name());
        names.insert(ingredient->Name());
        EXPECT_TRUE(ingredient->CompareTag(Consts::INGREDIENT_TAG));
        ExpectSliceableShape(*ingredient);
        auto* body = ingredient->GetComponent<engine::Rigidbody2D>();
        ASSERT_NE(body, nullptr);
        EXPECT_EQ(body->bodyType, engine::RigidbodyType2D::Dynamic);
        auto* controller = ingredient->GetComponent<IngredientController>();
        ASSERT_NE(controller, nullptr);
        EXPECT_GT(controller->score, 0);
        calories.insert(controller->score);
        const engine::Color raw = ingredient->GetComponent<engine::MeshRenderer>()->MaterialColor();
        // Cooking has to be visible, so the cooked colour may not equal the raw one.
        EXPECT_NE(raw, controller->cookedColor);
        // Packs the three channels into one number for the set: 255, 128, 0 becomes 0xFF8000.
        // Alpha is left out, so two ingredients differing just in opacity would count as the same
        // colour.
        colours.insert(uint32_t{raw.R8()} << 16 | uint32_t{raw.G8()} << 8 | raw.B8());
    }
    EXPECT_EQ(names.size(), catalogue.size());
    EXPECT_EQ(calories.size(), catalogue.size());
    EXPECT_EQ(colours.size(), catalogue.size());
    for (const char* id : {"Carrot", "Tomato", "Potato", "Shrimp", "Mushroom", "Sausage", "Cabbage"})
        EXPECT_EQ(FindTemplateByName(catalogue, id) != nullptr, true) << id;
    EXPECT_FALSE(engine::Log::Contains(engine::LogLevel::Error, "refused"));
}

TEST_F(TemplatesTest, AGrazingCutLeavesAnIngredientWholeSoItComesToRest) {
    // A potato resting on a shelf, cut level just above the shelf: the sliver under it would
    // rock the potato on the shelf (or, thinner still, float off as a body without a shape).
    auto catalogue = MakeIngredientCatalogue();
    GameObject* shelf = engine.ActiveScene().CreateGameObject("Shelf");
    shelf->AddComponent<engine::BoxCollider2D>()->size = {3, 0.2f};
    GameObject* potato = FindTemplateByName(catalogue, "Potato");
    GameObject* whole = engine.ActiveScene().Instantiate(*potato, {0.3f, 0.4f, 0}, 0);
    // Dropped from a little above the shelf and given 2 seconds to come to rest, so that movement
    // seen later comes from the cut.
    engine.RunFor(2, 0.02f);
    // Measured from the settled outline, so the cut heights below are relative to where the potato
    // really lies.
    const float bottom = engine::BoundingBox(whole->GetComponent<engine::Sliceable>()->WorldOutline()).min.y;
    for (float above : {0.005f, 0.04f}) {
        SCOPED_TRACE(above);
        // The cut runs from -2 to 2, beyond both ends of the 3-wide shelf, so it crosses the whole
        // potato.
        engine::Slicer::CutAllAlongSegment({-2, bottom + above}, {2, bottom + above});
        engine.Frame(0.02f);
        auto pieces = engine.FindGameObjectsWithTag(Consts::INGREDIENT_TAG);
        // Still one piece: the sliver was not split off as an ingredient. The loop below also
        // relies on pieces[0].
        ASSERT_EQ(pieces.size(), 1u);
        // The speed is checked while the 4 seconds run and not just at the end, since a rocking
        // potato can be still for a moment at its turning points.
        engine.RunFor(4, 0.02f, [&] {
            EXPECT_LE(pieces[0]->GetComponent<engine::Rigidbody2D>()->Velocity().Length(), 0.01f);
            return false;
        });
    }
    // A cut through the middle still halves it.
    engine::Slicer::CutAllAlongSegment({-2, bottom + 0.25f}, {2, bottom + 0.25f});
    // The halves are counted after a frame, as with the grazing cuts above.
    engine.Frame(0.02f);
    EXPECT_EQ(engine.FindGameObjectsWithTag(Consts::INGREDIENT_TAG).size(), 2u);
}

TEST_F(TemplatesTest, ObstacleCatalogueHoldsEveryObstacleOnce) {
    auto catalogue = MakeObstacleCatalogue();
    std::set<std::string> names;
    for (const Template& obstacle : catalogue) {
        EXPECT_TRUE(obstacle->CompareTag(Consts::OBSTACLE_TAG)) << obstacle->Name();
        // insert reports false in second when the name was already there.
        EXPECT_TRUE(names.insert(obstacle->Name()).second) << obstacle->Name() << " twice";
    }
    struct Case {
        const char* id;
        std::function<bool(GameObject&)> has;
    } cases[] = {
        {"HotPlate",
         [](GameObject& o) {
             // Solid, so that food can lie on the plate.
             auto* c = o.GetComponent<engine::Collider2D>();
             return o.GetComponent<HotPlateObstacleController>() && c && !c->isTrigger;
         }},
        {"PotCover",
         [](GameObject& o) {
             // The child paths come from the controller's own fields, so the template and the
             // controller can't drift apart unnoticed. The lid also needs an animator.
             auto* cover = o.GetComponent<PotCoverController>();
             if (!cover) return false;
             auto* lid = o.transform().Find(cover->potCoverSpritePath);
             return lid && o.transform().Find(cover->handSpritePath) &&
                    lid->gameObject().GetComponent<engine::Animator>();
         }},
        {"Knife",
         [](GameObject& o) {
             // A trigger, unlike the hot plate: pieces pass through the knife instead of being
             // stopped by it.
             auto* c = o.GetComponent<engine::Collider2D>();
             return o.GetComponent<KnifeController>() && c && c->isTrigger;
         }},
        {"Conveyor", [](GameObject& o) { return o.GetComponent<ConveyorController>() != nullptr; }},
    };
    for (const auto& c : cases) {
        GameObject* found = FindTemplateByName(catalogue, c.id);
        // Asserted first, because the check below takes the object by reference.
        ASSERT_NE(found, nullptr) << c.id;
        EXPECT_TRUE(c.has(*found)) << c.id;
    }
    // Plain static pieces: a solid shape and no body.
    for (const char* id : {"Shelf", "ShelfShort", "ShelfLong", "Wall", "WallShort", "Ramp", "Block"}) {
        GameObject* found = FindTemplateByName(catalogue, id);
        ASSERT_NE(found, nullptr) << id;
        auto* collider = found->GetComponent<engine::Collider2D>();
        ASSERT_NE(collider, nullptr) << id;
        EXPECT_FALSE(collider->isTrigger) << id;
        // Without a body a collider stays fixed, so falling pieces can't push the shelf or wall
        // away.
        EXPECT_EQ(found->GetComponent<engine::Rigidbody2D>(), nullptr) << id;
    }
}

}  // namespace
}  // namespace cheesepot::test
