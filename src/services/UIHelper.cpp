/*
 * Plays the click through the live sound manager, or does nothing without one.
 */
#include "services/UIHelper.h"

#include "services/SoundManager.h"

namespace cheesepot {

void UIHelper::PlayButtonSoundEffect() {
    if (auto* manager = SoundManager::Instance) manager->PlaySound(manager->button, false, true, 1.0f);
}

}  // namespace cheesepot
