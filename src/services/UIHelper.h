#pragma once
// The button click: scenes bind PlayButtonSoundEffect to their buttons.
#include "engine/core/Behaviour.h"

namespace cheesepot {

class UIHelper : public engine::BehaviourOf<UIHelper> {
public:
    void PlayButtonSoundEffect();
};

}  // namespace cheesepot
