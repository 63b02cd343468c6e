#pragma once
// A recorded play of one stage and its file: the last replay of each stage lives in the data
// folder as "replay_stage_{G}.txt", an input script whose swipe lines are the play's cuts and
// whose comment lines hold the rest:
//
//   # cheesepot replay
//   # stage G retry 0|1 digest HEX seed N
//   # result CLEARED score S stars N frame F hash H
//   # clock TIME FIXED_TIME ACCUMULATOR REAL   the engine's clocks when the stage began
//   # time_scale FRAME SCALE       the scale frame FRAME of the stage ran with, from then on
//   # touch FRAME 0|1              whether a finger was down, from that frame on
//   T swipe X1 Y1 X2 Y2 DURATION   a cut released on stage frame round((T + DURATION) / STEP) - 1
//   T expect stage G               the last line: a run of the script lasts until the result shows
//
// Frames count from the stage's first frame (0); a swipe's times and reference pixels are written
// with every digit, so the world points read back are those of the play. The digest is that of
// the stage's record in the level file when the play was made: a replay of a changed layout is
// no replay of it.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Result.h"

namespace cheesepot {

struct StageReplay {
    static constexpr double STEP = 1.0 / 60.0;
    static constexpr double SWIPE_SECONDS = 0.1;  // of a swipe line; only its release counts
    static constexpr double RESULT_SHOWN_SECONDS = 5;  // from the result to the script's end

    int stage = 0;  // global stage index
    bool retry = false;
    std::string digest;
    uint64_t seed = 0;
    // The engine's clocks at the stage's first frame: a replay starts from the same ones, so
    // that every wait ends on the same frame.
    double gameTime = 0, fixedTime = 0, accumulator = 0, realTime = 0;

    struct Swipe {
        long long frame = 0;  // the frame the cut is made on
        engine::Vec2 from, to;  // world units
    };
    struct Change {
        long long frame = 0;
        float value = 0;
    };
    std::vector<Swipe> swipes;
    std::vector<Change> timeScales;  // frames in increasing order
    std::vector<Change> touches;     // 1: a finger down from that frame on, 0: none

    // The outcome the play reached.
    std::string result = "PLAYING";
    int score = 0;
    int stars = 0;
    long long resultFrame = 0;
    std::string hash;

    std::string ToText() const;
    static engine::Result<StageReplay> Parse(std::string_view text);

    // The world point of a reference pixel of the 1080 × 1920 frame and back (the gameplay camera
    // shows 10 units over its height), exact both ways for the values a float holds.
    static double ReferenceX(float worldX) { return 540.0 + static_cast<double>(worldX) * 192.0; }
    static double ReferenceY(float worldY) { return 960.0 - static_cast<double>(worldY) * 192.0; }
    static float WorldX(double referenceX) { return static_cast<float>((referenceX - 540.0) / 192.0); }
    static float WorldY(double referenceY) { return static_cast<float>((960.0 - referenceY) / 192.0); }
};

inline constexpr std::string_view STAGE_REPLAY_FILE_FORMAT = "replay_stage_{0}.txt";
std::filesystem::path StageReplayPath(int globalStage);

// The stage's last replay: none when there is no file, or when its stage's layout changed since
// (the file is removed then); an error, with the file left as it is, when it does not read.
engine::Result<std::optional<StageReplay>> LoadStageReplay(int globalStage);
// The same for a replay file given by name (a changed layout is an error then; nothing is removed).
engine::Result<StageReplay> LoadStageReplayFile(const std::filesystem::path& file);
// Written atomically over the stage's last replay.
engine::Status SaveStageReplay(const StageReplay& replay);

// 16 hex digits naming the stage's record text in the level file; none without the record.
std::optional<std::string> StageDigest(int globalStage);

}  // namespace cheesepot
