#pragma once
// The pot (tagged "Pot": walls, an overlap volume over its inside up to the opening, and an
// animator that answers the trigger "ObjectFellInPot") and the pot cover obstacle (a lid that a
// hand carries off the pot and back).
#include "engine/core/Math.h"
#include "stagedata/StageCatalogues.h"

namespace cheesepot {

struct PotTemplateNames {
    static constexpr const char* POT = "Pot";
    static constexpr const char* POT_COVER = "PotCover";
    // Children of the pot.
    static constexpr const char* BODY = "Body";
    // Children of the pot cover, named by the cover's path settings.
    static constexpr const char* LID = "Lid";
    static constexpr const char* HAND = "Hand";
};

// The pot's opening and the overlap volume inside it, at scale 1 (the pot's origin is its centre).
inline constexpr float POT_OPENING_WIDTH = 2.0f;
inline constexpr float POT_HEIGHT = 1.3f;
inline constexpr engine::Vec2 POT_VOLUME_SIZE{1.66f, 1.1f};
inline constexpr engine::Vec2 POT_VOLUME_OFFSET{0, -0.02f};

Template MakePotTemplate();
Template MakePotCoverTemplate();

}  // namespace cheesepot
