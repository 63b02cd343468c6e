#pragma once
// The title screen's buttons and panels: the sound button (one button for sound effects and
// music, its picture following the sound-effects setting), the social link, the information
// panel with its web page, the quit confirmation (opened by the back key), the cross-promotion
// popup, the tap-to-start prompt and the language button. Every reference is a setting that the title scene wires.
#include <memory>

#include "engine/core/Behaviour.h"
#include "engine/platform/Translation.h"

namespace engine {
class Button;
class GameObject;
class RectTransform;
}  // namespace engine

namespace cheesepot {

class WebViewPanel;

struct TopSceneUIManagerSettings {
    engine::Button* btnSoundToggle = nullptr;  // its picture is the UIImage of its object
    engine::GameObject* panelInfo = nullptr;
    engine::GameObject* webView = nullptr;  // carries the WebViewPanel, once there is one
    engine::GameObject* panelConfirmQuit = nullptr;
    engine::GameObject* ownAdsPopup = nullptr;
    engine::GameObject* tapToStartBtn = nullptr;
    // Shown for a moment when the social link cannot be opened (the link is copied instead).
    engine::GameObject* linkNotice = nullptr;
    // The title's interface: the back key asks to quit only while it is on display (always when
    // unset); on another screen of the scene that screen's own back key answers.
    engine::RectTransform* titleScreen = nullptr;
};

class TopSceneUIManager : public engine::BehaviourOf<TopSceneUIManager, TopSceneUIManagerSettings> {
public:
    static constexpr const char* SOUND_ON_SPRITE = "Sprites/1_top/btn_h_sound";
    static constexpr const char* SOUND_OFF_SPRITE = "Sprites/1_top/btn_h_sound_off";

    void BtnSoundTogglePressed();
    void SyncBtnSoundStatus(bool soundOn);
    // Opens the social link; where no link opener works, copies it and says so.
    void BtnTwitterPressed();
    static constexpr float LINK_NOTICE_SECONDS = 2.5f;
    void BtnInfoPressed();
    void BtnCloseInfoPressed();
    void ShowConfirmQuitPanel();
    void HideConfirmQuitPanel();
    void BtnCancelQuitPressed();
    void BtnConfirmQuitPressed();
    void ShowOwnAdsPopup();
    void BtnDismissPressed(engine::GameObject* g);
    // The screen transition wired to the same button does the move.
    void BtnMoveToLevelsSelectionScreen();
    void DisableTapToStartButton();
    // The language button: the choice is kept and the title is built again in it at once.
    void BtnLanguagePressed(engine::Language language);

    // The web page of the information panel, or null while there is none.
    WebViewPanel* InfoWebView() const;

    void Start() override;
    void Update(float dt) override;

protected:
    void OnDisable() override;
};

}  // namespace cheesepot
