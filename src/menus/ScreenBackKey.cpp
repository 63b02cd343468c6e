/*
 * Turns a back key press into a click on a button, so the key runs whatever that button runs. An
 * open popup takes the press only if its close button is set; otherwise the back button gets it.
 */
#include "menus/ScreenBackKey.h"

#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "screens/ScreenTransitionController.h"

namespace cheesepot {

void ScreenBackKey::Update(float) {
    if (!backButton || !engine::Input::GetBackKeyDown()) return;
    if (!ScreenTransitionController::IsOnDisplay(screen)) return;
    if (popup && popupCloseButton && popup->ActiveInHierarchy()) popupCloseButton->Click();
    else backButton->Click();
}

}  // namespace cheesepot
