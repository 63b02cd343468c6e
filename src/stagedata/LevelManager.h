#pragma once
// Stage lookups, stage numbering and the progress store. Nothing is kept in memory: every answer
// comes from the constant stage table, the level file and the settings store.
//
// Numbering: level index from 0, stage number within a level from 1, global stage index from 1
// across the levels in order (also the levelNumber of a stage record). The player's own stages
// (PlayerStages) are stage n of the level after the last, global 1000 + n: they are looked up in
// the player's level file (then in the level file, which a solver's worker is given), always open (their level counts as no level of the game's), followed by
// the next of their file, and their clears leave the largest cleared stage alone.
//
// The level file is read from two places: lookups read the persistent copy "levels.json" in the
// persistent data folder (written whole by WritePersistentLevelCopy at the gameplay scene's
// set-up) while it mirrors the level resource, counting reads the level resource itself.
#include <array>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"
#include "engine/core/Result.h"
#include "engine/core/Routine.h"
#include "stagedata/LevelData.h"

namespace engine {
class Camera;
class GameObject;
}  // namespace engine

namespace cheesepot {

class IngredientManager;
class ObstacleManager;

// A (level index, stage number) pair: x = level index, y = stage number.
struct StageOfLevel {
    int x = 0;
    int y = 0;
    bool operator==(const StageOfLevel&) const = default;
};

struct LevelManagerSettings {
    // Renders the authoring thumbnails.
    engine::Camera* captureCamera = nullptr;
};

// Also a behaviour of the gameplay scene: its set-up writes the persistent copy of the level file,
// and it builds stages (the stage builder: clear the stage objects, then copy a template for
// every placement of the record and store the record's milestones, texts and colour).
//
// Authoring: the stage objects in the scene are captured back into a record and written to the
// authoring copy of the level file (JsonPath), with a thumbnail under ScreenshotPath. Writes are
// atomic; an authoring copy that cannot be read, or that holds an entry that does not parse, is
// never written over.
class LevelManager : public engine::BehaviourOf<LevelManager, LevelManagerSettings> {
public:
    // ----- stage builder -----
    void LoadStage(int levelNumber, int stageNumber);
    void LoadStage(int globalStageNumber);
    // Destroys at once every stage object: obstacles, cheese sources, pots, ingredients, hand
    // tutorials, then the first object tagged "Hint".
    void ClearScene();
    // Builds the stage whose record carries globalStageNumber from the entries of the level file.
    // Objects are made in this order: cheese sources, pots, hand tutorials, obstacles, ingredients.
    static void LoadObject(int globalStageNumber, const std::vector<std::string_view>& data,
                           engine::GameObject* cheeseTemplate, engine::GameObject* potTemplate,
                           engine::GameObject* handTutorialTemplate, ObstacleManager* obstacleManager,
                           IngredientManager* ingredientManager);

    // Bounds of a stage record's placements; a placement beyond them is skipped with an error
    // line. The shipped stages stay far inside (at most 4 objects a list, 8 a stage, positions
    // within 4 and scales within 2); beyond these the bodies stall or crash the physics.
    static constexpr size_t MAX_OBJECTS_PER_LIST = 16;
    static constexpr size_t MAX_OBJECTS_PER_STAGE = 40;
    static constexpr float MAX_PLACEMENT_POSITION = 50;
    static constexpr float MAX_PLACEMENT_SCALE = 10;
    static constexpr float MAX_ROTATING_SPEED = 3600;
    // A placement the builder skips: its list ("listObstacleData"), its index there and why.
    struct PlacementRefusal {
        std::string_view list;
        size_t index = 0;
        std::string reason;
    };
    // Every placement of the record that building it skips, in the order of the build (a list
    // cut at its bound gives one refusal for each object beyond it).
    static std::vector<PlacementRefusal> PlacementRefusals(const LevelData& stage);

    static constexpr std::string_view LevelResourcePath = "Levels/LevelsData";
    static constexpr std::string_view PERSISTENT_LEVEL_FILE_NAME = "levels.json";
    // {0}: stage number within the level, {1}: level index. Holds the stars of the latest clear.
    static constexpr std::string_view STAGE_OF_LEVEL_CLEARED_FORMAT_KEY = "stage_{0}_level_{1}_cleared";
    // Stars a level needs over the level before it to unlock.
    static constexpr int STARS_TO_UNLOCK_LEVEL = 20;
    // The stars of one stage: 0 to 3.
    static constexpr int MAX_STARS = 3;

