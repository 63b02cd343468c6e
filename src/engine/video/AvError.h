#pragma once
// Helpers shared by the video reader and writer around FFmpeg's C interface.
#include <string>

namespace engine::video_detail {

// The library's text for an error code ("Invalid data found when processing input").
std::string AvErrorText(int code);

// FFmpeg's own log lines are switched off once: what fails reaches the game as an error value.
void QuietLibraryLog();

}  // namespace engine::video_detail
