#pragma once
// One cell of the cross-promotion popup: shows its record's banner and title, and opens the
// record's page when its button is pressed. The records come from a data file of the assets
// ({"ads": [{"title": …, "url": …, "banner": "<picture resource>"}, …]}).
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Result.h"
#include "engine/render/Sprite.h"

namespace engine {
class UIImage;
class UIText;
}  // namespace engine

namespace cheesepot {

struct OwnAdData {
    std::string title;
    std::string url;
    engine::SpritePtr banner;
};

struct OwnAdControllerSettings {
    OwnAdData data;
    engine::UIImage* imgBanner = nullptr;
    engine::UIText* txtTitle = nullptr;
};

class OwnAdController : public engine::BehaviourOf<OwnAdController, OwnAdControllerSettings> {
public:
    void Start() override;
    void bannerAdPressed();
};

// The records of the data file at resourcePath, in their order. A record without a title or a
// link is left out with a warning; a banner picture that cannot be loaded leaves the record
// without one.
engine::Result<std::vector<OwnAdData>> LoadOwnAdData(std::string_view resourcePath);
// The same from the file's text.
engine::Result<std::vector<OwnAdData>> ParseOwnAdData(std::string_view json);

}  // namespace cheesepot
