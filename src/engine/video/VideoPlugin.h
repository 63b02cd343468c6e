#pragma once
// The video plugin's codecs, loaded on first use.
#include "engine/core/Result.h"
#include "engine/video/VideoCodecs.h"

namespace engine::video_detail {

// The codecs, or why the plugin cannot be loaded (the same answer for the whole run).
Result<VideoCodecs*> Codecs();

}  // namespace engine::video_detail
