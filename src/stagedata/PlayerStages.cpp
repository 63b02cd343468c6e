/*
 * Keeps the player's own stages as records in one level file in the persistent data folder, with
 * their stars, scores, proofs and last number in the settings store. Reads parse the file anew at
 * each call, through Text and Records, so no copy in memory can go stale. Changes go through
 * Update, which hands the current records to a callback and writes back the whole list it returns.
 * Settings are keyed by stage number, so numbers are not given out twice and Remove clears the
 * keys. Single stages travel as shared files: Export writes one, and ReadShared checks one and
 * returns its record without storing it.
 */
#include "stagedata/PlayerStages.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <set>

#include "engine/core/Log.h"
#include "engine/core/Text.h"
#include "engine/platform/Paths.h"
#include "engine/platform/Resources.h"
#include "engine/platform/Settings.h"
#include "engine/platform/Translation.h"
#include "stagedata/Consts.h"
#include "stagedata/HtmlColor.h"
#include "stagedata/LevelFile.h"
#include "stagedata/LevelManager.h"
#include "stagedata/Utils.h"

namespace cheesepot {

using engine::Format;
using engine::Settings;

namespace {

bool Blank(std::string_view text) { return engine::Trim(text).empty(); }

// Why the text is no file of the player's stages; nothing when it is one.
std::optional<std::string> Damage(std::string_view text) {
    // An empty file means no stages yet, so it is not set aside as damaged.
    if (Blank(text)) return std::nullopt;
    std::set<int> seen;
    auto entries = LevelFile::SplitEntries(text);
    for (size_t i = 0; i < entries.size(); ++i) {
        auto record = LevelFile::ParseEntry(entries[i]);
        if (!record) return LevelFile::SkippedEntryMessage(static_cast<int>(i + 1), record.ErrorText());
        if (!PlayerStages::IsPlayerStage(record->levelNumber))
            return Format("entry {0} carries the number {1}, outside {2} to {3}", i + 1, record->levelNumber,
                          PlayerStages::GlobalOf(1), PlayerStages::GlobalOf(PlayerStages::MAX_STAGES));
        // Numbers must be unique: Find and Replace stop at the first match, and the settings of a
        // stage are keyed by its number alone.
        if (!seen.insert(record->levelNumber).second)
            return Format("entry {0} carries the number {1} a second time", i + 1, record->levelNumber);
    }
    return std::nullopt;
}

// The records of a text that is known to read.
std::vector<LevelData> Records(std::string_view text) {
    if (Blank(text)) return {};
    return LevelFile::ParseAll(text);
}

// Changes the file under its lock; change gets the records there now. A file damaged meanwhile
// is not written over.
engine::Status Update(const std::function<engine::Result<std::vector<LevelData>>(std::vector<LevelData>&)>& change) {
    PlayerStages::Text();  // a damaged file goes aside first
    // The callback works on the text read under the lock, not on what Text() returned above, so a
    // stage that another writer added in between is kept. An error from change comes back before
    // any text is produced, which leaves the file as it was. The whole list is rewritten, so the
    // damage check here is what stops an unreadable entry from being dropped silently.
    return LevelManager::UpdateLevelFile(
        PlayerStages::FilePath(), PlayerStages::FILE_TITLE,
        [&](const std::optional<std::string>& current) -> engine::Result<std::string> {
            const std::string text = current.value_or("");
            if (auto damage = Damage(text))
                return engine::Error{Format("{0} {1} is left as it is: {2}", PlayerStages::FILE_TITLE,
                                            PlayerStages::FilePath().string(), *damage)};
            std::vector<LevelData> records = Records(text);
            auto next = change(records);
            if (!next) return engine::Error{next.ErrorText()};
            return LevelFile::WriteFile(*next);
        },
        /*keepsEntries=*/false);
}

// The hash is stored inside proofs, so a change to either constant, or to the text WriteEntry
// produces, makes proofs already stored stop matching. The number is part of the entry: the same
// stage under another number hashes differently.
std::string EntryHash(const LevelData& record) {
    // FNV-1a over the record as the file holds it.
    uint64_t hash = 1469598103934665603ull;
    for (unsigned char c : LevelFile::WriteEntry(record)) hash = (hash ^ c) * 1099511628211ull;
    char text[20];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(hash));
    return text;
}

}  // namespace

std::filesystem::path PlayerStages::FilePath() { return engine::Paths::PersistentDataPath() / FILE_NAME; }

