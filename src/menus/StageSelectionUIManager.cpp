/*
 * Fills a scrolling list with one cell per stage of the selected level and starts a stage when its
 * cell is pressed. Load reads the level from the settings, and the cells, bar, background and
 * frame all follow from that number. Each cell is copied from a template, finds its own parts in
 * Awake, and is then given its stage, stars and lock status. An unlocked cell reads its screenshot
 * through a coroutine that polls a background request, so the list appears before its pictures.
 * Presses go to SelectStage, which opens the stage, a chooser or the locked popup.
 */
#include "menus/StageSelectionUIManager.h"

#include <map>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Text.h"
#include "engine/platform/Settings.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/UIImage.h"
#include "engine/ui/UIText.h"
#include "menus/ScreenshotRequest.h"
#include "menus/SelectionLayouts.h"
#include "services/SceneManagerWithParameters.h"
#include "services/UIHelper.h"
#include "stagedata/Consts.h"
#include "stagedata/LevelManager.h"
#include "stagedata/PlayerStages.h"
#include "stagedata/Utils.h"

namespace cheesepot {
namespace {

// The first object called name under root, depth first.
engine::Transform* Descendant(const engine::Transform& root, std::string_view name) {
    // The root itself is not tested. A child's whole subtree is searched before its next sibling,
    // so a deep match can win over a shallower one further on.
    for (engine::Transform* child : root.Children()) {
        if (child->gameObject().Name() == name) return child;
        if (engine::Transform* found = Descendant(*child, name)) return found;
    }
    return nullptr;
}

// Only the first object of that name is looked at: if it lacks a T, the result is null even when a
// later namesake has one.
template <class T>
T* PartNamed(const engine::Transform& root, const char* name) {
    engine::Transform* found = Descendant(root, name);
    return found ? found->gameObject().GetComponent<T>() : nullptr;
}

// Climbs from the part to the top of the tree. The root counts as within itself, and a null part
// gives false.
bool Within(const engine::Transform* part, const engine::Transform& root) {
    for (const engine::Transform* t = part; t; t = t->Parent())
        if (t == &root) return true;
    return false;
}
bool Within(const engine::Component* part, const engine::Transform& root) {
    return part && Within(&part->transform(), root);
}

}  // namespace

engine::SpritePtr SelectStageSprites::Get(std::string_view resourcePath) {
    // Lives as long as the program, so each path is loaded once and whatever Load returned is
    // kept, a failed load included. The transparent std::less<> lets find take a string_view
    // without building a string.
    static std::map<std::string, engine::SpritePtr, std::less<>> loaded;
    auto it = loaded.find(resourcePath);
    if (it == loaded.end()) it = loaded.emplace(std::string(resourcePath), engine::Sprite::Load(resourcePath)).first;
    return it->second;
}

// ----- StageItemUIController -----

StageItemUIController::~StageItemUIController() = default;

// Replaces each reference that is null or points outside this cell, as one into another cell
// would, by the part of the expected name under this one. References already inside the cell are
// kept.
void StageItemUIController::Awake() {
    engine::Transform& root = transform();
    if (!Within(stageImage, root)) stageImage = PartNamed<engine::UIImage>(root, STAGE_IMAGE);
    if (!Within(screenshotImage, root)) screenshotImage = PartNamed<engine::UIImage>(root, SCREENSHOT_IMAGE);
    if (!Within(txtStageNumber, root)) txtStageNumber = PartNamed<engine::UIText>(root, STAGE_NUMBER);
    bool starsOwn = !stars.empty();
    // One null or outside star is enough to discard the list. It is rebuilt from the slots'
    // children in their order, which decides which star lights first.
    for (engine::GameObject* star : stars) starsOwn = starsOwn && star && Within(&star->transform(), root);
    if (!starsOwn) {
        stars.clear();
        if (engine::Transform* slots = Descendant(root, STARS))
            for (engine::Transform* slot : slots->Children()) stars.push_back(&slot->gameObject());
    }
}

// For an unlocked cell this starts the screenshot read, which uses levelIndex and m_StageIndex, so
// set those first.
void StageItemUIController::lockStatus(LockStatus value) {
    mLockStatus = value;
    SyncLockStatus();
}

void StageItemUIController::StarAchieved(int value) {
    mStarAchieved = value;
    SyncStarsAchieved();
}

void StageItemUIController::SyncStarsAchieved() {
    // With 2 stars and 3 slots, slots 0 and 1 get the star picture and slot 2 keeps the one it
    // has. A value above the number of slots fills them all.
    for (int k = 0; k < mStarAchieved && k < static_cast<int>(stars.size()); ++k)
        if (auto* image = stars[static_cast<size_t>(k)] ? stars[static_cast<size_t>(k)]->GetComponent<engine::UIImage>() : nullptr)
            image->sprite = SelectStageSprites::Get(SelectStageSprites::STAR);
}

void StageItemUIController::SetStageNumberText() {
    // A player's stage shows its own number in a translated format; other stages show their global
    // number.
    if (levelIndex == PlayerStages::LEVEL_INDEX) {
        if (txtStageNumber) txtStageNumber->SetText(engine::Format(engine::Tr(PLAYER_STAGE_FORMAT), m_StageIndex));
        engine::Transform* tag = Descendant(transform(), PROOF);
        auto proof = PlayerStages::ProofOf(PlayerStages::GlobalOf(m_StageIndex));
        // The tag needs a proof with at least MAX_STARS stars. Its score text is filled in for a
        // lesser proof too, but the tag then stays hidden.
        if (tag) tag->gameObject().SetActive(proof && proof->stars >= LevelManager::MAX_STARS);
        if (auto* text = tag && proof ? PartNamed<engine::UIText>(*tag, "Text") : nullptr)
            text->SetText(engine::Format(engine::Tr(PROOF_FORMAT), proof->score));
        return;
    }
    if (txtStageNumber)
        txtStageNumber->SetText(
            engine::Format("STAGE {0}", LevelManager::ConvertLevelAndStageIndexToGlobalStageIndex(levelIndex, m_StageIndex)));
}

void StageItemUIController::SyncLockStatus() {
    // A locked stage starts no read, and its screenshot image is switched off so that the lock
    // picture shows alone.
    if (mLockStatus == LockStatus::Locked) {
        if (stageImage) stageImage->sprite = SelectStageSprites::Get(SelectStageSprites::LOCK);
        if (screenshotImage) screenshotImage->SetEnabled(false);
        return;
    }
    SetStageScreenshotIfHave();
}

engine::Routine ShowStageScreenshot(StageItemUIController* cell) {
    // Nothing is requested until the frame ends, so the level and stage the caller sets on the
    // cell during this frame are the ones read.
    co_await engine::WaitForEndOfFrame();
    cell->m_request = ScreenshotRequest::Stage(cell->levelIndex, cell->m_StageIndex);
    // Polling once the request is made keeps the game thread free. Take would block if it were
    // called before Ready.
    co_await engine::WaitUntil([cell] { return cell->m_request->Ready(); });
    std::shared_ptr<const engine::Image> square = cell->m_request->Take();
    cell->m_request.reset();
    cell->m_loading = false;
    if (square) {
        if (cell->screenshotImage) {
            cell->screenshotImage->SetEnabled(true);
            cell->screenshotImage->sprite = engine::Sprite::FromImage(square);
        }
        if (cell->stageImage) {
            // The screenshot replaces the sprite. A 360 by 360 picture leaves this image enabled,
            // a 360 by 200 one turns it off.
            cell->stageImage->sprite = nullptr;
            // A picture that does not fill the square (a layout's) leaves no blank behind it.
            cell->stageImage->SetEnabled(square->Width() == square->Height());
        }
    } else {
        // No readable picture: the cell falls back to the plain unlocked look. stageImage is
        // enabled explicitly because an earlier picture may have switched it off.
        if (cell->screenshotImage) cell->screenshotImage->SetEnabled(false);
        if (cell->stageImage) {
            cell->stageImage->SetEnabled(true);
            cell->stageImage->sprite = SelectStageSprites::Get(SelectStageSprites::UNLOCK);
        }
    }
}

void StageItemUIController::SetStageScreenshotIfHave() {
    // Raised before the coroutine starts, so it also covers the wait for the frame's end. It drops
    // once the result is taken, with or without a picture.
    m_loading = true;
    StartCoroutine(ShowStageScreenshot(this));
}

// ----- StageSelectionUIManager -----

std::vector<int> StageSelectionUIManager::StageNumbers() const {
    std::vector<int> numbers;
    // Player stages are listed from their global indices, in the order Globals gives; the other
    // levels simply count from 1 to their number of stages.
    if (m_SelectedLevel == PlayerStages::LEVEL_INDEX) {
        for (int global : PlayerStages::Globals()) numbers.push_back(PlayerStages::NumberOf(global));
        return numbers;
    }
    for (int i = 1; i <= LevelManager::GetNumOfStagesOfLevel(m_SelectedLevel); ++i) numbers.push_back(i);
    return numbers;
}

void StageSelectionUIManager::ShowPlayerStagesBar(bool shown) {
    if (playerStagesBar) playerStagesBar->SetActive(shown);
    auto* scroll = stageSelectionScrollview ? stageSelectionScrollview->GetComponent<engine::RectTransform>() : nullptr;
    if (!scroll) return;
    // The original size and position are kept on the first call, and each later call starts from
    // them. Without this, showing the bar twice would cut the list twice.
    if (!m_scrollSize) m_scrollSize = scroll->SizeDelta(), m_scrollAt = scroll->AnchoredPosition();
    // The list ends above the bar.
    const float cut = shown ? playerStagesBarHeight : 0;
    // Moving up by half the cut keeps the top edge in place for a centred pivot: a height of 1000
    // at y = 0 with a bar of 120 becomes 880 at y = 60, with the top still at 500.
    scroll->SetSizeDelta({m_scrollSize->x, m_scrollSize->y - cut});
    scroll->SetAnchoredPosition({m_scrollAt->x, m_scrollAt->y + cut / 2});
}

void StageSelectionUIManager::Load() {
    // Must come first: StageNumbers, FillCells and SelectStage all work from m_SelectedLevel.
    m_SelectedLevel = engine::Settings::GetInt(Consts::KEY_SELECTED_LEVEL, Consts::DEFAULT_SELECTED_LEVEL);
    const bool player = m_SelectedLevel == PlayerStages::LEVEL_INDEX;
    ShowPlayerStagesBar(player);
    FillCells();
    if (noPlayerStagesText) noPlayerStagesText->SetActive(player && StageNumbers().empty());
    if (background) background->color = LevelManager::LevelBackgroundColor(m_SelectedLevel);
    // Frame pictures are numbered one above the level index, so level 0 uses number 1.
    if (frame) frame->sprite = SelectStageSprites::Get(engine::Format(SelectStageSprites::FRAME_FORMAT, m_SelectedLevel + 1));
    auto* scroll = stageSelectionScrollview ? stageSelectionScrollview->GetComponent<engine::ScrollRect>() : nullptr;
    StartCoroutine(Utils::ScrollToTop(scroll));
}

void StageSelectionUIManager::FillCells() {
    auto* scroll = stageSelectionScrollview ? stageSelectionScrollview->GetComponent<engine::ScrollRect>() : nullptr;
    engine::RectTransform* content = scroll ? scroll->Content() : nullptr;
    if (!content) {
        engine::Log::Error("You must assign parent scrollview for stage item first");
        return;
    }
    // The earlier level's cells leave the layout at once and are destroyed at the end of the frame.
    for (engine::Transform* child : content->transform().Children()) {
        child->gameObject().SetActive(false);
        engine::Engine::Current().Destroy(child->gameObject());
    }
    // The check comes after the clearing, so without a template the list ends up empty instead of
    // showing the earlier level.
    if (!stageItemUITemplate) return;
    engine::Scene* scene = gameObject()->scene();
    for (int i : StageNumbers()) {
        engine::GameObject* cell = scene->Instantiate(*stageItemUITemplate, &content->transform());
        auto* d = cell->GetComponent<StageItemUIController>();
        if (!d) continue;
        // The level and stage go in before the calls below, because the number text and the
        // screenshot read both depend on them.
        d->levelIndex = m_SelectedLevel;
        d->m_StageIndex = i;
        d->StarAchieved(LevelManager::StarAchieved(i, m_SelectedLevel));
        // Hints are recorded by global stage index, hence the conversion. The bulb is set either
        // way, so the state it has in the template does not matter.
        if (engine::Transform* bulb = Descendant(cell->transform(), StageItemUIControllerSettings::HINT_BULB))
            bulb->gameObject().SetActive(LevelManager::ClearedWithHint(
                LevelManager::ConvertLevelAndStageIndexToGlobalStageIndex(m_SelectedLevel, i)));
        d->SetStageNumberText();
        d->lockStatus(LevelManager::IsStageUnlocked(m_SelectedLevel, i) ? StageItemUIController::LockStatus::Unlocked
                                                                        : StageItemUIController::LockStatus::Locked);
        if (auto* button = cell->GetComponent<engine::Button>()) {
            if (auto* click = cell->GetComponent<UIHelper>()) button->onClick.Add(*click, [click] { click->PlayButtonSoundEffect(); });
            // The stage number is copied into the handler, since i is gone by the time the button
            // is pressed.
            button->onClick.Add(*this, [this, stage = i] { SelectStage(stage); });
        }
    }
    // The content's height follows the new cells.
    if (auto* expander = content->gameObject()->GetComponent<ScrollExpander>()) expander->NeedUpdate();
}

void StageSelectionUIManager::SelectStage(int stageIndex) {
    // The chooser takes precedence over the lock check, so it receives locked player stages as
    // well. It expects the global index, not the number shown on the cell. With no chooser set,
    // player stages follow the same path as the others.
    if (m_SelectedLevel == PlayerStages::LEVEL_INDEX && choosePlayerStage)
        return choosePlayerStage(PlayerStages::GlobalOf(stageIndex));
    // The lock is asked for again at the press instead of being read from the cell, so the answer
    // is the current one even if the cell was filled earlier.
    if (!LevelManager::IsStageUnlocked(m_SelectedLevel, stageIndex)) {
        if (lockStagePopup) lockStagePopup->SetActive(true);
        return;
    }
    SceneManagerWithParameters::LoadStage(m_SelectedLevel, stageIndex, /*retry=*/false);
}

// Closes the popup that SelectStage opens for a locked stage; the list and the selected level stay
// as they are.
void StageSelectionUIManager::HideLockedStagePopup() {
    if (lockStagePopup) lockStagePopup->SetActive(false);
}

}  // namespace cheesepot
