/*
 * Finds stage records, converts between stage numberings and keeps the player's progress. Stages
 * are named either by a global number from 1 or by a level from 0 with a stage from 1 inside it,
 * and the conversions between the two rest on the STAGES_PER_LEVEL table. A lookup tries the
 * player's own stages when the number is in their range, then the level file, read from its
 * persistent copy only while that equals the resource. Progress lives in Settings as integers
 * under formatted keys; stars, scores and tries are brought into range when read, not when
 * written.
 */
#include "stagedata/LevelManager.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Text.h"
#include "engine/platform/Paths.h"
#include "engine/platform/Resources.h"
#include "engine/platform/Settings.h"
#include "stagedata/Consts.h"
#include "stagedata/HtmlColor.h"
#include "stagedata/LevelFile.h"
#include "stagedata/PlayerStages.h"

namespace cheesepot {

using engine::Format;
using engine::Log;
using engine::Settings;

// ----- level file -----

std::filesystem::path LevelManager::PersistentLevelCopyPath() {
    return engine::Paths::PersistentDataPath() / PERSISTENT_LEVEL_FILE_NAME;
}

// Copies the text unparsed and unchanged, since LevelTextForLookups accepts the copy only if it
// equals the resource. A failure is both logged and returned.
engine::Status LevelManager::WritePersistentLevelCopy() {
    auto text = engine::Resources::LoadText(LevelResourcePath);
    if (!text) {
        Log::Error(Format("Level file not copied: {0}", text.ErrorText()));
        return engine::Error{text.ErrorText()};
    }
    auto path = PersistentLevelCopyPath();
    auto written = engine::WriteFileAtomically(path, *text);
    if (!written) Log::Error(Format("Level file not copied to {0}: {1}", path.string(), written.ErrorText()));
    return written;
}

namespace {
std::string& LastLookupWarning() {
    static std::string text;
    return text;
}

// Says why lookups left the copy once per reason and run, not at every lookup.
void WarnOnce(const std::string& text) {
    // Only the latest text is remembered: the same reason twice in a row is logged once, but one
    // that comes back after a different reason is logged again.
    if (text == LastLookupWarning()) return;
    LastLookupWarning() = text;
    Log::Warning(text);
}
}  // namespace

// After this the next lookup that cannot use the copy warns again, even for the reason logged
// last.
void LevelManager::ForgetLookupWarnings() { LastLookupWarning().clear(); }

// Whatever the source, a successful result has the same content as the resource. Without a
// readable resource there is nothing to compare the copy with, so the lookup fails even if a copy
// exists.
engine::Result<std::string> LevelManager::LevelTextForLookups() {
    auto resource = engine::Resources::LoadText(LevelResourcePath);
    const auto copyPath = PersistentLevelCopyPath();
    if (!resource) {
        // The error_code form keeps exists from throwing; a path that cannot be examined just goes
        // without the warning.
        if (std::error_code ec; std::filesystem::exists(copyPath, ec))
            WarnOnce(Format("Level file unreadable ({0}); the old copy {1} is not used", resource.ErrorText(),
                            copyPath.string()));
        return engine::Error{Format("the level file is unreadable ({0})", resource.ErrorText())};
    }
    auto copy = engine::ReadTextFile(copyPath);
    if (copy && *copy == *resource) return copy;
    // A copy that could not be refreshed (read-only folder, full disk) must not hold stages the
    // count does not know: the level file itself is read instead.
    WarnOnce(Format("Level file copy {0} {1}; stages are read from the level file itself", copyPath.string(),
                    !copy          ? "is unreadable (" + copy.ErrorText() + ")"
                    : copy->empty() ? std::string("is empty")
                                    : std::string("is out of date")));
    return resource;
}

// Gives the whole text holding the stage, not its record, and chooses the source in the same order
// as GetStageData.
engine::Result<std::string> LevelManager::LevelTextOf(int globalStageNumber) {
    // A player's number not among the player's stages may still be in the level file (one given
    // to the solver's workers, which have no stages of the player's).
    if (PlayerStages::IsPlayerStage(globalStageNumber) && PlayerStages::Find(globalStageNumber)) return PlayerStages::Text();
    return LevelTextForLookups();
}

std::optional<LevelData> LevelManager::GetStageData(int globalStageNumber) {
    if (PlayerStages::IsPlayerStage(globalStageNumber))
        if (auto found = PlayerStages::Find(globalStageNumber)) return found;
    auto text = LevelTextForLookups();
    // Empty results have two causes: an unreadable level file, logged here, and a number that no
    // readable record carries, for which no line is written here.
    if (!text) {
        Log::Error(Format("No stage {0}: {1}", globalStageNumber, text.ErrorText()));
        return std::nullopt;
    }
    return LevelFile::FindStage(*text, globalStageNumber);
}

std::optional<LevelData> LevelManager::GetStageData(int levelIndex, int stageIndex) {
    return GetStageData(ConvertLevelAndStageIndexToGlobalStageIndex(levelIndex, stageIndex));
}

// Counts entries without parsing them, so an unreadable record still counts. The player's stages
// are not included.
int LevelManager::GetTotalStageCount() {
    auto text = engine::Resources::LoadText(LevelResourcePath);
    if (!text) {
        Log::Error(Format("Level file unreadable, counting no stages: {0}", text.ErrorText()));
        return 0;
    }
    return LevelFile::CountEntries(*text);
}

// ----- numbering -----

int LevelManager::StagesBefore(int count) {
    // The loop bound keeps the index inside the table: a count past its end gives the total of all
    // levels, and a negative one gives 0.
    int sum = 0;
    for (int i = 0; i < std::min(count, NumberOfLevels()); ++i) sum += STAGES_PER_LEVEL[i];
    return sum;
}

int LevelManager::ConvertLevelAndStageIndexToGlobalStageIndex(int levelIndex, int stageIndex) {
    if (levelIndex < 0) return 1;
    // The player's own stages have their own range; (5, 0) stays the game's last stage.
    if (levelIndex == PlayerStages::LEVEL_INDEX && stageIndex > 0) return PlayerStages::GlobalOf(stageIndex);
    // If the first two levels had 10 and 20 stages, level 1 stage 5 would be 10 + 5 = 15. Stage 0
    // of a level gives the last stage of the level before it: level 1 stage 0 is 10.
    return stageIndex + StagesBefore(levelIndex);
}

StageOfLevel LevelManager::ConvertGlobalStageToStageOfLevelIndex(int globalStageIndex) {
    int rest = globalStageIndex;
    for (int i = 0; i < NumberOfLevels(); ++i) {
        // With levels of 10 and 20 stages, 15 leaves 5, then -15, and adding 20 back gives level 1
        // stage 5. The last stage of a level comes out as stage 0 of the next: 10 gives level 1
        // stage 0. LevelAndStageOfGlobalStage turns that into the form shown to players.
        rest -= STAGES_PER_LEVEL[i];
        if (rest < 0) return {i, rest + STAGES_PER_LEVEL[i]};
    }
    return {NumberOfLevels(), 0};
}

StageOfLevel LevelManager::LevelAndStageOfGlobalStage(int globalStageIndex) {
    if (PlayerStages::IsPlayerStage(globalStageIndex))
        return {PlayerStages::LEVEL_INDEX, PlayerStages::NumberOf(globalStageIndex)};
    const int last = NumberOfLevels() - 1;
    // Records past the table's stages belong to the last level, numbered on from its end.
    if (globalStageIndex > StagesBefore(NumberOfLevels())) return {last, globalStageIndex - StagesBefore(last)};
    StageOfLevel level = ConvertGlobalStageToStageOfLevelIndex(globalStageIndex);
    // Stage 0 becomes the last stage of the level before: with 10 stages in level 0, global 10
    // goes from (1, 0) to (0, 10). Global 0 is left as it is, since no level comes before it.
    if (level.y == 0 && globalStageIndex > 0) level = {level.x - 1, GetNumOfStagesOfLevel(level.x - 1)};
    return level;
}

bool LevelManager::StageExists(int globalStageNumber) {
    if (PlayerStages::IsPlayerStage(globalStageNumber) && PlayerStages::Find(globalStageNumber)) return true;
    // Reads the resource directly, so a stale copy causes no warning here.
    auto text = engine::Resources::LoadText(LevelResourcePath);
    return text && LevelFile::FindStage(*text, globalStageNumber).has_value();
}

std::optional<std::string> LevelManager::WhyNoLevelFile() {
    if (engine::Resources::Find(LevelResourcePath)) return std::nullopt;
    return "the level file is missing: " + engine::Resources::LookedFor(LevelResourcePath, ".json").string();
}

// The order matters: StageExists is also false when the level file cannot be loaded, so a missing
// file is named before the number is blamed. A number in the player's range gets a message naming
// both places searched.
std::optional<std::string> LevelManager::WhyNoStage(int globalStageNumber) {
    if (StageExists(globalStageNumber)) return std::nullopt;
    if (PlayerStages::IsPlayerStage(globalStageNumber))
        return engine::Format("no stage {0} among the player's stages ({1}) or in the level file", globalStageNumber,
                              PlayerStages::FilePath().string());
    if (auto missing = WhyNoLevelFile()) return missing;
    return engine::Format("no stage {0} in the level file", globalStageNumber);
}

// An index outside the table counts as a level of one stage, so NextStage moves on from it after
// stage 1.
int LevelManager::GetNumOfStagesOfLevel(int levelIndex) {
    if (levelIndex < 0 || levelIndex >= NumberOfLevels()) return 1;
    return STAGES_PER_LEVEL[levelIndex];
}

bool LevelManager::IsMaxGlobalStage(int globalStageNumber) {
    // The player's stages are played in their file's order, and end with its last.
    if (PlayerStages::IsPlayerStage(globalStageNumber)) return !PlayerStages::After(globalStageNumber);
    // Compares with the number of entries, not the table's total, so records beyond the table are
    // included. This relies on the file numbering its stages from 1 without gaps.
    return globalStageNumber == GetTotalStageCount();
}

bool LevelManager::IsMaxGlobalStage(int levelIndex, int stageIndex) {
    return IsMaxGlobalStage(ConvertLevelAndStageIndexToGlobalStageIndex(levelIndex, stageIndex));
}

bool LevelManager::IsMaxStageOfLevel(int levelIndex, int stageIndex) {
    if (levelIndex < 0) return false;
    // With levels of 10 and 20 stages, level 1 stage 20 converts to 30, which equals the 30 stages
    // before level 2.
    return ConvertLevelAndStageIndexToGlobalStageIndex(levelIndex, stageIndex) == StagesBefore(levelIndex + 1);
}

// ----- progress -----

std::string LevelManager::StarKey(int stageNumber, int levelIndex) {
    // Takes the stage before the level, as StarAchieved does, while IsStageUnlocked and
    // MarkStageAsSolved take the level first. All are ints, so a swapped call compiles and reads
    // another key.
    return Format(STAGE_OF_LEVEL_CLEARED_FORMAT_KEY, stageNumber, levelIndex);
}

int LevelManager::StarAchieved(int stageNumber, int levelNumber) {
    if (stageNumber <= 0 || levelNumber < 0) return 0;
    // A hand-edited store may hold any int: a stage has 0 to 3 stars, so sums stay small.
    return std::clamp(Settings::GetInt(StarKey(stageNumber, levelNumber), 0), 0, MAX_STARS);
}

int LevelManager::StarAchievedOnLevel(int levelNumber) {
    if (levelNumber == PlayerStages::LEVEL_INDEX) return PlayerStages::StarsCollected();
    if (levelNumber < 0 || levelNumber >= NumberOfLevels()) return 0;
    int sum = 0;
    for (int stage = 1; stage <= STAGES_PER_LEVEL[levelNumber]; ++stage)
        sum += StarAchieved(stage, levelNumber);
    return sum;
}

bool LevelManager::IsStageUnlocked(int levelIndex, int stageIndex) {
    if (levelIndex == PlayerStages::LEVEL_INDEX) return true;
    // A stage opens when the one before it has a star. Its own stars count too, so a solved stage
    // stays open even if its predecessor has none. Whether the level itself is open is a separate
    // question, answered by IsLevelUnlocked.
    return stageIndex == 1 || StarAchieved(stageIndex, levelIndex) > 0 || StarAchieved(stageIndex - 1, levelIndex) > 0;
}

bool LevelManager::IsLevelUnlocked(int levelNumber) {
    if (levelNumber == 0) return true;
    if (levelNumber < 0 || levelNumber >= NumberOfLevels()) return false;
    // Only the level directly before counts; stars gathered in earlier levels do not help.
    return StarAchievedOnLevel(levelNumber - 1) >= STARS_TO_UNLOCK_LEVEL;
}

void LevelManager::MarkStageAsSolved(int level, int stage, int stars) {
    // Stored as given, replacing the number kept so far; StarAchieved limits it to the valid range
    // on reading.
    Settings::SetInt(StarKey(stage, level), stars);
    // The title's start button leads on through the game's stages only.
    if (level == PlayerStages::LEVEL_INDEX) return;
    StoreLargestGlobalClearedStage(ConvertLevelAndStageIndexToGlobalStageIndex(level, stage));
}

void LevelManager::StoreLargestGlobalClearedStage(int globalStageIndex) {
    if (IsMaxGlobalStage(globalStageIndex)) {
        // The last stage starts the record again: the title's start button then leads to stage 1.
        Settings::SetInt(Consts::KEY_LARGEST_CLEARED_STAGE, 0);
        return;
    }
    // Only ever raised here: replaying stage 3 after clearing 12 leaves 12 in place.
    if (GetLargestClearedStage() < globalStageIndex)
        Settings::SetInt(Consts::KEY_LARGEST_CLEARED_STAGE, globalStageIndex);
}

std::optional<int> LevelManager::BestScore(int globalStageIndex) {
    const std::string key = Format(Consts::KEY_STAGE_BEST_SCORE_FORMAT, globalStageIndex);
    // Tells a stage never scored from one scored 0, which the default of GetInt alone could not.
    if (!Settings::HasKey(key)) return std::nullopt;
    return std::max(0, Settings::GetInt(key, 0));
}

bool LevelManager::StoreBestScore(int globalStageIndex, int score) {
    auto best = BestScore(globalStageIndex);
    // Equalling the best is not a new best, so it returns false and writes nothing. The first
    // score is stored whatever it is.
    if (best && *best >= score) return false;
    Settings::SetInt(Format(Consts::KEY_STAGE_BEST_SCORE_FORMAT, globalStageIndex), score);
    return true;
}

bool LevelManager::ClearedWithHint(int globalStageIndex) {
    return Settings::GetInt(Format(Consts::KEY_STAGE_CLEARED_WITH_HINT_FORMAT, globalStageIndex), 0) != 0;
}

void LevelManager::MarkClearedWithHint(int globalStageIndex) {
    Settings::SetInt(Format(Consts::KEY_STAGE_CLEARED_WITH_HINT_FORMAT, globalStageIndex), 1);
}

int LevelManager::FailedTries(int globalStageIndex) {
    return std::max(0, Settings::GetInt(Format(Consts::KEY_STAGE_FAILED_TRIES_FORMAT, globalStageIndex), 0));
}

void LevelManager::CountFailedTry(int globalStageIndex) {
    // Adds to the value as FailedTries reads it, so a stored -5 counts as 0 and becomes 1.
    Settings::SetInt(Format(Consts::KEY_STAGE_FAILED_TRIES_FORMAT, globalStageIndex), FailedTries(globalStageIndex) + 1);
}

void LevelManager::ResetFailedTries(int globalStageIndex) {
    const std::string key = Format(Consts::KEY_STAGE_FAILED_TRIES_FORMAT, globalStageIndex);
    // A missing key reads as 0 in FailedTries, so removing it resets the count.
    if (Settings::HasKey(key)) Settings::DeleteKey(key);
}

int LevelManager::GetLargestClearedStage() {
    // A negative count (a hand-edited store) means none.
    return std::max(0, Settings::GetInt(Consts::KEY_LARGEST_CLEARED_STAGE, Consts::DEFAULT_LARGEST_CLEARED_STAGE));
}

// Returns the level in x and the stage in y. After the last of the player's stages it leads to the
// game's first stage.
engine::Vec2 LevelManager::NextStage(int level, int stage) {
    if (level == PlayerStages::LEVEL_INDEX) {
        auto next = PlayerStages::After(PlayerStages::GlobalOf(stage));
        if (next) return {static_cast<float>(level), static_cast<float>(PlayerStages::NumberOf(*next))};
        return {0.0f, 1.0f};
    }
    // In a level of 10 stages, stage 9 goes on to 10, while stage 10 fails the test (10 < 11) and
    // leads to stage 1 of the next level. The last level leads back to level 0.
    if (GetNumOfStagesOfLevel(level) < stage + 1) {
        int next = level + 1 < NumberOfLevels() ? level + 1 : 0;
        return {static_cast<float>(next), 1.0f};
    }
    return {static_cast<float>(level), static_cast<float>(stage + 1)};
}

std::string LevelManager::ParameterText(float value) {
    if (!std::isfinite(value)) return "0";
    // Beyond this every float is whole already; the clamp keeps llround defined.
    constexpr double LIMIT = 9.0e18;
    // Rounds to the nearest whole number with halves away from zero: 2.5 gives "3" and -2.5 gives
    // "-3". The limit lies just below the largest 64-bit integer, about 9.22e18.
    return std::to_string(std::llround(std::clamp(static_cast<double>(value), -LIMIT, LIMIT)));
}

// ----- colours -----

engine::Color LevelManager::LevelBackgroundColor(int levelIndex) {
    if (levelIndex == PlayerStages::LEVEL_INDEX) return ParseHtmlColor(PLAYER_STAGES_COLOR).value_or(Consts::DEFAULT_BG_COLOR);
    if (levelIndex < 0 || levelIndex >= static_cast<int>(LEVEL_COLORS.size())) return Consts::DEFAULT_BG_COLOR;
    // The table holds its colours without the leading '#', which is added here. An entry that
    // cannot be parsed falls back to the default colour, like an index outside the table.
    std::string html = "#";
    html += LEVEL_COLORS[levelIndex];
    return ParseHtmlColor(html).value_or(Consts::DEFAULT_BG_COLOR);
}

}  // namespace cheesepot
