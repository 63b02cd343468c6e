#pragma once
// What the list of the player's own stages offers: a new stage in the editor; one stage chosen
// in a popup, to play, edit, share as a file (かきだす) or remove; and a shared file opened
// (よみこむ) from the shared folder of the data folder, which the popup names. A file from
// elsewhere joins the player's stages only after the level file's reader has checked it with all
// its bounds and the solver has searched it (when the program has one): three stars found, the
// stage is proved, with its par; otherwise it still joins and can be played.
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "stagedata/LevelData.h"

namespace engine {
class Button;
class GameObject;
class UIText;
}  // namespace engine

namespace cheesepot {

class LevelSelectionUIManager;
class StageSelectionUIManager;

struct PlayerStageMenuSettings {
    static constexpr size_t FILES_SHOWN = 4;

    engine::GameObject* stagePopup = nullptr;
    engine::UIText* stageTitle = nullptr;
    engine::UIText* stageBody = nullptr;
    engine::UIText* removeLabel = nullptr;
    engine::GameObject* importPopup = nullptr;
    engine::UIText* importBody = nullptr;
    // One button a shared file, its label the file's name.
    std::vector<engine::Button*> fileButtons;
    std::vector<engine::UIText*> fileLabels;
    engine::UIText* importMessage = nullptr;
    engine::UIText* importCloseLabel = nullptr;
    StageSelectionUIManager* stages = nullptr;
    LevelSelectionUIManager* levels = nullptr;
    // The ids of the obstacle and ingredient templates a stage may name.
    std::function<std::vector<std::string>()> knownIds;
};

class PlayerStageMenu : public engine::BehaviourOf<PlayerStageMenu, PlayerStageMenuSettings> {
public:
    // A new stage in the editor.
    void Create();

    // ----- one stage -----
    void Choose(int globalStage);
    std::optional<int> Chosen() const { return m_chosen; }
    void PlayChosen();
    void EditChosen();
    void ExportChosen();
    // Asks first: the second press in a row removes it.
    void RemoveChosen();
    void CloseStagePopup();

    // ----- a shared file -----
    void OpenImport();
    // Checks the file shown on button `index` and, if it reads, has the solver search it.
    void ImportFile(size_t index);
    void Import(const std::filesystem::path& file);
    // Closes the popup; a search under way is cancelled and adds nothing.
    void CloseImport();
    bool Searching() const { return m_searching.has_value(); }

protected:
    void Update(float dt) override;

private:
    void Refresh();
    void Joined(const LevelData& record, std::optional<int> stars, int score);
    void SayImport(const std::string& text);

    std::optional<int> m_chosen;
    bool m_removeAsked = false;
    std::vector<std::filesystem::path> m_files;
    std::optional<LevelData> m_searching;
};

}  // namespace cheesepot
