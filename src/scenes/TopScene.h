#pragma once
// The title scene ("TopScene"): camera, swipe controller, sound manager, ad services, and the
// title screen: its interface on the canvas under one root (logo and corner buttons that fly up
// after the cut, the bottom row that slides left, the tap-to-start prompt, the video panel) and
// its world objects under another (the sliceable start button and its ready-made upper half,
// the hand hint, the hot pot and its steam), with the information, quit and cross-promotion
// popups over it.
//
// Beside it, the level and stage selection screens: a screen transition wired to levelsButton
// slides the title's two roots (titleScreenUi, titleScreenObjects) out and the level selection
// in. The information web view is on webView.
#include "scenes/SelectionScreens.h"

namespace engine {
class Button;
class Camera;
class Canvas;
class GameObject;
class Scene;
}  // namespace engine

namespace cheesepot {

class TopSceneController;
class TopSceneUIManager;

struct TopSceneNames {
    static constexpr const char* MAIN_CAMERA = "Main Camera";
    static constexpr const char* SWIPE = "SwipeController";
    static constexpr const char* CANVAS = "TopCanvas";
    static constexpr const char* TITLE_UI = "TitleScreen";
    static constexpr const char* TITLE_OBJECTS = "TitleScreenObjects";
    static constexpr const char* START_BUTTON = "BtnStart";
    static constexpr const char* TOP_HALF = "TopHalfStartButton";
    static constexpr const char* HOTPOT = "Hotpot";
    static constexpr const char* VIDEO = "VideoDisplayer";
    static constexpr const char* UI_MANAGER = "TopSceneUIManager";
    static constexpr const char* CONTROLLER = "TopSceneController";
    static constexpr const char* INFO_PANEL = "PanelInfo";
    static constexpr const char* WEB_VIEW = "WebView";
    static constexpr const char* QUIT_PANEL = "PanelConfirmQuit";
    static constexpr const char* OWN_ADS_POPUP = "OwnAdsPopup";
    // The title video clip and the cross-promotion records (resources).
    static constexpr const char* VIDEO_CLIP = "Videos/title_pot";
    static constexpr const char* OWN_ADS = "OwnAds/OwnAds";
    static constexpr const char* LOGO = "Sprites/1_top/logo";
    static constexpr const char* HOTPOT_PICTURE = "Sprites/1_top/hotpot";
};

struct TopScene {
    TopSceneController* controller = nullptr;
    TopSceneUIManager* ui = nullptr;
    engine::Camera* camera = nullptr;
    engine::Canvas* canvas = nullptr;
    engine::GameObject* titleScreenUi = nullptr;       // the title's interface on the canvas
    engine::GameObject* titleScreenObjects = nullptr;  // the title's world objects
    engine::GameObject* webView = nullptr;             // where the information page goes
    engine::Button* startPrompt = nullptr;
    engine::Button* soundButton = nullptr;
    engine::Button* infoButton = nullptr;
    engine::Button* socialButton = nullptr;
    engine::Button* moreButton = nullptr;
    engine::Button* levelsButton = nullptr;  // BtnMoveToLevelsSelectionScreen; the transition is wired to it
    engine::Button* closeInfoButton = nullptr;
    engine::Button* confirmQuitButton = nullptr;
    engine::Button* cancelQuitButton = nullptr;
    engine::Button* closeOwnAdsButton = nullptr;
    engine::Button* japaneseButton = nullptr;  // the two halves of the language button
    engine::Button* englishButton = nullptr;
    SelectionScreens selection;
};

// Builds the title scene's content into scene: the title screen and, beside it, the level and
// stage selection screens (the levels button slides them in).
TopScene BuildTopScene(engine::Scene& scene);

// The splash: the logo and the pot on the title's colour, the sound manager, the ad services and
// the splash behaviour.
void BuildSplashScene(engine::Scene& scene);

}  // namespace cheesepot
