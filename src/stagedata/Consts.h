#pragma once
// The names every part of the game shares: object tags, settings-store keys, scene-parameter
// keys, the screenshot file name, the default background colour, links, the share text and the
// review stages.
#include <algorithm>
#include <array>
#include <string>
#include <string_view>

#include "engine/core/AppIdentity.h"
#include "engine/core/Math.h"
#include "engine/platform/Translation.h"

namespace cheesepot {

struct Consts {
    // What the game's programs hand the engine at start: window title, data folder and the
    // prefix of their environment settings.
    static constexpr const char* APP_NAME = "cheesepot";
    // The game's name as players see it (the window's title), and its icon in the asset folder.
    static constexpr const char* TITLE = engine::TextId("ミルネラ鍋");
    static constexpr const char* ICON_FILE = "Icon/cheesepot.svg";
    static constexpr const char* APP_ENV_PREFIX = "CHEESEPOT_";
    // With the installed asset folder that the build was configured for.
    static engine::AppIdentity AppIdentity();

    Consts() = delete;

    // Keys of the settings store that hold ints: the stars of each stage, the progress and the
    // other int keys below. A store file holding anything else under one of them is damaged.
    static bool HoldsInt(std::string_view key);
    // Tells the settings store which keys hold ints; the programs call it at start.
    static void DeclareStoreTypes();

    // Object tags.
    static constexpr std::string_view METABALL_TAG = "Metaball_liquid";
    static constexpr std::string_view INGREDIENT_TAG = "Ingredient";
    static constexpr std::string_view POT_TAG = "Pot";
    static constexpr std::string_view CHEESE_TAG = "Cheese";
    static constexpr std::string_view CHEESE_CONTAINER_TAG = "CheeseContainer";
    static constexpr std::string_view OBSTACLE_TAG = "Obstacle";
    static constexpr std::string_view HINT_TAG = "Hint";
    static constexpr std::string_view HAND_TUTORIAL_TAG = "HandTutorial";

    // Settings-store keys, each with the value a reader uses when the key is absent.
    // KEY_SELECTED_LEVEL is also a scene-parameter key.
    static constexpr std::string_view KEY_SELECTED_LEVEL = "selected_level";
    static constexpr int DEFAULT_SELECTED_LEVEL = 0;
    static constexpr std::string_view KEY_EDITOR_SELECTED_STAGE = "editor_selected_stage";
    static constexpr int DEFAULT_EDITOR_SELECTED_STAGE = 0;
    static constexpr std::string_view KEY_EDITOR_SELECTED_STAGE_SCORE_STRING = "editor_selected_stage_score_string";
    static constexpr std::string_view DEFAULT_EDITOR_SELECTED_STAGE_SCORE_STRING = "10,20,50";
    static constexpr std::string_view KEY_EDITOR_SELECTED_STAGE_OPENNING_TEXT = "editor_selected_stage_opening_text";
    static constexpr std::string_view DEFAULT_EDITOR_SELECTED_STAGE_OPENNING_TEXT = "";
    // No default: an absent key means the stage has no tutorial text (test with Settings::HasKey).
    static constexpr std::string_view KEY_EDITOR_SELECTED_STAGE_TUTORIAL_TEXT = "editor_selected_stage_tutorial_text";
    static constexpr std::string_view KEY_LARGEST_CLEARED_STAGE = "largest_cleared_stage";
    static constexpr int DEFAULT_LARGEST_CLEARED_STAGE = 0;
    static constexpr std::string_view KEY_GAMEPLAY_BG_COLOR = "gameplay_bg_color";
    static constexpr std::string_view KEY_ALREADY_REVIEW = "already_review";
    static constexpr int DEFAULT_ALREADY_REVIEW = 0;
    // The player's language, "ja" or "en", once chosen on the title.
    static constexpr std::string_view KEY_LANGUAGE = "language";

    // Per global stage ({0}: the global stage index in decimal), ints: the best score of its
    // clears (absent: none yet), 1 once it was cleared while a hint showed the way, and how many
    // times it was lost since it was last cleared.
    static constexpr std::string_view KEY_STAGE_BEST_SCORE_FORMAT = "stage_{0}_best_score";
    static constexpr std::string_view KEY_STAGE_CLEARED_WITH_HINT_FORMAT = "stage_{0}_cleared_with_hint";
    static constexpr std::string_view KEY_STAGE_FAILED_TRIES_FORMAT = "stage_{0}_failed_tries";

