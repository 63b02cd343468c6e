#pragma once
// The stage editor: the gameplay scene with its stage laid out from a record being edited, an
// editing toolbar over it, and the stage controller held back until "Play" runs the layout in
// Editor mode. "Back" loads the editor scene again, which lays the record out as it was. The
// record, its undo history and the editor's choices live in the session, across scene loads.
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"
#include "engine/core/Result.h"
#include "scenes/EditorOverlay.h"
#include "scenes/GamePlayScene.h"
#include "services/SceneManagerWithParameters.h"
#include "scenes/ParSearch.h"
#include "stagedata/LevelManager.h"
#include "stagedata/StageDocument.h"

namespace engine {
class Canvas;
class GameObject;
class RectTransform;
class Scene;
class SwipeController;
class UIText;
}  // namespace engine

namespace cheesepot {

// A template the editor can add: the list it goes to and the id it is recorded with.
struct EditorTemplate {
    PieceKind kind;
    std::string id;
};

// Where the editor's stage is saved: the authoring copy of the level file (--editor), or the
// player's own stages (the editor opened from the game).
enum class EditorTarget { AuthoringCopy, PlayerStages };

struct StageEditorSession {
    EditorTarget target = EditorTarget::AuthoringCopy;
    int globalStage = 1;
    StageDocument document;
    // The authoring copy holds globalStage (it was opened from the file or saved to it).
    bool inFile = false;
    int templateIndex = 0;
    bool snapToGrid = true;
    std::string message;
    // The piece last copied; kept when another stage is opened, so that it can be pasted there.
    std::optional<PieceCopy> clipboard;
    // The last par search's answer and the record it was found for.
    std::optional<ParSearchState> par;
    LevelData parRecord;

    static StageEditorSession& Current();
    // Opens stage G of the authoring copy, or an empty stage G when the copy has none. An authoring
    // copy that cannot be read opens an empty stage and says so in the message.
    static void Open(int globalStage);
    // Opens one of the player's own stages, or a new one (numbered as the next to be saved).
    static void OpenPlayerStage(std::optional<int> globalStage);
};

// The name a template shows in the editor (its id when it has none).
std::string TemplateDisplayName(const std::string& id);

// Texts the level file can hold: none of them may contain ';' or be longer than
// LevelFile::MAX_TEXT_BYTES.
engine::Status CheckStageTexts(const std::string& scoreString, const std::string& openningText,
                               const std::string& tutorialText);

// The text being typed, if any.
enum class StageText { None, Score, Opening, Tutorial };

// The numbers of the property panel, and the background colour.
enum class EditorField { None, X, Y, Angle, ScaleX, ScaleY, BeltSpeed, Background, Count };

struct StageEditorSettings {
    GamePlaySceneParts parts;
    engine::GameObject* hudCanvas = nullptr;
    engine::GameObject* toolbar = nullptr;
    engine::GameObject* statusBox = nullptr;
    engine::GameObject* backButton = nullptr;
    engine::GameObject* leaveButton = nullptr;  // shown in the layout of a player's stage
    engine::SwipeController* swipe = nullptr;
    engine::UIText* status = nullptr;
    engine::UIText* templateLabel = nullptr;
    // The question before an overwrite, with its text.
    engine::GameObject* confirmPanel = nullptr;
    engine::UIText* confirmText = nullptr;
    EditorOverlay overlay;
    // The par search's panel: its text, the bar's fill and width, and its buttons.
    engine::GameObject* parPanel = nullptr;
    engine::UIText* parText = nullptr;
    engine::RectTransform* parBar = nullptr;
    float parBarWidth = 0;
    engine::GameObject* parCancel = nullptr;
    engine::GameObject* parWatch = nullptr;
    engine::GameObject* parClose = nullptr;
    // The palette of templates, each with its picture and name.
    engine::GameObject* palettePanel = nullptr;
    // The property panel's fields, by EditorField.
    std::vector<engine::UIText*> fieldTexts = std::vector<engine::UIText*>(static_cast<size_t>(EditorField::Count));
};

class StageEditor : public engine::BehaviourOf<StageEditor, StageEditorSettings> {
public:
    static constexpr float GRID = 0.1f;
    static constexpr float ROTATE_STEP = 15;
    static constexpr float SCALE_STEP = 1.1f;
    static constexpr float BELT_SPEED_STEP = 10;
    // How far outside its handle a press still takes it.
    static constexpr float HANDLE_REACH = 0.15f;
    // The overlay's object layer, which the thumbnail camera leaves out.
    static constexpr int MARKER_LAYER = 31;
    // The layout's view: larger than the play view and lower, clear of the status box and toolbar.
    static constexpr float LAYOUT_VIEW_SIZE = 8.4f;
    static constexpr float LAYOUT_VIEW_Y = -1.1f;

    // Every template of the scene's catalogues, the single ones first.
    std::vector<EditorTemplate> Templates() const;

