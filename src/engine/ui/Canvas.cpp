/*
 * Lays out, draws and hit-tests trees of UI objects, each walked recursively from a root canvas.
 * Enabling a canvas enters it in a shared registry, hooks it into the overlay drawing and gives
 * the input code its hit test; disabling takes it out of the registry and the overlays. In a
 * frame, pointer events go out first, layout follows the late updates, and the end of the frame
 * clears the two flags that keep this work from running twice. Drawing and pointer tests visit
 * objects in the same order, so the last graphic hit is the one painted last.
 */
#include "engine/ui/Canvas.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/input/Input.h"
#include "engine/input/InputScript.h"
#include "engine/render/Painter.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Renderer.h"
#include "engine/render/Screen.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIGraphic.h"

namespace engine {
namespace {
// The list is built on first use, so it exists whenever the first canvas registers. It holds plain
// pointers and owns nothing.
std::vector<Canvas*>& Registry() {
    static std::vector<Canvas*> canvases;
    return canvases;
}

// Both flags are shared by all UISystem instances. With several scenes, the first system to run
// does the work for every canvas and the others return at once.
bool g_laidOut = false;
bool g_processed = false;

bool HitTest(Vec2 screen) { return UI::RaycastAll(screen) != nullptr; }

// The smallest whole-pixel box around the four corners, so a rotated rectangle gives its bounding
// box. Rounding goes outward: corners from 10.2 to 50.5 give 10 to 51.
IntRect ScreenBox(const RectTransform& rt) {
    auto corners = rt.GetWorldCorners();
    float x0 = corners[0].x, x1 = x0, y0 = corners[0].y, y1 = y0;
    for (auto& c : corners) {
        x0 = std::min(x0, c.x), x1 = std::max(x1, c.x);
        y0 = std::min(y0, c.y), y1 = std::max(y1, c.y);
    }
    return {static_cast<int>(std::floor(x0)), static_cast<int>(std::floor(y0)), static_cast<int>(std::ceil(x1)), static_cast<int>(std::ceil(y1))};
}

// The lower edges count as inside and the upper ones as outside, so a point on the border of two
// adjoining boxes belongs to just one.
bool Inside(const IntRect& r, Vec2 p) {
    return p.x >= static_cast<float>(r.x0) && p.y >= static_cast<float>(r.y0) && p.x < static_cast<float>(r.x1) &&
           p.y < static_cast<float>(r.y1);
}

// The first active component of type T, or null. A disabled mask or group therefore acts as if it
// were absent.
template <class T>
T* Enabled(GameObject& o) {
    for (auto& c : o.Components())
        if (auto* t = ComponentAs<T>(c.get()); t && c->IsActiveAndEnabled()) return t;
    return nullptr;
}

// Controllers run before the children are visited, because they set the values that the children
// then sync. Late layouts run on the way back up, when the whole subtree has its final place.
void LayoutTree(GameObject& o) {
    if (!o.ActiveInHierarchy()) return;
    auto components = o.Components();
    for (auto& c : components)
        if (auto* l = ComponentAs<ILayoutController>(c.get()); l && c->IsActiveAndEnabled()) l->ApplyLayout();
    if (auto* rt = o.GetComponent<RectTransform>()) rt->Sync();
    for (Transform* child : o.transform().Children()) LayoutTree(child->gameObject());
    for (auto& c : components)
        if (auto* l = ComponentAs<ILateLayout>(c.get()); l && c->IsActiveAndEnabled()) l->AfterLayout();
}

void DrawTree(GameObject& o, Painter& painter, IntRect clip, float alpha) {
    if (!o.ActiveInHierarchy()) return;
    auto* rt = o.GetComponent<RectTransform>();
    if (!rt) return;
    // Alpha multiplies down the tree: 0.5 inside 0.5 draws at 0.25. At zero the whole subtree is
    // skipped.
    if (auto* group = Enabled<CanvasGroup>(o)) alpha *= std::clamp(group->alpha, 0.0f, 1.0f);
    if (alpha <= 0) return;
    if (!clip.Empty()) {
        Affine2D m = LocalToWorld(o.transform());
        Rect r = rt->GetRect();
        for (auto& c : o.Components()) {
            auto* g = ComponentAs<UIGraphic>(c.get());
            if (!g || !c->IsActiveAndEnabled()) continue;
            // Set again for each graphic, since a masked subtree drawn earlier leaves its narrower
            // clip in the painter.
            painter.SetClip(clip);
            UIDrawContext ctx{painter, m, r, Color{1, 1, 1, alpha}};
            g->DrawUI(ctx);
        }
    }
    // The clip narrows after the object's own graphics, so a mask limits its children but not
    // itself. It is passed by value and siblings keep the wider one.
    if (Enabled<RectMask2D>(o)) clip = clip.Intersect(ScreenBox(*rt));
    for (Transform* child : o.transform().Children()) DrawTree(child->gameObject(), painter, clip, alpha);
}

// Each later match overwrites hit, so children win over parents and later siblings over earlier
// ones. Clip handling must stay in step with DrawTree, or pointers would reach parts that are not
// drawn.
void RaycastTree(GameObject& o, Vec2 p, IntRect clip, UIGraphic*& hit) {
    if (!o.ActiveInHierarchy()) return;
    auto* rt = o.GetComponent<RectTransform>();
    if (!rt) return;
    if (auto* group = Enabled<CanvasGroup>(o); group && !group->blocksRaycasts) return;
    if (Inside(clip, p)) {
        for (auto& c : o.Components()) {
            auto* g = ComponentAs<UIGraphic>(c.get());
            if (g && g->raycastTarget && c->IsActiveAndEnabled() && rt->ContainsScreenPoint(p)) hit = g;
        }
    }
    if (Enabled<RectMask2D>(o)) clip = clip.Intersect(ScreenBox(*rt));
    for (Transform* child : o.transform().Children()) RaycastTree(child->gameObject(), p, clip, hit);
}
}  // namespace

RectTransform* UIGraphic::GetRectTransform() const {
    return gameObject() ? gameObject()->GetComponent<RectTransform>() : nullptr;
}

std::vector<Canvas*> Canvas::RootCanvases() {
    std::vector<Canvas*> out;
    for (Canvas* c : Registry())
        if (c->IsActiveAndEnabled() && c->IsRoot()) out.push_back(c);
    // The sort is stable: canvases with equal sortingOrder stay in the order in which they were
    // registered.
    std::stable_sort(out.begin(), out.end(), [](Canvas* a, Canvas* b) { return a->sortingOrder < b->sortingOrder; });
    return out;
}

bool Canvas::IsRoot() const {
    if (!gameObject()) return false;
    for (Transform* t = transform().Parent(); t; t = t->Parent())
        if (t->gameObject().GetComponent<Canvas>()) return false;
    return true;
}

float Canvas::ScaleFactor() const {
    // A zero or negative factor falls back to 1, because FitToScreen divides by the result.
    if (scaleMode == CanvasScaleMode::ConstantPixelSize) return constantScaleFactor > 0 ? constantScaleFactor : 1;
    return ReferenceScale({referenceResolution, matchWidthOrHeight}, static_cast<float>(Screen::Width()),
                          static_cast<float>(Screen::Height()));
}

RectTransform& Canvas::Rect() {
    auto* rt = gameObject()->GetComponent<RectTransform>();
    if (!rt) rt = gameObject()->AddComponent<RectTransform>();
    return *rt;
}

// At scale 2 on a 1000 by 600 screen the rectangle becomes 500 by 300 units, scaled by 2 and
// centred at (500, 300).
void Canvas::FitToScreen() {
    if (!gameObject() || !IsRoot()) return;
    RectTransform& rt = Rect();
    float s = ScaleFactor();
    float w = static_cast<float>(Screen::Width()), h = static_cast<float>(Screen::Height());
    // With both anchors on one point the parent adds nothing to the size, so sizeDelta below is
    // the full size.
    rt.SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    rt.SetPivot({0.5f, 0.5f});
    rt.SetSizeDelta({w / s, h / s});
    Transform& t = transform();
    if (!(t.LocalScale() == Vec3{s, s, 1})) t.SetLocalScale({s, s, 1});
    if (t.LocalEulerZ() != 0) t.SetLocalEulerZ(0);
    // The canvas's world origin is the screen's centre.
    Vec3 world{w * 0.5f, h * 0.5f, 0};
    if (!ApproximatelyEqual(t.Position(), world)) t.SetPosition(world);
    // The position was set directly on the Transform; Sync takes it back into anchoredPosition.
    rt.Sync();
}

void Canvas::UpdateLayout() {
    if (!IsActiveAndEnabled() || !IsRoot()) return;
    FitToScreen();
    // Must live until LayoutTree returns, so that rectangles are kept for the whole walk.
    const RectTransform::LayoutPass pass;
    LayoutTree(*gameObject());
}

void Canvas::DrawOverlay(Painter& painter) {
    if (!IsActiveAndEnabled() || !IsRoot()) return;
    // Laying out again brings in changes made since the late updates.
    UpdateLayout();
    DrawTree(*gameObject(), painter, painter.Clip(), 1.0f);
}

UIGraphic* Canvas::Raycast(Vec2 screen) {
    if (!IsActiveAndEnabled() || !IsRoot()) return nullptr;
    // Only the canvas itself is refitted here; each tested element syncs its own Transform in
    // ContainsScreenPoint.
    FitToScreen();
    UIGraphic* hit = nullptr;
    RaycastTree(*gameObject(), screen, IntRect{-1 << 30, -1 << 30, 1 << 30, 1 << 30}, hit);
    return hit;
}

void Canvas::OnEnable() {
    auto& reg = Registry();
    if (std::find(reg.begin(), reg.end(), this) == reg.end()) reg.push_back(this);
    Graphics::AddOverlay(this);
    Input::SetUIHitTest(&HitTest);
    if (Scene* scene = gameObject()->scene()) {
        scene->System<InputSystem>();
        scene->System<UISystem>();
        scene->System<RenderSystem>();
    }
}

void Canvas::OnDisable() {
    // The registry must not keep a pointer to a canvas that may be destroyed after this.
    std::erase(Registry(), this);
    Graphics::RemoveOverlay(this);
}

void UISystem::BeforeUpdate(float) {
    if (g_processed) return;
    g_processed = true;
    EventSystem::Process();
}

void UISystem::AfterLateUpdate(float) {
    if (g_laidOut) return;
    g_laidOut = true;
    // RootCanvases returns a separate list, so a canvas that registers during layout does not
    // disturb this loop.
    for (Canvas* c : Canvas::RootCanvases()) c->UpdateLayout();
}

void UISystem::EndOfFrame() {
    g_laidOut = false;
    g_processed = false;
    EventSystem::EndFrame();
}

namespace UI {
GameObject* CreateElement(Scene& scene, std::string name, Transform* parent) {
    GameObject* o = scene.CreateGameObject(std::move(name), parent);
    if (!o->GetComponent<RectTransform>()) o->AddComponent<RectTransform>();
    return o;
}

Canvas* CreateCanvas(Scene& scene, std::string name, int sortingOrder) {
    GameObject* o = scene.CreateGameObject(std::move(name));
    o->AddComponent<RectTransform>();
    auto* canvas = o->AddComponent<Canvas>();
    canvas->sortingOrder = sortingOrder;
    // Fitted at once, so the size is usable before the first layout.
    canvas->FitToScreen();
    return canvas;
}

void Stretch(RectTransform& rect) {
    rect.SetAnchors({0, 0}, {1, 1});
    rect.SetSizeDelta({0, 0});
    rect.SetAnchoredPosition({0, 0});
}

UIGraphic* RaycastAll(Vec2 screen) {
    auto canvases = Canvas::RootCanvases();
    // Goes from the highest sortingOrder down and stops at the first hit: of canvases 0 and 10, 10
    // is asked first.
    for (auto it = canvases.rbegin(); it != canvases.rend(); ++it)
        if (UIGraphic* g = (*it)->Raycast(screen)) return g;
    return nullptr;
}
}  // namespace UI

}  // namespace engine
