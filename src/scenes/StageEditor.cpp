/*
 * Runs the stage editor: it lays out a stage from a document, edits it by touch, keys and buttons,
 * saves it, and plays it in the same scene. StageEditorSession is one static object holding the
 * document, clipboard and status message, so they outlive a reload of the scene. An edit changes
 * the document first, then calls Layout, which rebuilds the placed objects and ends in Refresh,
 * where the texts and overlay are redrawn. BuildStageEditorScene makes the scene and wires its
 * buttons; Start must run before Update, as it picks the stage and stores the play view. Play has
 * no way back but a reload.
 */
#include "scenes/StageEditor.h"

#include <cctype>
#include <cmath>
#include <cstdlib>
#include <cstdio>

#include "engine/core/ComponentRef.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Text.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/platform/Resources.h"
#include "engine/platform/Translation.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/render/Sprite.h"
#include "engine/slicing/SwipeController.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIText.h"
#include "play/GameManager.h"
#include "scenes/StageStartHold.h"
#include "objects/HintGhost.h"
#include "scenes/TemplatePicture.h"
#include "scenes/UiKit.h"
#include "scenes/templates/Art.h"
#include "screens/GamePlayUIManager.h"
#include "services/AdManager.h"
#include "services/SceneManagerWithParameters.h"
#include "stagedata/Consts.h"
#include "stagedata/LevelFile.h"
#include "stagedata/LevelFileFields.h"
#include "stagedata/LevelManager.h"
#include "stagedata/PlayerStages.h"
#include "stagedata/StageCatalogues.h"

