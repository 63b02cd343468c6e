/*
 * Keeps one identity for the whole process and builds environment variable names from its prefix.
 */
#include "engine/core/AppIdentity.h"

#include <cstdlib>
#include <utility>

namespace engine {
namespace {
AppIdentity& Current() {
    // Made on first use, so code that runs during static initialisation can already read the
    // defaults.
    static AppIdentity identity;
    return identity;
}
}  // namespace

void App::SetIdentity(AppIdentity identity) { Current() = std::move(identity); }
const AppIdentity& App::Identity() { return Current(); }

std::string App::EnvironmentName(std::string_view suffix) {
    return Current().environmentPrefix + std::string(suffix);
}

std::optional<std::string> App::Environment(std::string_view suffix) {
    const char* value = std::getenv(EnvironmentName(suffix).c_str());
    if (!value || !*value) return std::nullopt;
    return std::string(value);
}

}  // namespace engine
