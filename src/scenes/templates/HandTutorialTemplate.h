#pragma once
// The hand tutorial (tagged "HandTutorial"): a hand that swipes along the object's local x axis
// over a faint guide line, again and again. The stage record turns and scales it to show the
// swipe to make.
#include "engine/core/Math.h"
#include "stagedata/StageCatalogues.h"

namespace engine {
class Scene;
}

namespace cheesepot {

struct HandTutorialNames {
    static constexpr const char* HAND_TUTORIAL = "HandTutorial";
    static constexpr const char* HAND = "Hand";
    static constexpr const char* GUIDE = "Guide";
    static constexpr const char* SWIPE_CLIP = "Swipe";
    static constexpr const char* RIM = "Rim";
    static constexpr const char* CREASE = "Crease";
    static constexpr const char* NAIL = "Nail";
};

// Half the length of the shown swipe, world units at scale 1.
inline constexpr float HAND_SWIPE_HALF_LENGTH = 1.1f;

// The hand's colour, and the colour of a rim behind it (none when clear); both fade with the swipe.
struct HandTutorialStyle {
    engine::Color hand{1, 1, 1, 1};
    engine::Color rim{0, 0, 0, 0};
};

Template MakeHandTutorialTemplate(const HandTutorialStyle& style = {});

class HintGhost;
// The hint's ghost hand with its trail, in the scene, hidden until it plays.
HintGhost* BuildHintGhost(engine::Scene& scene);

}  // namespace cheesepot
