// The authoring half of LevelManager: capture the stage objects of the scene into a record, write
// records to the authoring copy of the level file, and render stage thumbnails.
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <optional>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Text.h"
#include "engine/platform/Paths.h"
#include "engine/platform/Resources.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderTexture.h"
#include "stagedata/Consts.h"
#include "stagedata/LevelFile.h"
#include "stagedata/LevelManager.h"
#include "stagedata/StageCatalogues.h"

namespace cheesepot {

using engine::Format;
using engine::Log;

namespace {
constexpr const char* SCREENSHOT_FOLDER = "Screenshots";

// The one place the override path is kept. It is returned by reference so that SetJsonPath can
// assign it; an empty path means no override, for JsonPath and ScreenshotPath alike.
std::filesystem::path& JsonPathOverride() {
    static std::filesystem::path path;
    return path;
}

// Clamps each channel to 0..1, scales it to 0..255 and rounds to the nearest integer: (1, 0.5, 0)
// gives "FF8000", as 127.5 rounds up to 128. Alpha is dropped. The clamp also keeps each channel
// to two digits, so the text fits its buffer.
std::string HexRgb(engine::Color color) {
    auto byte = [](float channel) { return static_cast<int>(std::lround(std::clamp(channel, 0.0f, 1.0f) * 255.0f)); };
    char text[8];
    std::snprintf(text, sizeof text, "%02X%02X%02X", byte(color.r), byte(color.g), byte(color.b));
    return text;
}

// Rotations are kept to six significant digits, as the level file holds them: the quaternion of
// a stored angle then reads back to the same text when the stage is saved again.
float SixDigits(float value) {
    // Below the file's last decimal (a body that turned by a hair while the stage settled): none.
    if (std::fabs(value) < 5e-7f) return 0.0f;
    // Rounds by printing and reading back: 0.70710678 becomes "0.707107" and then the float
    // nearest to that.
    char text[32];
    std::snprintf(text, sizeof text, "%.6g", static_cast<double>(value));
    float rounded = std::strtof(text, nullptr);
    return rounded == 0 ? 0.0f : rounded;
}

// Each component is rounded on its own and the result is not normalised again, since that would
// bring back digits the file does not hold.
engine::Quat CapturedRotation(const engine::GameObject& object) {
    engine::Quat q = object.transform().Rotation();
    return {SixDigits(q.x), SixDigits(q.y), SixDigits(q.z), SixDigits(q.w)};
}

// The id is the object's name up to the first parenthesis, trimmed: "Pot (1)" gives "Pot". Without
// a parenthesis find returns npos and the whole name is kept. A name that needs its parenthesis
// cannot be stored as an id.
std::string CapturedId(const engine::GameObject& object) {
    const std::string& name = object.Name();
    return std::string(engine::Trim(std::string_view(name).substr(0, name.find('('))));
}

engine::Vec2 Position(const engine::GameObject& object) { return object.transform().Position().xy(); }
engine::Vec2 LocalScale(const engine::GameObject& object) { return object.transform().LocalScale().xy(); }

// Leaves rotateDirection and rotatingSpeed at their defaults, Right and 0; CaptureStage fills them
// in for obstacles that rotate.
ObstacleData Placement(const engine::GameObject& object) {
    ObstacleData record;
    record.id = CapturedId(object);
    record.position = Position(object);
    record.rotation = CapturedRotation(object);
    record.scale = LocalScale(object);
    return record;
}

// Logs the reason as well as returning it, so callers of UpdateLevelFile need not log a refusal
// again.
engine::Status Refuse(const std::string& why) {
    Log::Error(why);
    return engine::Error{why};
}

// Not writable for us, or marked read-only for everyone (which binds even a superuser here).
bool ReadOnly(const std::filesystem::path& path) {
    using std::filesystem::perms;
    std::error_code ec;
    auto permissions = std::filesystem::status(path, ec).permissions();
    // If the permissions cannot be read, the file does not count as read-only, and the write
    // itself is left to succeed or report why not.
    if (ec) return false;
    return access(path.c_str(), W_OK) != 0 ||
           (permissions & (perms::owner_write | perms::group_write | perms::others_write)) == perms::none;
}

}  // namespace

// Runs change on the file's current text under the file lock and writes what it returns. The
// change receives nullopt when there is no file yet, and can return an error to leave the file
// alone. With keepsEntries, each existing entry must parse before change is called at all. The
// name only serves the messages.
engine::Status LevelManager::UpdateLevelFile(const std::filesystem::path& path, std::string_view name,
                                             const LevelFileChange& change, bool keepsEntries) {
    const auto target = engine::LinkTarget(path);
    std::error_code ec;
    if (std::filesystem::exists(target, ec) && ReadOnly(target))
        return Refuse(Format("{0} {1} is read-only; nothing was written", name, path.string()));
    std::filesystem::create_directories(target.parent_path(), ec);
    // Records how far the update got. It stays false when an entry did not parse or change
    // returned an error, and those messages are passed on as they are; once it is true, a failure
    // came from the writing and gets the "was not written" wording.
    bool changed = false;
    auto updated = engine::UpdateFileLocked(path, [&](const std::optional<std::string>& current) -> engine::Result<std::string> {
        if (current && keepsEntries) {
            auto entries = LevelFile::SplitEntries(*current);
            for (size_t i = 0; i < entries.size(); ++i)
                if (auto record = LevelFile::ParseEntry(entries[i]); !record)
                    return engine::Error{Format("{0} {1} is left as it is: {2}", name, path.string(),
                                                LevelFile::SkippedEntryMessage(static_cast<int>(i + 1), record.ErrorText()))};
        }
        auto next = change(current);
        changed = next.Ok();
        return next;
    });
    if (!updated)
        return Refuse(changed ? Format("{0} {1} was not written: {2}", name, path.string(), updated.ErrorText())
                              : updated.ErrorText());
    return engine::Success();
}

namespace {
constexpr std::string_view AUTHORING_COPY = "The authoring copy";

engine::Status UpdateAuthoringCopy(const LevelManager::LevelFileChange& change, bool keepsEntries = true) {
    return LevelManager::UpdateLevelFile(LevelManager::JsonPath(), AUTHORING_COPY, change, keepsEntries);
}

}  // namespace

// Adds the entry after a separator and a newline, or returns it alone when there is no file yet.
// The caller passes the entry without a separator of its own.
std::string LevelManager::AppendedEntry(const std::optional<std::string>& current, std::string_view entry) {
    if (!current) return std::string(entry);
    std::string text = *current;
    text += LevelFile::ENTRY_SEPARATOR;
    text += '\n';
    text += entry;
    return text;
}

std::filesystem::path LevelManager::JsonPath() {
    if (!JsonPathOverride().empty()) return JsonPathOverride();
    return engine::Paths::AssetPath() / "Levels" / "LevelsData.json";
}

void LevelManager::SetJsonPath(const std::filesystem::path& file) { JsonPathOverride() = file; }

// Thumbnails follow the override: with the level file at "work/levels.json", stage 7 goes to
// "work/Screenshots/7.png". Without one the folder sits directly under the asset path, not inside
// "Levels".
std::filesystem::path LevelManager::ScreenshotPath(int levelNumber) {
    std::filesystem::path folder =
        JsonPathOverride().empty() ? engine::Paths::AssetPath() : JsonPathOverride().parent_path();
    return folder / SCREENSHOT_FOLDER / (std::to_string(levelNumber) + ".png");
}

// Builds the record from the live scene, finding objects by tag, so an object without its tag is
// not saved. The three texts come from the caller, as the scene objects are not asked for them.
// The scene itself is not changed.
LevelData LevelManager::CaptureStage(int globalStageIndex, const std::string& scoreString,
                                     const std::string& openningText, const std::string& tutorialText) {
    auto& engine = engine::Engine::Current();
    LevelData stage;
    stage.levelNumber = globalStageIndex;
    // Replaces the record's own default of "40A4EE": a stage without a backdrop, or whose backdrop
    // gives no image colour, is saved as white.
    stage.backgroundColor = "FFFFFF";
    if (auto* backdrop = engine.FindObjectOfType<StageBackdrop>())
        if (auto color = backdrop->BackgroundImageColor()) stage.backgroundColor = HexRgb(*color);

    for (auto* object : engine.FindGameObjectsWithTag(Consts::CHEESE_CONTAINER_TAG))
        stage.listCheeseSourceData.push_back({CapturedId(*object), Position(*object), LocalScale(*object)});
    for (auto* object : engine.FindGameObjectsWithTag(Consts::POT_TAG))
        stage.listPotTargetData.push_back({CapturedId(*object), Position(*object), LocalScale(*object)});
    for (auto* object : engine.FindGameObjectsWithTag(Consts::OBSTACLE_TAG)) {
        ObstacleData record = Placement(*object);
        if (auto* rotating = object->GetComponent<RotatingObstacle>()) {
            record.rotateDirection = rotating->RotationDirection();
            record.rotatingSpeed = rotating->RotationSpeed();
        }
        stage.listObstacleData.push_back(std::move(record));
    }
    for (auto* object : engine.FindGameObjectsWithTag(Consts::INGREDIENT_TAG)) {
        ObstacleData placed = Placement(*object);
        // Ingredients have no rotation direction or speed, so only four fields of the placement
        // are carried over.
        stage.listIngredientData.push_back({placed.id, placed.position, placed.rotation, placed.scale});
    }
    // Hands in the order of the scene, which is the order they were placed in and are shown in.
    for (auto* object : engine.FindGameObjectsWithTag(Consts::HAND_TUTORIAL_TAG))
        stage.listHandTutorialData.push_back(Placement(*object));

    stage.scoreString = scoreString;
    stage.openningText = openningText;
    stage.tutorialText = tutorialText;
    return stage;
}

std::string LevelManager::GetStageData(int globalStageIndex, const std::string& scoreString,
                                       const std::string& openningText, const std::string& tutorialText) {
    return LevelFile::WriteEntry(CaptureStage(globalStageIndex, scoreString, openningText, tutorialText));
}

// Appends the scene as a new entry under the given number. An entry that already has this number
// stays where it is; OverwriteStage is the call that replaces one. The thumbnail is requested only
// after the write succeeded, so a refused save leaves the old picture.
engine::Status LevelManager::SaveGlobalStage(int currentStage, const std::string& scoreString,
                                             const std::string& openningText, const std::string& tutorialText) {
    auto& engine = engine::Engine::Current();
    if (!engine.FindObjectOfType<StageCheeseBlock>() || !engine.FindObjectOfType<StagePotTarget>() || currentStage < 0)
        return engine::Error{"a stage needs a cheese block, a pot and a stage number of 0 or more"};
    if (auto added = AddDataForJson(GetStageData(currentStage, scoreString, openningText, tutorialText)); !added)
        return added;
    TakeScreenshot(currentStage);
    return engine::Success();
}

engine::Result<int> LevelManager::SaveAsLastStage(const std::string& scoreString, const std::string& openningText,
                                                  const std::string& tutorialText) {
    auto& engine = engine::Engine::Current();
    if (!engine.FindObjectOfType<StageCheeseBlock>() || !engine.FindObjectOfType<StagePotTarget>())
        return engine::Error{"a stage needs a cheese block and a pot"};
    // Set inside the callback and used after it, for the thumbnail and the returned number.
    int stage = 0;
    // The number is taken from the file as it is under the lock: another writer's stage added
    // meanwhile is counted.
    auto added = UpdateAuthoringCopy([&](const std::optional<std::string>& current) -> engine::Result<std::string> {
        // Counts entries rather than looking for the highest number: a file of 12 entries gives
        // 13, and no file gives 1. The entry is captured here, under the lock, because its text
        // contains this number.
        stage = current ? LevelFile::CountEntries(*current) + 1 : 1;
        return AppendedEntry(current, GetStageData(stage, scoreString, openningText, tutorialText));
    });
    if (!added) return engine::Error{added.ErrorText()};
    TakeScreenshot(stage);
    return stage;
}

// Replaces the first entry with the given number and keeps the others in their order. Unlike the
// two saves above, it needs an existing file and does not check the scene for a cheese block or
// pot.
engine::Status LevelManager::OverwriteStage(int globalStageNumber, const std::string& scoreString,
                                            const std::string& openningText, const std::string& tutorialText) {
    auto written = UpdateAuthoringCopy([&](const std::optional<std::string>& current) -> engine::Result<std::string> {
        if (!current) return engine::Error{Format("The authoring copy {0} cannot be read: it does not exist",
                                                  JsonPath().string())};
        std::vector<std::string> entries;
        for (auto entry : LevelFile::SplitEntries(*current)) entries.emplace_back(entry);
        for (auto& entry : entries) {
            auto record = LevelFile::ParseEntry(entry);
            if (record && record->levelNumber == globalStageNumber) {
                // JoinEntries puts no newline after a separator, so the entry brings its own,
                // matching the layout AppendedEntry gives.
                entry = '\n';
                entry += GetStageData(globalStageNumber, scoreString, openningText, tutorialText);
                break;
            }
        }
        return JoinEntries(entries);
    });
    if (!written) return written;
    TakeScreenshot(globalStageNumber);
    return engine::Success();
}

// The data must already be one well-formed entry, as GetStageData returns it: only the entries
// already in the file are parsed before the write.
engine::Status LevelManager::AddDataForJson(std::string_view data) {
    return UpdateAuthoringCopy(
        [&](const std::optional<std::string>& current) -> engine::Result<std::string> { return AppendedEntry(current, data); });
}

// Puts separators between the entries only, with no newline added; an empty list gives an empty
// text.
std::string LevelManager::JoinEntries(const std::vector<std::string>& data) {
    std::string text;
    for (size_t i = 0; i < data.size(); ++i) {
        if (i > 0) text += LevelFile::ENTRY_SEPARATOR;
        text += data[i];
    }
    return text;
}

// Replaces the whole file and ignores its current text. Passing false skips the parse check, so a
// file with an unreadable entry can still be replaced; a read-only file is refused all the same.
engine::Status LevelManager::OverrideJsonFile(const std::vector<std::string>& data) {
    return UpdateAuthoringCopy(
        [&](const std::optional<std::string>&) -> engine::Result<std::string> { return JoinEntries(data); }, false);
}

// Gives 0 both for a missing file and for one that cannot be read, and only the second is logged.
// The count is taken without the lock, so it can be out of date by the time of a save;
// SaveAsLastStage does its own counting for that reason.
int LevelManager::GetTotalStageNumber() {
    std::error_code ec;
    if (!std::filesystem::exists(JsonPath(), ec)) return 0;
    auto text = engine::ReadTextFile(JsonPath());
    if (!text) {
        Log::Error(Format("The authoring copy cannot be read: {0}", text.ErrorText()));
        return 0;
    }
    return LevelFile::CountEntries(*text);
}

// Returns before the picture exists. A thumbnail that fails later is only logged, and the save
// that asked for it still reports success.
void LevelManager::TakeScreenshot(int levelNumber) { StartCoroutine(SnapShot(ssWidth, ssHeight, levelNumber)); }

// The parameters are plain values, which the coroutine keeps across the wait; a reference to a
// caller's local could be dead by the time it resumes.
engine::Routine LevelManager::SnapShot(int width, int height, int levelNumber) {
    co_await engine::WaitForEndOfFrame();
    if (auto written = WriteThumbnail(ScreenshotPath(levelNumber), width, height); !written)
        Log::Error(Format("No thumbnail for stage {0}: {1}", levelNumber, written.ErrorText()));
}

// Renders the capture camera into a temporary texture, reads the pixels back and writes them as a
// PNG, creating the folder if needed.
engine::Status LevelManager::WriteThumbnail(const std::filesystem::path& file, int width, int height) {
    if (!captureCamera) return engine::Error{"the level manager has no capture camera"};
    engine::RenderTexture target(width, height, bitType);
    captureCamera->targetTexture = &target;
    captureCamera->Render();
    engine::Image picture = target.ReadPixels(0, 0, width, height);
    // The camera holds a pointer to the local texture, so it must be cleared before any return
    // below, or it would dangle once the function ends.
    captureCamera->targetTexture = nullptr;
    std::error_code ec;
    // The error code is not tested: if the folder is still missing, WritePng fails and its message
    // is the one returned.
    std::filesystem::create_directories(file.parent_path(), ec);
    if (auto written = picture.WritePng(file); !written)
        return engine::Error{Format("{0} was not written: {1}", file.string(), written.ErrorText())};
    return engine::Success();
}

}  // namespace cheesepot
