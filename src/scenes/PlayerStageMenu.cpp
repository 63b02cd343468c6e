/*
 * Runs two popups beside the list of the player's stages: one for a chosen stage, one for adding
 * shared files. Choose keeps the stage's global number in m_chosen, and the actions on a stage do
 * nothing while it is empty. Import reads a file and, with a solver installed, parks the record in
 * m_searching; Update then polls the search each frame and hands the record to Joined, which adds
 * it and reloads the list. Closing a popup clears its state, so a later press or poll finds
 * nothing to act on.
 */
#include "scenes/PlayerStageMenu.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Text.h"
#include "engine/platform/Translation.h"
#include "engine/ui/Button.h"
#include "engine/ui/UIText.h"
#include "menus/LevelSelectionUIManager.h"
#include "menus/StageSelectionUIManager.h"
#include "scenes/ParSearch.h"
#include "services/SceneManagerWithParameters.h"
#include "stagedata/Consts.h"
#include "stagedata/LevelManager.h"
#include "stagedata/PlayerStages.h"

namespace cheesepot {

using engine::Format;

namespace {

void SetText(engine::UIText* text, const std::string& value) {
    if (text) text->SetText(value);
}

// The first line of the stage's opening text, cut to a length a popup line holds.
std::string TitleLine(const LevelData& record) {
    std::string line = record.openningText.substr(0, record.openningText.find('\n'));
    constexpr size_t MOST = 16;
    size_t characters = 0, cut = 0;
    // Counts UTF-8 characters by skipping continuation bytes (10xxxxxx) and stops at the first
    // byte of the 17th, so no character is split: a line of 20 three-byte characters is cut at
    // byte 48. A line of up to 16 runs to its end and is returned whole.
    for (; cut < line.size(); ++cut)
        if ((static_cast<unsigned char>(line[cut]) & 0xC0) != 0x80 && ++characters > MOST) break;
    return cut < line.size() ? line.substr(0, cut) + "…" : line;
}

std::string ProofText(int globalStage) {
    auto proof = PlayerStages::ProofOf(globalStage);
    if (!proof) return engine::Tr("まだソルバーでしらべていません");
    // Full stars make the score the par; below that it is shown just as the best the solver
    // reached.
    if (proof->stars >= LevelManager::MAX_STARS) return Format(engine::Tr("証明済み: ★3 パー{0}"), proof->score);
    return Format(engine::Tr("ソルバーの最高: ★{0}（{1}）"), proof->stars, proof->score);
}

}  // namespace

void PlayerStageMenu::Create() {
    SceneManagerWithParameters::Load(STAGE_EDITOR_SCENE, std::string(Consts::KEY_EDITOR_OPEN),
                                     std::string(Consts::EDITOR_OPEN_NEW));
}

// ----- one stage -----

void PlayerStageMenu::Choose(int globalStage) {
    auto record = PlayerStages::Find(globalStage);
    // The stage may be gone since the list was loaded: the list is loaded again and no popup
    // opens.
    if (!record) return Refresh();
    m_chosen = globalStage;
    // A removal asked for on the stage chosen before must not count as the first press for this
    // one.
    m_removeAsked = false;
    SetText(stageTitle, Format(engine::Tr("マイステージ {0}"), PlayerStages::NumberOf(globalStage)));
    const std::string title = TitleLine(*record);
    SetText(stageBody, (title.empty() ? std::string() : engine::Format(engine::Tr("「{0}」"), title) + "\n") + ProofText(globalStage));
    SetText(removeLabel, engine::Tr("けす"));
    if (stagePopup) stagePopup->SetActive(true);
}

void PlayerStageMenu::PlayChosen() {
    if (!m_chosen) return;
    // m_chosen is a global number, while this call takes the level and the number within it.
    SceneManagerWithParameters::LoadStage(PlayerStages::LEVEL_INDEX, PlayerStages::NumberOf(*m_chosen), false);
}

void PlayerStageMenu::EditChosen() {
    if (!m_chosen) return;
    // The same key that Create fills with the marker for a new stage carries the global number
    // here.
    SceneManagerWithParameters::Load(STAGE_EDITOR_SCENE, std::string(Consts::KEY_EDITOR_OPEN), std::to_string(*m_chosen));
}

void PlayerStageMenu::ExportChosen() {
    if (!m_chosen) return;
    auto file = PlayerStages::Export(*m_chosen);
    if (!file) {
        engine::Log::Warning("The player's stage was not written to share: " + file.ErrorText());
        return SetText(stageBody, Format(engine::Tr("かきだせませんでした（{0}）"), file.ErrorText()));
    }
    engine::Log::Info("Player's stage " + std::to_string(*m_chosen) + " written to share as " + file->string());
    SetText(stageBody, std::string(engine::Tr("かきだしました:")) + "\n" + file->string());
}

// Removal takes two presses: the first just sets m_removeAsked and changes the texts, the second
// removes. If removing fails, the popup stays open with the flag still set, so the next press
// tries again without asking.
void PlayerStageMenu::RemoveChosen() {
    if (!m_chosen) return;
    if (!m_removeAsked) {
        m_removeAsked = true;
        SetText(removeLabel, engine::Tr("ほんとうにけす"));
        return SetText(stageBody, engine::Tr("このステージと★を消します。\nもう一度おすと消えます"));
    }
    if (auto removed = PlayerStages::Remove(*m_chosen); !removed)
        return SetText(stageBody, Format(engine::Tr("消せませんでした（{0}）"), removed.ErrorText()));
    // Comes after the removal, since it clears m_chosen.
    CloseStagePopup();
    Refresh();
}

void PlayerStageMenu::CloseStagePopup() {
    m_chosen.reset();
    m_removeAsked = false;
    if (stagePopup) stagePopup->SetActive(false);
}

void PlayerStageMenu::Refresh() {
    if (stages) stages->Load();
}

// ----- a shared file -----

void PlayerStageMenu::OpenImport() {
    std::error_code ec;
    // Made before its path is shown, so that the player has a folder to put files into.
    std::filesystem::create_directories(PlayerStages::SharedFolder(), ec);
    m_files = PlayerStages::SharedFiles(FILES_SHOWN);
    SetText(importBody, Format(engine::Tr("共有されたステージのファイル（{0}）を\nこのフォルダに置いてください:\n{1}"),
                               PlayerStages::SHARED_EXTENSION, PlayerStages::SharedFolder().string()));
    // Button i stands for m_files[i], and spare buttons are hidden: with two files and five
    // buttons, 0 and 1 show and 2 to 4 don't.
    for (size_t i = 0; i < fileButtons.size(); ++i) {
        if (!fileButtons[i]) continue;
        fileButtons[i]->gameObject()->SetActive(i < m_files.size());
        if (i < m_files.size() && i < fileLabels.size()) SetText(fileLabels[i], m_files[i].filename().string());
    }
    SayImport(m_files.empty() ? engine::Tr("ファイルがありません") : engine::Tr("よみこむファイルをえらんでください"));
    SetText(importCloseLabel, engine::Tr("とじる"));
    if (importPopup) importPopup->SetActive(true);
}

void PlayerStageMenu::ImportFile(size_t index) {
    // The index refers to the list OpenImport last stored; one beyond its end is ignored.
    if (index < m_files.size()) Import(m_files[index]);
}

void PlayerStageMenu::Import(const std::filesystem::path& file) {
    // One search at a time: another file chosen meanwhile would replace the parked record.
    if (m_searching) return;
    auto record = PlayerStages::ReadShared(file, knownIds ? knownIds() : std::vector<std::string>{});
    if (!record) {
        engine::Log::Warning("Shared stage " + file.string() + " refused: " + record.ErrorText());
        return SayImport(Format(engine::Tr("よみこめません: {0}"), record.ErrorText()));
    }
    ParSearch* search = ParSearch::Installed();
    // Without a solver the stage joins at once, with no stars and so no proof.
    if (!search) return Joined(*record, std::nullopt, 0);
    // The solver plays it as the stage it will be.
    LevelData numbered = *record;
    // Just the solver's copy gets the number; the parked record stays as it was read.
    numbered.levelNumber = PlayerStages::NextGlobal();
    search->Start(numbered);
    // From here on Update polls. The move has to follow the copy above, which needs the record
    // intact.
    m_searching = std::move(*record);
    SayImport(Format(engine::Tr("ソルバーでしらべています… {0}%"), 0));
    SetText(importCloseLabel, engine::Tr("とめる"));
}

void PlayerStageMenu::Joined(const LevelData& record, std::optional<int> stars, int score) {
    auto added = PlayerStages::Add(record);
    if (!added) return SayImport(Format(engine::Tr("加えられませんでした（{0}）"), added.ErrorText()));
    // The proof is stored under the number Add returned, so the stage must be added first. A
    // result below full stars is stored too, and ProofText then shows it as the solver's best.
    if (stars) PlayerStages::StoreProof(*added, record, {*stars, score});
    const int number = PlayerStages::NumberOf(*added);
    if (!stars) {
        SayImport(Format(engine::Tr("マイステージ {0} として加えました"), number));
    } else if (*stars >= LevelManager::MAX_STARS) {
        SayImport(Format(engine::Tr("マイステージ {0} として加えました（証明済み パー{1}）"), number, score));
    } else {
        SayImport(Format(engine::Tr("マイステージ {0} として加えました（★3 は見つかりませんでしたが、あそべます）"), number));
    }
    Refresh();
}

void PlayerStageMenu::SayImport(const std::string& text) { SetText(importMessage, text); }

void PlayerStageMenu::CloseImport() {
    // A search under way ends here, and the file is not added.
    if (m_searching)
        if (ParSearch* search = ParSearch::Installed()) search->Cancel();
    // With this empty Update returns at once, so the cancelled search brings up no message and its
    // record is dropped.
    m_searching.reset();
    if (importPopup) importPopup->SetActive(false);
}

void PlayerStageMenu::Update(float) {
    if (!m_searching) return;
    ParSearch* search = ParSearch::Installed();
    if (!search) return;
    const ParSearchState state = search->State();
    using Phase = ParSearchState::Phase;
    switch (state.phase) {
        // A search not yet under way reads as progress too, so the record stays parked and is
        // polled again next frame.
        case Phase::Idle:
        case Phase::Running:
            return SayImport(Format(engine::Tr("ソルバーでしらべています… {0}%"), static_cast<int>(state.progress * 100)));
        case Phase::Found: {
            // Taken out and cleared before joining, so that the next frame doesn't add the same
            // stage again.
            LevelData record = std::move(*m_searching);
            m_searching.reset();
            SetText(importCloseLabel, engine::Tr("とじる"));
            return Joined(record, state.stars, state.score);
        }
        case Phase::Failed: {
            // The stage is no worse for it: it joins unproved, and can be played.
            engine::Log::Warning("The solver could not check the shared stage: " + state.error);
            LevelData record = std::move(*m_searching);
            m_searching.reset();
            SetText(importCloseLabel, engine::Tr("とじる"));
            return Joined(record, std::nullopt, 0);
        }
        // Reached when the search was cancelled by other means than CloseImport, which empties
        // m_searching itself.
        case Phase::Cancelled:
            m_searching.reset();
            SetText(importCloseLabel, engine::Tr("とじる"));
            return SayImport(engine::Tr("やめました（加えていません）"));
    }
}

}  // namespace cheesepot
