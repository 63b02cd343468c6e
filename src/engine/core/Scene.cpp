/*
 * Builds, places, walks and tears down the object trees of a scene. New trees are first linked to
 * a parent or to the root list, which then owns them, and afterwards enter the scene through
 * Lifecycle, where their components wake. Raw pointers returned from here own nothing. Walks work
 * on snapshots, so callbacks may change the hierarchy, and TransformHash is built on such a walk.
 */
#include "engine/core/Scene.h"

#include <algorithm>
#include <cstring>

#include "engine/core/Engine.h"
#include "engine/core/Lifecycle.h"

namespace engine {
// Copies the object tree; components are cloned, nothing is awoken.
std::shared_ptr<GameObject> Scene::CloneTree(const GameObject& original) {
    auto copy = std::make_shared<GameObject>(original.Name());
    // Written straight to the field, so the assignment itself triggers no hook.
    copy->m_activeSelf = original.ActiveSelf();
    copy->SetTag(original.Tag());
    copy->SetLayer(original.Layer());
    const Transform& from = original.transform();
    Transform& to = copy->transform();
    to.SetLocalPosition(from.LocalPosition());
    to.SetLocalEulerZ(from.LocalEulerZ());
    to.SetLocalScale(from.LocalScale());
    for (auto& component : original.Components())
        if (!component->IsDestroyed()) copy->AttachComponent(component->Clone());
    for (auto* child : from.Children()) {
        auto childCopy = CloneTree(child->gameObject());
        // False keeps the local values just copied; the child would otherwise be moved to hold its
        // old world pose.
        childCopy->transform().SetParent(&to, false);
    }
    return copy;
}

Scene::~Scene() {
    // Objects go before the systems, so destroy hooks can still use them. The order list holds
    // plain pointers into m_systems and is emptied first.
    DestroyAll();
    m_systemOrder.clear();
    m_systems.clear();
}

void Scene::DestroyAll() {
    auto roots = m_roots;  // hooks may create or destroy objects
    // The copied list also keeps each root alive while its own tree is being destroyed.
    for (auto& root : roots) Lifecycle::DestroyTree(*root);
    m_roots.clear();
}

GameObject* Scene::CreateGameObject(std::string name, Transform* parent) {
    auto object = std::make_shared<GameObject>(std::move(name));
    GameObject* raw = object.get();
    if (parent) {
        object->transform().SetParent(parent, false);
    } else {
        AddRoot(object);
        Lifecycle::EnterScene(*raw, *this);
    }
    return raw;
}

GameObject* Scene::Instantiate(const GameObject& original, Transform* parent) {
    // The whole tree exists before any Awake runs.
    auto copy = CloneTree(original);
    GameObject* raw = copy.get();
    if (parent) {
        copy->transform().SetParent(parent, false);
        // Linking to a parent may already have brought the copy into a scene; the test avoids
        // entering it twice.
        if (!raw->m_scene) Lifecycle::EnterScene(*raw, *this);
    } else {
        AddRoot(copy);
        Lifecycle::EnterScene(*raw, *this);
    }
    return raw;
}

GameObject* Scene::Instantiate(const GameObject& original, Vec3 position, float eulerZ, Transform* parent) {
    return Instantiate(original, position, eulerZ, parent, nullptr);
}

GameObject* Scene::Instantiate(const GameObject& original, Vec3 position, float eulerZ, Transform* parent,
                               const std::function<void(GameObject&)>& configure) {
    auto copy = CloneTree(original);
    GameObject* raw = copy.get();
    Scene* scene = this;
    Transform& t = copy->transform();
    if (parent) {
        // Parent first (without entering), then place in world space, then wake up.
        t.m_parent = parent;
        // Linked by hand instead of with SetParent, so that nothing wakes yet. The link must come
        // before SetPosition, which works through the parent: under an unrotated, unscaled parent
        // at x = 2, a world x of 5 becomes a local x of 3.
        parent->m_children.push_back(copy);
        t.SetPosition(position);
        t.SetEulerZ(eulerZ);
        // The parent's scene wins over the one this was called on.
        if (parent->gameObject().scene()) scene = parent->gameObject().scene();
    } else {
        t.SetLocalPosition(position);
        t.SetLocalEulerZ(eulerZ);
        AddRoot(copy);
    }
    // The copy is already linked and placed here, so configure may read or override its pose.
    if (configure) configure(*raw);
    Lifecycle::EnterScene(*raw, *scene);
    return raw;
}

GameObject* Scene::Adopt(std::shared_ptr<GameObject> detached, Transform* parent) {
    // Null, destroyed or already entered objects are handed back without being linked or woken.
    if (!detached || detached->scene() || detached->IsDestroyed()) return detached.get();
    // Taken first, because moving detached into a list leaves it empty.
    GameObject* raw = detached.get();
    Scene* scene = this;
    if (parent) {
        raw->transform().m_parent = parent;
        parent->m_children.push_back(std::move(detached));
        if (parent->gameObject().scene()) scene = parent->gameObject().scene();
    } else {
        AddRoot(std::move(detached));
    }
    Lifecycle::EnterScene(*raw, *scene);
    return raw;
}

void Scene::AddRoot(std::shared_ptr<GameObject> object) { m_roots.push_back(std::move(object)); }

std::shared_ptr<GameObject> Scene::TakeRoot(GameObject* object) {
    auto it = std::find_if(m_roots.begin(), m_roots.end(), [&](auto& r) { return r.get() == object; });
    if (it == m_roots.end()) return nullptr;
    // This reference keeps the object alive once the list drops its own.
    auto taken = *it;
    m_roots.erase(it);
    return taken;
}

std::vector<GameObject*> Scene::RootObjects() const {
    std::vector<GameObject*> out;
    out.reserve(m_roots.size());
    for (auto& r : m_roots)
        if (!r->IsDestroyed()) out.push_back(r.get());
    return out;
}

void Scene::ForEachObject(const std::function<void(GameObject&)>& fn, bool includeInactive) const {
    std::function<void(GameObject&)> visit = [&](GameObject& o) {
        // Returning here skips the whole subtree, not just this object.
        if (o.IsDestroyed() || (!includeInactive && !o.ActiveInHierarchy())) return;
        fn(o);
        // Children are read after fn has run, so those it adds to this object are visited too.
        for (auto* child : o.transform().Children()) visit(child->gameObject());
    };
    for (auto* root : RootObjects()) visit(*root);
}

uint64_t Scene::TransformHash() const {
    return TransformHash([](GameObject&) { return true; });
}

uint64_t Scene::TransformHash(const std::function<bool(GameObject&)>& include) const {
    uint64_t hash = 1469598103934665603ull;  // FNV-1a over the float bits
    auto mix = [&](float v) {
        uint32_t bits;
        std::memcpy(&bits, &v, sizeof bits);
        // Low byte first by shifting, so the result does not depend on the machine's byte order:
        // 1.0f (0x3f800000) feeds 00, 00, 80, 3f. Exact bits count, so 0.0 and -0.0 hash
        // differently.
        for (int i = 0; i < 4; ++i) {
            hash ^= (bits >> (8 * i)) & 0xff;
            hash *= 1099511628211ull;
        }
    };
    ForEachObject([&](GameObject& o) {
        // Leaves out this object only; its children are still offered to the filter.
        if (!include(o)) return;
        Vec3 p = o.transform().Position();
        Vec3 s = o.transform().LossyScale();
        // Only x and y of position and scale take part, so a change in z alone leaves the hash as
        // it was.
        mix(p.x);
        mix(p.y);
        mix(o.transform().EulerZ());
        mix(s.x);
        mix(s.y);
    });
    return hash;
}

}  // namespace engine