// Gives the file's text only when every entry parses and the numbers are in range and unique; in
// every other case the result is empty. A file that cannot be read is treated like a damaged one:
// it is set aside and an error is logged. This makes a plain read such as All() able to move the
// file.
std::string PlayerStages::Text() {
    const auto path = FilePath();
    std::error_code ec;
    // symlink_status looks at the link itself, so a link whose target is gone counts as present
    // and goes on to the failed read instead of passing for "no file yet".
    if (!std::filesystem::exists(std::filesystem::symlink_status(path, ec))) return {};
    auto text = engine::ReadTextFile(path);
    std::optional<std::string> damage = text ? Damage(*text) : std::optional<std::string>(text.ErrorText());
    if (!damage) return Blank(*text) ? std::string() : *text;
    engine::Log::Error(Format("{0} {1} is damaged ({2}){3}; the player's stages start again empty, the game's stages "
                              "are not touched",
                              FILE_TITLE, path.string(), *damage, engine::SetFileAside(path)));
    return {};
}

std::vector<LevelData> PlayerStages::All() { return Records(Text()); }

// In file order, which After relies on; the numbers may have gaps where stages were removed.
std::vector<int> PlayerStages::Globals() {
    std::vector<int> globals;
    for (const LevelData& record : All()) globals.push_back(record.levelNumber);
    return globals;
}

std::optional<LevelData> PlayerStages::Find(int globalStage) {
    if (!IsPlayerStage(globalStage)) return std::nullopt;
    for (LevelData& record : All())
        if (record.levelNumber == globalStage) return std::move(record);
    return std::nullopt;
}

// The next stage is the next record in the file, not the next number: with 1001 and 1003 in the
// file, After(1001) gives 1003. The last stage, and a number that is not in the file, have none
// after them.
std::optional<int> PlayerStages::After(int globalStage) {
    const auto globals = Globals();
    auto at = std::find(globals.begin(), globals.end(), globalStage);
    if (at == globals.end() || at + 1 == globals.end()) return std::nullopt;
    return *(at + 1);
}

namespace {
// The highest number ever given, taken from both the setting and the records, so a removed stage's
// number does not come back. With 5 in the setting and stages 1001 to 1003 in the file the result
// is 5, and the next stage becomes 1006. The records cover a setting that is missing or behind.
int LastNumber(const std::vector<LevelData>& records) {
    int last = std::max(0, Settings::GetInt(PlayerStages::KEY_LAST_NUMBER, 0));
    for (const LevelData& kept : records) last = std::max(last, PlayerStages::NumberOf(kept.levelNumber));
    return last;
}
}  // namespace

// A forecast made without the file's lock; Add works out the number again under the lock. With the
// numbers used up this stays at the last one, while Add returns an error.
int PlayerStages::NextGlobal() { return GlobalOf(std::min(LastNumber(All()) + 1, MAX_STAGES)); }

engine::Result<int> PlayerStages::Add(LevelData record) {
    int global = 0;
    auto added = Update([&](std::vector<LevelData>& records) -> engine::Result<std::vector<LevelData>> {
        const int last = LastNumber(records);
        if (last >= MAX_STAGES) return engine::Error{Format("the numbers of the player's stages end at {0}", MAX_STAGES)};
        // The number is chosen inside the callback, under the lock, so two writers cannot both
        // take the same one. Whatever number the record came with is overwritten.
        global = GlobalOf(last + 1);
        record.levelNumber = global;
        records.push_back(std::move(record));
        return std::move(records);
    });
    if (!added) return engine::Error{added.ErrorText()};
    // Stored only after the file was written, so a failed Add uses up no number.
    Settings::SetInt(KEY_LAST_NUMBER, NumberOf(global));
    return global;
}

// The record keeps its place in the file, so the order After follows does not change. A proof
// stored for the earlier content no longer matches once the content differs, and ProofOf then
// gives none.
engine::Status PlayerStages::Replace(int globalStage, LevelData record) {
    return Update([&](std::vector<LevelData>& records) -> engine::Result<std::vector<LevelData>> {
        for (LevelData& kept : records)
            if (kept.levelNumber == globalStage) {
                record.levelNumber = globalStage;
                kept = std::move(record);
                return std::move(records);
            }
        return engine::Error{Format("no stage {0} among the player's stages", globalStage)};
    });
}