    // ----- level file -----
    static std::filesystem::path PersistentLevelCopyPath();
    // Copies the level resource, whole and unchanged, over the persistent copy (atomic write).
    // A missing resource leaves the copy alone and logs an error.
    static engine::Status WritePersistentLevelCopy();
    // The record whose levelNumber is globalStageNumber; none when no record carries it or the
    // level file cannot be read.
    static std::optional<LevelData> GetStageData(int globalStageNumber);
    // The text lookups and the builder read: the persistent copy when it matches the level
    // resource, else the resource itself (one warning), so lookups never disagree with the count;
    // an error when the resource cannot be read.
    static engine::Result<std::string> LevelTextForLookups();
    // The text that holds the stage: the player's level file for one of the player's stages it
    // holds, else the text of LevelTextForLookups.
    static engine::Result<std::string> LevelTextOf(int globalStageNumber);
    static std::optional<LevelData> GetStageData(int levelIndex, int stageIndex);
    // Whether a record of the level resource carries the global index.
    static bool StageExists(int globalStageNumber);
    // Why global stage G cannot be played: "the level file is missing: PATH" (the file looked
    // for) or "no stage G in the level file"; nothing when it can.
    static std::optional<std::string> WhyNoStage(int globalStageNumber);
    // The same for the level file alone.
    static std::optional<std::string> WhyNoLevelFile();
    // Entries of the level resource, taken anew at each call; 0 (and an error line) when the
    // resource cannot be read.
    static int GetTotalStageCount();

    // ----- authoring -----
    static inline int ssWidth = 230;
    static inline int ssHeight = 130;
    static inline int bitType = 16;

    // The authoring copy: the level file of the asset folder (assets/Levels/LevelsData.json when
    // the game runs from its source tree), or the file set with SetJsonPath.
    static std::filesystem::path JsonPath();
    // An empty path goes back to the asset folder's file.
    static void SetJsonPath(const std::filesystem::path& file);
    // "Screenshots/<levelNumber>.png" beside the authoring copy's folder: assets/Screenshots/ for
    // the asset folder's file, a "Screenshots" folder next to a file set with SetJsonPath.
    static std::filesystem::path ScreenshotPath(int levelNumber);
    static std::filesystem::path PersistentJSONPath() { return PersistentLevelCopyPath(); }

    // The record of the stage objects now in the scene (the stage builder's tags; ids are object
    // names up to the first "(").
    static LevelData CaptureStage(int globalStageIndex, const std::string& scoreString,
                                  const std::string& openningText, const std::string& tutorialText);
    // The same as one compact JSON entry.
    static std::string GetStageData(int globalStageIndex, const std::string& scoreString,
                                    const std::string& openningText, const std::string& tutorialText);
    // Appends the captured record to the authoring copy and renders its thumbnail. Without a
    // cheese block or a pot in the scene, or with a negative stage, nothing is written (and the
    // result says why).
    engine::Status SaveGlobalStage(int currentStage, const std::string& scoreString, const std::string& openningText,
                                   const std::string& tutorialText);
    // Appends the captured record as the new last stage, numbered after the entries the file
    // holds when it is written, and renders its thumbnail; the stage number.
    engine::Result<int> SaveAsLastStage(const std::string& scoreString, const std::string& openningText,
                                        const std::string& tutorialText);
    // Replaces the first entry carrying globalStageNumber with the captured record (a line feed
    // before it) and renders the thumbnail; other entries keep their bytes.
    engine::Status OverwriteStage(int globalStageNumber, const std::string& scoreString,
                                  const std::string& openningText, const std::string& tutorialText);
    // The read-modify-write of a level file (the authoring copy, the player's stages): under the
    // file's advisory lock (cheesepot-levelfmt takes it too), on the text as it is now, written
    // atomically and to a link's target; a file that is read-only is left alone, and so is one that
    // holds an unreadable entry when keepsEntries (the change keeps the entries there). name starts
    // the messages ("The authoring copy"). change gets the text (none for a new file).
    using LevelFileChange = std::function<engine::Result<std::string>(const std::optional<std::string>& current)>;
    static engine::Status UpdateLevelFile(const std::filesystem::path& path, std::string_view name,
                                          const LevelFileChange& change, bool keepsEntries = true);
    // The text with ";\n" and entry after it, or entry alone for a new file.
    static std::string AppendedEntry(const std::optional<std::string>& current, std::string_view entry);
    // Appends ";\n" and data, or creates the file with data alone. The writes of the authoring
    // copy hold its advisory lock (as cheesepot-levelfmt does) for their read-modify-write, write
    // a link's target, and leave a file that is read-only or holds an unreadable entry alone.
    static engine::Status AddDataForJson(std::string_view data);
    // Rewrites the authoring copy: the entries joined by ";".
    static engine::Status OverrideJsonFile(const std::vector<std::string>& data);
    static std::string JoinEntries(const std::vector<std::string>& data);
    // Entries of the authoring copy; 0 without the file.
    static int GetTotalStageNumber();
    void TakeScreenshot(int levelNumber);
    // At the end of the frame, renders captureCamera into a width x height target and writes it
    // as PNG to ScreenshotPath(levelNumber).
    engine::Routine SnapShot(int width, int height, int levelNumber);
    // Renders captureCamera into a width x height target now and writes it as PNG to file.
    engine::Status WriteThumbnail(const std::filesystem::path& file, int width, int height);

