#pragma once
// Who the running program is: its display name, the name of its per-user data folder and the
// prefix of the environment variables that configure it. The program sets it once at start;
// the engine reads it wherever it names a window, a folder or a setting.
#include <optional>
#include <string>
#include <string_view>

namespace engine {

struct AppIdentity {
    std::string name = "game";
    std::string dataFolder = "game";
    std::string environmentPrefix = "GAME_";
    // Where an installed program's assets lie, relative to the folder of its binary
    // ("../share/game"); empty: not installed anywhere.
    std::string installedAssets;
};

class App {
public:
    static void SetIdentity(AppIdentity identity);
    static const AppIdentity& Identity();
    // The full name of an environment variable of this program ("DATA_DIR" -> "GAME_DATA_DIR").
    static std::string EnvironmentName(std::string_view suffix);
    // Its value, or none when unset or empty.
    static std::optional<std::string> Environment(std::string_view suffix);
};

}  // namespace engine
