/*
 * Keeps the chosen language as a code in the settings store and hands the resulting language to
 * the translation layer.
 */
#include "services/GameLanguage.h"

#include <string>

#include "engine/platform/Settings.h"
#include "stagedata/Consts.h"

namespace cheesepot::GameLanguage {

engine::Language Preferred() {
    const std::string stored = engine::Settings::GetString(Consts::KEY_LANGUAGE);
    if (auto language = engine::Translation::Parse(stored)) return *language;
    return engine::Translation::FromEnvironment();
}

void Start(std::optional<engine::Language> forThisRun) { engine::Translation::Use(forThisRun.value_or(Preferred())); }

// The code is stored first, so the choice is kept even when Use returns false.
bool Choose(engine::Language language) {
    engine::Settings::SetString(Consts::KEY_LANGUAGE, engine::Translation::Code(language));
    return engine::Translation::Use(language);
}

}  // namespace cheesepot::GameLanguage
