#include "scenes/StageEditor.h"

#include <cmath>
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
#include "engine/render/Camera.h"
#include "engine/render/Sprite.h"
#include "engine/slicing/SwipeController.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIText.h"
#include "play/GameManager.h"
#include "scenes/StageStartHold.h"
#include "scenes/UiKit.h"
#include "scenes/templates/Art.h"
#include "screens/GamePlayUIManager.h"
#include "services/AdManager.h"
#include "services/SceneManagerWithParameters.h"
#include "stagedata/Consts.h"
#include "stagedata/LevelFile.h"
#include "stagedata/LevelFileFields.h"
#include "stagedata/LevelManager.h"
#include "stagedata/StageCatalogues.h"

namespace cheesepot {

using engine::Format;
using engine::Vec2;

namespace {

constexpr PieceKind ALL_KINDS[] = {PieceKind::Cheese, PieceKind::Pot, PieceKind::Hand, PieceKind::Obstacle,
                                   PieceKind::Ingredient};

LevelData NewStage(int globalStage) {
    LevelData stage;
    stage.levelNumber = globalStage;
    stage.scoreString = Consts::DEFAULT_EDITOR_SELECTED_STAGE_SCORE_STRING;
    stage.tutorialText = "";
    return stage;
}

// The piece of the record at an index of the list the level file names.
std::optional<PieceRef> PieceOfList(std::string_view list, size_t index) {
    const std::pair<level_file::Field, PieceKind> lists[] = {
        {level_file::Field::ListCheeseSourceData, PieceKind::Cheese}, {level_file::Field::ListPotTargetData, PieceKind::Pot},
        {level_file::Field::ListObstacleData, PieceKind::Obstacle}, {level_file::Field::ListIngredientData, PieceKind::Ingredient},
        {level_file::Field::ListHandTutorialData, PieceKind::Hand}};
    for (auto [field, kind] : lists)
        if (level_file::FieldName(field) == list) return PieceRef{kind, static_cast<int>(index)};
    return std::nullopt;
}

// "Tomato #1 cannot be placed: position.x 257.8 is outside -50 to 50".
std::string RefusalText(const StageDocument& document, const LevelManager::PlacementRefusal& refusal) {
    auto piece = PieceOfList(refusal.list, refusal.index);
    std::string name = piece && document.Exists(*piece) ? Format("{0} #{1}", document.Id(*piece), piece->index + 1)
                                                        : Format("{0}[{1}]", refusal.list, refusal.index);
    return Format("{0} cannot be placed: {1}; the level file would not keep it", name, refusal.reason);
}

std::string ScoreText(const LevelData& record) { return record.scoreString.value_or(""); }
std::string TutorialText(const LevelData& record) { return record.tutorialText.value_or(""); }

}  // namespace

StageEditorSession& StageEditorSession::Current() {
    static StageEditorSession session;
    return session;
}

void StageEditorSession::Open(int globalStage) {
    auto& session = Current();
    session = StageEditorSession{};
    session.globalStage = globalStage;
    auto text = engine::ReadTextFile(LevelManager::JsonPath());
    if (!text) {
        session.document = StageDocument(NewStage(globalStage));
        session.message = "No authoring copy could be read (" + text.ErrorText() + "); a new stage is open";
        return;
    }
    if (auto found = LevelFile::FindStage(*text, globalStage)) {
        session.document = StageDocument(*found);
        session.inFile = true;
        session.message = Format("Stage {0} opened from {1}", globalStage, LevelManager::JsonPath().string());
        return;
    }
    session.document = StageDocument(NewStage(globalStage));
    session.message = Format("Stage {0} is not in the file: a new stage", globalStage);
}

engine::Status CheckStageTexts(const std::string& scoreString, const std::string& openningText,
                               const std::string& tutorialText) {
    for (const std::string* text : {&scoreString, &openningText, &tutorialText}) {
        if (text->find(LevelFile::ENTRY_SEPARATOR) != std::string::npos)
            return engine::Error{"the texts may not contain \";\" (it separates the stages of the level file)"};
        if (text->size() > LevelFile::MAX_TEXT_BYTES)
            return engine::Error{Format("a text holds at most {0} bytes (this one {1})", LevelFile::MAX_TEXT_BYTES, text->size())};
    }
    return engine::Success();
}

// ----- the editor -----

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

void StageEditor::Start() {
    engine::Time::SetTimeScale(0);
    if (parts.camera) {
        m_playView = {parts.camera->transform().Position(), parts.camera->orthographicSize};
        // The whole stage between the status box and the toolbar.
        parts.camera->orthographicSize = LAYOUT_VIEW_SIZE;
        parts.camera->transform().SetPosition(m_playView.position + engine::Vec3{0, LAYOUT_VIEW_Y, 0});
    }
    if (swipe) swipe->SetEnabled(false);
    if (hudCanvas) hudCanvas->SetActive(false);
    if (backButton) backButton->SetActive(false);
    Layout();
    // Play again from the result screen: the request is used up here, so Back shows the layout.
    const std::string playAtOnce(Consts::KEY_EDITOR_PLAY);
    if (SceneManagerWithParameters::GetParam(playAtOnce) == "1") {
        SceneManagerWithParameters::SetParam(playAtOnce, "");
        Play();
    }
}

void StageEditor::Layout() {
    auto& session = StageEditorSession::Current();
    LevelManager* levels = parts.levelManager;
    GameManager* game = parts.game;
    if (!levels || !game) return;
    levels->ClearScene();
    LevelData record = session.document.Record();
    record.levelNumber = session.globalStage;
    // What the builder would skip is left out here and said once, in the status line and the log,
    // rather than at every rebuild of a drag.
    const auto refusals = LevelManager::PlacementRefusals(record);
    std::string refusal = refusals.empty() ? std::string() : RefusalText(session.document, refusals.front());
    for (auto it = refusals.rbegin(); it != refusals.rend(); ++it)
        if (auto piece = PieceOfList(it->list, it->index))
            WithPieceList(record, piece->kind, [&](auto& list) { list.erase(list.begin() + piece->index); });
    if (refusal != m_reportedRefusal) {
        m_reportedRefusal = refusal;
        if (!refusal.empty()) {
            engine::Log::Warning("Stage editor: " + refusal);
            session.message = refusal;
        }
    }
    const std::string entry = LevelFile::WriteEntry(record);
    LevelManager::LoadObject(session.globalStage, {std::string_view(entry)}, game->CheeseSourceTemplate(),
                             game->PotTargetTemplate(), game->HandTutorialTemplate(), game->Obstacles(),
                             game->Ingredients());
    if (parts.hud) parts.hud->SetUpGamePlayBg();
    if (auto* ads = AdManager::Instance) ads->HideBanner();
    if (m_selected && !session.document.Exists(*m_selected)) m_selected.reset();
    Refresh();
}

Vec2 StageEditor::Snap(Vec2 world) const {
    if (!StageEditorSession::Current().snapToGrid) return world;
    return {std::round(world.x / GRID) * GRID, std::round(world.y / GRID) * GRID};
}

void StageEditor::Say(const std::string& text) {
    StageEditorSession::Current().message = text;
    Refresh();
}

void StageEditor::Refresh() {
    auto& session = StageEditorSession::Current();
    const StageDocument& document = session.document;
    const LevelData& record = document.Record();
    auto templates = Templates();
    if (templateLabel && !templates.empty()) {
        session.templateIndex = (session.templateIndex % static_cast<int>(templates.size()) + static_cast<int>(templates.size())) %
                                static_cast<int>(templates.size());
        templateLabel->text = templates[session.templateIndex].id;
    }
    std::string selected = "nothing selected";
    if (m_selected && document.Exists(*m_selected)) {
        auto number = [](float value) {
            char text[24];
            std::snprintf(text, sizeof text, "%.2f", static_cast<double>(value));
            return std::string(text);
        };
        const Vec2 at = document.Position(*m_selected), scale = document.Scale(*m_selected);
        selected = Format("{0} #{1} at ({2}, {3}) {4}° scale ({5}, {6})", document.Id(*m_selected), m_selected->index + 1,
                          number(at.x), number(at.y), number(document.Degrees(*m_selected)), number(scale.x),
                          number(scale.y));
        if (m_selected->kind == PieceKind::Obstacle) {
            const auto& obstacle = record.listObstacleData[m_selected->index];
            if (obstacle.rotatingSpeed != 0 || engine::Trim(document.Id(*m_selected)) == "Conveyor")
                selected += Format(" belt {0} {1}", obstacle.rotateDirection == RotateDirection::Left ? "left" : "right",
                                   LevelFile::FormatFloat(obstacle.rotatingSpeed));
        }
    }
    if (status) {
        auto shown = [&](StageText which, const std::string& text) {
            std::string line = text;
            for (size_t at = line.find('\n'); at != std::string::npos; at = line.find('\n', at + 3)) line.replace(at, 1, " / ");
            return (m_typing == which ? "▶\"" : "\"") + line + (m_typing == which ? "|\"" : "\"");
        };
        status->text = Format("STAGE {0}{1}  grid {2}\n{3}\nscore {4}\nopening {5}\ntutorial {6}\n{7}",
                              session.globalStage, document.Changed() ? " *" : "", session.snapToGrid ? "on" : "off",
                              selected, shown(StageText::Score, ScoreText(record)),
                              shown(StageText::Opening, record.openningText),
                              shown(StageText::Tutorial, TutorialText(record)), session.message);
    }
    if (selectionMarker) {
        bool show = !m_playing && m_selected && document.Exists(*m_selected);
        selectionMarker->SetActive(show);
        if (show) {
            Vec2 at = document.Position(*m_selected);
            selectionMarker->transform().SetPosition({at.x, at.y, 0});
        }
    }
}

void StageEditor::SelectAt(Vec2 world) {
    const StageDocument& document = StageEditorSession::Current().document;
    std::optional<PieceRef> best;
    float bestDistance = PICK_RADIUS;
    for (PieceKind kind : ALL_KINDS)
        for (int i = 0; i < document.Count(kind); ++i) {
            float distance = (document.Position({kind, i}) - world).Length();
            if (distance < bestDistance) {
                bestDistance = distance;
                best = PieceRef{kind, i};
            }
        }
    m_selected = best;
    Refresh();
}

void StageEditor::DragSelectedTo(Vec2 world, bool continuing) {
    if (!m_selected) return;
    StageEditorSession::Current().document.Move(*m_selected, Snap(world), continuing);
    Layout();
}

void StageEditor::AddTemplate() {
    auto templates = Templates();
    if (templates.empty()) return;
    auto& session = StageEditorSession::Current();
    const EditorTemplate& chosen = templates[session.templateIndex % templates.size()];
    // New pieces come to the middle of the play view.
    Vec2 at = Snap(m_playView.position.xy());
    m_selected = session.document.Add(chosen.kind, chosen.id, at);
    Layout();
}

void StageEditor::ChooseTemplate(int by) {
    StageEditorSession::Current().templateIndex += by;
    Refresh();
}

void StageEditor::RemoveSelected() {
    if (!m_selected) return;
    StageEditorSession::Current().document.Remove(*m_selected);
    m_selected.reset();
    Layout();
}

void StageEditor::DuplicateSelected() {
    if (!m_selected) return;
    m_selected = StageEditorSession::Current().document.Duplicate(*m_selected, {0.5f, -0.5f});
    Layout();
}

void StageEditor::RotateSelected(float degrees) {
    if (!m_selected) return;
    auto& document = StageEditorSession::Current().document;
    float turned = document.Degrees(*m_selected) + degrees;
    if (StageEditorSession::Current().snapToGrid) turned = std::round(turned / ROTATE_STEP) * ROTATE_STEP;
    document.Rotate(*m_selected, turned);
    Layout();
}

void StageEditor::ScaleSelected(float factor) {
    if (!m_selected) return;
    auto& document = StageEditorSession::Current().document;
    Vec2 scale = document.Scale(*m_selected) * factor;
    if (StageEditorSession::Current().snapToGrid)
        scale = {std::max(GRID, std::round(scale.x / GRID) * GRID), std::max(GRID, std::round(scale.y / GRID) * GRID)};
    document.Resize(*m_selected, scale);
    Layout();
}

void StageEditor::ToggleBeltDirection() {
    if (!m_selected || m_selected->kind != PieceKind::Obstacle) return Say("Select a belt first");
    auto& document = StageEditorSession::Current().document;
    const auto& belt = document.Record().listObstacleData[m_selected->index];
    document.SetBelt(*m_selected,
                     belt.rotateDirection == RotateDirection::Right ? RotateDirection::Left : RotateDirection::Right,
                     belt.rotatingSpeed);
    Layout();
}

void StageEditor::ChangeBeltSpeed(float by) {
    if (!m_selected || m_selected->kind != PieceKind::Obstacle) return Say("Select a belt first");
    auto& document = StageEditorSession::Current().document;
    const auto& belt = document.Record().listObstacleData[m_selected->index];
    document.SetBelt(*m_selected, belt.rotateDirection, std::max(0.0f, belt.rotatingSpeed + by));
    Layout();
}

void StageEditor::MoveSelectedHand(int by) {
    if (!m_selected || m_selected->kind != PieceKind::Hand) return Say("Select a hand tutorial first");
    m_selected = StageEditorSession::Current().document.MoveHand(*m_selected, by);
    Layout();
}

void StageEditor::ToggleGrid() {
    auto& session = StageEditorSession::Current();
    session.snapToGrid = !session.snapToGrid;
    Refresh();
}

// ----- texts -----

std::string StageEditor::TypedText() const {
    const LevelData& record = StageEditorSession::Current().document.Record();
    switch (m_typing) {
        case StageText::Score: return ScoreText(record);
        case StageText::Opening: return record.openningText;
        case StageText::Tutorial: return TutorialText(record);
        case StageText::None: break;
    }
    return {};
}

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

void StageEditor::NextText() {
    m_typing = static_cast<StageText>((static_cast<int>(m_typing) + 1) % 4);
    m_typedThisField = false;
    Say(m_typing == StageText::None ? "Texts kept" : "Type the text; Return for a new line, Tab for the next text");
}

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
    if (refused) Say("\";\" cannot be typed: it separates the stages of the level file");
}

