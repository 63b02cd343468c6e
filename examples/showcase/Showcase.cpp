/*
 * Builds a demo scene in which drops pour from a spout over tilted shelves into a pot, drawn
 * through the camera's liquid effect, with a moving marker and a small UI on top. The pour
 * component creates all its drops once, inactive, and from then on recycles them: each update
 * retires old or fallen drops, releases new ones at a fixed interval, then reports the live count
 * to a text and a gauge. The scene builder links those two widgets to the component after adding
 * it, and a button flips its pouring flag.
 */
#include "showcase/Showcase.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Text.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/render/LiquidEffect.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TrailRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/UIImage.h"
#include "engine/ui/UIText.h"

namespace showcase {
using namespace engine;
namespace {
// The palette.
const Color CREAM{0.99f, 0.96f, 0.89f, 1};
const Color WOOD{0.72f, 0.50f, 0.33f, 1};
const Color WOOD_DARK{0.55f, 0.36f, 0.22f, 1};
const Color POT{0.33f, 0.40f, 0.48f, 1};
const Color CHEESE{1.0f, 0.80f, 0.24f, 1};
const Color CHEESE_RIM{0.96f, 0.58f, 0.10f, 1};
const Color TOMATO{0.93f, 0.33f, 0.27f, 1};
const Color LEAF{0.40f, 0.72f, 0.38f, 1};
const Color INK{0.25f, 0.20f, 0.18f, 1};

GameObject* Shelf(Scene& scene, Vec2 at, float angle, Vec2 size) {
    GameObject* o = scene.CreateGameObject("Shelf");
    o->transform().SetPosition(at);
    o->transform().SetEulerZ(angle);
    auto* r = o->AddComponent<SpriteRenderer>();
    // A radius of half the height gives fully round ends (0.11 for a shelf 0.22 high); the
    // collider below stays a plain rectangle of the same size.
    r->sprite = Sprite::RoundedBox(size, size.y * 0.5f);
    r->color = WOOD;
    r->outlineWidth = 0.04f;
    r->outlineColor = WOOD_DARK;
    o->AddComponent<BoxCollider2D>()->size = size;
    return o;
}

void Decoration(Scene& scene, const char* name, SpritePtr sprite, Vec2 at, float angle, Color color) {
    GameObject* o = scene.CreateGameObject(name);
    o->transform().SetPosition(at);
    o->transform().SetEulerZ(angle);
    auto* r = o->AddComponent<SpriteRenderer>();
    r->sprite = std::move(sprite);
    r->color = color;
    // Behind everything left at the default order; decorations get no collider, so drops fall past
    // them.
    r->sortingOrder = -1;
}

void Pot(Scene& scene, Vec2 at) {
    GameObject* pot = scene.CreateGameObject("Pot");
    pot->transform().SetPosition(at);
    auto* mesh = pot->AddComponent<MeshRenderer>();
    // A bowl with walls: a concave outline.
    mesh->SetPolygon({{-1.5f, 0.9f}, {-1.25f, 0.9f}, {-1.1f, -0.55f}, {1.1f, -0.55f}, {1.25f, 0.9f}, {1.5f, 0.9f}, {1.3f, -0.8f}, {-1.3f, -0.8f}});
    mesh->SetMaterialColor(POT);
    mesh->sortingOrder = 2;  // in front of the liquid inside
    // The mesh only draws the bowl; these boxes are what holds the drops. Positions are relative
    // to the pot, so the walls move with it. The floor's top is at -0.68 + 0.125 = -0.555, in line
    // with the drawn inner floor at -0.55, so a change to the outline needs a matching change
    // here.
    struct Wall {
        Vec2 at, size;
        float angle;
    } walls[] = {{{-1.31f, 0.05f}, {0.2f, 1.7f}, -6}, {{1.31f, 0.05f}, {0.2f, 1.7f}, 6}, {{0, -0.68f}, {2.6f, 0.25f}, 0}};
    for (auto& w : walls) {
        GameObject* o = scene.CreateGameObject("PotWall", &pot->transform());
        o->transform().SetLocalPosition(w.at);
        o->transform().SetLocalEulerZ(w.angle);
        o->AddComponent<BoxCollider2D>()->size = w.size;
    }
}

RectTransform* Element(Scene& scene, const char* name, Transform* parent, Vec2 anchor, Vec2 at, Vec2 size) {
    GameObject* o = UI::CreateElement(scene, name, parent);
    auto* rt = o->GetComponent<RectTransform>();
    // Both anchors are the same point, so the element doesn't stretch with its parent and the size
    // delta is its whole size.
    rt->SetAnchors(anchor, anchor);
    rt->SetSizeDelta(size);
    rt->SetAnchoredPosition(at);
    return rt;
}

UIText* Label(Scene& scene, Transform* parent, const std::string& text, int size, Color color) {
    GameObject* o = UI::CreateElement(scene, "Text", parent);
    // The text fills its parent, so callers size and place the parent, then adjust the returned
    // text if they need to.
    UI::Stretch(*o->GetComponent<RectTransform>());
    auto* t = o->AddComponent<UIText>();
    t->text = text;
    t->fontSize = size;
    t->color = color;
    return t;
}
}  // namespace

// Creates the whole pool up front. Without a scene the pool stays empty, which Update has to
// tolerate.
void ShowcasePour::Start() {
    Scene* scene = gameObject()->scene();
    if (!scene) return;
    GameObject* parent = scene->CreateGameObject("_metaBalls");
    for (int i = 0; i < dropCount; ++i) {
        GameObject* drop = scene->CreateGameObject("Drop", &parent->transform());
        drop->SetTag("Metaball_liquid");
        drop->SetLayer(LIQUID_LAYER);
        auto* r = drop->AddComponent<SpriteRenderer>();
        r->sprite = Sprite::Circle(dropDiameter);
        r->color = CHEESE;
        auto* body = drop->AddComponent<Rigidbody2D>();
        body->mass = 0.05f;
        // A drop that can't turn slides instead of rolling, and with the low friction below it
        // runs along the shelves like a liquid.
        body->fixedRotation = true;
        auto* collider = drop->AddComponent<CircleCollider2D>();
        collider->radius = dropDiameter * 0.5f;
        collider->friction = 0.02f;
        // Parked until Update releases it.
        drop->SetActive(false);
        // Only a weak handle is kept, so the pool doesn't keep a destroyed drop alive; each use
        // has to lock it and check.
        m_drops.push_back(drop->Handle());
    }
    // Runs parallel to m_drops: the same index means the same drop.
    m_age.assign(m_drops.size(), 0.0f);
}

// Retires drops first, so that a slot freed in this frame can be reused at once, and counts last,
// so that the figures include this frame's releases. Drops already out keep ageing while the pour
// is stopped.
void ShowcasePour::Update(float dt) {
    // Drops that left the view come back to the pool.
    for (size_t i = 0; i < m_drops.size(); ++i) {
        auto d = m_drops[i].lock();
        if (!d || !d->ActiveSelf()) continue;
        m_age[i] += dt;
        // The age limit also frees drops that come to rest in the pot and would otherwise hold
        // their slots for good.
        if (d->transform().Position().y < -6 || m_age[i] > lifeTime) d->SetActive(false);
    }
    if (pouring && !m_drops.empty()) {
        // Time left until the next release. It may go below zero, and the loop then catches up:
        // with an interval of 0.02, a wait of 0 and a frame of 0.05, it runs -0.05, -0.03, -0.01,
        // 0.01, so three drops leave in that frame.
        m_wait -= dt;
        // At most one lap of the pool, or the loop would never end while every drop is in use.
        for (size_t tries = 0; m_wait <= 0 && tries < m_drops.size(); ++tries) {
            auto d = m_drops[m_next].lock();
            m_next = (m_next + 1) % m_drops.size();
            if (!d || d->ActiveSelf()) continue;
            // Moved while still inactive, so it doesn't show up for a moment where it was retired.
            d->transform().SetPosition(spout);
            d->SetActive(true);
            // m_next has already moved on, so this steps back to the slot just released: with 5
            // drops and slot 4 released, m_next is 0 and (0 + 5 - 1) % 5 = 4. Adding the size
            // first keeps the unsigned value from wrapping below zero.
            m_age[(m_next + m_drops.size() - 1) % m_drops.size()] = 0;
            // Replaces whatever speed the drop had left from its last fall.
            if (auto* body = d->GetComponent<Rigidbody2D>()) body->SetVelocity(velocity);
            ++m_released;
            m_wait += interval;
        }
        // No free drop was found for the remaining time. It is forgotten, or a burst would follow
        // as soon as drops came back.
        if (m_wait < 0) m_wait = 0;
    }
    int live = 0;
    for (auto& weak : m_drops)
        if (auto d = weak.lock(); d && d->ActiveSelf()) ++live;
    if (counter) counter->text = Format("しずく {0} / {1}", live, m_drops.size());
    // The check avoids dividing by zero for an empty pool; the value stays between 0 and 1.
    if (meter && !m_drops.empty()) meter->SetValue(static_cast<float>(live) / static_cast<float>(m_drops.size()));
}

void BuildShowcaseScene(Scene& scene) {
    GameObject* camObject = scene.CreateGameObject("Main Camera");
    camObject->SetTag(Camera::MAIN_CAMERA_TAG);
    camObject->transform().SetPosition({0, 0, -10});
    auto* camera = camObject->AddComponent<Camera>();
    camera->backgroundColor = CREAM;
    auto* liquid = camObject->AddComponent<MetaballCameraEffect>();
    liquid->cutOutMaterial = std::make_shared<Material>(CHEESE);
    liquid->cutOutMaterial->SetColor(Material::STROKE_COLOR, CHEESE_RIM);

    // Background shapes.
    Decoration(scene, "Sun", Sprite::Circle(1.6f), {1.9f, 2.7f}, 0, Color{1.0f, 0.88f, 0.55f, 1});
    Decoration(scene, "Tile", Sprite::RoundedBox({1.2f, 0.8f}, 0.2f), {-2.1f, -3.6f}, 8, Color{0.86f, 0.91f, 0.95f, 1});
    Decoration(scene, "Tomato", Sprite::Circle(0.7f), {2.2f, -1.0f}, 0, TOMATO);
    // Overlaps the tomato like a stalk: the tomato's top is at -1.0 + 0.35 = -0.65, and the leaf
    // reaches down to -0.62 - 0.3 = -0.92.
    Decoration(scene, "Leaf", Sprite::Polygon({{0, 0.3f}, {0.12f, 0.05f}, {0.35f, 0}, {0.12f, -0.08f}, {0, -0.3f}, {-0.12f, -0.08f}, {-0.35f, 0}, {-0.12f, 0.05f}}),
               {2.2f, -0.62f}, 0, LEAF);

    // Neighbouring shelves tilt opposite ways, so the liquid zigzags down to the pot.
    Shelf(scene, {-1.0f, 1.9f}, -14, {3.2f, 0.22f});
    Shelf(scene, {1.2f, 0.3f}, 16, {3.0f, 0.22f});
    Shelf(scene, {-0.7f, -1.35f}, -14, {3.0f, 0.22f});
    Pot(scene, {1.0f, -3.2f});
    // Walls at the sides of the view keep the liquid in.
    for (float x : {-2.95f, 2.95f}) {
        GameObject* wall = scene.CreateGameObject("SideWall");
        wall->transform().SetPosition({x, 0});
        // Colliders without a renderer, so they are invisible. Their inner faces are at x = ±2.8,
        // and they end at y = -6, the height below which Update retires drops.
        wall->AddComponent<BoxCollider2D>()->size = {0.3f, 12};
    }

    // The spout the drops come from.
    GameObject* spout = scene.CreateGameObject("Spout");
    // This is only the picture. Drops start at the pour component's own spout field, so the two
    // have to be moved together.
    spout->transform().SetPosition({-2.45f, 3.15f});
    auto* spoutRenderer = spout->AddComponent<SpriteRenderer>();
    spoutRenderer->sprite = Sprite::RoundedBox({0.9f, 0.45f}, 0.15f);
    spoutRenderer->color = POT;
    spoutRenderer->sortingOrder = 3;

    GameObject* pourObject = scene.CreateGameObject("Pour");
    auto* pour = pourObject->AddComponent<ShowcasePour>();

    // A moving marker with a trail.
    struct Orbit : BehaviourOf<Orbit> {
        float t = 0;
        void Update(float dt) override {
            t += dt;
            transform().SetPosition({1.7f + 0.6f * std::cos(t * 2.0f), 2.0f + 0.35f * std::sin(t * 4.0f)});
        }
    };
    GameObject* marker = scene.CreateGameObject("Marker");
    auto* markerRenderer = marker->AddComponent<SpriteRenderer>();
    markerRenderer->sprite = Sprite::Circle(0.18f);
    markerRenderer->color = TOMATO;
    auto* trail = marker->AddComponent<TrailRenderer>();
    trail->startWidth = 0.12f;
    trail->startColor = TOMATO;
    // The same colour at zero alpha, so the tail fades out without changing hue.
    trail->endColor = TOMATO.WithAlpha(0);
    trail->time = 0.6f;
    marker->AddComponent<Orbit>();

    // The UI.
    Canvas* canvas = UI::CreateCanvas(scene, "Canvas");
    Transform* root = &canvas->transform();
    RectTransform* banner = Element(scene, "Banner", root, {0.5f, 1}, {0, -120}, {900, 180});
    auto* bannerImage = banner->gameObject()->AddComponent<UIImage>();
    bannerImage->sprite = Sprite::RoundedBox({900, 180}, 60);
    bannerImage->color = Color{1, 1, 1, 0.85f};
    bannerImage->raycastTarget = false;
    Label(scene, &banner->transform(), "チーズポット\nとろ〜りショーケース", 64, INK)->lineSpacing = 1.05f;

    RectTransform* counterBox = Element(scene, "Counter", root, {1, 1}, {-230, -260}, {400, 70});
    UIText* counter = Label(scene, &counterBox->transform(), "", 40, INK);
    counter->alignment = TextAnchor::MiddleRight;
    pour->counter = counter;

    RectTransform* sliderRect = Element(scene, "Slider", root, {0.5f, 0}, {0, 300}, {700, 44});
    auto* track = sliderRect->gameObject()->AddComponent<UIImage>();
    track->sprite = Sprite::RoundedBox({700, 44}, 22);
    track->color = Color{0.85f, 0.80f, 0.72f, 1};
    auto* slider = sliderRect->gameObject()->AddComponent<Slider>();
    // Serves as a gauge: the pour component sets its value and the player can't drag it.
    slider->interactable = false;
    GameObject* fillArea = UI::CreateElement(scene, "Fill Area", &sliderRect->transform());
    UI::Stretch(*fillArea->GetComponent<RectTransform>());
    GameObject* fill = UI::CreateElement(scene, "Fill", &fillArea->transform());
    fill->GetComponent<RectTransform>()->SetSizeDelta({0, 0});
    auto* fillImage = fill->AddComponent<UIImage>();
    fillImage->sprite = Sprite::RoundedBox({100, 44}, 22);
    fillImage->color = CHEESE_RIM;
    pour->meter = slider;

    RectTransform* buttonRect = Element(scene, "Button", root, {0.5f, 0}, {0, 150}, {520, 140});
    auto* buttonImage = buttonRect->gameObject()->AddComponent<UIImage>();
    buttonImage->sprite = Sprite::RoundedBox({520, 140}, 70);
    buttonImage->color = TOMATO;
    buttonImage->outlineWidth = 6;
    buttonImage->outlineColor = Color{0.75f, 0.22f, 0.18f, 1};
    auto* button = buttonRect->gameObject()->AddComponent<Button>();
    UIText* buttonText = Label(scene, &buttonRect->transform(), "とめる", 60, Color{1, 1, 1, 1});
    // The callback holds the component weakly, so it neither keeps it alive nor touches it after
    // it is destroyed. The raw text pointer is to a child of the button itself.
    std::weak_ptr<Component> pourHandle = pour->shared_from_this();
    button->onClick.Add(*button, [pourHandle, buttonText] {
        auto p = std::dynamic_pointer_cast<ShowcasePour>(pourHandle.lock());
        if (!p) return;
        p->pouring = !p->pouring;
        // The label names what the next press will do: stop while pouring, pour while stopped.
        buttonText->text = p->pouring ? "とめる" : "そそぐ";
    });
}

}  // namespace showcase
