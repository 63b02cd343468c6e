#pragma once
// A small gameplay stage for the ingredient, knife and pot tests: a real engine on a virtual
// clock, one physics step per frame, the real stage controller with its HUD (camera, canvas and
// pop-up templates, so pop-ups can be counted and placed), a sound manager on the silent back
// end, and makers for ingredients, pots, ground and drops.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioBackend.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/SilentAudioBackend.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/render/Graphics.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/slicing/Sliceable.h"
#include "engine/animation/Animator.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIText.h"
#include "services/SoundManager.h"
#include "objects/IngredientController.h"
#include "objects/PotController.h"
#include "play/GameManager.h"
#include "screens/GamePlayUIManager.h"
#include "stagedata/Consts.h"

namespace objects_test {

using namespace engine;
using namespace cheesepot;

constexpr float STEP = 0.02f;  // one frame is one physics step
constexpr const char* FELL_CLIP = "fell-in-pot";

inline Polygon Box(Vec2 size) {
    const float w = size.x / 2, h = size.y / 2;
    return {{-w, -h}, {w, -h}, {w, h}, {-w, h}};
}

class IngredientScene : public ::testing::Test {
protected:
    IngredientScene() {
        Graphics::UseHeadless(90, 160);
        Log::SetEcho(false);
        m_silent = &Audio::UseSilent();
        m_silent->ClearHistory();
    }

    Engine& engine() { return *m_engine; }

    // The stage controller with its HUD and the sound manager; started by the next frame.
    void MakeStage(int timeToCount = 1) {
        auto* cameraObject = CreateGameObject("Main Camera");
        cameraObject->SetTag(Camera::MAIN_CAMERA_TAG);
        camera = cameraObject->AddComponent<Camera>();

        auto* hudObject = CreateGameObject("HUD");
        hud = hudObject->AddComponent<GamePlayUIManager>();
        hud->mainCamera = camera;
        hud->mainCanvas = UI::CreateCanvas(engine().ActiveScene(), "Canvas");
        hud->scorePopupTemplate = PopupTemplate("ScorePopup");
        hud->bonusPopupTemplate = PopupTemplate("BonusPopup");

        auto* soundObject = CreateGameObject("SoundManager");
        sound = soundObject->AddComponent<SoundManager>();
        sound->sfxSource = soundObject->AddComponent<AudioSource>();
        sound->sfxSource->playOnAwake = false;
        sound->ingredientFellInPotSound->clip = AudioClip::Silence(FELL_CLIP, 0.1);

        auto* managerObject = CreateGameObject("GameManager");
        gameManager = managerObject->AddComponent<GameManager>();
        gameManager->gamePlayUIManager = hud;
        gameManager->TIME_TO_COUNT = timeToCount;
    }

    // An ingredient template: a dynamic box body, a sprite, a sliceable outline and the behaviour.
    static std::shared_ptr<GameObject> IngredientTemplate(int score = 50, Polygon outline = Box({1, 1}),
                                                          float gravityScale = 0) {
        auto t = GameObject::CreateTemplate("Ingredient");
        t->SetTag(std::string(Consts::INGREDIENT_TAG));
        t->AddComponent<Rigidbody2D>()->gravityScale = gravityScale;
        t->AddComponent<PolygonCollider2D>()->points = outline;
        t->AddComponent<SpriteRenderer>();
        t->AddComponent<Sliceable>()->outline = outline;
        auto* ingredient = t->AddComponent<IngredientController>();
        ingredient->score = score;
        ingredient->cookedColor = Color{0.8f, 0.4f, 0.2f, 1};
        return t;
    }
    GameObject* MakeIngredient(Vec2 position, int score = 50, Polygon outline = Box({1, 1}), float gravityScale = 0) {
        return engine().ActiveScene().Instantiate(*IngredientTemplate(score, std::move(outline), gravityScale),
                                                  Vec3{position.x, position.y, 0}, 0, nullptr);
    }