void StageEditor::Erase() {
    std::string text = TypedText();
    if (m_typing == StageText::None || text.empty()) return;
    // Back over one UTF-8 character: its continuation bytes, then its first byte.
    size_t end = text.size() - 1;
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
    text.erase(end);
    SetTypedText(text);
}

void StageEditor::UpdateTyping() {
    if (m_typing == StageText::None) return;
    using engine::Input;
    using engine::Key;
    if (Input::GetKeyDown(Key::Escape)) {
        m_typing = StageText::None;
        return Say("Texts kept");
    }
    if (Input::GetKeyDown(Key::Tab)) return NextText();
    Type(Input::InputString());
    if (Input::GetKeyDown(Key::Backspace)) Erase();
    if (Input::GetKeyDown(Key::Return)) Type("\n");
}

void StageEditor::Undo() {
    if (!StageEditorSession::Current().document.Undo()) return Say("Nothing to undo");
    Layout();
}

void StageEditor::Redo() {
    if (!StageEditorSession::Current().document.Redo()) return Say("Nothing to redo");
    Layout();
}

bool StageEditor::ReadyToSave() {
    auto& session = StageEditorSession::Current();
    const LevelData& record = session.document.Record();
    if (auto texts = CheckStageTexts(ScoreText(record), record.openningText, TutorialText(record)); !texts) {
        Say("Not saved: " + texts.ErrorText());
        return false;
    }
    // A save keeps every piece shown, or it is not made.
    if (auto refusals = LevelManager::PlacementRefusals(record); !refusals.empty()) {
        // Selected, so that Delete (or a drag back into the bounds) mends it.
        auto piece = PieceOfList(refusals.front().list, refusals.front().index);
        if (piece && session.document.Exists(*piece)) m_selected = piece;
        Say("Not saved: " + RefusalText(session.document, refusals.front()) + "; it is selected");
        return false;
    }
    if (session.inFile && !session.document.Changed()) {
        Say(Format("Stage {0} is unchanged: the file is left as it is", session.globalStage));
        return false;
    }
    return true;
}

