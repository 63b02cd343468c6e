/*
 * Reacts to the title screen's buttons and the back key, mostly by showing or hiding panels wired
 * in the settings. The sound button's picture is set once in Start and afterwards follows
 * SoundStatusChanged, so the press itself does not touch it. Choosing another language stores it
 * and loads the title scene again.
 */
#include "menus/TopSceneUIManager.h"

#include <string>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Text.h"
#include "engine/input/Input.h"
#include "engine/device/Clipboard.h"
#include "engine/platform/LinkOpener.h"
#include "engine/platform/Settings.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/UIImage.h"
#include "menus/WebViewPanel.h"
#include "screens/ScreenTransitionController.h"
#include "services/GameLanguage.h"
#include "services/SceneManagerWithParameters.h"
#include "services/SoundManager.h"
#include "stagedata/Consts.h"

namespace cheesepot {
namespace {
// References left unset in the scene are null, and are skipped here so that the handlers need no
// checks of their own.
void SetShown(engine::GameObject* object, bool shown) {
    if (object) object->SetActive(shown);
}
}  // namespace

void TopSceneUIManager::Start() {
    SetShown(panelInfo, false);
    SetShown(panelConfirmQuit, false);
    SoundManager::SoundStatusChanged.Add(*this, [this](bool isOn) { SyncBtnSoundStatus(isOn); });
    SoundManager* sound = SoundManager::Instance;
    // Without a sound manager the stored preference decides the picture, with sound on as the
    // default.
    const bool soundOff = sound ? sound->IsSoundOff()
                                : engine::Settings::GetInt(SoundManager::KEY_SOUND_PREFERENCE, SoundManager::SOUND_ON) ==
                                      SoundManager::SOUND_OFF;
    SyncBtnSoundStatus(!soundOff);
    if (sound) sound->PlayMusic(sound->topSceneBackground, true);
}

// The event is static and its handler captures this object, so the handler must not outlive it.
void TopSceneUIManager::OnDisable() { SoundManager::SoundStatusChanged.RemoveAll(*this); }

void TopSceneUIManager::Update(float) {
    if (!engine::Input::GetBackKeyDown()) return;
    if (!titleScreen || ScreenTransitionController::IsOnDisplay(titleScreen)) ShowConfirmQuitPanel();
}

// Toggles sound effects and music together.
void TopSceneUIManager::BtnSoundTogglePressed() {
    SoundManager* sound = SoundManager::Instance;
    if (!sound) {
        engine::Log::Warning("TopSceneUIManager: no sound manager; the sound button does nothing");
        return;
    }
    sound->ToggleSound();
    sound->ToggleMusic();
}

void TopSceneUIManager::SyncBtnSoundStatus(bool soundOn) {
    engine::UIImage* image = btnSoundToggle ? btnSoundToggle->gameObject()->GetComponent<engine::UIImage>() : nullptr;
    if (!image) return;
    image->sprite = engine::Sprite::Load(soundOn ? SOUND_ON_SPRITE : SOUND_OFF_SPRITE);
}

// Falls back in steps: open the link, otherwise copy it and show the notice for a moment. Failures
// are only logged.
void TopSceneUIManager::BtnTwitterPressed() {
    const std::string& url = Consts::TWITTER_URL();
    auto opened = engine::LinkOpener::Open(url);
    if (opened) return;
    engine::Log::Warning(engine::Format("TopSceneUIManager: the social page did not open: {0}", opened.ErrorText()));
    if (auto copied = engine::Clipboard::Copy(url); !copied)
        engine::Log::Warning(engine::Format("TopSceneUIManager: the link was not copied: {0}", copied.ErrorText()));
    if (!linkNotice) return;
    linkNotice->SetActive(true);
    // Drops the timer of an earlier press. With presses at 0 and 2 seconds the notice hides at 4.5
    // seconds; the old timer would have hidden it at 2.5.
    CancelInvoke();
    // The notice may be destroyed during the delay, so the timer holds a weak handle and not a
    // pointer.
    Invoke([notice = linkNotice->Handle()] {
        if (auto shown = notice.lock(); shown && !shown->IsDestroyed()) shown->SetActive(false);
    }, LINK_NOTICE_SECONDS);
}

WebViewPanel* TopSceneUIManager::InfoWebView() const { return webView ? webView->GetComponent<WebViewPanel>() : nullptr; }

void TopSceneUIManager::BtnInfoPressed() {
    SetShown(panelInfo, true);
    if (WebViewPanel* page = InfoWebView()) {
        // Called on every opening, which the WebViewPanel contract allows: calls after the first
        // change nothing.
        page->Init();
        page->ShowWebView();
    }
}

void TopSceneUIManager::BtnCloseInfoPressed() {
    SetShown(panelInfo, false);
    if (WebViewPanel* page = InfoWebView()) page->HideWebView();
}

void TopSceneUIManager::ShowConfirmQuitPanel() { SetShown(panelConfirmQuit, true); }
void TopSceneUIManager::HideConfirmQuitPanel() { SetShown(panelConfirmQuit, false); }
void TopSceneUIManager::BtnCancelQuitPressed() { HideConfirmQuitPanel(); }

void TopSceneUIManager::BtnConfirmQuitPressed() {
    engine::Log::Info("Quit from the title screen");
    engine::Engine::Current().Quit();
}

void TopSceneUIManager::ShowOwnAdsPopup() { SetShown(ownAdsPopup, true); }
void TopSceneUIManager::BtnDismissPressed(engine::GameObject* g) { SetShown(g, false); }
void TopSceneUIManager::BtnMoveToLevelsSelectionScreen() {}
void TopSceneUIManager::DisableTapToStartButton() { SetShown(tapToStartBtn, false); }

void TopSceneUIManager::BtnLanguagePressed(engine::Language language) {
    // Picking the language already in use would only reload the scene for nothing.
    if (language == engine::Translation::Current()) return;
    // Stored before the load, so that the rebuilt title comes up in the new language.
    GameLanguage::Choose(language);
    SceneManagerWithParameters::Load(TOP_SCENE);
}

}  // namespace cheesepot
