#pragma once
// The back key on a screen of a scene with several: while the screen is the one on display, the
// back key presses the screen's back button (which runs its transition back and its own action),
// or, while the screen's popup is open, the popup's close button.
#include "engine/core/Behaviour.h"

namespace engine {
class Button;
class GameObject;
class RectTransform;
}  // namespace engine

namespace cheesepot {

struct ScreenBackKeySettings {
    engine::RectTransform* screen = nullptr;
    engine::Button* backButton = nullptr;
    engine::GameObject* popup = nullptr;
    engine::Button* popupCloseButton = nullptr;
};

class ScreenBackKey : public engine::BehaviourOf<ScreenBackKey, ScreenBackKeySettings> {
protected:
    void Update(float dt) override;
};

}  // namespace cheesepot