    // Scene-parameter keys (besides KEY_SELECTED_LEVEL). An absent KEY_USER_DID_RETRY means "0".
    static constexpr std::string_view KEY_SELECTED_STAGE = "selected_stage";
    static constexpr std::string_view KEY_USER_DID_RETRY = "user_did_retry";
    // How the stage is played: absent for the player's own play, PLAY_MODE_REPLAY to watch the
    // stage's last replay, PLAY_MODE_HINT with a ghost drawing the recorded solution.
    static constexpr std::string_view KEY_PLAY_MODE = "play_mode";
    static constexpr std::string_view PLAY_MODE_REPLAY = "replay";
    static constexpr std::string_view PLAY_MODE_HINT = "hint";
    // A replay file to play instead of the stage's last replay (cheesepot --input FILE).
    // The stage editor opened with this parameter set to "1" plays its layout at once.
    static constexpr std::string_view KEY_EDITOR_PLAY = "editor_play";
    static constexpr std::string_view KEY_REPLAY_FILE = "replay_file";
    // The stage editor opened from the game edits one of the player's own stages: its global
    // number, or EDITOR_OPEN_NEW for a new one.
    static constexpr std::string_view KEY_EDITOR_OPEN = "editor_open";
    static constexpr std::string_view EDITOR_OPEN_NEW = "new";
    // The title scene opened with this parameter set to OPEN_PLAYER_STAGES shows the list of the
    // player's own stages at once.
    static constexpr std::string_view KEY_OPEN_SCREEN = "open_screen";
    static constexpr std::string_view OPEN_PLAYER_STAGES = "player_stages";

    // {0}: global stage index in decimal. The file lives in the persistent data folder.
    static constexpr std::string_view GLOBAL_STAGE_CLEARED_SCREENSHOT_NAME_FORMAT = "stage_{0}_screenshot.png";

    static constexpr std::string_view DEFAULT_BG_COLOR_STR = "FFFFFF";
    static constexpr engine::Color DEFAULT_BG_COLOR{1, 1, 1, 1};
    // The background key's reader default is the same white.
    static constexpr std::string_view DEFAULT_GAMEPLAY_BG_COLOR = DEFAULT_BG_COLOR_STR;

    // Links. Each is a setting: the environment variable wins, then the settings-store key, then
    // the built-in link. Resolved once, on first use, and fixed for the rest of the run.
    static const std::string& TWITTER_URL();
    static const std::string& REVIEW_URL();
    static const std::string& STORE_URL();  // the store page named in the share text

    static constexpr std::string_view KEY_TWITTER_URL = "twitter_url";
    static constexpr std::string_view KEY_REVIEW_URL = "review_url";
    static constexpr std::string_view KEY_STORE_URL = "store_url";
    static constexpr const char* ENV_TWITTER_URL = "CHEESEPOT_TWITTER_URL";
    static constexpr const char* ENV_REVIEW_URL = "CHEESEPOT_REVIEW_URL";
    static constexpr const char* ENV_STORE_URL = "CHEESEPOT_STORE_URL";
    static constexpr std::string_view BUILTIN_TWITTER_URL = "https://cheesepot.game/twitter";
    static constexpr std::string_view BUILTIN_REVIEW_URL = "https://cheesepot.game/review";
    static constexpr std::string_view BUILTIN_STORE_URL = "https://cheesepot.game/store";

    // The value of one link setting as described above; an empty value counts as unset.
    static std::string ResolveLink(const char* environmentVariable, std::string_view settingsKey,
                                   std::string_view builtIn);

    // Share text: five lines; {0} is the stage title, line 4 the store link between blanks.
    static std::string TWITTER_SHARE_CONTENT();  // in the player's language
    static std::string ShareContentWithStoreLink(std::string_view storeUrl);

    // Global stage indices after whose clear the review prompt is offered.
    static constexpr std::array<int, 3> ReviewStages = {10, 30, 50};
    static constexpr bool IsReviewStage(int globalStageIndex) {
        return std::find(ReviewStages.begin(), ReviewStages.end(), globalStageIndex) != ReviewStages.end();
    }
};

}  // namespace cheesepot