void StageEditor::Save() {
    if (!parts.levelManager || !ReadyToSave()) return;
    auto& session = StageEditorSession::Current();
    const LevelData& record = session.document.Record();
    auto saved = parts.levelManager->SaveAsLastStage(ScoreText(record), record.openningText, TutorialText(record));
    if (!saved) return Say("Not saved, the layout stays open: " + saved.ErrorText());
    const int stage = *saved;
    session.globalStage = stage;
    session.inFile = true;
    session.document.MarkSaved();
    Say(Format("Saved as stage {0} in {1}", stage, LevelManager::JsonPath().string()));
}

void StageEditor::Overwrite() {
    if (!parts.levelManager) return;
    auto& session = StageEditorSession::Current();
    if (!session.inFile)
        return Say(Format("Stage {0} is not in the file: \"Save\" adds it", session.globalStage));
    if (!ReadyToSave()) return;
    const LevelData& record = session.document.Record();
    auto written = parts.levelManager->OverwriteStage(session.globalStage, ScoreText(record), record.openningText,
                                                      TutorialText(record));
    if (!written) return Say("Not saved, the layout stays open: " + written.ErrorText());

    session.document.MarkSaved();
    Say(Format("Stage {0} overwritten in {1}", session.globalStage, LevelManager::JsonPath().string()));
}