    // A pot with its overlap volume over the opening and an animator.
    GameObject* MakePot(Vec2 position, Vec2 size = {4, 2}) {
        auto* pot = CreateGameObject("Pot");
        pot->SetTag(std::string(Consts::POT_TAG));
        pot->transform().SetLocalPosition(Vec3{position.x, position.y, 0});
        auto* volume = pot->AddComponent<BoxCollider2D>();
        volume->SetSize(size);
        volume->SetTrigger(true);
        pot->AddComponent<Animator>();
        pot->AddComponent<PotController>();
        return pot;
    }

    GameObject* MakeGround(Vec2 position = {0, -0.5f}, Vec2 size = {20, 1}) {
        auto* ground = CreateGameObject("Ground");
        ground->transform().SetLocalPosition(Vec3{position.x, position.y, 0});
        ground->AddComponent<BoxCollider2D>()->SetSize(size);
        return ground;
    }

    GameObject* MakeDrop(Vec2 position) {
        auto* drop = CreateGameObject("Drop");
        drop->SetTag(std::string(Consts::METABALL_TAG));
        drop->transform().SetLocalPosition(Vec3{position.x, position.y, 0});
        drop->AddComponent<Rigidbody2D>()->SetGravityScale(0);
        drop->AddComponent<CircleCollider2D>()->SetRadius(0.1f);
        return drop;
    }

    static IngredientController& Of(GameObject* object) { return *object->GetComponent<IngredientController>(); }
    // A vertical cut through x.
    static std::vector<SliceRecord> CutAt(float x) { return Slicer::CutAllAlongSegment({x, -10}, {x, 10}); }

    void Steps(int n) { m_engine->RunFrames(n, STEP); }
    // Frames for this many seconds of the real-time clock (whatever the time scale).
    void RunReal(double seconds) { m_engine->RunFrames(static_cast<int>(std::lround(seconds / STEP)), STEP); }
    static void MoveTo(GameObject& object, Vec2 position) {
        object.transform().SetPosition(Vec3{position.x, position.y, 0});
        if (auto* body = object.GetComponent<Rigidbody2D>()) body->SetVelocity({});
    }

    // Texts of the pop-ups the HUD has put on its canvas.
    std::vector<std::string> PopupTexts() const {
        std::vector<std::string> texts;
        for (auto* child : hud->mainCanvas->transform().Children())
            if (auto* text = child->gameObject().GetComponent<UIText>()) texts.push_back(text->Text());
        return texts;
    }
    int BonusPopups() const {
        int n = 0;
        for (auto& text : PopupTexts()) n += text == GamePlayUIManager::BONUS_POPUP_TEXT;
        return n;
    }
    // Where the last pop-up sits and where one for the world point would sit.
    Vec2 LastPopupPoint() const {
        auto children = hud->mainCanvas->transform().Children();
        return children.empty() ? Vec2{-1e9f, -1e9f} : children.back()->LocalPosition().xy();
    }
    Vec2 PopupPointFor(Vec3 world) const {
        Vec2 point{1e9f, 1e9f};
        hud->PopupPointFor(world, point);
        return point;
    }
    int FellInPotSounds() const {
        int n = 0;
        for (auto& started : m_silent->History()) n += started.clip == FELL_CLIP;
        return n;
    }

    Camera* camera = nullptr;
    GamePlayUIManager* hud = nullptr;
    SoundManager* sound = nullptr;
    GameManager* gameManager = nullptr;

private:
    static std::shared_ptr<GameObject> PopupTemplate(std::string name) {
        auto t = GameObject::CreateTemplate(std::move(name));
        t->AddComponent<RectTransform>();
        t->AddComponent<UIText>()->SetEnabled(false);  // kept, not drawn: the tests need no font
        return t;
    }

    SilentAudioBackend* m_silent = nullptr;
    std::unique_ptr<Engine> m_engine = std::make_unique<Engine>();
};

}  // namespace objects_test
