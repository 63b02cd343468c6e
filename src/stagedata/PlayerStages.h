#pragma once
// The player's own stages (マイステージ), made in the stage editor or opened from a shared file.
// They live in a level file of their own in the data folder, "my_stages.json" (never the game's
// installed level file), written through the locked read-modify-write of level files, and are
// numbered in their own range: the player's stage n is global stage 1000 + n, played as stage n
// of LEVEL_INDEX, the level after the game's five. Their stars, best scores and replays are kept
// under their global numbers, so nothing of the fifty stages' progress changes.
//
// A file that cannot be read, or that holds an entry that does not read or carries a number
// outside the range, is damaged: it is set aside as "my_stages.json.damaged" (like a damaged
// settings file) with one error line, and the player starts again with no stages of their own.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Result.h"
#include "stagedata/LevelData.h"

namespace cheesepot {

class PlayerStages {
public:
    static constexpr int LEVEL_INDEX = 5;
    static constexpr int NUMBER_BASE = 1000;
    static constexpr int MAX_STAGES = 999;
    static constexpr std::string_view FILE_NAME = "my_stages.json";
    static constexpr std::string_view FILE_TITLE = "The player's level file";
    // The last number given: a new stage never takes the number (and so the stars) of one that
    // was removed or set aside with a damaged file.
    static constexpr std::string_view KEY_LAST_NUMBER = "my_stages_last_number";
    // "<entry hash> <stars> <score>": what the solver found for the stage as it was then.
    static constexpr std::string_view KEY_PROOF_FORMAT = "my_stage_{0}_proof";

    static bool IsPlayerStage(int globalStage) {
        return globalStage > NUMBER_BASE && globalStage <= NUMBER_BASE + MAX_STAGES;
    }
    static int GlobalOf(int stageNumber) { return NUMBER_BASE + stageNumber; }
    static int NumberOf(int globalStage) { return globalStage - NUMBER_BASE; }

    static std::filesystem::path FilePath();
    // The file's text as the stage builder reads it: empty without a file, or after setting a
    // damaged one aside.
    static std::string Text();
    // The records in file order.
    static std::vector<LevelData> All();
    // Their global numbers, in file order.
    static std::vector<int> Globals();
    static std::optional<LevelData> Find(int globalStage);
    // The stage after globalStage in file order; none after the last (or for a stage not there).
    static std::optional<int> After(int globalStage);

    // The global number the next stage added gets (unless another is added first).
    static int NextGlobal();
    // Adds the record as a new stage numbered after every number given before; its global number.
    static engine::Result<int> Add(LevelData record);
    // Replaces the stage's record (it keeps its number).
    static engine::Status Replace(int globalStage, LevelData record);
    // Removes the stage with its stars, best score, proof and pictures.
    static engine::Status Remove(int globalStage);

    // The picture of the stage's layout, written when it is saved in the editor: the play view in
    // the screen's shape.
    static constexpr int THUMBNAIL_WIDTH = 216, THUMBNAIL_HEIGHT = 384;
    static std::filesystem::path ThumbnailPath(int globalStage);

    // What the solver found when the stage was checked: its best play's stars and score.
    struct Proof {
        int stars = 0;
        int score = 0;
    };
    static void StoreProof(int globalStage, const LevelData& record, Proof proof);
    // The stored proof, if it was made for the record as it is now.
    static std::optional<Proof> ProofOf(int globalStage);

    // The stars of every stage (the sixth card's counter).
    static int StarsCollected();

    // ----- sharing -----
    // A stage is shared as a small file holding its record (one entry of a level file). Files
    // are written to and read from one folder of the data folder, which the game shows.
    static constexpr std::string_view SHARED_FOLDER = "shared-stages";
    static constexpr std::string_view SHARED_EXTENSION = ".json";
    static constexpr size_t MAX_SHARED_BYTES = 64 * 1024;
    static std::filesystem::path SharedFolder();
    // Writes the stage to "mystage-N.json" in the shared folder (the first free name); its path.
    static engine::Result<std::filesystem::path> Export(int globalStage);
    // The shared folder's files with the extension, newest first, at most `most`.
    static std::vector<std::filesystem::path> SharedFiles(size_t most);
    // A shared file read as the level file's reader and the stage builder read a record, with
    // every bound: too large, not one stage record, a text or placement beyond a bound, a piece
    // whose id is none of knownIds (obstacles and ingredients), no cheese block or no pot, or a
    // score text or colour that does not read. The error is one Japanese sentence for the player.
    static engine::Result<LevelData> ReadShared(const std::filesystem::path& file, const std::vector<std::string>& knownIds);
};

}  // namespace cheesepot