    // ----- numbering -----
    static int NumberOfLevels() { return static_cast<int>(STAGES_PER_LEVEL.size()); }
    static int ConvertLevelAndStageIndexToGlobalStageIndex(int levelIndex, int stageIndex);
    // x = level index, y = stage number. The last stage of a level comes back as stage 0 of the
    // next one (10 -> (1, 0)); past the last level the result is (number of levels, 0).
    static StageOfLevel ConvertGlobalStageToStageOfLevelIndex(int globalStageIndex);
    // The same with the last stage of a level kept in its level (10 -> (0, 10)); indices past the
    // table's stages stay in the last level (51 -> (4, 11)), so the forward conversion gives them back.
    static StageOfLevel LevelAndStageOfGlobalStage(int globalStageIndex);
    static int GetNumOfStagesOfLevel(int levelIndex);
    static bool IsMaxGlobalStage(int globalStageNumber);
    static bool IsMaxGlobalStage(int levelIndex, int stageIndex);
    static bool IsMaxStageOfLevel(int levelIndex, int stageIndex);

    // ----- progress -----
    static std::string StarKey(int stageNumber, int levelIndex);
    // Stored stars of a stage; note the order: stage first.
    static int StarAchieved(int stageNumber, int levelNumber);
    static int StarAchievedOnLevel(int levelNumber);
    static bool IsStageUnlocked(int levelIndex, int stageIndex);
    static bool IsLevelUnlocked(int levelNumber);
    static void MarkStageAsSolved(int level, int stage, int stars);
    static void StoreLargestGlobalClearedStage(int globalStageIndex);
    static int GetLargestClearedStage();
    // The best score of a global stage's clears; none before its first clear.
    static std::optional<int> BestScore(int globalStageIndex);
    // Keeps the score when it beats the stored best (or there is none); true when it did.
    static bool StoreBestScore(int globalStageIndex, int score);
    // Whether the stage was cleared while a hint showed the way (kept once set).
    static bool ClearedWithHint(int globalStageIndex);
    static void MarkClearedWithHint(int globalStageIndex);
    // Losses of the stage since it was last cleared.
    static int FailedTries(int globalStageIndex);
    static void CountFailedTry(int globalStageIndex);
    static void ResetFailedTries(int globalStageIndex);
    // x = level index, y = stage number of the stage to play after (level, stage). Pass them on as
    // scene parameters with ParameterText.
    static engine::Vec2 NextStage(int level, int stage);
    // A whole number as decimal integer text ("3", never "3.0"); anything else rounds to nearest.
    static std::string ParameterText(float value);

    // ----- colours -----
    // The level's colour with full opacity; DEFAULT_BG_COLOR when it cannot be had.
    static engine::Color LevelBackgroundColor(int levelIndex);

    // Back to the process's starting state: the asset folder's authoring copy, placed copies
    // numbered from 1 again, every lookup warning still to be given.
    static void ResetForTests();

protected:
    void Awake() override;

private:
    static constexpr std::array<int, 5> STAGES_PER_LEVEL = {10, 10, 10, 10, 10};
    static constexpr std::array<std::string_view, 5> LEVEL_COLORS = {"78c251", "40aac4", "d658bd", "ff7357", "df3e3e"};
    static constexpr std::string_view PLAYER_STAGES_COLOR = "#f0a030";
    // Sum of the stage counts of levels 0 to count - 1.
    static int StagesBefore(int count);
    static void ForgetLookupWarnings();
};

}  // namespace cheesepot
