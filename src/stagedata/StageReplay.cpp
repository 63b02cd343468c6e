/*
 * Writes a recorded stage play as text that also parses as an input script, reads such text back,
 * and stores it under a path built from the stage number. ToText and Parse mirror each other: cuts
 * travel as swipe lines and the other recorded values in comment lines, so a change to one side
 * needs the same change in the other. Both loaders parse first and then compare the stored digest
 * with one computed from the current level text. On a mismatch the per-stage loader removes the
 * file and reports none, while the loader for a named file returns an error.
 */
#include "stagedata/StageReplay.h"

#include <cmath>
#include <cstdio>
#include <system_error>

#include "engine/core/Log.h"
#include "engine/core/Text.h"
#include "engine/input/InputScript.h"
#include "engine/platform/Paths.h"
#include "engine/platform/Resources.h"
#include "stagedata/LevelFile.h"
#include "stagedata/LevelManager.h"

namespace cheesepot {

namespace {
// Starts with "#", so the input script parser can pass over it as a comment. Parse wants it at the
// very first byte of the text.
constexpr std::string_view MAGIC = "# cheesepot replay";

// Seventeen significant digits bring a finite double back unchanged when read, which the clocks
// and swipe positions rely on.
std::string Exact(double value) {
    char text[40];
    std::snprintf(text, sizeof text, "%.17g", value);
    return text;
}

// Nine significant digits do the same for a float; widening it to double for snprintf is exact.
std::string Fixed(float value) {
    char text[40];
    std::snprintf(text, sizeof text, "%.9g", static_cast<double>(value));
    return text;
}

// The words of a comment line after "#".
std::vector<std::string> Words(std::string_view line) {
    // The caller has checked that the line starts with "#", so substr(1) is in range. Empty pieces
    // from repeated blanks are dropped, because Parse checks exact word counts.
    std::vector<std::string> words;
    for (auto& word : engine::Split(engine::Trim(line.substr(1)), ' '))
        if (!word.empty()) words.push_back(word);
    return words;
}

// Each byte is XORed in before the multiplication, which wraps modulo 2^64. Reading as unsigned
// char keeps bytes above 127 from being sign-extended. Stored digests depend on both constants:
// with other values saved replays would stop matching, and LoadStageReplay would remove them.
uint64_t Fnv1a(std::string_view text) {
    uint64_t hash = 1469598103934665603ull;
    for (unsigned char c : text) {
        hash ^= c;
        hash *= 1099511628211ull;
    }
    return hash;
}
}  // namespace

std::string StageReplay::ToText() const {
    std::string text(MAGIC);
    // Parse counts the words of this line and the next, so digest, result and hash must each be
    // one non-empty word. An empty digest would leave seven words instead of eight, and the replay
    // would be refused.
    text += "\n# stage " + std::to_string(stage) + " retry " + (retry ? "1" : "0") + " digest " + digest + " seed " +
            std::to_string(seed) + "\n";
    text += "# result " + result + " score " + std::to_string(score) + " stars " + std::to_string(stars) + " frame " +
            std::to_string(resultFrame) + " hash " + hash + "\n";
    text += "# clock " + Exact(gameTime) + " " + Exact(fixedTime) + " " + Exact(accumulator) + " " + Exact(realTime) + "\n";
    for (const Change& c : timeScales) text += "# time_scale " + std::to_string(c.frame) + " " + Fixed(c.value) + "\n";
    for (const Change& c : touches) text += "# touch " + std::to_string(c.frame) + " " + (c.value > 0 ? "1" : "0") + "\n";
    std::string lines;
    for (const Swipe& s : swipes) {
        // A cut on frame 119 is released at 120 / 60 = 2 s, so its line starts at 1.9 s and lasts
        // 0.1 s. Parse gets the frame back as round(2 / STEP) - 1 = 119.
        const double release = static_cast<double>(s.frame + 1) * STEP;
        lines += Exact(release - SWIPE_SECONDS) + " swipe " + Exact(ReferenceX(s.from.x)) + " " +
                Exact(ReferenceY(s.from.y)) + " " + Exact(ReferenceX(s.to.x)) + " " + Exact(ReferenceY(s.to.y)) + " " +
                Exact(SWIPE_SECONDS) + "\n";
    }
    // Played as a script, the run lasts until the result screen shows.
    lines += Exact(static_cast<double>(resultFrame + 1) * STEP + RESULT_SHOWN_SECONDS) + " expect stage " +
             std::to_string(stage) + "\n";
    return text + lines;
}

// Reads the text in three passes: the script parser checks it as a whole, the first loop takes the
// comment lines, and the last loop takes the swipes. The first error ends the reading, so the
// caller gets a complete replay or none.
engine::Result<StageReplay> StageReplay::Parse(std::string_view text) {
    if (!text.starts_with(MAGIC)) return engine::Error{"not a replay (its first line is not \"" + std::string(MAGIC) + "\")"};
    auto script = engine::ParseInputScript(text, "replay");
    if (!script) return engine::Error{script.ErrorText()};
    StageReplay replay;
    bool header = false, outcome = false;
    int lineNumber = 0;
    for (auto line : engine::SplitViews(text, '\n')) {
        ++lineNumber;
        line = engine::Trim(line);
        if (!line.starts_with("#")) continue;
        auto w = Words(line);
        auto bad = [&](const std::string& what) {
            return engine::Error{"replay:" + std::to_string(lineNumber) + ": " + what};
        };
        if (w.empty() || (w[0] == "cheesepot" && lineNumber == 1)) continue;
        if (w[0] == "stage") {
            // A wrong word count leaves all three numbers empty, so the test below stops at !stage
            // before it indexes w. A repeated stage line replaces the values of the earlier one.
            auto stage = w.size() == 8 ? engine::ParseInt(w[1]) : std::nullopt;
            auto retry = w.size() == 8 ? engine::ParseInt(w[3]) : std::nullopt;
            auto seed = w.size() == 8 ? engine::ParseUnsigned(w[7]) : std::nullopt;
            if (!stage || *stage < 1 || w[2] != "retry" || !retry || (*retry != 0 && *retry != 1) || w[4] != "digest" ||
                w[6] != "seed" || !seed)
                return bad("expected \"# stage G retry 0|1 digest HEX seed N\"");
            replay.stage = *stage;
            replay.retry = *retry == 1;
            replay.digest = w[5];
            replay.seed = *seed;
            header = true;
        } else if (w[0] == "result") {
            auto score = w.size() == 10 ? engine::ParseInt(w[3]) : std::nullopt;
            auto stars = w.size() == 10 ? engine::ParseInt(w[5]) : std::nullopt;
            auto frame = w.size() == 10 ? engine::ParseInt(w[7]) : std::nullopt;
            if (!score || !stars || !frame || *frame < 0 || w[2] != "score" || w[4] != "stars" || w[6] != "frame" ||
                w[8] != "hash")
                return bad("expected \"# result NAME score S stars N frame F hash H\"");
            replay.result = w[1];
            replay.score = *score;
            replay.stars = *stars;
            replay.resultFrame = *frame;
            replay.hash = w[9];
            outcome = true;
        } else if (w[0] == "clock") {
            double v[4];
            for (int i = 0; i < 4; ++i) {
                // The count is tested before w[1 + i] is read. Unlike the stage and result lines,
                // this one is optional: without it the four clocks stay 0.
                auto number = w.size() == 5 ? engine::ParseNumber(w[1 + i]) : std::nullopt;
                if (!number) return bad("expected \"# clock TIME FIXED_TIME ACCUMULATOR REAL\"");
                v[i] = *number;
            }
            replay.gameTime = v[0];
            replay.fixedTime = v[1];
            replay.accumulator = v[2];
            replay.realTime = v[3];
        } else if (w[0] == "time_scale" || w[0] == "touch") {
            auto frame = w.size() == 3 ? engine::ParseInt(w[1]) : std::nullopt;
            auto value = w.size() == 3 ? engine::ParseNumber(w[2]) : std::nullopt;
            if (!frame || *frame < 0 || !value || *value < 0) return bad("expected \"# " + w[0] + " FRAME VALUE\"");
            auto& list = w[0] == "touch" ? replay.touches : replay.timeScales;
            // Several changes on one frame are accepted: 10 then 10 passes, 10 then 9 is an error.
            // Time scales and touches are each checked against their own list.
            if (!list.empty() && list.back().frame > *frame) return bad("frames go back");
            list.push_back({*frame, static_cast<float>(*value)});
        }
    }
    if (!header) return engine::Error{"replay: no \"# stage\" line"};
    if (!outcome) return engine::Error{"replay: no \"# result\" line"};
    // StageReplay has no field for a tap, a key or typed text, so such input would be lost on
    // loading; it is refused with its line number instead.
    for (const auto& event : script->events)
        if (event.action == engine::ScriptAction::Tap || event.action == engine::ScriptAction::Key ||
            event.action == engine::ScriptAction::Type)
            return engine::Error{"replay:" + std::to_string(event.line) +
                                 ": a replay holds swipes, expectations, shots and a quit, no other input"};
    // The swipes again, their numbers read in double precision (the script keeps floats).
    for (auto line : engine::SplitViews(text, '\n')) {
        if (auto hash = line.find('#'); hash != std::string_view::npos) line = line.substr(0, hash);
        std::vector<double> v;
        for (auto& word : engine::Split(engine::Trim(line), ' '))
            if (!word.empty() && word != "swipe") v.push_back(engine::ParseNumber(word).value_or(0));
        // Start, four coordinates and duration make six values. "T expect stage G" gives four, its
        // words counting as 0, and is passed over.
        if (v.size() != 6) continue;
        // The sum of two decimals can land just beside a whole frame, so round picks the nearest
        // where a plain cast could fall one short. A release at time 0 gives -1 and is refused.
        const double release = std::round((v[0] + v[5]) / STEP) - 1;
        if (release < 0) return engine::Error{"replay: a swipe before the stage"};
        Swipe swipe;
        swipe.frame = static_cast<long long>(release);
        // Reference x 588 becomes (588 - 540) / 192 = 0.25. The y axis is flipped, so 768 becomes
        // (960 - 768) / 192 = 1.
        swipe.from = {WorldX(v[1]), WorldY(v[2])};
        swipe.to = {WorldX(v[3]), WorldY(v[4])};
        replay.swipes.push_back(swipe);
    }
    return replay;
}

std::filesystem::path StageReplayPath(int globalStage) {
    return engine::Paths::PersistentDataPath() / engine::Format(STAGE_REPLAY_FILE_FORMAT, globalStage);
}

engine::Result<std::optional<StageReplay>> LoadStageReplay(int globalStage) {
    const auto path = StageReplayPath(globalStage);
    std::error_code ec;
    // With an error code, exists also answers false when the path cannot be examined, so that case
    // counts as no replay too.
    if (!std::filesystem::exists(path, ec)) return std::optional<StageReplay>();
    auto text = engine::ReadTextFile(path);
    if (!text) return engine::Error{text.ErrorText()};
    auto replay = StageReplay::Parse(*text);
    if (!replay) return engine::Error{path.string() + ": " + replay.ErrorText()};
    // Tested before the digest, so a file holding another stage's replay is reported and kept, not
    // removed as outdated.
    if (replay->stage != globalStage)
        return engine::Error{path.string() + ": a replay of stage " + std::to_string(replay->stage)};
    if (replay->digest != StageDigest(globalStage).value_or("")) {
        engine::Log::Info("The replay of stage " + std::to_string(globalStage) +
                          " was made on another layout of the stage; it is discarded");
        // A failed removal is ignored: the caller still gets none, and the next load compares the
        // digest again.
        std::filesystem::remove(path, ec);
        return std::optional<StageReplay>();
    }
    return std::optional<StageReplay>(std::move(*replay));
}

engine::Result<StageReplay> LoadStageReplayFile(const std::filesystem::path& file) {
    auto text = engine::ReadTextFile(file);
    if (!text) return engine::Error{text.ErrorText()};
    auto replay = StageReplay::Parse(*text);
    if (!replay) return engine::Error{file.string() + ": " + replay.ErrorText()};
    // The stage number comes from the file itself, so there is no requested stage to check it
    // against.
    if (replay->digest != StageDigest(replay->stage).value_or(""))
        return engine::Error{file.string() + ": stage " + std::to_string(replay->stage) +
                             " has another layout than the one it was recorded on"};
    return replay;
}

engine::Status SaveStageReplay(const StageReplay& replay) {
    return engine::WriteFileAtomically(StageReplayPath(replay.stage), replay.ToText());
}

// Hashes the entry's text, not its parsed values: writing 1.0 for 1 in the level file changes the
// digest, while blanks around the entry are trimmed first and do not.
std::optional<std::string> StageDigest(int globalStage) {
    auto text = LevelManager::LevelTextOf(globalStage);
    if (!text) return std::nullopt;
    for (std::string_view entry : LevelFile::SplitEntries(*text)) {
        auto record = LevelFile::ParseEntry(entry);
        // Entries that do not parse are skipped, and the first one carrying this number decides.
        if (!record || record->levelNumber != globalStage) continue;
        char digest[20];
        // Zero padding keeps the width at 16 digits, which with the terminator take 17 of the 20
        // bytes.
        std::snprintf(digest, sizeof digest, "%016llx", static_cast<unsigned long long>(Fnv1a(engine::Trim(entry))));
        return std::string(digest);
    }
    return std::nullopt;
}

}  // namespace cheesepot