engine::Status PlayerStages::Remove(int globalStage) {
    auto removed = Update([&](std::vector<LevelData>& records) -> engine::Result<std::vector<LevelData>> {
        auto gone = std::erase_if(records, [&](const LevelData& kept) { return kept.levelNumber == globalStage; });
        // Returning an error here skips the write and, below, the clearing of the settings.
        if (gone == 0) return engine::Error{Format("no stage {0} among the player's stages", globalStage)};
        return std::move(records);
    });
    if (!removed) return removed;
    // The stage is already out of the file here; its settings and pictures go only after that
    // write succeeded. StarKey takes the stage first, hence y before x: stage 1002 is (5, 2) and
    // its key is "stage_2_level_5_cleared". The last given number stays, which keeps 1002 from
    // being reused.
    const auto place = LevelManager::LevelAndStageOfGlobalStage(globalStage);
    for (const std::string& key :
         {LevelManager::StarKey(place.y, place.x), Format(Consts::KEY_STAGE_BEST_SCORE_FORMAT, globalStage),
          Format(Consts::KEY_STAGE_FAILED_TRIES_FORMAT, globalStage),
          Format(Consts::KEY_STAGE_CLEARED_WITH_HINT_FORMAT, globalStage), Format(KEY_PROOF_FORMAT, globalStage)})
        if (Settings::HasKey(key)) Settings::DeleteKey(key);
    std::error_code ec;
    // A picture that was never made is no failure: the error code is ignored and the removal still
    // succeeds.
    std::filesystem::remove(ThumbnailPath(globalStage), ec);
    std::filesystem::remove(Utils::ClearedStageScreenshotPath(globalStage), ec);
    return engine::Success();
}

std::filesystem::path PlayerStages::ThumbnailPath(int globalStage) {
    return engine::Paths::PersistentDataPath() / Format("my_stage_{0}_thumbnail.png", globalStage);
}

void PlayerStages::StoreProof(int globalStage, const LevelData& record, Proof proof) {
    // The hash is taken with the stage's own number set, because ProofOf hashes the record as Find
    // returns it, number included.
    LevelData numbered = record;
    numbered.levelNumber = globalStage;
    Settings::SetString(Format(KEY_PROOF_FORMAT, globalStage),
                        Format("{0} {1} {2}", EntryHash(numbered), proof.stars, proof.score));
}

// A proof counts only while the stage in the file still hashes to the value stored with it;
// editing the stage voids the proof without deleting the key. The stored text is "hash stars
// score", and a text with other than three words or with unreadable numbers gives none. Values out
// of range are pulled in: 5 stars become 3, a score of -20 becomes 0.
std::optional<PlayerStages::Proof> PlayerStages::ProofOf(int globalStage) {
    const std::string key = Format(KEY_PROOF_FORMAT, globalStage);
    if (!Settings::HasKey(key)) return std::nullopt;
    auto record = Find(globalStage);
    if (!record) return std::nullopt;
    auto words = engine::Split(Settings::GetString(key), ' ');
    if (words.size() != 3 || words[0] != EntryHash(*record)) return std::nullopt;
    auto stars = engine::ParseInt(words[1]), score = engine::ParseInt(words[2]);
    if (!stars || !score) return std::nullopt;
    return Proof{std::clamp(*stars, 0, LevelManager::MAX_STARS), std::max(0, *score)};
}

std::filesystem::path PlayerStages::SharedFolder() { return engine::Paths::PersistentDataPath() / SHARED_FOLDER; }

engine::Result<std::filesystem::path> PlayerStages::Export(int globalStage) {
    auto record = Find(globalStage);
    if (!record) return engine::Error{Format("no stage {0} among the player's stages", globalStage)};
    std::error_code ec;
    std::filesystem::create_directories(SharedFolder(), ec);
    std::filesystem::path file;
    // Takes the first free name, so an earlier export is not overwritten: stage 1004 gives
    // "mystage-4", then "mystage-4-2", "mystage-4-3", each with the extension. A failure to create
    // the folder is not checked above; it shows up as the write error below.
    for (int n = 1;; ++n) {
        file = SharedFolder() / Format(n == 1 ? "mystage-{0}{2}" : "mystage-{0}-{1}{2}", NumberOf(globalStage), n,
                                       SHARED_EXTENSION);
        if (!std::filesystem::exists(std::filesystem::symlink_status(file, ec))) break;
    }
    // A shared stage carries no number of this player's.
    record->levelNumber = 0;
    if (auto written = engine::WriteFileAtomically(file, LevelFile::WriteEntry(*record) + "\n"); !written)
        return engine::Error{written.ErrorText()};
    return file;
}