    // ----- editing (each one lays the stage out again) -----
    // Selects the smallest piece whose drawing lies under the point; nothing when none does.
    void SelectAt(engine::Vec2 world);
    void Deselect();
    void DragSelectedTo(engine::Vec2 world, bool continuing);
    void AddTemplate();
    void ChooseTemplate(int by);
    // The palette: a template chosen there is placed at once.
    void OpenPalette();
    void ClosePalette();
    void AddFromPalette(int templateIndex);
    bool PaletteShown() const { return m_paletteShown; }
    void RemoveSelected();
    void DuplicateSelected();
    // The selected piece to the session's clipboard; pasted into this stage or another one.
    void CopySelected();
    void Paste();
    // Moves the selection by steps of the grid.
    void Nudge(engine::Vec2 steps);
    void RotateSelected(float degrees);
    void ScaleSelected(float factor);
    void ToggleBeltDirection();
    void ChangeBeltSpeed(float by);
    void MoveSelectedHand(int by);
    void ToggleGrid();
    // Types into the next of the three texts (score, opening, tutorial), then none.
    void NextText();
    // Adds typed text to the text being typed; ";" is refused with a message.
    void Type(const std::string& utf8);
    // Removes the last character of the text being typed.
    void Erase();
    // Empties the text being typed (one undo step).
    void ClearText();
    StageText Typing() const { return m_typing; }

    // ----- the property panel -----
    // Chooses the field that typing and the nudge buttons change; typing starts it afresh.
    void ChooseField(EditorField field);
    EditorField ChosenField() const { return m_field; }
    // Digits, '.', '-' (and for the colour the hex digits) go to the chosen field's typed value.
    void TypeField(const std::string& text);
    // Sets the chosen field to the typed value, kept as typed; false (said) when it is no number.
    bool ApplyField();
    // Moves the chosen field's value by steps of its own (the grid, 15°, 10 for a belt).
    void NudgeField(int steps);
    // What the field shows now: its value as the record keeps it, or what is being typed.
    std::string FieldText(EditorField field) const;
    void Undo();
    void Redo();

    // ----- files and play -----
    // Writes the layout as a new stage at the end of the authoring copy. An unchanged stage that
    // the file already holds is not written again.
    void Save();
    // Asks before it replaces the stage's entry in the authoring copy (the same rule for an
    // unchanged stage); the answer comes through ConfirmOverwrite or CancelOverwrite.
    void Overwrite();
    bool AsksToOverwrite() const { return m_askingToOverwrite; }
    // Keeps the file as it was in "<file>.bak" beside it, then replaces the entry.
    void ConfirmOverwrite();
    void CancelOverwrite();
    // Ctrl+S: Overwrite for a stage the file holds, Save for a new one.
    void SaveOrOverwrite();
    void Play();
    void Back();
    // Leaves the editor opened from the game for the list of the player's stages; with changes
    // not saved, only when asked twice in a row.
    void Leave();

    // ----- the par search -----
    // Runs the installed search on the layout as it is, behind a panel with its progress.
    void FindPar();
    void CancelPar();
    void ClosePar();
    // Plays the layout with the found play drawn by the hint's ghost.
    void WatchPar();
    bool SearchingPar() const { return m_searching; }
    // The panel's text: the progress, or the best play found with its stars.
    std::string ParText() const;

    bool Playing() const { return m_playing; }
    std::optional<PieceRef> Selected() const { return m_selected; }
    // The selected piece's extent as drawn.
    std::optional<PieceBox> SelectedBox() const;
    // Lays the session's record out: the stage objects, the background colour, the labels.
    void Layout();

protected:
    void Start() override;
    void Update(float dt) override;

private:
    engine::Vec2 Snap(engine::Vec2 world) const;
    void Say(const std::string& text);
    void Refresh();
    void RefreshOverlay();
    void KeepOnDecimals(PieceRef piece);
    void UpdateKeys();
    // The placed object of each piece of the record, after a layout.
    void FindPlacedObjects(const std::vector<LevelManager::PlacementRefusal>& refusals);
    engine::GameObject* PlacedObject(PieceRef piece) const;
    void AskOverwrite(bool shown);
    // Saving is refused, and said, for texts with ';'; a stage the file holds and that was not
    // changed since it was opened or saved writes nothing.
    bool ReadyToSave();
    // Save and Overwrite of a player's stage.
    void SavePlayerStage(bool replace);
    bool m_leaveAsked = false;

    struct View {
        engine::Vec3 position;
        float size = 5;
    };
    View m_playView;
    std::optional<PieceRef> m_selected;
    engine::Vec2 m_grab{};
    void UpdateTyping();
    void SetTypedText(const std::string& text);
    std::string TypedText() const;

    StageText m_typing = StageText::None;
    EditorField m_field = EditorField::None;
    std::optional<std::string> m_fieldTyped;
    void UpdateFieldTyping();
    void SetField(EditorField field, float value);
    std::optional<float> FieldValue(EditorField field) const;
    bool m_typedThisField = false;
    bool m_dragging = false;
    int m_dragFinger = 0;
    bool m_dragMoved = false;
    // A drag that began on a handle resizes: the press's place in the piece and the scale then.
    bool m_resizing = false;
    engine::Vec2 m_resizeFrom{};
    engine::Vec2 m_scaleFrom{};
    bool m_askingToOverwrite = false;
    bool m_searching = false;
    bool m_parPanelShown = false;
    bool m_paletteShown = false;
    void UpdatePar();
    void ShowParPanel(bool shown);
    std::vector<std::pair<PieceRef, engine::GameObject*>> m_placed;
    bool m_playing = false;
    // The placement refusal last said, so that a drag says it once.
    std::string m_reportedRefusal;
};

void BuildStageEditorScene(engine::Scene& scene);

}  // namespace cheesepot
