#pragma once
// The player's language: the one chosen on the title, kept in the settings store; until one is
// chosen, the system's.
#include <optional>

#include "engine/platform/Translation.h"

namespace cheesepot::GameLanguage {

// The chosen language, else the system's.
engine::Language Preferred();
// Puts the language of this run in force: the given one (for this run only), else the preferred.
void Start(std::optional<engine::Language> forThisRun = std::nullopt);
// The player's choice: kept and put in force at once. Whether it is in force (English needs its
// catalog).
bool Choose(engine::Language language);

}  // namespace cheesepot::GameLanguage
