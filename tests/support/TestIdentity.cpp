// Every test binary runs as the game: its data folder and environment settings carry the game's
// name, as the programs' own start-up sets them.
#include "engine/core/AppIdentity.h"

namespace {
[[maybe_unused]] const bool IDENTITY_SET =
    (engine::App::SetIdentity({"cheesepot", "cheesepot", "CHEESEPOT_", ""}), true);
}  // namespace
