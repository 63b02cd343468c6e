/*
 * Turns the text of an ads file into records and shows one record in a popup cell. Loading reads
 * the resource and hands its text to the parser, and a failure at either step comes back as an
 * error. Bad single records cost only themselves. The cell copies its record into the widgets
 * once, in Start, and a press hands the record's url to the link opener.
 */
#include "menus/OwnAdController.h"

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/core/Text.h"
#include "engine/platform/LinkOpener.h"
#include "engine/platform/Resources.h"
#include "engine/platform/Translation.h"
#include "engine/ui/UIImage.h"
#include "engine/ui/UIText.h"

namespace cheesepot {

void OwnAdController::Start() {
    if (txtTitle) txtTitle->text = engine::Tr(data.title);
    if (imgBanner) imgBanner->sprite = data.banner;
}

void OwnAdController::bannerAdPressed() {
    if (auto opened = engine::LinkOpener::Open(data.url); !opened)
        engine::Log::Warning(engine::Format("OwnAdController: \"{0}\" did not open: {1}", data.url, opened.ErrorText()));
}

engine::Result<std::vector<OwnAdData>> ParseOwnAdData(std::string_view json) {
    // The last argument turns exceptions off: malformed text yields a discarded value, which the
    // next check makes an error.
    const nlohmann::json root = nlohmann::json::parse(json, nullptr, false);
    if (root.is_discarded() || !root.is_object() || !root.contains("ads") || !root["ads"].is_array())
        return engine::Error{"not an object with an \"ads\" list"};
    std::vector<OwnAdData> ads;
    for (const nlohmann::json& entry : root["ads"]) {
        // A missing key, a value that is not a string and an entry that is not an object all read
        // as empty, so {"title": 5} counts as having no title.
        auto text = [&](const char* key) {
            return entry.is_object() && entry.contains(key) && entry[key].is_string() ? entry[key].get<std::string>()
                                                                                       : std::string();
        };
        OwnAdData ad{text("title"), text("url"), nullptr};
        if (ad.title.empty() || ad.url.empty()) {
            engine::Log::Warning("OwnAdData: a record without a title or a link is left out");
            continue;
        }
        if (const std::string banner = text("banner"); !banner.empty()) {
            ad.banner = engine::Sprite::Load(banner);
            // Load may answer with the shared Missing sprite instead of null, so both count as a
            // failure.
            if (!ad.banner || ad.banner == engine::Sprite::Missing()) {
                engine::Log::Warning(engine::Format("OwnAdData: no banner picture \"{0}\"", banner));
                ad.banner = nullptr;
            }
        }
        ads.push_back(std::move(ad));
    }
    return ads;
}

engine::Result<std::vector<OwnAdData>> LoadOwnAdData(std::string_view resourcePath) {
    auto text = engine::Resources::LoadText(resourcePath);
    if (!text) return engine::Error{text.ErrorText()};
    return ParseOwnAdData(*text);
}

}  // namespace cheesepot
