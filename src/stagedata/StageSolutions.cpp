/*
 * Reads swipes from text and loads the recorded solutions of a folder into a map by stage.
 * LoadRecordedSolutions passes each swipe string to ParseSwipe, which reads its numbers with
 * ParseFloat; an error at any level ends the load, so no partial map is returned. Loaded swipes
 * keep a missing time as missing, and TimedSwipes is the separate step that fills it in.
 */
#include "stagedata/StageSolutions.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include <nlohmann/json.hpp>

#include "engine/core/Text.h"
#include "engine/platform/Paths.h"
#include "engine/platform/Resources.h"

namespace cheesepot {
namespace {
// The number must fill the whole trimmed text, so "1.5x" is refused, and so is "+1", since
// from_chars takes no plus sign. from_chars does accept "inf" and "nan", hence the isfinite test.
std::optional<float> ParseFloat(std::string_view text) {
    text = engine::Trim(text);
    if (text.empty()) return std::nullopt;
    float value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size() || !std::isfinite(value)) return std::nullopt;
    return value;
}
}  // namespace

// Each missing time counts from the swipe before it, whether that one's time was written or filled
// in: none, 4, none becomes 1.5, 4, 5.5. Written times are neither sorted nor checked for going
// back.
std::vector<ScriptedSwipe> TimedSwipes(std::vector<ScriptedSwipe> swipes) {
    double at = 0;
    for (auto& swipe : swipes) {
        at = swipe.at.value_or(at + DEFAULT_SWIPE_GAP);
        swipe.at = at;
    }
    return swipes;
}

engine::Result<ScriptedSwipe> ParseSwipe(const std::string& text) {
    std::string coordinates = text;
    ScriptedSwipe swipe;
    if (auto at = text.find('@'); at != std::string::npos) {
        coordinates = text.substr(0, at);
        // Everything after the first "@" must be one number, so a second "@" makes the time
        // invalid.
        auto time = ParseFloat(std::string_view(text).substr(at + 1));
        if (!time || *time < 0) return engine::Error{"bad swipe time in \"" + text + "\""};
        swipe.at = *time;
    }
    auto parts = engine::Split(coordinates, ',');
    if (parts.size() != 4) return engine::Error{"a swipe is X1,Y1,X2,Y2[@T], got \"" + text + "\""};
    float v[4];
    for (int i = 0; i < 4; ++i) {
        auto parsed = ParseFloat(parts[i]);
        if (!parsed) return engine::Error{"bad number \"" + parts[i] + "\" in swipe \"" + text + "\""};
        v[i] = *parsed;
    }
    swipe.from = {v[0], v[1]};
    swipe.to = {v[2], v[3]};
    return swipe;
}

std::filesystem::path RecordedSolutionFolder() { return engine::Paths::AssetPath() / RECORDED_SOLUTION_FOLDER; }

engine::Result<std::map<int, RecordedSolution>> LoadRecordedSolutions(const std::filesystem::path& folder) {
    std::map<int, RecordedSolution> solutions;
    std::error_code ec;
    if (!std::filesystem::is_directory(folder, ec)) return engine::Error{"no solution folder " + folder.string()};
    std::vector<std::filesystem::path> files;
    for (auto& entry : std::filesystem::directory_iterator(folder, ec))
        if (entry.path().extension() == ".json") files.push_back(entry.path());
    // Directory iteration has no set order. Sorting makes the result repeatable when two files
    // hold the same stage, and also which broken file is reported first.
    std::sort(files.begin(), files.end());
    for (auto& file : files) {
        auto text = engine::ReadTextFile(file);
        if (!text) return engine::Error{text.ErrorText()};
        // The false argument turns exceptions off: malformed text comes back as a discarded value,
        // tested on the next line.
        auto json = nlohmann::json::parse(*text, nullptr, false);
        if (json.is_discarded() || !json.is_array()) return engine::Error{file.string() + " is not a list of solutions"};
        for (auto& item : json) {
            // The short-circuit order matters: each key is known to exist before its value's type
            // is looked at.
            if (!item.is_object() || !item.contains("stage") || !item["stage"].is_number_integer() ||
                !item.contains("swipes") || !item["swipes"].is_array())
                return engine::Error{file.string() + " has an entry without a stage and its swipes"};
            RecordedSolution solution;
            solution.stage = item["stage"].get<int>();
            if (auto seconds = item.find("seconds"); seconds != item.end()) {
                // Zero and negative lengths are refused; without the key, the default of 60 stays.
                if (!seconds->is_number() || seconds->get<double>() <= 0)
                    return engine::Error{file.string() + ": stage " + std::to_string(solution.stage) +
                                         " has a bad \"seconds\""};
                solution.seconds = seconds->get<double>();
            }
            if (auto idea = item.find("idea"); idea != item.end()) {
                if (!idea->is_string())
                    return engine::Error{file.string() + ": stage " + std::to_string(solution.stage) +
                                         " has an \"idea\" that is not a text"};
                solution.idea = idea->get<std::string>();
            }
            for (auto& written : item["swipes"]) {
                auto swipe = written.is_string() ? ParseSwipe(written.get<std::string>())
                                              : engine::Result<ScriptedSwipe>(engine::Error{"a swipe is a string"});
                if (!swipe) return engine::Error{file.string() + ": " + swipe.ErrorText()};
                solution.swipes.push_back(*swipe);
            }
            // A stage listed twice keeps its last entry, which replaces the earlier one whole
            // rather than merging swipes.
            solutions[solution.stage] = std::move(solution);
        }
    }
    return solutions;
}

}  // namespace cheesepot
