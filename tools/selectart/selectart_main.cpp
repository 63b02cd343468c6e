// cheesepot-selectart [output folder]: paints the pictures of the level and stage selection
// screens (locks, stars, the stage frame of each level, each level's own picture) and writes
// them under the names the screens load (default folder: <assets>/Sprites/3_selectstage). The
// same run always gives the same pictures.
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/AppIdentity.h"
#include "engine/core/Text.h"
#include "engine/platform/Image.h"
#include "engine/platform/Paths.h"
#include "engine/render/Font.h"
#include "scenes/SelectionArt.h"
#include "stagedata/Consts.h"
#include "stagedata/LevelManager.h"

namespace {

namespace sa = cheesepot::selection_art;

struct Picture {
    std::string name;
    std::function<engine::Image()> paint;
};

std::vector<Picture> Pictures() {
    std::vector<Picture> pictures = {
        {"img_s_lock", [] { return sa::Lock(256); }},
        {"img_s_unlock", [] { return sa::OpenLock(256); }},
        {"img_s_star", [] { return sa::Star(128); }},
        {"img_s_star_off", [] { return sa::EmptyStar(128); }},
    };
    for (int level = 0; level < cheesepot::LevelManager::NumberOfLevels(); ++level) {
        pictures.push_back({engine::Format("img_stage_frame_{0}", level + 1), [level] { return sa::StageFrame(level, 1080); }});
        pictures.push_back({engine::Format("img_level_{0}", level + 1), [level] { return sa::LevelPicture(level, 360); }});
    }
    return pictures;
}

}  // namespace

int main(int argc, char** argv) {
    engine::App::SetIdentity(cheesepot::Consts::AppIdentity());
    if (argc > 2) {
        std::fprintf(stderr, "usage: cheesepot-selectart [output folder]\n");
        return 2;
    }
    if (!engine::Font::Available()) {
        std::fprintf(stderr, "cheesepot-selectart: no font with Japanese glyphs found\n");
        return 1;
    }
    const std::filesystem::path folder =
        argc == 2 ? std::filesystem::path(argv[1]) : engine::Paths::AssetPath() / "Sprites" / "3_selectstage";
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    for (const Picture& picture : Pictures()) {
        const std::filesystem::path file = folder / (picture.name + ".png");
        if (auto written = picture.paint().WritePng(file); !written) {
            std::fprintf(stderr, "cheesepot-selectart: %s\n", written.ErrorText().c_str());
            return 1;
        }
        std::printf("%s\n", file.string().c_str());
    }
    return 0;
}
