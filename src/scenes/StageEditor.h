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
#include "scenes/GamePlayScene.h"
#include "stagedata/StageDocument.h"

namespace engine {
class Canvas;
class GameObject;
class Scene;
class SwipeController;
class UIText;
}  // namespace engine

namespace cheesepot {

inline constexpr const char* STAGE_EDITOR_SCENE = "StageEditorScene";

// A template the editor can add: the list it goes to and the id it is recorded with.
struct EditorTemplate {
    PieceKind kind;
    std::string id;
};

struct StageEditorSession {
    int globalStage = 1;
    StageDocument document;
    // The authoring copy holds globalStage (it was opened from the file or saved to it).
    bool inFile = false;
    int templateIndex = 0;
    bool snapToGrid = true;
    std::string message;

    static StageEditorSession& Current();
    // Opens stage G of the authoring copy, or an empty stage G when the copy has none. An authoring
    // copy that cannot be read opens an empty stage and says so in the message.
    static void Open(int globalStage);
};

// Texts the level file can hold: none of them may contain ';' or be longer than
// LevelFile::MAX_TEXT_BYTES.
engine::Status CheckStageTexts(const std::string& scoreString, const std::string& openningText,
                               const std::string& tutorialText);

// The text being typed, if any.
enum class StageText { None, Score, Opening, Tutorial };

struct StageEditorSettings {
    GamePlaySceneParts parts;
    engine::GameObject* hudCanvas = nullptr;
    engine::GameObject* toolbar = nullptr;
    engine::GameObject* statusBox = nullptr;
    engine::GameObject* backButton = nullptr;
    engine::SwipeController* swipe = nullptr;
    engine::UIText* status = nullptr;
    engine::UIText* templateLabel = nullptr;
    engine::GameObject* selectionMarker = nullptr;
};

class StageEditor : public engine::BehaviourOf<StageEditor, StageEditorSettings> {
public:
    static constexpr float GRID = 0.1f;
    static constexpr float ROTATE_STEP = 15;
    static constexpr float SCALE_STEP = 1.1f;
    static constexpr float BELT_SPEED_STEP = 10;
    static constexpr float PICK_RADIUS = 1.2f;
    // The selection marker's object layer, which the thumbnail camera leaves out.
    static constexpr int MARKER_LAYER = 31;
    // The layout's view: larger than the play view and lower, clear of the status box and toolbar.
    static constexpr float LAYOUT_VIEW_SIZE = 8.4f;
    static constexpr float LAYOUT_VIEW_Y = -1.1f;

    // Every template of the scene's catalogues, the single ones first.
    std::vector<EditorTemplate> Templates() const;

    // ----- editing (each one lays the stage out again) -----
    void SelectAt(engine::Vec2 world);
    void DragSelectedTo(engine::Vec2 world, bool continuing);
    void AddTemplate();
    void ChooseTemplate(int by);
    void RemoveSelected();
    void DuplicateSelected();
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
    StageText Typing() const { return m_typing; }
    void Undo();
    void Redo();

    // ----- files and play -----
    // Writes the layout as a new stage at the end of the authoring copy. An unchanged stage that
    // the file already holds is not written again.
    void Save();
    // Replaces the stage's entry in the authoring copy (the same rule for an unchanged stage).
    void Overwrite();
    void Play();
    void Back();

    bool Playing() const { return m_playing; }
    std::optional<PieceRef> Selected() const { return m_selected; }
    // Lays the session's record out: the stage objects, the background colour, the labels.
    void Layout();

protected:
    void Start() override;
    void Update(float dt) override;

private:
    engine::Vec2 Snap(engine::Vec2 world) const;
    void Say(const std::string& text);
    void Refresh();
    // Saving is refused, and said, for texts with ';'; a stage the file holds and that was not
    // changed since it was opened or saved writes nothing.
    bool ReadyToSave();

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
    bool m_typedThisField = false;
    bool m_dragging = false;
    int m_dragFinger = 0;
    bool m_dragMoved = false;
    bool m_playing = false;
    // The placement refusal last said, so that a drag says it once.
    std::string m_reportedRefusal;
};

void BuildStageEditorScene(engine::Scene& scene);

}  // namespace cheesepot