void StageEditor::Play() {
    if (m_playing || !parts.game) return;
    m_playing = true;
    m_dragging = false;
    if (toolbar) toolbar->SetActive(false);
    if (statusBox) statusBox->SetActive(false);
    if (backButton) backButton->SetActive(true);
    if (hudCanvas) hudCanvas->SetActive(true);
    if (swipe) swipe->SetEnabled(true);
    if (parts.camera) {
        parts.camera->orthographicSize = m_playView.size;
        parts.camera->transform().SetPosition(m_playView.position);
    }
    Refresh();
    // The editor's scene has the opening panel and the tutorial popup closed: play starts at once.
    if (parts.hud) {
        parts.hud->DisableOpenningUI();
        parts.hud->DisableTutorialPopup();
    }
    parts.game->editorMode = EditorMode::Editor;
    parts.game->editorScoreString = ScoreText(StageEditorSession::Current().document.Record());
    parts.game->SetEnabled(true);
}

void StageEditor::Back() { SceneManagerWithParameters::Load(STAGE_EDITOR_SCENE); }

void StageEditor::Update(float) {
    if (m_playing || !parts.camera) return;
    UpdateTyping();
    // The touch of the drag in progress, else the first one that begins (mouse or finger).
    std::optional<engine::Touch> found;
    for (const engine::Touch& t : engine::Input::Touches())
        if (m_dragging ? t.fingerId == m_dragFinger : t.phase == engine::TouchPhase::Began) {
            found = t;
            break;
        }
    if (!found || found->overUI) return;
    const engine::Touch* touch = &*found;
    Vec2 world = parts.camera->ScreenToWorldPoint({touch->position.x, touch->position.y, 0}).xy();
    switch (touch->phase) {
        case engine::TouchPhase::Began:
            SelectAt(world);
            m_dragging = m_selected.has_value();
            m_dragFinger = touch->fingerId;
            m_dragMoved = false;
            if (m_selected) m_grab = world - StageEditorSession::Current().document.Position(*m_selected);
            break;
        case engine::TouchPhase::Moved:
            if (!m_dragging) break;
            DragSelectedTo(world - m_grab, m_dragMoved);
            m_dragMoved = true;
            break;
        case engine::TouchPhase::Ended:
            // The drag ends where the pointer is let go.
            if (m_dragging && touch->deltaPosition.SqrLength() > 0) DragSelectedTo(world - m_grab, m_dragMoved);
            m_dragging = false;
            break;
        case engine::TouchPhase::Canceled: m_dragging = false; break;
        case engine::TouchPhase::Stationary: break;
    }
}

