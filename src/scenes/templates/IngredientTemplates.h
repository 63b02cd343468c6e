#pragma once
// The ingredient catalogue: one template per ingredient, tagged "Ingredient" and named by the id
// the level file uses. Each is one sliceable polygon (so its pieces are drawn as their own
// polygons) with its calories, colour and cooked colour.
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "stagedata/StageCatalogues.h"

namespace cheesepot {

struct IngredientRecipe {
    std::string name;
    std::vector<engine::Vec2> outline;  // local space
    engine::Color color;
    engine::Color cookedColor;
    int calories = 50;
};

// Carrot, Tomato, Potato, Shrimp, Mushroom, Sausage, Cabbage, in this order.
const std::vector<IngredientRecipe>& IngredientRecipes();

Template MakeIngredientTemplate(const IngredientRecipe& recipe);
std::vector<Template> MakeIngredientCatalogue();

}  // namespace cheesepot
