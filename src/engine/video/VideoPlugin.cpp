/*
 * Loads the video plugin, calls its entry function for the codecs and turns a failure of either
 * step into an error text.
 */
#include "engine/video/VideoPlugin.h"

#include <string>

#include "engine/core/Plugin.h"

namespace engine::video_detail {

Result<VideoCodecs*> Codecs() {
    // The initializer runs once, even with concurrent first callers, so a failure is kept and not
    // retried.
    static const Result<VideoCodecs*> codecs = []() -> Result<VideoCodecs*> {
        const PluginSymbol symbol = LoadPluginSymbol(VIDEO_PLUGIN_FILE, VIDEO_PLUGIN_ENTRY);
        if (!symbol.address) return Error{"no video codecs (" + symbol.why + ")"};
        VideoCodecs* found = reinterpret_cast<VideoCodecsEntry>(symbol.address)();
        if (!found) return Error{std::string("no video codecs (") + VIDEO_PLUGIN_FILE + " gave none)"};
        return found;
    }();
    return codecs;
}

}  // namespace engine::video_detail