// ----- the scene -----

namespace {
using namespace ui::anchor;
constexpr Vec2 CELL{196, 80};
constexpr float GAP = 10;
constexpr float MARGIN = 30;

// Centre of a toolbar cell: column from the left, row from the bottom.
Vec2 Cell(int column, int row, int span = 1) {
    float x = MARGIN + column * (CELL.x + GAP) + (span * CELL.x + (span - 1) * GAP) * 0.5f;
    float y = MARGIN + row * (CELL.y + GAP) + CELL.y * 0.5f;
    return {x, y};
}

void Tool(engine::Scene& scene, engine::Transform* parent, engine::ComponentRef<StageEditor> editor, int column,
          int row, const std::string& text, void (*action)(StageEditor&), bool primary = false) {
    engine::Button* button = ui::TextButton(scene, "Btn" + text, parent, BOTTOM_LEFT, Cell(column, row), CELL, text,
                                            primary ? ui::ButtonKind::Primary : ui::ButtonKind::Secondary);
    ui::OnClick(button, [editor, action] {
        if (auto* e = editor.Get()) action(*e);
    });
}
}  // namespace

void BuildStageEditorScene(engine::Scene& scene) {
    GamePlaySceneParts parts = BuildGamePlayParts(scene);
    // The stage controller waits for "Play", which starts the stage at once: nothing holds it.
    if (parts.game) parts.game->SetEnabled(false);
    if (parts.startHold) parts.startHold->SetEnabled(false);

    auto* editor = scene.CreateGameObject("StageEditor")->AddComponent<StageEditor>();
    editor->parts = parts;
    editor->swipe = engine::Engine::Current().FindObjectOfType<engine::SwipeController>();
    editor->hudCanvas = parts.hudCanvas;

    // The selection shows on the screen, never in a thumbnail.
    engine::GameObject* marker = scene.CreateGameObject("Selection");
    marker->SetLayer(StageEditor::MARKER_LAYER);
    if (parts.captureCamera) parts.captureCamera->cullingMask &= ~(1u << StageEditor::MARKER_LAYER);
    art::AddShape(*marker, engine::Sprite::Circle(0.7f), engine::Color{1, 0.1f, 0.6f, 0.45f}, 500, 0);
    editor->selectionMarker = marker;

    engine::Canvas* canvas = engine::UI::CreateCanvas(scene, "EditorCanvas", 50);
    engine::Transform* root = &canvas->transform();
    engine::ComponentRef<StageEditor> ref(editor);

    engine::RectTransform* statusBox = ui::Element(scene, "Status", root, TOP, {0, -125}, {1020, 230});
    ui::AddImage(*statusBox, engine::Sprite::RoundedBox({1, 1}, 0.1f), engine::Color{1, 1, 1, 0.8f});
    editor->statusBox = statusBox->gameObject();
    editor->status = ui::Label(scene, &statusBox->transform(), "Text", "", 28, ui::TEXT, engine::TextAnchor::MiddleLeft);

    engine::RectTransform* toolbar = ui::Stretched(scene, "Toolbar", root);
    engine::Transform* bar = &toolbar->transform();
    editor->toolbar = toolbar->gameObject();
    Tool(scene, bar, ref, 0, 0, "Play", [](StageEditor& e) { e.Play(); }, true);
    Tool(scene, bar, ref, 1, 0, "Save", [](StageEditor& e) { e.Save(); }, true);
    Tool(scene, bar, ref, 2, 0, "Overwrite", [](StageEditor& e) { e.Overwrite(); }, true);
    Tool(scene, bar, ref, 3, 0, "Undo", [](StageEditor& e) { e.Undo(); });
    Tool(scene, bar, ref, 4, 0, "Redo", [](StageEditor& e) { e.Redo(); });
    Tool(scene, bar, ref, 0, 1, "Rot-", [](StageEditor& e) { e.RotateSelected(-StageEditor::ROTATE_STEP); });
    Tool(scene, bar, ref, 1, 1, "Rot+", [](StageEditor& e) { e.RotateSelected(StageEditor::ROTATE_STEP); });
    Tool(scene, bar, ref, 2, 1, "Size-", [](StageEditor& e) { e.ScaleSelected(1 / StageEditor::SCALE_STEP); });
    Tool(scene, bar, ref, 3, 1, "Size+", [](StageEditor& e) { e.ScaleSelected(StageEditor::SCALE_STEP); });
    Tool(scene, bar, ref, 4, 1, "Grid", [](StageEditor& e) { e.ToggleGrid(); });
    Tool(scene, bar, ref, 0, 2, "Delete", [](StageEditor& e) { e.RemoveSelected(); });
    Tool(scene, bar, ref, 1, 2, "Copy", [](StageEditor& e) { e.DuplicateSelected(); });
    Tool(scene, bar, ref, 2, 2, "Belt", [](StageEditor& e) { e.ToggleBeltDirection(); });
    Tool(scene, bar, ref, 3, 2, "Speed-", [](StageEditor& e) { e.ChangeBeltSpeed(-StageEditor::BELT_SPEED_STEP); });
    Tool(scene, bar, ref, 4, 2, "Speed+", [](StageEditor& e) { e.ChangeBeltSpeed(StageEditor::BELT_SPEED_STEP); });
    Tool(scene, bar, ref, 0, 3, "<", [](StageEditor& e) { e.ChooseTemplate(-1); });
    engine::RectTransform* chosen = ui::Element(scene, "Template", bar, BOTTOM_LEFT, Cell(1, 3, 2),
                                                {2 * CELL.x + GAP, CELL.y});
    ui::AddImage(*chosen, engine::Sprite::RoundedBox({1, 1}, 0.2f), ui::PANEL, 4, ui::PANEL_STROKE);
    editor->templateLabel = ui::Label(scene, &chosen->transform(), "Text", "", 40, ui::TEXT);
    Tool(scene, bar, ref, 3, 3, ">", [](StageEditor& e) { e.ChooseTemplate(1); });
    Tool(scene, bar, ref, 4, 3, "Add", [](StageEditor& e) { e.AddTemplate(); }, true);
    Tool(scene, bar, ref, 0, 4, "Hand-", [](StageEditor& e) { e.MoveSelectedHand(-1); });
    Tool(scene, bar, ref, 1, 4, "Hand+", [](StageEditor& e) { e.MoveSelectedHand(1); });
    Tool(scene, bar, ref, 4, 4, "Text", [](StageEditor& e) { e.NextText(); });

    // Clear of the HUD's top bar and of the banner at the bottom.
    engine::Button* back = ui::TextButton(scene, "BtnBack", root, TOP_LEFT, {140, -290}, CELL, "Back", ui::ButtonKind::Primary);
    ui::OnClick(back, [ref] {
        if (auto* e = ref.Get()) e->Back();
    });
    editor->backButton = back->gameObject();
}

}  // namespace cheesepot