std::vector<std::filesystem::path> PlayerStages::SharedFiles(size_t most) {
    std::vector<std::pair<std::filesystem::file_time_type, std::filesystem::path>> found;
    std::error_code ec;
    // A missing folder sets ec and gives an empty iteration, so the list is then empty.
    for (const auto& entry : std::filesystem::directory_iterator(SharedFolder(), ec)) {
        if (!entry.is_regular_file(ec) || entry.path().extension() != SHARED_EXTENSION) continue;
        found.emplace_back(entry.last_write_time(ec), entry.path());
    }
    // Newest first, with equal times ordered by path so the list is stable between calls. Sorting
    // comes before the cut at most, which therefore drops the oldest files.
    std::sort(found.begin(), found.end(), [](const auto& a, const auto& b) {
        return a.first != b.first ? a.first > b.first : a.second < b.second;
    });
    std::vector<std::filesystem::path> files;
    for (size_t i = 0; i < found.size() && i < most; ++i) files.push_back(found[i].second);
    return files;
}

// Accepts a file only when it holds exactly one complete, buildable stage; the first failed check
// gives the message for the player. The record's levelNumber is not checked, since Add replaces
// it.
engine::Result<LevelData> PlayerStages::ReadShared(const std::filesystem::path& file,
                                                   const std::vector<std::string>& knownIds) {
    std::error_code ec;
    const auto size = std::filesystem::file_size(file, ec);
    if (!ec && size > MAX_SHARED_BYTES)
        return engine::Error{Format(engine::Tr("ファイルが大きすぎます（{0}KB まで）"), MAX_SHARED_BYTES / 1024)};
    // The bound is passed again because the size may have been unavailable above, or the file may
    // have grown since.
    auto text = engine::ReadTextFile(file, MAX_SHARED_BYTES);
    if (!text) return engine::Error{engine::Tr("ファイルを読めません")};
    auto entries = LevelFile::SplitEntries(*text);
    if (entries.size() != 1) return engine::Error{engine::Tr("ステージの記録が1つではありません")};
    auto record = LevelFile::ParseEntry(entries[0]);
    if (!record) return engine::Error{Format(engine::Tr("ステージの記録ではありません（{0}）"), record.ErrorText())};
    if (record->listCheeseSourceData.empty() || record->listPotTargetData.empty())
        return engine::Error{engine::Tr("チーズかなべがありません")};
    // The builder would skip such placements and still make the stage; here a single one refuses
    // the whole file, and only the first is named.
    if (auto refusals = LevelManager::PlacementRefusals(*record); !refusals.empty())
        return engine::Error{Format(engine::Tr("上限をこえています（{0}[{1}]: {2}）"), refusals.front().list, refusals.front().index,
                                    refusals.front().reason)};
    // Ids are trimmed before the comparison, and a missing id is looked up as an empty name.
    auto known = [&](const std::optional<std::string>& id) {
        const std::string name(engine::Trim(id.value_or("")));
        return std::find(knownIds.begin(), knownIds.end(), name) != knownIds.end();
    };
    for (const auto& placed : record->listObstacleData)
        if (!known(placed.id)) return engine::Error{Format(engine::Tr("知らない部品です（「{0}」）"), placed.id.value_or(""))};
    for (const auto& placed : record->listIngredientData)
        if (!known(placed.id)) return engine::Error{Format(engine::Tr("知らない具材です（「{0}」）"), placed.id.value_or(""))};
    const std::string score = record->scoreString.value_or("");
    // Every comma-separated piece must be a whole number, spaces around it allowed: "100, 200"
    // passes, "100,abc" does not, and neither does a blank text.
    bool scoreReads = !Blank(score);
    for (const std::string& piece : engine::Split(score, ','))
        scoreReads = scoreReads && engine::ParseInt(engine::Trim(piece)).has_value();
    if (!scoreReads) return engine::Error{Format(engine::Tr("スコアの目安「{0}」が読めません"), score)};
    // The record holds its colour without the "#", as in "78c251", so it is added for the parser.
    if (!ParseHtmlColor("#" + record->backgroundColor)) return engine::Error{engine::Tr("背景の色が読めません")};
    return std::move(*record);
}

// Sums over the stages now in the file, so a removed stage no longer counts. StarAchieved takes
// the stage number first, then the level.
int PlayerStages::StarsCollected() {
    int sum = 0;
    for (int global : Globals()) sum += LevelManager::StarAchieved(NumberOf(global), LEVEL_INDEX);
    return sum;
}

}  // namespace cheesepot