namespace cheesepot {

using engine::Format;
using engine::Vec2;

namespace {

// The record a stage starts from when none is found. The score string and tutorial text are given
// values here rather than left unset, so they are written as texts of their own.
LevelData NewStage(int globalStage) {
    LevelData stage;
    stage.levelNumber = globalStage;
    stage.scoreString = Consts::DEFAULT_EDITOR_SELECTED_STAGE_SCORE_STRING;
    stage.tutorialText = "";
    return stage;
}

// The piece of the record at an index of the list the level file names.
std::optional<PieceRef> PieceOfList(std::string_view list, size_t index) {
    // Ties the level file's list names to the kinds of piece. PlacementRefusals names a piece by
    // list and index; this turns that pair into the PieceRef the document takes. A kind added to
    // the editor needs its row here, or Layout cannot drop its refused pieces.
    const std::pair<level_file::Field, PieceKind> lists[] = {
        {level_file::Field::ListCheeseSourceData, PieceKind::Cheese}, {level_file::Field::ListPotTargetData, PieceKind::Pot},
        {level_file::Field::ListObstacleData, PieceKind::Obstacle}, {level_file::Field::ListIngredientData, PieceKind::Ingredient},
        {level_file::Field::ListHandTutorialData, PieceKind::Hand}};
    for (auto [field, kind] : lists)
        if (level_file::FieldName(field) == list) return PieceRef{kind, static_cast<int>(index)};
    // A list name outside the table gives no piece, and callers must check for that.
    return std::nullopt;
}

// "Tomato #1 cannot be placed: position.x 257.8 is outside -50 to 50".
std::string RefusalText(const StageDocument& document, const LevelManager::PlacementRefusal& refusal) {
    // The refusal's index counts within the document it was worked out from, so pass that same
    // document. When it leads to no piece, the text falls back to the raw list name and index.
    // Shown numbers start at one: index 0 reads as #1.
    auto piece = PieceOfList(refusal.list, refusal.index);
    std::string name = piece && document.Exists(*piece)
                           ? Format("{0} #{1}", TemplateDisplayName(document.Id(*piece)), piece->index + 1)
                           : Format("{0}[{1}]", refusal.list, refusal.index);
    return Format(engine::Tr("{0} は置けません（{1}）: ステージファイルに残せません"), name, refusal.reason);
}

std::string ScoreText(const LevelData& record) { return record.scoreString.value_or(""); }

// The level file's name, without its folders.
std::string FileName() { return LevelManager::JsonPath().filename().string(); }

// The nearest multiple of the step, worked in decimals for steps below one (steps of 1/n), so
// that 1.2 + 0.1 gives 1.3 and not 1.3000001.
float OnGrid(float value, float step) {
    // Whole steps are divided out and multiplied back: 37 on a step of 15 gives round(2.47) = 2,
    // so 30. The step must be above zero. Halves go away from zero, as std::round does: -0.25 on a
    // step of 0.1 becomes -0.3.
    if (step >= 1) return static_cast<float>(std::round(static_cast<double>(value) / step) * step);
    // Rounding takes out the float error of the step itself: 0.1f is a little over a tenth, so 1.0
    // / step comes to 9.9999998 and is put right to 10. A step that is not 1/n is bent to one that
    // is: 0.3 would snap to thirds.
    const double perUnit = std::round(1.0 / step);
    return static_cast<float>(std::round(static_cast<double>(value) * perUnit) / perUnit);
}
std::string TutorialText(const LevelData& record) { return record.tutorialText.value_or(""); }

}  // namespace

// Created at the first call and then kept for the life of the program. Opening a stage assigns
// over this object instead of replacing it, so a reference taken earlier still points at the
// session, though its contents have changed.
StageEditorSession& StageEditorSession::Current() {
    static StageEditorSession session;
    return session;
}

// Starts a fresh session on a stage of the level file. The three ways out (file unreadable, stage
// found, stage absent) each leave a usable document and a message, so the caller has no failure to
// handle.
void StageEditorSession::Open(int globalStage) {
    auto& session = Current();
    // Moved out before the reset below and put back after it, so that a piece copied in one stage
    // can be pasted into the next.
    auto clipboard = std::move(session.clipboard);
    session = StageEditorSession{};
    session.globalStage = globalStage;
    session.clipboard = std::move(clipboard);
    auto text = engine::ReadTextFile(LevelManager::JsonPath());
    if (!text) {
        engine::Log::Warning("Stage editor: no authoring copy could be read: " + text.ErrorText());
        session.document = StageDocument(NewStage(globalStage));
        session.message = Format(engine::Tr("{0} を読めません: 新しいステージを開きました"), FileName());
        return;
    }
    // Only a stage found here is marked inFile. That mark decides later whether Ctrl+S asks to
    // overwrite or adds a stage, and whether an unchanged stage is worth saving.
    if (auto found = LevelFile::FindStage(*text, globalStage)) {
        session.document = StageDocument(*found);
        session.inFile = true;
        session.message = Format(engine::Tr("ステージ {0} を {1} から開きました"), globalStage, FileName());
        return;
    }
    session.document = StageDocument(NewStage(globalStage));
    session.message = Format(engine::Tr("ステージ {0} はファイルにありません: 新しいステージです"), globalStage);
}

// Starts a session on one of the player's own stages, with everything in it fresh, the clipboard
// included. Without a number, or with one that PlayerStages does not find, it opens a new stage.
void StageEditorSession::OpenPlayerStage(std::optional<int> globalStage) {
    auto& session = Current();
    session = StageEditorSession{};
    session.target = EditorTarget::PlayerStages;
    if (globalStage) {
        if (auto found = PlayerStages::Find(*globalStage)) {
            session.globalStage = *globalStage;
            session.document = StageDocument(*found);
            session.inFile = true;
            session.message = Format(engine::Tr("マイステージ {0} をひらきました"), PlayerStages::NumberOf(*globalStage));
            return;
        }
    }
    // Reached for a missing stage too: the number asked for is then dropped and the next free one
    // taken, so the session's number and its document agree.
    session.globalStage = PlayerStages::NextGlobal();
    session.document = StageDocument(NewStage(session.globalStage));
    session.message = engine::Tr("あたらしいステージ: チーズとなべを置いて「保存」で保存");
}

// Checks the three texts in turn and returns the first problem. Within one text the separator is
// looked for before the length, so a text with both faults is reported for the separator.
engine::Status CheckStageTexts(const std::string& scoreString, const std::string& openningText,
                               const std::string& tutorialText) {
    for (const std::string* text : {&scoreString, &openningText, &tutorialText}) {
        // Entries in the level file are split at this character; one inside a text would cut the
        // stage's entry in two.
        if (text->find(LevelFile::ENTRY_SEPARATOR) != std::string::npos)
            return engine::Error{engine::Tr("テキストに「;」は使えません（ステージの区切りです）")};
        // The size is in bytes, not characters: a kana in UTF-8 takes three, so ten of them count
        // as 30. A text of exactly the limit passes.
        if (text->size() > LevelFile::MAX_TEXT_BYTES)
            return engine::Error{Format(engine::Tr("テキストは {0} バイトまでです（この テキストは {1} バイト）"), LevelFile::MAX_TEXT_BYTES,
                                        text->size())};
    }
    return engine::Success();
}

// ----- the editor -----

std::string TemplateDisplayName(const std::string& id) {
    // The table holds untranslated text ids and Tr runs at each call, so the static table does not
    // fix the language of the first call.
    static const std::pair<const char*, const char*> names[] = {
        {"Cheese", engine::TextId("チーズ")},
        {"Pot", engine::TextId("鍋")},
        {"PotCover", engine::TextId("鍋のふた")},
        {"HandTutorial", engine::TextId("お手本の手")},
        {"Conveyor", engine::TextId("ベルトコンベア")},
        {"CheeseClone", engine::TextId("チーズ複製屋根")},
        {"Fondue", engine::TextId("フォンデュ鍋")},
        {"CheeseShower", engine::TextId("チーズシャワー")},
        {"IngredientSpawner", engine::TextId("具材の出口")},
        {"HotPlate", engine::TextId("ホットプレート")},
        {"Knife", engine::TextId("ナイフ")},
        {"Shelf", engine::TextId("棚")},
        {"ShelfShort", engine::TextId("短い棚")},
        {"ShelfLong", engine::TextId("長い棚")},
        {"Wall", engine::TextId("壁")},
        {"WallShort", engine::TextId("低い壁")},
        {"Ramp", engine::TextId("坂")},
        {"Block", engine::TextId("ブロック")},
        {"Carrot", engine::TextId("にんじん")},
        {"Tomato", engine::TextId("トマト")},
        {"Potato", engine::TextId("じゃがいも")},
        {"Shrimp", engine::TextId("えび")},
        {"Mushroom", engine::TextId("きのこ")},
        {"Sausage", engine::TextId("ソーセージ")},
        {"Cabbage", engine::TextId("キャベツ")},
    };
    // Ids may carry spaces around them, so the trimmed form is what is compared. It is a view into
    // id, copied into a string before returning.
    const std::string_view wanted = engine::Trim(id);
    for (auto [from, to] : names)
        if (wanted == from) return engine::Tr(to);
    // An id without a row shows as itself, trimmed, so a new template works before it has a name
    // here.
    return std::string(wanted);
}

// Lists what can be placed, in a fixed order: cheese, pot, hand, obstacles, ingredients. The
// session's templateIndex and the palette's cells are positions in this list, so both depend on
// its order staying the same while the scene lives. Null entries are skipped, which means a
// position here is not a position in the obstacle or ingredient list.
std::vector<EditorTemplate> StageEditor::Templates() const {
    std::vector<EditorTemplate> list;
    GameManager* game = parts.game;
    if (!game) return list;
    if (auto* t = game->CheeseSourceTemplate()) list.push_back({PieceKind::Cheese, t->Name()});
    if (auto* t = game->PotTargetTemplate()) list.push_back({PieceKind::Pot, t->Name()});
    if (auto* t = game->HandTutorialTemplate()) list.push_back({PieceKind::Hand, t->Name()});
    if (auto* obstacles = game->Obstacles())
        for (auto& t : obstacles->obstacles)
            if (t) list.push_back({PieceKind::Obstacle, t->Name()});
    if (auto* ingredients = game->Ingredients())
        for (auto& t : ingredients->ingredients)
            if (t) list.push_back({PieceKind::Ingredient, t->Name()});
    return list;
}

// Puts the scene into editing state, then chooses the stage, then lays it out. The order matters:
// the play view is read before the camera is moved, the session is settled before Layout draws it,
// and an immediate play comes after Layout so that there are pieces to play with.
void StageEditor::Start() {
    engine::Time::SetTimeScale(0);
    if (parts.camera) {
        // Kept before the camera is changed. Play puts it back, RefreshOverlay draws its frame
        // from it, and AddTemplate places new pieces at its middle; read any later it would be the
        // layout view.
        m_playView = {parts.camera->transform().Position(), parts.camera->orthographicSize};
        // The whole stage between the status box and the toolbar.
        parts.camera->orthographicSize = LAYOUT_VIEW_SIZE;
        parts.camera->transform().SetPosition(m_playView.position + engine::Vec3{0, LAYOUT_VIEW_Y, 0});
    }
    // Swipes belong to play. While editing, the same touches select and drag pieces in Update, so
    // the controller stays off until Play enables it.
    if (swipe) swipe->SetEnabled(false);
    if (hudCanvas) hudCanvas->SetActive(false);
    if (backButton) backButton->SetActive(false);
    // Clears the flag as well as hiding the panel, so the keys and touches are not held back by a
    // question nobody sees.
    AskOverwrite(false);
    // Opened from the game: the player's stage named by the scene parameter.
    const std::string openKey(Consts::KEY_EDITOR_OPEN);
    if (const std::string open = SceneManagerWithParameters::GetParam(openKey); !open.empty()) {
        // Used up at once. Back loads this scene again, and a parameter left standing would reopen
        // the stage and throw away the edits held in the session.
        SceneManagerWithParameters::SetParam(openKey, "");
        StageEditorSession::OpenPlayerStage(open == Consts::EDITOR_OPEN_NEW ? std::nullopt : engine::ParseInt(open));
    }
    // Read after the stage is opened, since OpenPlayerStage is what sets the target.
    if (leaveButton) leaveButton->SetActive(StageEditorSession::Current().target == EditorTarget::PlayerStages);
    ShowParPanel(false);
    ClosePalette();
    Layout();
    // Play again from the result screen: the request is used up here, so Back shows the layout.
    const std::string playAtOnce(Consts::KEY_EDITOR_PLAY);
    if (SceneManagerWithParameters::GetParam(playAtOnce) == "1") {
        SceneManagerWithParameters::SetParam(playAtOnce, "");
        Play();
    }
}

// Rebuilds the placed objects from the document. Edits do not touch the objects themselves, so
// what is on screen follows the record however the change came about, undo included. Without a
// level manager or a game it returns early, and then nothing is refreshed either.
void StageEditor::Layout() {
    auto& session = StageEditorSession::Current();
    LevelManager* levels = parts.levelManager;
    GameManager* game = parts.game;
    if (!levels || !game) return;
    levels->ClearScene();
    // A copy: refused pieces are erased from it below while the document keeps them, so they can
    // still be mended and are not lost from the stage.
    LevelData record = session.document.Record();
    // The entry is written and then looked up by this number in LoadObject; the document's own
    // number may be an older one, for example after a save gave the stage a new one.
    record.levelNumber = session.globalStage;
    // What the builder would skip is left out here and said once, in the status line and the log,
    // rather than at every rebuild of a drag.
    const auto refusals = LevelManager::PlacementRefusals(record);
    std::string refusal = refusals.empty() ? std::string() : RefusalText(session.document, refusals.front());
    // Walked backwards so that an erase does not shift an index still to come. With refusals at 1
    // and 3 it removes 3, then 1; forwards, removing 1 would make the old 3 into 2 and the next
    // erase would hit the wrong piece. This counts on the refusals of one list coming in rising
    // order.
    for (auto it = refusals.rbegin(); it != refusals.rend(); ++it)
        if (auto piece = PieceOfList(it->list, it->index))
            WithPieceList(record, piece->kind, [&](auto& list) { list.erase(list.begin() + piece->index); });
    // Compares with the last refusal told, so a drag that keeps the same one stays quiet. Once no
    // piece is refused the remembered text becomes empty, and the same refusal would be told again
    // the next time it arises.
    if (refusal != m_reportedRefusal) {
        m_reportedRefusal = refusal;
        if (!refusal.empty()) {
            engine::Log::Warning("Stage editor: " + refusal);
            session.message = refusal;
        }
    }
    // The record goes through the file's text form, so a layout is built by the loader from the
    // same kind of entry a level file holds. The view passed below points into this string, which
    // must live until LoadObject returns.
    const std::string entry = LevelFile::WriteEntry(record);
    LevelManager::LoadObject(session.globalStage, {std::string_view(entry)}, game->CheeseSourceTemplate(),
                             game->PotTargetTemplate(), game->HandTutorialTemplate(), game->Obstacles(),
                             game->Ingredients());
    // Has to follow LoadObject, and needs the refusals to know which pieces of the document have
    // no object.
    FindPlacedObjects(refusals);
    if (parts.hud) parts.hud->SetUpGamePlayBg();
    if (auto* ads = AdManager::Instance) ads->HideBanner();
    // An undo or redo can leave the selection pointing past the end of its list. It is cleared
    // before Refresh reads the piece.
    if (m_selected && !session.document.Exists(*m_selected)) m_selected.reset();
    Refresh();
}

// Pairs each piece of the document with the object built for it, kind by kind. Tapping, the
// selection box and the belt arrows all work from these pairs, so they are only good until the
// next Layout.
void StageEditor::FindPlacedObjects(const std::vector<LevelManager::PlacementRefusal>& refusals) {
    m_placed.clear();
    const StageDocument& document = StageEditorSession::Current().document;
    const std::pair<PieceKind, std::string_view> tags[] = {
        {PieceKind::Cheese, Consts::CHEESE_CONTAINER_TAG}, {PieceKind::Pot, Consts::POT_TAG},
        {PieceKind::Hand, Consts::HAND_TUTORIAL_TAG}, {PieceKind::Obstacle, Consts::OBSTACLE_TAG},
        {PieceKind::Ingredient, Consts::INGREDIENT_TAG}};
    auto& engine = engine::Engine::Current();
    for (auto [kind, tag] : tags) {
        // The document's indices that were really laid out. Layout left the refused ones out of
        // its copy, so the objects must be counted against this shorter list.
        std::vector<int> kept;
        for (int i = 0; i < document.Count(kind); ++i) {
            bool refused = false;
            for (const auto& r : refusals)
                if (auto piece = PieceOfList(r.list, r.index); piece && *piece == PieceRef{kind, i}) refused = true;
            if (!refused) kept.push_back(i);
        }
        // Only root objects count: a tagged child of a piece would upset the count compared below.
        // Objects already marked destroyed are left out for the same reason.
        std::vector<engine::GameObject*> objects;
        for (engine::GameObject* object : engine.FindGameObjectsWithTag(tag))
            if (!object->transform().Parent() && !object->IsDestroyed()) objects.push_back(object);
        // With equal counts the nth object is taken for the nth kept piece, which relies on the
        // objects coming back in the order they were built. With three pieces of which index 1 is
        // refused, kept is 0 and 2, so the second object is paired with piece 2.
        if (objects.size() == kept.size()) {
            for (size_t i = 0; i < kept.size(); ++i) m_placed.push_back({PieceRef{kind, kept[i]}, objects[i]});
            continue;
        }
        // A piece whose template is unknown places nothing: the others are found by their place.
        for (int index : kept) {
            // The fallback by position. An object must lie within 0.01 units of where the document
            // puts the piece; the comparison is strict, so the first of several equally near ones
            // is taken. A piece with nothing that near stays unpaired and cannot be picked by a
            // tap.
            const Vec2 at = document.Position({kind, index});
            engine::GameObject* nearest = nullptr;
            float best = 0.01f;
            for (engine::GameObject* object : objects) {
                float distance = (object->transform().Position().xy() - at).Length();
                if (distance < best) {
                    best = distance;
                    nearest = object;
                }
            }
            if (nearest) m_placed.push_back({PieceRef{kind, index}, nearest});
        }
    }
}

// Null for a piece that was refused or that found no object in the last Layout.
engine::GameObject* StageEditor::PlacedObject(PieceRef piece) const {
    for (const auto& [ref, object] : m_placed)
        if (ref == piece) return object;
    return nullptr;
}

// Has no value both when nothing is selected and when the selected piece has no object, so callers
// need one test only. The box is measured afresh from the object at each call.
std::optional<PieceBox> StageEditor::SelectedBox() const {
    if (!m_selected) return std::nullopt;
    engine::GameObject* object = PlacedObject(*m_selected);
    if (!object) return std::nullopt;
    return PieceBox::Of(*object);
}

// Takes the point for a piece's position, not the pointer's. With the grid off it comes back as it
// is.
Vec2 StageEditor::Snap(Vec2 world) const {
    if (!StageEditorSession::Current().snapToGrid) return world;
    return {OnGrid(world.x, GRID), OnGrid(world.y, GRID)};
}

// The message is kept in the session, so it is still there after the scene reloads. Code that goes
// on to Layout sets session.message directly instead, as Layout ends in a Refresh of its own.
void StageEditor::Say(const std::string& text) {
    StageEditorSession::Current().message = text;
    Refresh();
}

// Writes the labels anew from the session, the document and the typing state. It leaves the record
// as it is, so it can be called after any change, and it is enough by itself when no piece has
// moved.
void StageEditor::Refresh() {
    auto& session = StageEditorSession::Current();
    const StageDocument& document = session.document;
    const LevelData& record = document.Record();
    auto templates = Templates();
    if (templateLabel && !templates.empty()) {
        // Brings the index back into range after ChooseTemplate moved it either way. In C++ the
        // remainder of a negative number is negative, hence the second step: with 7 templates, -1
        // % 7 is -1, plus 7 is 6, and 6 % 7 is 6, the last one. AddTemplate divides by an unsigned
        // size and so needs an index that is not negative.
        session.templateIndex = (session.templateIndex % static_cast<int>(templates.size()) + static_cast<int>(templates.size())) %
                                static_cast<int>(templates.size());
        templateLabel->text =
            Format(engine::Tr("部品: {0}（タップで選ぶ）"), TemplateDisplayName(templates[session.templateIndex].id));
    }
    std::string selected = engine::Tr("何も選んでいません");
    if (m_selected && document.Exists(*m_selected)) {
        auto number = [](float value) { return LevelFile::FormatFloat(value); };
        const Vec2 at = document.Position(*m_selected), scale = document.Scale(*m_selected);
        // The angle is rounded to thousandths because the stored rotation does not give back a
        // typed angle exactly.
        selected = Format(engine::Tr("{0} #{1}  位置 ({2}, {3})  角度 {4}°  倍率 ({5}, {6})"), TemplateDisplayName(document.Id(*m_selected)),
                          m_selected->index + 1, number(at.x), number(at.y), number(OnGrid(document.Degrees(*m_selected), 0.001f)),
                          number(scale.x), number(scale.y));
        if (m_selected->kind == PieceKind::Obstacle) {
            const auto& obstacle = record.listObstacleData[m_selected->index];
            // The belt's direction and speed show for an obstacle that has a speed, and for a
            // Conveyor even at speed 0, so that a stopped belt can be seen to be one.
            if (obstacle.rotatingSpeed != 0 || engine::Trim(document.Id(*m_selected)) == "Conveyor")
                selected += Format(engine::Tr("  ベルト {0} {1}"), obstacle.rotateDirection == RotateDirection::Left ? "←" : "→",
                                   LevelFile::FormatFloat(obstacle.rotatingSpeed));
        }
    }
    if (status) {
        // Puts a text on one line of the status box and marks the one being typed with an arrow
        // and a cursor. Each line feed becomes " / ", three characters long, so the search goes on
        // at + 3, just after what was put in.
        auto shown = [&](StageText which, const std::string& text) {
            std::string line = text;
            for (size_t at = line.find('\n'); at != std::string::npos; at = line.find('\n', at + 3)) line.replace(at, 1, " / ");
            return (m_typing == which ? "▶「" : "「") + line + (m_typing == which ? "|」" : "」");
        };
        const std::string stage = session.target == EditorTarget::PlayerStages
                                      ? Format(engine::Tr("マイステージ {0}"), PlayerStages::NumberOf(session.globalStage))
                                      : Format(engine::Tr("ステージ {0}"), session.globalStage);
        status->text = Format(engine::Tr("{0}{1}  グリッド {2}\n{3}\nスコア {4}\n開始 {5}\n説明 {6}\n{7}"),
                              stage, document.Changed() ? " *" : "", session.snapToGrid ? engine::Tr("オン") : engine::Tr("オフ"),
                              selected, shown(StageText::Score, ScoreText(record)),
                              shown(StageText::Opening, record.openningText),
                              shown(StageText::Tutorial, TutorialText(record)), session.message);
    }
    // Read by the value of EditorField, so the order here must follow the enum. The first entry is
    // a filler: the loop below starts at 1.
    const char* fieldNames[] = {"",
                                "X",
                                "Y",
                                engine::TextId("角度"),
                                engine::TextId("横の倍率"),
                                engine::TextId("縦の倍率"),
                                engine::TextId("ベルトの速さ"),
                                engine::TextId("背景色")};
    for (int f = 1; f < static_cast<int>(EditorField::Count); ++f)
        if (engine::UIText* text = fieldTexts[static_cast<size_t>(f)])
            text->text = Format("{0}{1}\n{2}", m_field == static_cast<EditorField>(f) ? "▶" : "", engine::Tr(fieldNames[f]),
                                FieldText(static_cast<EditorField>(f)));
    RefreshOverlay();
}

// While playing, the markers are hidden and nothing else is worked out; Play sets its flag before
// its Refresh so that this is the branch taken.
void StageEditor::RefreshOverlay() {
    if (m_playing) return overlay.Hide();
    overlay.ShowSelection(SelectedBox());
    // The frame a play shows, and the banner at its foot (a stage's play shows one).
    if (parts.camera) {
        // An orthographic size is half the visible height. The stored play view is used because
        // the camera itself now shows the wider layout view. The banner is turned from pixels into
        // world units: with a size of 5, a banner of 150 pixels on a screen 1500 high is 150 /
        // 1500 * 5 * 2 = 1 unit.
        const float half = m_playView.size;
        const float aspect = parts.camera->Aspect();
        // At least 1, so that a screen without a height does not lead to a division by zero.
        const float screenHeight = static_cast<float>(std::max(1, engine::Screen::Height()));
        overlay.ShowFrame(m_playView.position.xy(), {half * aspect, half},
                          AdManager::BannerHeightPixels() / screenHeight * half * 2);
    }
    std::vector<EditorOverlay::BeltArrow> belts;
    for (const auto& [piece, object] : m_placed) {
        if (piece.kind != PieceKind::Obstacle) continue;
        // Belts are known by their component, not by their id, so an obstacle of any name that
        // carries one gets an arrow.
        auto* belt = object->GetComponent<RotatingObstacle>();
        if (!belt) continue;
        const PieceBox box = PieceBox::Of(*object);
        // Belts carry along the world's x axis, whichever way they are turned.
        belts.push_back({box.centre, belt->RotationDirection() == RotateDirection::Right ? 1 : -1});
    }
    overlay.ShowBelts(belts);
}

// Picks the piece at a point. Empty space gives no piece, and so deselects. Of two pieces with
// equal areas the one paired first wins, since only a smaller area replaces the best so far.
void StageEditor::SelectAt(Vec2 world) {
    std::optional<PieceRef> best;
    float bestArea = 0;
    for (const auto& [piece, object] : m_placed) {
        const PieceBox box = PieceBox::Of(*object);
        if (!box.Contains(world)) continue;
        // The smallest piece under the pointer: a tomato on its block, not the block.
        if (!best || box.Area() < bestArea) {
            best = piece;
            bestArea = box.Area();
        }
    }
    // A value still being typed belongs to the old piece, so it is applied before the selection
    // moves. Applying it can run Layout, which refills m_placed; best is held by value and is not
    // harmed by that.
    if (best != m_selected && m_fieldTyped) ApplyField();
    m_selected = best;
    Refresh();
}

void StageEditor::Deselect() {
    m_selected.reset();
    m_dragging = false;
    Refresh();
}

// Takes the wanted position of the piece itself. With continuing set, the move joins the undo step
// before it, so a whole drag is undone at once; the first move of a drag passes false.
void StageEditor::DragSelectedTo(Vec2 world, bool continuing) {
    if (!m_selected) return;
    StageEditorSession::Current().document.Move(*m_selected, Snap(world), continuing);
    Layout();
}

// Adds the chosen template and selects the new piece, so the keys and the fields act on it
// straight away.
void StageEditor::AddTemplate() {
    auto templates = Templates();
    if (templates.empty()) return;
    auto& session = StageEditorSession::Current();
    // The remainder guards against an index beyond the list; Refresh has already dealt with
    // negative ones.
    const EditorTemplate& chosen = templates[session.templateIndex % templates.size()];
    // New pieces come to the middle of the play view.
    Vec2 at = Snap(m_playView.position.xy());
    m_selected = session.document.Add(chosen.kind, chosen.id, at);
    Layout();
}

// Update returns early while the palette shows, so the end of a touch would go unseen. The drag is
// closed here, or it would still count as running when the palette is gone. A value being typed is
// applied first, while its piece is still selected.
void StageEditor::OpenPalette() {
    if (m_fieldTyped) ApplyField();
    m_dragging = false;
    m_paletteShown = true;
    if (palettePanel) palettePanel->SetActive(true);
}

void StageEditor::ClosePalette() {
    m_paletteShown = false;
    if (palettePanel) palettePanel->SetActive(false);
}

// The index was fixed when the palette's cells were built from Templates, and AddTemplate reads
// the same list again, so both see the same template.
void StageEditor::AddFromPalette(int templateIndex) {
    ClosePalette();
    StageEditorSession::Current().templateIndex = templateIndex;
    AddTemplate();
}

// May step below zero or past the end; Refresh wraps the index round.
void StageEditor::ChooseTemplate(int by) {
    StageEditorSession::Current().templateIndex += by;
    Refresh();
}

// The selection is dropped because a PieceRef is an index: after the removal the same index would
// mean the piece that followed, and a second Delete would take that one.
void StageEditor::RemoveSelected() {
    if (!m_selected) return;
    StageEditorSession::Current().document.Remove(*m_selected);
    m_selected.reset();
    Layout();
}

// A piece placed at an offset from another lands on the grid's decimals (0.7, not 0.70000005),
// within the same undo step.
void StageEditor::KeepOnDecimals(PieceRef piece) {
    // Rounds to a tenth of a grid step, which cleans the decimals without pulling a piece that
    // lies between grid lines onto them.
    auto& document = StageEditorSession::Current().document;
    if (!document.Exists(piece)) return;
    const Vec2 at = document.Position(piece);
    document.Move(piece, {OnGrid(at.x, GRID / 10), OnGrid(at.y, GRID / 10)}, true);
}

// The copy goes half a unit right and half a unit down, so that it does not hide the original, and
// becomes the selected piece. From (1, 2) it lands on (1.5, 1.5).
void StageEditor::DuplicateSelected() {
    if (!m_selected) return;
    m_selected = StageEditorSession::Current().document.Duplicate(*m_selected, {0.5f, -0.5f});
    KeepOnDecimals(*m_selected);
    Layout();
}

// Copies into the session rather than the editor, which is why a piece can be carried to another
// stage through Open. The document is not changed, so no Layout is needed.
void StageEditor::CopySelected() {
    auto& session = StageEditorSession::Current();
    if (!m_selected || !session.document.Exists(*m_selected)) return Say(engine::Tr("コピーするものを選んでください"));
    session.clipboard = session.document.Copy(*m_selected);
    Say(Format(engine::Tr("{0} をコピーしました"), TemplateDisplayName(session.document.Id(*m_selected))));
}

// Adds the clipboard's piece to the document and selects it. The clipboard is kept, so it can be
// pasted again.
void StageEditor::Paste() {
    auto& session = StageEditorSession::Current();
    if (!session.clipboard) return Say(engine::Tr("コピーしたものがありません"));
    // On its own place in another stage; beside the original where it would lie on it.
    Vec2 offset{};
    // The clipboard holds its piece as the first of its list in a record of its own. Wrapping that
    // record in a document lets Position be asked of it as of any other piece.
    StageDocument held(session.clipboard->holder);
    const PieceRef copied{session.clipboard->kind, 0};
    // Only pieces of the same kind are compared, and less than 0.05 units apart counts as the same
    // place. A tomato copied from (2, 3) lands on (2, 3) in a stage with no ingredient there, and
    // on (2.5, 2.5) where one already lies.
    for (int i = 0; i < session.document.Count(copied.kind); ++i)
        if ((session.document.Position({copied.kind, i}) - held.Position(copied)).Length() < 0.05f) offset = {0.5f, -0.5f};
    PieceRef pasted = session.document.Paste(*session.clipboard, offset);
    // A paste can come back with a reference to no piece; it must not be selected or moved.
    if (!session.document.Exists(pasted)) return Say(engine::Tr("貼り付けられませんでした"));
    KeepOnDecimals(pasted);
    m_selected = pasted;
    // Set before Layout so that its Refresh shows it. A newly refused piece then replaces this
    // message with the reason, which is the more useful of the two.
    session.message = Format(engine::Tr("{0} を貼り付けました"), TemplateDisplayName(session.document.Id(pasted)));
    Layout();
}

// Moves by whole grid steps but rounds to tenths of one, so a piece off the grid keeps its offset
// from it. This holds whether snapping is on or off.
void StageEditor::Nudge(Vec2 steps) {
    if (!m_selected) return;
    auto& document = StageEditorSession::Current().document;
    const Vec2 at = document.Position(*m_selected) + steps * GRID;
    document.Move(*m_selected, {OnGrid(at.x, GRID / 10), OnGrid(at.y, GRID / 10)});
    Layout();
}

// With the grid on, the result goes to the nearest multiple of the step, not just on by one step:
// with a step of 15, a piece at 20 turned by 15 makes 35, which becomes 30. With the grid off it
// stays at 35.
void StageEditor::RotateSelected(float degrees) {
    if (!m_selected) return;
    auto& document = StageEditorSession::Current().document;
    float turned = document.Degrees(*m_selected) + degrees;
    if (StageEditorSession::Current().snapToGrid) turned = OnGrid(turned, ROTATE_STEP);
    document.Rotate(*m_selected, turned);
    Layout();
}

// Multiplies both axes. Snapping alone could round a small scale down to 0, so each axis is held
// at one grid step or more.
void StageEditor::ScaleSelected(float factor) {
    if (!m_selected) return;
    auto& document = StageEditorSession::Current().document;
    Vec2 scale = document.Scale(*m_selected) * factor;
    if (StageEditorSession::Current().snapToGrid)
        scale = {std::max(GRID, OnGrid(scale.x, GRID)), std::max(GRID, OnGrid(scale.y, GRID))};
    document.Resize(*m_selected, scale);
    Layout();
}

// Changes the direction only; the speed is passed on as it was. Every obstacle is accepted, not
// just those with a belt component.
void StageEditor::ToggleBeltDirection() {
    if (!m_selected || m_selected->kind != PieceKind::Obstacle) return Say(engine::Tr("ベルトを選んでください"));
    auto& document = StageEditorSession::Current().document;
    const auto& belt = document.Record().listObstacleData[m_selected->index];
    document.SetBelt(*m_selected,
                     belt.rotateDirection == RotateDirection::Right ? RotateDirection::Left : RotateDirection::Right,
                     belt.rotatingSpeed);
    Layout();
}

// The floor is 0 because the direction is kept apart from the speed; a negative speed would say
// the direction twice.
void StageEditor::ChangeBeltSpeed(float by) {
    if (!m_selected || m_selected->kind != PieceKind::Obstacle) return Say(engine::Tr("ベルトを選んでください"));
    auto& document = StageEditorSession::Current().document;
    const auto& belt = document.Record().listObstacleData[m_selected->index];
    document.SetBelt(*m_selected, belt.rotateDirection, std::max(0.0f, belt.rotatingSpeed + by));
    Layout();
}

// MoveHand returns where the hand ended up in the list, and the selection follows it there, so
// pressing the button again moves the same hand.
void StageEditor::MoveSelectedHand(int by) {
    if (!m_selected || m_selected->kind != PieceKind::Hand) return Say(engine::Tr("お手本の手を選んでください"));
    m_selected = StageEditorSession::Current().document.MoveHand(*m_selected, by);
    Layout();
}

// Pieces already placed stay where they are; the setting takes effect at their next move, turn or
// resize.
void StageEditor::ToggleGrid() {
    auto& session = StageEditorSession::Current();
    session.snapToGrid = !session.snapToGrid;
    Refresh();
}

// ----- the property panel -----

std::optional<float> StageEditor::FieldValue(EditorField field) const {
    // The number a field shows for the selected piece. No value means that the field does not
    // apply, which FieldText shows as a dash and ChooseField turns down.
    const StageDocument& document = StageEditorSession::Current().document;
    if (!m_selected || !document.Exists(*m_selected)) return std::nullopt;
    const PieceRef piece = *m_selected;
    switch (field) {
        case EditorField::X: return document.Position(piece).x;
        case EditorField::Y: return document.Position(piece).y;
        case EditorField::Angle:
            // Cheese and pots offer no angle, so the field cannot be chosen for them.
            if (piece.kind == PieceKind::Cheese || piece.kind == PieceKind::Pot) return std::nullopt;
            // The angle as a quaternion gives it back: 30 is kept as 29.999998 and shown as 30.
            return OnGrid(document.Degrees(piece), 0.001f);
        case EditorField::ScaleX: return document.Scale(piece).x;
        case EditorField::ScaleY: return document.Scale(piece).y;
        case EditorField::BeltSpeed:
            if (piece.kind != PieceKind::Obstacle) return std::nullopt;
            return document.Record().listObstacleData[piece.index].rotatingSpeed;
        // The background is a colour and not a number; FieldText and ApplyField deal with it on
        // their own.
        case EditorField::Background:
        case EditorField::None:
        case EditorField::Count: break;
    }
    return std::nullopt;
}

std::string StageEditor::FieldText(EditorField field) const {
    // Until something is typed the value shows, and typing replaces it.
    const bool typing = field == m_field && m_fieldTyped;
    // The typed text stands in for the value, with a cursor after it, even where it is not yet a
    // number, such as a lone minus sign.
    if (typing && !m_fieldTyped->empty()) return *m_fieldTyped + "|";
    std::string shown;
    if (field == EditorField::Background)
        shown = "#" + StageEditorSession::Current().document.Record().backgroundColor;
    else if (auto value = FieldValue(field))
        shown = LevelFile::FormatFloat(*value);
    else
        shown = "—";
    // Reached while typing only if nothing has been typed: the old value then shows with a cursor
    // behind it.
    return typing ? shown + "|" : shown;
}

// m_fieldTyped tells three states apart: no value means no typing, an empty text means typing has
// begun, anything else is what was typed. The pending value is applied before m_field changes, or
// it would go to the new field.
void StageEditor::ChooseField(EditorField field) {
    if (m_fieldTyped) ApplyField();
    m_field = field;
    m_fieldTyped.reset();
    if (field != EditorField::None) {
        // Fields and texts read the same keys, so only one of them may be typing. NextText closes
        // the field in the same way.
        m_typing = StageText::None;
        // The background belongs to the stage and can be chosen with nothing selected; the other
        // fields need a piece that has them.
        if (field != EditorField::Background && !FieldValue(field)) {
            m_field = EditorField::None;
            return Say(field == EditorField::BeltSpeed ? engine::Tr("ベルトを選んでください") : engine::Tr("この部品にはない値です"));
        }
        m_fieldTyped = "";
        return Say(engine::Tr("数字を入力して Return（Escape でやめる）。－／＋ で少しずつ変わります"));
    }
    Refresh();
}

// Filters one byte at a time. A colour takes up to six hex digits and keeps them in capitals; a
// number takes digits, points and minus signs in any order, and ApplyField judges the whole. The
// bytes of non-ASCII characters match none of these and fall away.
void StageEditor::TypeField(const std::string& text) {
    if (!m_fieldTyped) return;
    const bool colour = m_field == EditorField::Background;
    for (char c : text) {
        const bool digit = c >= '0' && c <= '9';
        const bool hex = (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
        if (colour ? (digit || hex) && m_fieldTyped->size() < 6 : digit || c == '.' || c == '-')
            *m_fieldTyped += colour ? static_cast<char>(std::toupper(static_cast<unsigned char>(c))) : c;
    }
    Refresh();
}

// Ends the typing and hands the value on. True means it was accepted; on false the document is
// unchanged and either a message says why or nothing had been typed. m_field stays chosen, so －
// and ＋ go on working on it.
bool StageEditor::ApplyField() {
    if (!m_fieldTyped) return false;
    std::string typed = *m_fieldTyped;
    // Cleared before anything else runs, so the Refresh inside each branch already shows the
    // document's value again instead of the typed text.
    m_fieldTyped.reset();
    if (typed.empty()) {
        Refresh();
        return false;
    }
    auto& document = StageEditorSession::Current().document;
    if (m_field == EditorField::Background) {
        // Less than six digits is refused rather than filled up: 40A is not read as a short form
        // of a colour.
        if (typed.size() != 6) {
            Say(engine::Tr("背景色は 6 桁の 16 進数です（例 40A4EE）"));
            return false;
        }
        document.SetBackgroundColor(typed);
        Layout();
        return true;
    }
    char* end = nullptr;
    const float value = std::strtof(typed.c_str(), &end);
    // The whole text must have been read. For 1-2 the reading stops after the 1, and for a lone
    // minus sign it does not begin, so both are refused. A number too large for a float becomes
    // infinite and is caught by isfinite.
    if (end != typed.c_str() + typed.size() || !std::isfinite(value)) {
        Say(Format(engine::Tr("「{0}」は数ではありません"), typed));
        return false;
    }
    SetField(m_field, value);
    return true;
}

// Writes one number into the document and lays the stage out again. Position and scale are stored
// as pairs, so the other half is read first and written back unchanged.
void StageEditor::SetField(EditorField field, float value) {
    auto& document = StageEditorSession::Current().document;
    if (!m_selected || !document.Exists(*m_selected)) return;
    const PieceRef piece = *m_selected;
    const Vec2 at = document.Position(piece), scale = document.Scale(piece);
    switch (field) {
        case EditorField::X: document.Move(piece, {value, at.y}); break;
        case EditorField::Y: document.Move(piece, {at.x, value}); break;
        case EditorField::Angle: document.Rotate(piece, value); break;
        case EditorField::ScaleX: document.Resize(piece, {value, scale.y}); break;
        case EditorField::ScaleY: document.Resize(piece, {scale.x, value}); break;
        case EditorField::BeltSpeed:
            // The speed is held between 0 and the level manager's maximum: -2 becomes 0. The piece
            // is checked again because the selection may not be an obstacle.
            if (piece.kind == PieceKind::Obstacle)
                document.SetBelt(piece, document.Record().listObstacleData[piece.index].rotateDirection,
                                 std::clamp(value, 0.0f, LevelManager::MAX_ROTATING_SPEED));
            break;
        // These hold no number, so they leave without a Layout.
        case EditorField::Background:
        case EditorField::None:
        case EditorField::Count: return;
    }
    Layout();
}

// Steps the chosen field by － or ＋. Text still being typed is applied first, so the step starts
// from the typed number and not from the one before it.
void StageEditor::NudgeField(int steps) {
    if (m_fieldTyped) ApplyField();
    if (m_field == EditorField::None || m_field == EditorField::Background) return Say(engine::Tr("変える値を選んでください"));
    auto value = FieldValue(m_field);
    if (!value) return Say(engine::Tr("部品を選んでください"));
    // Turns, belt speeds and the rest each have their own step, and the result is brought onto
    // multiples of it.
    const float step = m_field == EditorField::Angle ? ROTATE_STEP : m_field == EditorField::BeltSpeed ? BELT_SPEED_STEP : GRID;
    // Rounded even with the grid switched off: for a step of 0.1, 0.54 and one step up make 0.64,
    // which becomes 0.6.
    float changed = OnGrid(*value + static_cast<float>(steps) * step, step);
    // A scale stops at one grid step, so pressing － over and over cannot make a piece vanish or
    // flip it.
    if (m_field == EditorField::ScaleX || m_field == EditorField::ScaleY) changed = std::max(GRID, changed);
    SetField(m_field, changed);
}

// Reads the keys of a frame in order: leaving first, then new characters, then deletions, and
// Return last. A digit and Return that arrive in the same frame therefore both count.
void StageEditor::UpdateFieldTyping() {
    if (!m_fieldTyped) return;
    using engine::Input;
    using engine::Key;
    if (Input::GetKeyDown(Key::Escape)) {
        m_fieldTyped.reset();
        m_field = EditorField::None;
        return Say(engine::Tr("入力をやめました"));
    }
    TypeField(Input::InputString());
    // One byte is one character here, since TypeField lets only ASCII through.
    if (Input::GetKeyDown(Key::Backspace) && !m_fieldTyped->empty()) {
        m_fieldTyped->pop_back();
        Refresh();
    }
    if (Input::GetKeyDown(Key::Delete)) {
        m_fieldTyped->clear();
        Refresh();
    }
    if (Input::GetKeyDown(Key::Return) || Input::GetKeyDown(Key::Tab)) {
        // Said only for a value that was taken; otherwise the reason given by ApplyField would be
        // overwritten.
        if (ApplyField()) Say(engine::Tr("値を変えました"));
    }
}

// ----- texts -----

std::string StageEditor::TypedText() const {
    // The text being typed into, read from the record at each call: there is no separate buffer,
    // so an undo is seen at once. Empty when none is being typed.
    const LevelData& record = StageEditorSession::Current().document.Record();
    switch (m_typing) {
        case StageText::Score: return ScoreText(record);
        case StageText::Opening: return record.openningText;
        case StageText::Tutorial: return TutorialText(record);
        case StageText::None: break;
    }
    return {};
}

// The document takes the three texts together, so all three are copied, one is replaced, and the
// other two go back as they were.
void StageEditor::SetTypedText(const std::string& text) {
    auto& document = StageEditorSession::Current().document;
    const LevelData& record = document.Record();
    std::string score = ScoreText(record), opening = record.openningText, tutorial = TutorialText(record);
    switch (m_typing) {
        case StageText::Score: score = text; break;
        case StageText::Opening: opening = text; break;
        case StageText::Tutorial: tutorial = text; break;
        case StageText::None: return;
    }
    // One undo step per text typed into.
    document.SetTexts(score, opening, tutorial, m_typedThisField);
    m_typedThisField = true;
    Refresh();
}

// Goes round the values of StageText, the last one leading back to the first; the 4 must match
// their number. A field's pending value is applied before the typing moves to the texts.
void StageEditor::NextText() {
    if (m_fieldTyped) ApplyField();
    m_field = EditorField::None;
    m_fieldTyped.reset();
    m_typing = static_cast<StageText>((static_cast<int>(m_typing) + 1) % 4);
    // The next text begins an undo step of its own.
    m_typedThisField = false;
    Say(m_typing == StageText::None ? engine::Tr("テキストを確定しました")
                                    : engine::Tr("入力してください: Return で改行、Tab で次のテキスト、Delete で全部消す"));
}

// Appends to the text being typed. The separator is dropped and reported, while the rest of the
// same input is kept. Going byte by byte does not break characters apart: the bytes of a
// multi-byte UTF-8 character never equal an ASCII one.
void StageEditor::Type(const std::string& utf8) {
    if (m_typing == StageText::None || utf8.empty()) return;
    std::string kept;
    bool refused = false;
    for (char c : utf8) {
        if (c == LevelFile::ENTRY_SEPARATOR) {
            refused = true;
            continue;
        }
        // The score is one line; the other texts take line feeds.
        if (c == '\n' && m_typing == StageText::Score) continue;
        kept += c;
    }
    if (!kept.empty()) SetTypedText(TypedText() + kept);
    if (refused) Say(engine::Tr("「;」は入力できません（ステージの区切りです）"));
}

void StageEditor::Erase() {
    std::string text = TypedText();
    if (m_typing == StageText::None || text.empty()) return;
    // Back over one UTF-8 character: its continuation bytes, then its first byte.
    size_t end = text.size() - 1;
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
    // For "aあ", the bytes 61 E3 81 82, end walks back from 3 to 1, and the erase removes the last
    // three bytes and leaves the "a".
    text.erase(end);
    SetTypedText(text);
}

void StageEditor::ClearText() {
    if (m_typing == StageText::None || TypedText().empty()) return;
    // Its own undo step, whatever was typed before.
    m_typedThisField = false;
    SetTypedText("");
    // Set back again because SetTypedText turned it on. What is typed next then forms another
    // step, and undoing that returns to the empty text, not to the one before the clearing.
    m_typedThisField = false;
}

// One frame of typing into a text. Escape and Tab return at once, so characters from the same
// frame do not land in a text that has just been left.
void StageEditor::UpdateTyping() {
    if (m_typing == StageText::None) return;
    using engine::Input;
    using engine::Key;
    if (Input::GetKeyDown(Key::Escape)) {
        m_typing = StageText::None;
        return Say(engine::Tr("テキストを確定しました"));
    }
    if (Input::GetKeyDown(Key::Tab)) return NextText();
    Type(Input::InputString());
    // Tested before the plain Backspace, which would otherwise also answer to Ctrl+Backspace and
    // take off one character only.
    if (Input::GetKeyDown(Key::Delete) || Input::GetKeyDown(Key::Backspace, Key::Control))
        ClearText();
    else if (Input::GetKeyDown(Key::Backspace))
        Erase();
    // Return is passed through Type like any other input, so the score's rule against line feeds
    // holds for it too.
    if (Input::GetKeyDown(Key::Return)) Type("\n");
}

// The shortcuts, in layers: an open question takes every key, the Ctrl chords come next, and plain
// keys work only when nothing is being typed.
void StageEditor::UpdateKeys() {
    using engine::Input;
    using engine::Key;
    if (m_askingToOverwrite) {
        if (Input::GetKeyDown(Key::Return)) ConfirmOverwrite();
        else if (Input::GetKeyDown(Key::Escape)) CancelOverwrite();
        return;
    }
    // Chords by the keys held when the letter went down: a quick Ctrl+Z may come and go within a frame.
    auto withControl = [](Key key) { return Input::GetKeyDown(key, Key::Control); };
    const bool shift = Input::GetKey(Key::Shift);
    // With Shift as well, the same chord means redo.
    if (withControl(Key::Z)) Input::GetKeyDown(Key::Z, Key::Shift) ? Redo() : Undo();
    if (withControl(Key::Y)) Redo();
    if (withControl(Key::S)) SaveOrOverwrite();
    // While a text is being typed, these chords do not reach for the piece behind it.
    if (m_typing == StageText::None) {
        if (withControl(Key::C)) CopySelected();
        if (withControl(Key::V)) Paste();
    }
    // Stops here for anything with Ctrl, so that Ctrl+R, for one, does not also turn the selected
    // piece.
    if (Input::GetKey(Key::Control) || Input::GetKeyDown(Key::Control)) return;
    // Delete, Backspace and Escape have their own meaning while typing; without this, correcting a
    // letter would remove the selected piece.
    if (m_typing != StageText::None || m_fieldTyped) return;
    if (Input::GetKeyDown(Key::Escape)) Deselect();
    if (Input::GetKeyDown(Key::Delete) || Input::GetKeyDown(Key::Backspace)) RemoveSelected();
    // Shift turns the other way. It is asked for twice, as held when R went down and as held now,
    // so a quick press within one frame is not missed.
    if (Input::GetKeyDown(Key::R)) RotateSelected(Input::GetKeyDown(Key::R, Key::Shift) || shift ? -ROTATE_STEP : ROTATE_STEP);
    // Shift moves ten steps of the grid.
    const float step = shift ? 10.0f : 1.0f;
    if (Input::GetKeyDown(Key::Left)) Nudge({-step, 0});
    if (Input::GetKeyDown(Key::Right)) Nudge({step, 0});
    if (Input::GetKeyDown(Key::Up)) Nudge({0, step});
    if (Input::GetKeyDown(Key::Down)) Nudge({0, -step});
}

// The document restores the record and answers false when there is no earlier one. The objects are
// then rebuilt from it, as after any edit.
void StageEditor::Undo() {
    if (!StageEditorSession::Current().document.Undo()) return Say(engine::Tr("元に戻すものはありません"));
    Layout();
}

void StageEditor::Redo() {
    if (!StageEditorSession::Current().document.Redo()) return Say(engine::Tr("やり直すものはありません"));
    Layout();
}

// The checks before a write, in order: the texts, the pieces, and whether there is anything to
// write. Each failure puts its reason in the status line, so callers simply return on false.
bool StageEditor::ReadyToSave() {
    auto& session = StageEditorSession::Current();
    const LevelData& record = session.document.Record();
    if (auto texts = CheckStageTexts(ScoreText(record), record.openningText, TutorialText(record)); !texts) {
        Say(engine::Tr("保存しませんでした: ") + texts.ErrorText());
        return false;
    }
    // A save keeps every piece shown, or it is not made.
    if (auto refusals = LevelManager::PlacementRefusals(record); !refusals.empty()) {
        // Selected, so that Delete (or a drag back into the bounds) mends it.
        auto piece = PieceOfList(refusals.front().list, refusals.front().index);
        // Selected before Say, whose Refresh then shows the piece in the status line.
        if (piece && session.document.Exists(*piece)) m_selected = piece;
        Say(engine::Tr("保存しませんでした: ") + RefusalText(session.document, refusals.front()) + engine::Tr("（選んであります）"));
        return false;
    }
    // A stage not yet in the file passes even when unchanged: its first save is what puts it
    // there.
    if (session.inFile && !session.document.Changed()) {
        Say(session.target == EditorTarget::PlayerStages
                ? Format(engine::Tr("マイステージ {0} は変わっていません"), PlayerStages::NumberOf(session.globalStage))
                : Format(engine::Tr("ステージ {0} は変わっていません: ファイルはそのままです"), session.globalStage));
        return false;
    }
    return true;
}

// Adds the stage as a new last one, also when it was opened from the file, in which case the
// original entry stays. Replacing it goes through Overwrite. On a failed write the session is left
// alone and can be saved again.
void StageEditor::Save() {
    if (!parts.levelManager || !ReadyToSave()) return;
    auto& session = StageEditorSession::Current();
    if (session.target == EditorTarget::PlayerStages) return SavePlayerStage(false);
    const LevelData& record = session.document.Record();
    auto saved = parts.levelManager->SaveAsLastStage(ScoreText(record), record.openningText, TutorialText(record));
    if (!saved) {
        engine::Log::Warning("Stage editor: not saved: " + saved.ErrorText());
        return Say(Format(engine::Tr("保存できませんでした（{0} に書けません）: レイアウトはそのままです"), FileName()));
    }
    const int stage = *saved;
    // The session moves on to the number the stage was given, so a later overwrite replaces the
    // saved stage and not the one it was opened from.
    session.globalStage = stage;
    session.inFile = true;
    // Only after a successful write: this is what takes the star off the stage's number and lets
    // Leave go without a warning.
    session.document.MarkSaved();
    Say(Format(engine::Tr("ステージ {0} として {1} に保存しました"), stage, FileName()));
}

// Ctrl+S: a stage that is already stored is replaced, after the question, and a new one is added.
void StageEditor::SaveOrOverwrite() {
    if (StageEditorSession::Current().inFile) return Overwrite();
    Save();
}

// The flag and the panel change together. The flag holds back the other keys and the touches on
// the stage, so one without the other would either block the editor or let edits through behind
// the question.
void StageEditor::AskOverwrite(bool shown) {
    m_askingToOverwrite = shown;
    if (confirmPanel) confirmPanel->SetActive(shown);
}

// Only asks; the writing is in ConfirmOverwrite. The checks run first, so the question is not put
// for a stage that could not be written.
void StageEditor::Overwrite() {
    if (!parts.levelManager) return;
    auto& session = StageEditorSession::Current();
    if (!session.inFile)
        return Say(Format(engine::Tr("ステージ {0} はファイルにありません: 「保存」で加えます"), session.globalStage));
    if (!ReadyToSave()) return;
    // Update stops before the touches while the question is open and would miss the finger being
    // lifted.
    m_dragging = false;
    if (confirmText)
        confirmText->text = session.target == EditorTarget::PlayerStages
                                ? Format(engine::Tr("マイステージ {0} を上書きしますか？"), PlayerStages::NumberOf(session.globalStage))
                                : Format(engine::Tr("ステージ {0} を上書きしますか？\n前の内容は {1}.bak に残します"), session.globalStage, FileName());
    AskOverwrite(true);
    Say(engine::Tr("上書きしますか？（Return で上書き、Escape でやめる）"));
}

void StageEditor::CancelOverwrite() {
    // Ignored when no question is open, so a stray call does not change the message.
    if (!m_askingToOverwrite) return;
    AskOverwrite(false);
    Say(engine::Tr("上書きをやめました"));
}

// Writes after a yes: checks once more, keeps a copy of the file, then replaces the stage's entry.
// The question is closed first, so every way out leaves the editor usable.
void StageEditor::ConfirmOverwrite() {
    if (!m_askingToOverwrite) return;
    AskOverwrite(false);
    if (!parts.levelManager || !ReadyToSave()) return;
    auto& session = StageEditorSession::Current();
    if (session.target == EditorTarget::PlayerStages) return SavePlayerStage(true);
    // The file as it was, beside it, before its entry is replaced.
    const std::filesystem::path file = LevelManager::JsonPath();
    // Appended to the whole name, extension included: a file stages.json would get stages.json.bak
    // beside it.
    std::filesystem::path backup = file;
    backup += ".bak";
    // A file that cannot be read has nothing to keep; the overwrite then fails and says so.
    if (auto before = engine::ReadTextFile(file)) {
        // Without a copy there is no overwrite. The copy is one file and is replaced each time, so
        // it holds the state before the latest overwrite only.
        if (auto kept = engine::WriteFileAtomically(backup, *before); !kept) {
            engine::Log::Warning("Stage editor: no backup, not overwritten: " + kept.ErrorText());
            return Say(Format(engine::Tr("上書きしませんでした: 控え {0}.bak を書けません"), FileName()));
        }
    }
    const LevelData& record = session.document.Record();
    auto written = parts.levelManager->OverwriteStage(session.globalStage, ScoreText(record), record.openningText,
                                                      TutorialText(record));
    if (!written) {
        engine::Log::Warning("Stage editor: not overwritten: " + written.ErrorText());
        return Say(Format(engine::Tr("上書きできませんでした（{0} に書けません）: レイアウトはそのままです"), FileName()));
    }
    session.document.MarkSaved();
    Say(Format(engine::Tr("ステージ {0} を上書きしました（前の内容は {1}.bak）"), session.globalStage, FileName()));
}

namespace {
// Waits for the end of the frame, when the layout has been drawn, before taking the picture. The
// path is a value and so lives in the coroutine; the level manager is a plain pointer and must
// still exist at that point. A failure is only logged: the stage itself is already stored.
engine::Routine WriteThumbnailAtFrameEnd(LevelManager* levels, std::filesystem::path file) {
    co_await engine::WaitForEndOfFrame();
    if (auto written = levels->WriteThumbnail(file, PlayerStages::THUMBNAIL_WIDTH, PlayerStages::THUMBNAIL_HEIGHT); !written)
        engine::Log::Warning("No thumbnail of the player's stage: " + written.ErrorText());
}
}  // namespace

// Stores the record among the player's stages, as a new one or in place of the old one. These need
// at least one cheese and one pot.
void StageEditor::SavePlayerStage(bool replace) {
    auto& session = StageEditorSession::Current();
    const LevelData& record = session.document.Record();
    if (record.listCheeseSourceData.empty() || record.listPotTargetData.empty())
        return Say(engine::Tr("保存できません: チーズとなべを1つずつ置いてください"));
    // Starts as the present number, which is the right answer for a replacement; a failed Replace
    // turns it into an error, and Add brings its own number or error. The code below can then
    // treat both cases alike.
    engine::Result<int> saved = session.globalStage;
    if (replace) {
        if (auto written = PlayerStages::Replace(session.globalStage, record); !written) saved = engine::Error{written.ErrorText()};
    } else {
        saved = PlayerStages::Add(record);
    }
    if (!saved) return Say(Format(engine::Tr("保存できませんでした（{0}）"), saved.ErrorText()));
    session.globalStage = *saved;
    session.inFile = true;
    session.document.MarkSaved();
    // A save settles the earlier warning, so changes made from now on are warned about again.
    m_leaveAsked = false;
    StartCoroutine(WriteThumbnailAtFrameEnd(parts.levelManager, PlayerStages::ThumbnailPath(*saved)));
    Say(Format(replace ? engine::Tr("マイステージ {0} を上書きしました") : engine::Tr("マイステージ {0} として保存しました"),
               PlayerStages::NumberOf(*saved)));
}

// The first press with unsaved work only warns, and the second leaves. The warning is not repeated
// until a save resets it.
void StageEditor::Leave() {
    auto& session = StageEditorSession::Current();
    // A stage that was never stored counts as unsaved once it has a cheese or a pot; a new one
    // without either is left without a question.
    const bool unsaved = session.document.Changed() || (!session.inFile && session.document.Record().listCheeseSourceData.size() +
                                                                                 session.document.Record().listPotTargetData.size() > 0);
    if (unsaved && !m_leaveAsked) {
        m_leaveAsked = true;
        return Say(engine::Tr("保存していない変更があります。もう一度「おわる」で保存せずにおわります"));
    }
    SceneManagerWithParameters::Load(TOP_SCENE, std::string(Consts::KEY_OPEN_SCREEN), std::string(Consts::OPEN_PLAYER_STAGES));
}

// ----- the par search -----

namespace {
// Filled stars first, then empty ones up to the maximum: with a maximum of three, 2 gives ★★☆.
std::string Stars(int stars) {
    std::string text;
    for (int i = 0; i < LevelManager::MAX_STARS; ++i) text += i < stars ? "★" : "☆";
    return text;
}

LevelData SearchedRecord() {
    // The record as the search sees it, with the session's number put in as Layout does. FindPar
    // and WatchPar both go through here, so their records differ only when the stage does.
    const auto& session = StageEditorSession::Current();
    LevelData record = session.document.Record();
    record.levelNumber = session.globalStage;
    return record;
}
}  // namespace

// Words for the search's panel. While a search runs its live state is read; afterwards the result
// kept in the session is, so it does not depend on the search still holding it.
std::string StageEditor::ParText() const {
    const auto& session = StageEditorSession::Current();
    ParSearch* search = ParSearch::Installed();
    const ParSearchState state = m_searching && search ? search->State() : session.par.value_or(ParSearchState{});
    using Phase = ParSearchState::Phase;
    switch (state.phase) {
        case Phase::Running:
            // Progress runs from 0 to 1, so 0.42 shows as 42%.
            return Format(engine::Tr("パーを探しています… {0}%\n（{1} 通りためしました）"), static_cast<int>(state.progress * 100),
                          state.candidates);
        case Phase::Found:
            if (state.stars >= LevelManager::MAX_STARS)
                return Format(engine::Tr("パー: {0} kcal {1}\nスワイプ {2} 回で 3 つ星です"), state.score, Stars(state.stars),
                              state.swipes.size());
            // Found with no swipes means that no scoring play turned up, which is told apart from
            // a play that scores but falls short of the stars.
            if (state.swipes.empty()) return engine::Tr("点の取れるプレイが見つかりませんでした\n注意: 3 つ星に届きません");
            return Format(engine::Tr("一番よいプレイ: {0} kcal {1}（スワイプ {2} 回）\n注意: 3 つ星に届きません"), state.score,
                          Stars(state.stars), state.swipes.size());
        case Phase::Cancelled: return engine::Tr("探すのをやめました");
        case Phase::Failed: return engine::Tr("探せませんでした（理由はログにあります）");
        case Phase::Idle: break;
    }
    return "";
}

void StageEditor::ShowParPanel(bool shown) {
    m_parPanelShown = shown;
    if (parPanel) parPanel->SetActive(shown);
}

// Starts a search on the stage as it stands now. The record is remembered so that WatchPar can
// tell whether the result still fits, and the old result is cleared so that it is not shown for
// the new search.
void StageEditor::FindPar() {
    ParSearch* search = ParSearch::Installed();
    if (!search) return Say(engine::Tr("この版ではパーを探せません"));
    if (m_searching) return;
    if (m_fieldTyped) ApplyField();
    // The panel takes over from here and Update no longer reaches the touches, so a drag would
    // stay open.
    m_dragging = false;
    auto& session = StageEditorSession::Current();
    session.parRecord = SearchedRecord();
    session.par.reset();
    search->Start(session.parRecord);
    m_searching = true;
    ShowParPanel(true);
    // Called once directly so that the panel has its text and the right buttons as soon as it
    // appears.
    UpdatePar();
}

// Only asks the search to stop. m_searching stays set until UpdatePar sees it leave the Running
// phase, and the panel stays open until then.
void StageEditor::CancelPar() {
    if (!m_searching) return ClosePar();
    if (ParSearch* search = ParSearch::Installed()) search->Cancel();
    Say(engine::Tr("やめています…"));
}

void StageEditor::ClosePar() {
    // A running search has to be cancelled first; closing the panel over it would let the stage be
    // edited while it works.
    if (m_searching) return;
    ShowParPanel(false);
    Refresh();
}

// Plays the stage with the found swipes shown by the ghost. The swipes fit only the stage they
// were found for, so a changed record is refused. The comparison is by content: undoing back to
// the searched stage makes the result usable again.
void StageEditor::WatchPar() {
    auto& session = StageEditorSession::Current();
    if (!session.par || session.par->swipes.empty()) return Say(engine::Tr("見られるプレイがありません"));
    if (!(session.parRecord == SearchedRecord())) return Say(engine::Tr("レイアウトが変わりました: もう一度パーを探してください"));
    const std::vector<ScriptedSwipe> swipes = session.par->swipes;
    ShowParPanel(false);
    Play();
    // After Play, which has by then set up and enabled the game that the ghost performs in.
    if (parts.game && parts.game->hintGhost) parts.game->hintGhost->Play(swipes);
}

// Polls the search once a frame and keeps the panel up to date. The polling comes before the check
// for a visible panel, so a result is collected either way.
void StageEditor::UpdatePar() {
    ParSearch* search = ParSearch::Installed();
    if (m_searching && search) {
        const ParSearchState state = search->State();
        // Found, cancelled and failed all end here: the final state is stored in the session, and
        // only a find also changes the status message.
        if (state.phase != ParSearchState::Phase::Running) {
            m_searching = false;
            auto& session = StageEditorSession::Current();
            session.par = state;
            if (state.phase == ParSearchState::Phase::Found)
                session.message = Format(engine::Tr("パー {0} kcal {1}{2}"), state.score, Stars(state.stars),
                                         state.stars < LevelManager::MAX_STARS ? engine::Tr("  注意: 3 つ星に届きません") : "");
            Refresh();
        }
        // The bar grows by its width: with a full width of 780, a progress of 0.5 makes it 390.
        if (parBar) parBar->SetSizeDelta({parBarWidth * static_cast<float>(state.progress), parBar->SizeDelta().y});
    }
    if (!m_parPanelShown) return;
    const auto& par = StageEditorSession::Current().par;
    if (parText) parText->text = ParText();
    if (parCancel) parCancel->SetActive(m_searching);
    // The cancel button and the other two take turns, and the ghost is offered only when there are
    // swipes to show.
    if (parWatch) parWatch->SetActive(!m_searching && par && !par->swipes.empty());
    if (parClose) parClose->SetActive(!m_searching);
    // Escape does what the visible button would: cancel during the search, close after it.
    if (engine::Input::GetKeyDown(engine::Key::Escape)) m_searching ? CancelPar() : ClosePar();
}

// Turns the editing scene into the game. The interface and the camera are switched first and the
// game is enabled last, so it starts with everything in place. A second call does nothing.
void StageEditor::Play() {
    if (m_playing || !parts.game) return;
    m_playing = true;
    m_dragging = false;
    AskOverwrite(false);
    if (toolbar) toolbar->SetActive(false);
    if (statusBox) statusBox->SetActive(false);
    if (backButton) backButton->SetActive(true);
    if (hudCanvas) hudCanvas->SetActive(true);
    if (swipe) swipe->SetEnabled(true);
    if (parts.camera) {
        // Back to the view stored by Start, so the stage is played at its real framing and not in
        // the wider layout view.
        parts.camera->orthographicSize = m_playView.size;
        parts.camera->transform().SetPosition(m_playView.position);
    }
    Refresh();
    // The editor's scene has the opening panel and the tutorial popup closed: play starts at once.
    if (parts.hud) {
        parts.hud->DisableOpenningUI();
        parts.hud->DisableTutorialPopup();
    }
    // Mode and score are handed over before the game is enabled, as it may read them the moment it
    // starts.
    parts.game->editorMode = EditorMode::Editor;
    parts.game->editorScoreString = ScoreText(StageEditorSession::Current().document.Record());
    parts.game->SetEnabled(true);
}

// Reloads the whole scene instead of undoing what the play did to it. The session is static, so
// Start finds the same document and lays it out again, unsaved changes included.
void StageEditor::Back() { SceneManagerWithParameters::Load(STAGE_EDITOR_SCENE); }

// One frame of editing: panels first, then typing and keys, then a single touch. Each layer that
// is open stops the ones after it.
void StageEditor::Update(float) {
    if (m_playing || !parts.camera) return;
    // The search's panel holds every press while it shows.
    UpdatePar();
    if (m_paletteShown && engine::Input::GetKeyDown(engine::Key::Escape)) ClosePalette();
    if (m_parPanelShown || m_paletteShown) return;
    UpdateTyping();
    UpdateFieldTyping();
    UpdateKeys();
    // Checked after the keys, since Ctrl+S may have opened the question in this very frame.
    if (m_askingToOverwrite) return;
    // The touch of the drag in progress, else the first one that begins (mouse or finger).
    std::optional<engine::Touch> found;
    // During a drag only the finger that began it is followed, so a second finger can neither take
    // the piece over nor end the drag.
    for (const engine::Touch& t : engine::Input::Touches())
        if (m_dragging ? t.fingerId == m_dragFinger : t.phase == engine::TouchPhase::Began) {
            found = t;
            break;
        }
    // Touches on the interface are left to its buttons and do not select what lies behind them.
    if (!found || found->overUI) return;
    const engine::Touch* touch = &*found;
    Vec2 world = parts.camera->ScreenToWorldPoint({touch->position.x, touch->position.y, 0}).xy();
    auto& document = StageEditorSession::Current().document;
    // Where the pointer is in the selected piece's own axes, from its position.
    auto inPiece = [&](Vec2 point) {
        // Shifts the point by the piece's position and turns it back by the piece's angle, in
        // radians. For a piece at (2, 1) turned by 90°, the point (2, 3) is (0, 2) away and
        // becomes (2, 0): along the piece's own x axis. It needs a selected piece.
        return Vec2::Rotate(point - document.Position(*m_selected), -document.Degrees(*m_selected) * 3.14159265f / 180);
    };
    switch (touch->phase) {
        case engine::TouchPhase::Began: {
            m_resizing = false;
            // A handle of the selection resizes it; anything else picks what is under the pointer.
            if (auto box = SelectedBox(); box && m_selected && document.Exists(*m_selected))
                for (Vec2 corner : box->Corners())
                    if ((corner - world).Length() <= EditorOverlay::HANDLE_SIZE * 0.5f + HANDLE_REACH) {
                        m_resizing = true;
                        // The starting point and scale are kept for the whole drag. Each move is
                        // worked out from them, so rounding to the grid does not add up from one
                        // move to the next.
                        m_resizeFrom = inPiece(world);
                        m_scaleFrom = document.Scale(*m_selected);
                    }
            if (!m_resizing) SelectAt(world);
            // Also true while resizing; it stays false when the press found no piece, and the
            // moves that follow are then ignored.
            m_dragging = m_selected.has_value();
            m_dragFinger = touch->fingerId;
            // Makes the first move open a new undo step; a press without a move leaves no step
            // behind.
            m_dragMoved = false;
            // Where the piece was gripped. Taking it off the pointer's position later keeps the
            // piece from jumping its centre under the finger: gripped at (3.2, 1), a piece at (3,
            // 1) keeps the 0.2 between them.
            if (m_selected) m_grab = world - document.Position(*m_selected);
            break;
        }
        case engine::TouchPhase::Moved:
        case engine::TouchPhase::Ended: {
            const bool ended = touch->phase == engine::TouchPhase::Ended;
            // The drag ends where the pointer is let go.
            if (m_dragging && m_selected && (!ended || touch->deltaPosition.SqrLength() > 0)) {
                if (m_resizing) {
                    const Vec2 now = inPiece(world);
                    auto along = [&](float from, float to, float scale) {
                        // Gripped almost on the axis, there is no distance to compare with, and
                        // dividing by it would blow the scale up. That axis keeps its scale.
                        if (std::fabs(from) < 0.05f) return scale;
                        // The scale grows as the distance from the piece's position does: gripped
                        // at 0.5 with a scale of 2 and pulled to 0.75, it becomes 3. Both
                        // distances are taken without sign, so pulling across the middle does not
                        // flip the piece.
                        float resized = scale * std::fabs(to) / std::fabs(from);
                        return StageEditorSession::Current().snapToGrid ? std::max(GRID, OnGrid(resized, GRID))
                                                                        : std::max(0.01f, resized);
                    };
                    document.Resize(*m_selected,
                                    {along(m_resizeFrom.x, now.x, m_scaleFrom.x), along(m_resizeFrom.y, now.y, m_scaleFrom.y)},
                                    m_dragMoved);
                    Layout();
                } else {
                    DragSelectedTo(world - m_grab, m_dragMoved);
                }
                // From here on the changes of this drag join the undo step that its first one
                // opened.
                m_dragMoved = true;
            }
            if (ended) m_dragging = m_resizing = false;
            break;
        }
        // A drag broken off by the system leaves the piece where it was last moved to, and undo
        // takes it back.
        case engine::TouchPhase::Canceled: m_dragging = m_resizing = false; break;
        case engine::TouchPhase::Stationary: break;
    }
}

// ----- the scene -----

namespace {
using namespace ui::anchor;
// Five of these cells with four gaps and a margin at either side take 5 * 196 + 4 * 10 + 2 * 30 =
// 1080 across. A wider cell or another column has to be weighed against that.
constexpr Vec2 CELL{196, 80};
constexpr float GAP = 10;
constexpr float MARGIN = 30;

// Centre of a toolbar cell: column from the left, row from the bottom.
Vec2 Cell(int column, int row, int span = 1) {
    // The span widens the cell to the right and moves its centre along: Cell(1, 0) is (334, 70),
    // and Cell(0, 3, 4), four cells wide, is (437, 340).
    float x = MARGIN + column * (CELL.x + GAP) + (span * CELL.x + (span - 1) * GAP) * 0.5f;
    float y = MARGIN + row * (CELL.y + GAP) + CELL.y * 0.5f;
    return {x, y};
}

// Adds a toolbar button that runs an action on the editor. The object is named after its text,
// which callers pass translated, so the name changes with the language and is no good for finding
// it.
void Tool(engine::Scene& scene, engine::Transform* parent, const engine::ComponentRef<StageEditor>& editor, int column,
          int row, const std::string& text, void (*action)(StageEditor&), bool primary = false) {
    engine::Button* button = ui::TextButton(scene, "Btn" + text, parent, BOTTOM_LEFT, Cell(column, row), CELL, text,
                                            primary ? ui::ButtonKind::Primary : ui::ButtonKind::Secondary);
    ui::OnClick(button, [editor, action] {
        // The reference gives null once the editor is gone, and the press is then ignored.
        if (auto* e = editor.Get()) action(*e);
    });
}

// A field of the property panel: its name and value, typed into after a tap.
engine::UIText* Field(engine::Scene& scene, engine::Transform* parent, const engine::ComponentRef<StageEditor>& editor,
                      int column, int row, EditorField field) {
    // Returns the label, which starts empty. Refresh writes the name and value into it, provided
    // the caller stores it in fieldTexts under the same field.
    engine::RectTransform* rect = ui::Element(scene, "Field", parent, BOTTOM_LEFT, Cell(column, row), CELL);
    ui::AddImage(*rect, engine::Sprite::RoundedBox(CELL, 16), ui::PANEL, 4, ui::PANEL_STROKE);
    engine::Button* button = ui::ClickingButton(*rect);
    ui::OnClick(button, [editor, field] {
        if (auto* e = editor.Get()) e->ChooseField(field);
    });
    return ui::Label(scene, &rect->transform(), "Text", "", 28, ui::TEXT);
}

// The palette: every template as a cell with its picture and name, five to a row.
void BuildPalette(engine::Scene& scene, StageEditor& editor, engine::Transform* root, const engine::ComponentRef<StageEditor>& ref) {
    // Needs editor.parts to be set already, as Templates reads from it. The cells are made once,
    // from the list as it is now.
    const std::vector<EditorTemplate> templates = editor.Templates();
    GameManager* game = editor.parts.game;
    // Finds the object behind an entry, for its picture. Obstacles and ingredients are looked up
    // by name; null means there is none to draw.
    auto original = [&](const EditorTemplate& t) -> engine::GameObject* {
        if (!game) return nullptr;
        switch (t.kind) {
            case PieceKind::Cheese: return game->CheeseSourceTemplate();
            case PieceKind::Pot: return game->PotTargetTemplate();
            case PieceKind::Hand: return game->HandTutorialTemplate();
            case PieceKind::Obstacle: return game->Obstacles() ? FindTemplateByName(game->Obstacles()->obstacles, t.id) : nullptr;
            case PieceKind::Ingredient:
                return game->Ingredients() ? FindTemplateByName(game->Ingredients()->ingredients, t.id) : nullptr;
        }
        return nullptr;
    };
    constexpr int COLUMNS = 5;
    constexpr Vec2 PALETTE_CELL{190, 180};
    constexpr float PALETTE_GAP = 10;
    // Rounds up to whole rows: 11 templates give (11 + 4) / 5 = 3.
    const int rows = (static_cast<int>(templates.size()) + COLUMNS - 1) / COLUMNS;
    // For 11 templates this is 990 by 560. The max keeps an empty list from giving a height of
    // minus one gap.
    const Vec2 gridSize{COLUMNS * PALETTE_CELL.x + (COLUMNS - 1) * PALETTE_GAP,
                        rows * PALETTE_CELL.y + std::max(0, rows - 1) * PALETTE_GAP};
    engine::RectTransform* panel = ui::Stretched(scene, "Palette", root);
    ui::AddImage(*panel, engine::Sprite::Box({1, 1}), ui::DIM);
    // The extra 280 of height leaves room for the title above the grid and the close button below
    // it.
    engine::RectTransform* box = ui::Element(scene, "Box", &panel->transform(), CENTER, {0, 0}, gridSize + Vec2{40, 280});
    ui::AddImage(*box, engine::Sprite::RoundedBox({1, 1}, 0.05f), ui::PANEL, 4, ui::PANEL_STROKE);
    engine::RectTransform* title = ui::Element(scene, "Title", &box->transform(), TOP, {0, -60}, {gridSize.x, 70});
    ui::Label(scene, &title->transform(), "Text", engine::Tr("部品を選ぶ"), 48, ui::TEXT);
    for (size_t i = 0; i < templates.size(); ++i) {
        const int column = static_cast<int>(i) % COLUMNS, row = static_cast<int>(i) / COLUMNS;
        // The cell's centre measured from the middle of the box, rows going down. With 11
        // templates the first is at (-400, 200) and its neighbour at (-200, 200); the 10 at the
        // end lifts the whole grid a little.
        const Vec2 at{-gridSize.x / 2 + PALETTE_CELL.x / 2 + column * (PALETTE_CELL.x + PALETTE_GAP),
                      gridSize.y / 2 - PALETTE_CELL.y / 2 - row * (PALETTE_CELL.y + PALETTE_GAP) + 10};
        engine::RectTransform* cell = ui::Element(scene, "Cell", &box->transform(), CENTER, at, PALETTE_CELL);
        // A pale sky behind the pictures, so that white pieces (a tutorial's hand) show.
        ui::AddImage(*cell, engine::Sprite::RoundedBox(PALETTE_CELL, 20), engine::Color::FromBytes(0xCF, 0xE3, 0xF2), 3,
                     ui::PANEL_STROKE);
        const int index = static_cast<int>(i);
        // The index is captured by value, since the press comes long after the loop has ended.
        ui::OnClick(ui::ClickingButton(*cell), [ref, index] {
            if (auto* e = ref.Get()) e->AddFromPalette(index);
        });
        engine::RectTransform* picture = ui::Element(scene, "Picture", &cell->transform(), TOP, {0, -65}, {160, 110});
        // An entry whose object is not found still gets its cell and name, so the positions keep
        // matching those of Templates.
        if (engine::GameObject* shown = original(templates[i])) AddTemplatePicture(scene, *picture, *shown, {150, 100});
        engine::RectTransform* name = ui::Element(scene, "Name", &cell->transform(), BOTTOM, {0, 28}, {PALETTE_CELL.x - 8, 44});
        ui::Label(scene, &name->transform(), "Text", TemplateDisplayName(templates[i].id), 26, ui::TEXT);
    }
    engine::Button* close = ui::TextButton(scene, "BtnPaletteClose", &box->transform(), BOTTOM, {0, 80}, {360, 100},
                                           engine::Tr("閉じる"), ui::ButtonKind::Secondary);
    ui::OnClick(close, [ref] {
        if (auto* e = ref.Get()) e->ClosePalette();
    });
    editor.palettePanel = panel->gameObject();
    panel->gameObject()->SetActive(false);
}
}  // namespace

// Builds the play scene first and adds the editor on top of it, so a stage is laid out and tried
// with the real game's parts. The panels are built hidden; Start decides what shows.
void BuildStageEditorScene(engine::Scene& scene) {
    GamePlaySceneParts parts = BuildGamePlayParts(scene);
    // The stage controller waits for "Play", which starts the stage at once: nothing holds it.
    if (parts.game) parts.game->SetEnabled(false);
    if (parts.startHold) parts.startHold->SetEnabled(false);

    auto* editor = scene.CreateGameObject("StageEditor")->AddComponent<StageEditor>();
    // Set before anything below asks the editor for its templates.
    editor->parts = parts;
    editor->swipe = engine::Engine::Current().FindObjectOfType<engine::SwipeController>();
    editor->hudCanvas = parts.hudCanvas;

    // The overlay shows on the screen, never in a thumbnail.
    if (parts.captureCamera) parts.captureCamera->cullingMask &= ~(1u << StageEditor::MARKER_LAYER);
    editor->overlay.Build(scene, StageEditor::MARKER_LAYER);

    engine::Canvas* canvas = engine::UI::CreateCanvas(scene, "EditorCanvas", 50);
    engine::Transform* root = &canvas->transform();
    // Handed to the button callbacks in place of the plain pointer, so a press can find out
    // whether the editor still exists.
    engine::ComponentRef<StageEditor> ref(editor);

    engine::RectTransform* statusBox = ui::Element(scene, "Status", root, TOP, {0, -125}, {1020, 230});
    ui::AddImage(*statusBox, engine::Sprite::RoundedBox({1, 1}, 0.1f), engine::Color{1, 1, 1, 0.8f});
    editor->statusBox = statusBox->gameObject();
    editor->status = ui::Label(scene, &statusBox->transform(), "Text", "", 28, ui::TEXT, engine::TextAnchor::MiddleLeft);
    engine::Button* grid = ui::TextButton(scene, "BtnGrid", &statusBox->transform(), TOP_RIGHT, {-100, -40}, {180, 60},
                                          engine::Tr("グリッド"), ui::ButtonKind::Secondary);
    ui::OnClick(grid, [ref] {
        if (auto* e = ref.Get()) e->ToggleGrid();
    });

    engine::RectTransform* toolbar = ui::Stretched(scene, "Toolbar", root);
    engine::Transform* bar = &toolbar->transform();
    editor->toolbar = toolbar->gameObject();
    // These lambdas capture nothing, which is what lets them pass as plain function pointers; one
    // that captures would not compile here.
    Tool(scene, bar, ref, 0, 0, engine::Tr("あそぶ"), [](StageEditor& e) { e.Play(); }, true);
    Tool(scene, bar, ref, 1, 0, engine::Tr("保存"), [](StageEditor& e) { e.Save(); }, true);
    Tool(scene, bar, ref, 2, 0, engine::Tr("上書き"), [](StageEditor& e) { e.Overwrite(); }, true);
    Tool(scene, bar, ref, 3, 0, engine::Tr("戻す"), [](StageEditor& e) { e.Undo(); });
    Tool(scene, bar, ref, 4, 0, engine::Tr("やり直す"), [](StageEditor& e) { e.Redo(); });
    // The property panel: tap a field to type its value, or nudge it with － and ＋.
    const std::pair<EditorField, int> fields[] = {{EditorField::X, 0}, {EditorField::Y, 1}, {EditorField::Angle, 2},
                                                   {EditorField::ScaleX, 3}, {EditorField::ScaleY, 4}};
    // Stored under the field's own value, the same index Refresh uses to write the labels.
    for (auto [field, column] : fields) editor->fieldTexts[static_cast<size_t>(field)] = Field(scene, bar, ref, column, 2, field);
    editor->fieldTexts[static_cast<size_t>(EditorField::BeltSpeed)] = Field(scene, bar, ref, 0, 1, EditorField::BeltSpeed);
    Tool(scene, bar, ref, 1, 1, engine::Tr("ベルト向き"), [](StageEditor& e) { e.ToggleBeltDirection(); });
    editor->fieldTexts[static_cast<size_t>(EditorField::Background)] = Field(scene, bar, ref, 2, 1, EditorField::Background);
    Tool(scene, bar, ref, 3, 1, "－", [](StageEditor& e) { e.NudgeField(-1); });
    Tool(scene, bar, ref, 4, 1, "＋", [](StageEditor& e) { e.NudgeField(1); });
    // The template 置く places; a tap opens the palette to choose and place another.
    engine::RectTransform* chosen = ui::Element(scene, "Template", bar, BOTTOM_LEFT, Cell(0, 3, 4),
                                                {4 * CELL.x + 3 * GAP, CELL.y});
    ui::AddImage(*chosen, engine::Sprite::RoundedBox({1, 1}, 0.2f), ui::PANEL, 4, ui::PANEL_STROKE);
    ui::OnClick(ui::ClickingButton(*chosen), [ref] {
        if (auto* e = ref.Get()) e->OpenPalette();
    });
    editor->templateLabel = ui::Label(scene, &chosen->transform(), "Text", "", 40, ui::TEXT);
    Tool(scene, bar, ref, 4, 3, engine::Tr("置く"), [](StageEditor& e) { e.AddTemplate(); }, true);
    Tool(scene, bar, ref, 0, 4, engine::Tr("削除"), [](StageEditor& e) { e.RemoveSelected(); });
    Tool(scene, bar, ref, 1, 4, engine::Tr("複製"), [](StageEditor& e) { e.DuplicateSelected(); });
    // Moving each hand later is enough to put the hands in any order.
    Tool(scene, bar, ref, 2, 4, engine::Tr("手を後へ"), [](StageEditor& e) { e.MoveSelectedHand(1); });
    Tool(scene, bar, ref, 3, 4, engine::Tr("パーを探す"), [](StageEditor& e) { e.FindPar(); }, true);
    Tool(scene, bar, ref, 4, 4, engine::Tr("テキスト"), [](StageEditor& e) { e.NextText(); });

    // Clear of the HUD's top bar and of the banner at the bottom.
    engine::Button* back = ui::TextButton(scene, "BtnBack", root, TOP_LEFT, {140, -290}, CELL, engine::Tr("戻る"), ui::ButtonKind::Primary);
    ui::OnClick(back, [ref] {
        if (auto* e = ref.Get()) e->Back();
    });
    editor->backButton = back->gameObject();

    // The question before an overwrite, over everything and taking every press.
    engine::RectTransform* confirm = ui::Stretched(scene, "OverwriteQuestion", root);
    ui::AddImage(*confirm, engine::Sprite::Box({1, 1}), ui::DIM);
    engine::RectTransform* box = ui::Element(scene, "Box", &confirm->transform(), CENTER, {0, 0}, {900, 460});
    ui::AddImage(*box, engine::Sprite::RoundedBox({1, 1}, 0.08f), ui::PANEL, 4, ui::PANEL_STROKE);
    engine::RectTransform* question = ui::Element(scene, "Question", &box->transform(), TOP, {0, -130}, {820, 200});
    editor->confirmText = ui::Label(scene, &question->transform(), "Text", "", 40, ui::TEXT);
    engine::Button* yes = ui::TextButton(scene, "BtnOverwriteYes", &box->transform(), BOTTOM, {-200, 90}, {340, 100},
                                         engine::Tr("上書きする"), ui::ButtonKind::Primary);
    ui::OnClick(yes, [ref] {
        if (auto* e = ref.Get()) e->ConfirmOverwrite();
    });
    engine::Button* no = ui::TextButton(scene, "BtnOverwriteNo", &box->transform(), BOTTOM, {200, 90}, {340, 100}, engine::Tr("やめる"),
                                        ui::ButtonKind::Secondary);
    ui::OnClick(no, [ref] {
        if (auto* e = ref.Get()) e->CancelOverwrite();
    });
    editor->confirmPanel = confirm->gameObject();
    confirm->gameObject()->SetActive(false);

    // Opened from the game: the way back to the player's stages.
    engine::Button* leave = ui::TextButton(scene, "BtnLeave", root, TOP_LEFT, {140, -290}, CELL, engine::Tr("おわる"), ui::ButtonKind::Primary);
    ui::OnClick(leave, [ref] {
        if (auto* e = ref.Get()) e->Leave();
    });
    editor->leaveButton = leave->gameObject();
    // Hidden until Start has settled the target, and shown only when a player's stage is being
    // edited.
    leave->gameObject()->SetActive(false);

    // The par search's panel: its progress while it runs, then the play found.
    engine::RectTransform* par = ui::Stretched(scene, "ParSearch", root);
    ui::AddImage(*par, engine::Sprite::Box({1, 1}), ui::DIM);
    engine::RectTransform* parBox = ui::Element(scene, "Box", &par->transform(), CENTER, {0, 0}, {940, 520});
    ui::AddImage(*parBox, engine::Sprite::RoundedBox({1, 1}, 0.08f), ui::PANEL, 4, ui::PANEL_STROKE);
    engine::RectTransform* title = ui::Element(scene, "Title", &parBox->transform(), TOP, {0, -60}, {860, 70});
    ui::Label(scene, &title->transform(), "Text", engine::Tr("パーを探す"), 48, ui::TEXT);
    engine::RectTransform* parLine = ui::Element(scene, "Result", &parBox->transform(), TOP, {0, -175}, {880, 140});
    editor->parText = ui::Label(scene, &parLine->transform(), "Text", "", 36, ui::TEXT);
    constexpr Vec2 BAR{780, 36};
    engine::RectTransform* track = ui::Element(scene, "Track", &parBox->transform(), TOP, {0, -290}, BAR);
    ui::AddImage(*track, engine::Sprite::RoundedBox(BAR, BAR.y / 2), engine::Color{0, 0, 0, 0.15f});
    engine::RectTransform* fill = ui::Element(scene, "Fill", &track->transform(), LEFT, {0, 0}, {0, BAR.y});
    // With the pivot at the left edge, a growing width extends to the right; from the middle the
    // bar would spread both ways.
    fill->SetPivot({0, 0.5f});
    ui::AddImage(*fill, engine::Sprite::RoundedBox(BAR, BAR.y / 2), ui::PRIMARY);
    editor->parBar = fill;
    // Kept as the full width, because the fill itself starts at 0 and its size says nothing about
    // the whole.
    editor->parBarWidth = BAR.x;
    // Makes one button of the search's panel and returns its object, which UpdatePar shows and
    // hides.
    auto parButton = [&](const char* name, Vec2 at, const char* text, ui::ButtonKind kind, void (*action)(StageEditor&)) {
        engine::Button* button = ui::TextButton(scene, name, &parBox->transform(), BOTTOM, at, {360, 100}, text, kind);
        ui::OnClick(button, [ref, action] {
            if (auto* e = ref.Get()) action(*e);
        });
        return button->gameObject();
    };
    editor->parCancel = parButton("BtnParCancel", {0, 80}, engine::Tr("やめる"), ui::ButtonKind::Secondary, [](StageEditor& e) { e.CancelPar(); });
    // The ghost and close buttons stand either side of the middle, where the cancel button is.
    // UpdatePar does not show them together with it, so they may overlap it.
    editor->parWatch = parButton("BtnParWatch", {-200, 80}, engine::Tr("ゴーストで見る"), ui::ButtonKind::Primary,
                                 [](StageEditor& e) { e.WatchPar(); });
    editor->parClose = parButton("BtnParClose", {200, 80}, engine::Tr("閉じる"), ui::ButtonKind::Secondary, [](StageEditor& e) { e.ClosePar(); });
    editor->parPanel = par->gameObject();
    par->gameObject()->SetActive(false);

    // Added after the other panels, and only once the editor has its parts.
    BuildPalette(scene, *editor, root, ref);
}

}  // namespace cheesepot
