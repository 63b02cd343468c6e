#include "stagedata/Consts.h"

#include <cstdlib>

#include "engine/platform/Settings.h"

namespace cheesepot {

std::string Consts::ResolveLink(const char* environmentVariable, std::string_view settingsKey,
                                std::string_view builtIn) {
    if (const char* value = std::getenv(environmentVariable); value && *value) return value;
    std::string stored = engine::Settings::GetString(settingsKey, "");
    if (!stored.empty()) return stored;
    return std::string(builtIn);
}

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
    text += "寒い夜はミルネラと鍋、作らない？\n";
    text += "前代未聞の飯テロパズル！\n";
    text += " {0} \n";
    text += " ";
    text += storeUrl;
    text += " \n";
    text += "#RODEVEVUZ #ミルネラ鍋 #飯テロ #デブ活";
    return text;
}

const std::string& Consts::TWITTER_SHARE_CONTENT() {
    static const std::string text = ShareContentWithStoreLink(STORE_URL());
    return text;
}

}  // namespace cheesepot
