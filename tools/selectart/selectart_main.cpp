// cheesepot-selectart [output folder]: paints the pictures of the level and stage selection
// screens (locks, stars, the stage frame of each level, each level's own picture) and writes
// them under the names the screens load (default folder: <assets>/Sprites/3_selectstage). The
// same run always gives the same pictures.
#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/AppIdentity.h"
#include "engine/core/Text.h"
#include "engine/platform/Image.h"
#include "engine/platform/Translation.h"
#include "scenes/PaintedArt.h"
#include "scenes/SelectionArt.h"
#include "stagedata/Consts.h"
#include "stagedata/LevelManager.h"
#include "stagedata/PlayerStages.h"

namespace {

namespace sa = cheesepot::selection_art;

std::vector<cheesepot::art::NamedPicture> Pictures() {
    std::vector<cheesepot::art::NamedPicture> pictures = {
        {"img_s_lock", [] { return sa::Lock(256); }},
        {"img_s_unlock", [] { return sa::OpenLock(256); }},
        {"img_s_star", [] { return sa::Star(128); }},
        {"img_s_star_off", [] { return sa::EmptyStar(128); }},
    };
    // The game's levels, then the player's own stages.
    for (int level = 0; level <= cheesepot::PlayerStages::LEVEL_INDEX; ++level) {
        pictures.push_back({engine::Format("img_stage_frame_{0}", level + 1), [level] { return sa::StageFrame(level, static_cast<int>(sa::SCREEN_WIDTH)); }, true});
        pictures.push_back({engine::Format("img_level_{0}", level + 1), [level] { return sa::LevelPicture(level, 360); }});
    }
    return pictures;
}

}  // namespace

int main(int argc, char** argv) {
    engine::App::SetIdentity(cheesepot::Consts::AppIdentity());
    return cheesepot::art::PaintPictures(argc, argv, "cheesepot-selectart",
                                         std::filesystem::path("Sprites") / "3_selectstage", Pictures);
}
