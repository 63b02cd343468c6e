#include "menus/ScreenBackKey.h"

#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "screens/ScreenTransitionController.h"

namespace cheesepot {

void ScreenBackKey::Update(float) {
    if (!backButton || !engine::Input::GetBackKeyDown()) return;
    if (ScreenTransitionController::IsOnDisplay(screen)) backButton->Click();
}

}  // namespace cheesepot
