/*
 * Tells the settings store which keys hold ints, and builds the game's links and share text.
 * DeclareStoreTypes passes HoldsInt to the store as a callback, so a new int key has to be
 * recognised there. The link getters go through ResolveLink and keep the answer in a
 * function-local static, which TWITTER_SHARE_CONTENT shares through STORE_URL.
 */
#include "stagedata/Consts.h"

#include <cstdlib>

#include "engine/core/Text.h"
#include "engine/platform/Settings.h"
#include "engine/platform/Translation.h"

namespace cheesepot {

bool Consts::HoldsInt(std::string_view key) {
    for (std::string_view intKey : {KEY_SELECTED_LEVEL, KEY_EDITOR_SELECTED_STAGE, KEY_LARGEST_CLEARED_STAGE,
                                    KEY_ALREADY_REVIEW})
        if (key == intKey) return true;
    for (std::string_view format :
         {KEY_STAGE_BEST_SCORE_FORMAT, KEY_STAGE_CLEARED_WITH_HINT_FORMAT, KEY_STAGE_FAILED_TRIES_FORMAT}) {
        // Splits the format around its three-character hole. For "stage_12_best_score" the head is
        // "stage_", the tail is "_best_score" and "12" is left to parse. Requiring a key longer
        // than both together rules out an empty number and an overlap of head and tail.
        const size_t hole = format.find("{0}");
        const std::string_view head = format.substr(0, hole), tail = format.substr(hole + 3);
        if (key.size() > head.size() + tail.size() && key.starts_with(head) && key.ends_with(tail) &&
            engine::ParseInt(key.substr(head.size(), key.size() - head.size() - tail.size())))
            return true;
    }
    // "stage_{0}_level_{1}_cleared"
    constexpr std::string_view PREFIX = "stage_", MIDDLE = "_level_", SUFFIX = "_cleared";
    if (!key.starts_with(PREFIX) || !key.ends_with(SUFFIX)) return false;
    // "stage_3_level_5_cleared" leaves "3_level_5". In "stage_cleared" prefix and suffix share an
    // underscore, so the count wraps to npos and leaves "cleared", which has no middle part and is
    // refused below.
    std::string_view numbers = key.substr(PREFIX.size(), key.size() - PREFIX.size() - SUFFIX.size());
    size_t middle = numbers.find(MIDDLE);
    return middle != std::string_view::npos && engine::ParseInt(numbers.substr(0, middle)) &&
           engine::ParseInt(numbers.substr(middle + MIDDLE.size()));
}

void Consts::DeclareStoreTypes() { engine::Settings::DeclareIntKeys(&Consts::HoldsInt); }

std::string Consts::ResolveLink(const char* environmentVariable, std::string_view settingsKey,
                                std::string_view builtIn) {
    if (const char* value = std::getenv(environmentVariable); value && *value) return value;
    std::string stored = engine::Settings::GetString(settingsKey, "");
    if (!stored.empty()) return stored;
    return std::string(builtIn);
}

engine::AppIdentity Consts::AppIdentity() { return {APP_NAME, APP_NAME, APP_ENV_PREFIX, CHEESEPOT_INSTALLED_ASSETS}; }

const std::string& Consts::TWITTER_URL() {
    static const std::string url = ResolveLink(ENV_TWITTER_URL, KEY_TWITTER_URL, BUILTIN_TWITTER_URL);
    return url;
}

const std::string& Consts::REVIEW_URL() {
    static const std::string url = ResolveLink(ENV_REVIEW_URL, KEY_REVIEW_URL, BUILTIN_REVIEW_URL);
    return url;
}

const std::string& Consts::STORE_URL() {
    static const std::string url = ResolveLink(ENV_STORE_URL, KEY_STORE_URL, BUILTIN_STORE_URL);
    return url;
}

std::string Consts::ShareContentWithStoreLink(std::string_view storeUrl) {
    std::string text;
    text += engine::Tr("寒い夜はミルネラと鍋、作らない？\n前代未聞の飯テロパズル！");
    // The {0} stays in the returned text for the caller to fill with the stage title.
    text += "\n{0}\n";
    text += storeUrl;
    text += "\n";
    text += engine::Tr("#RODEVEVUZ #ミルネラ鍋 #飯テロ #デブ活");
    return text;
}

std::string Consts::TWITTER_SHARE_CONTENT() { return ShareContentWithStoreLink(STORE_URL()); }

}  // namespace cheesepot
