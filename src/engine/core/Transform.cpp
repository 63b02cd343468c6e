/*
 * Converts points, angles and scales between an object's own space and the world by walking up the
 * parent links, and edits the hierarchy those links form. No world value is cached: a getter
 * recurses up to the root on each call, and a setter converts its value through the parent and
 * stores it as a local one. A link is held twice, as a raw pointer in the child and a shared
 * pointer in the parent's list, so re-parenting has to change both before world values are read
 * again.
 */
#include "engine/core/Transform.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Lifecycle.h"
#include "engine/core/Scene.h"

namespace engine {
namespace {
// Scales, then rotates, then moves. InverseLocal undoes these steps in the opposite order, so the
// two must change together. Without rotation, x = 1 with scale 2 and position 5 gives 7, and back
// (7 - 5) / 2 = 1.
Vec3 ApplyLocal(Vec3 p, Vec3 position, float degrees, Vec3 scale) {
    Vec2 scaled{p.x * scale.x, p.y * scale.y};
    Vec2 r = degrees == 0 ? scaled : Vec2::Rotate(scaled, degrees * DEG2RAD);
    return {position.x + r.x, position.y + r.y, position.z + p.z * scale.z};
}
Vec3 InverseLocal(Vec3 p, Vec3 position, float degrees, Vec3 scale) {
    Vec2 d{p.x - position.x, p.y - position.y};
    Vec2 r = degrees == 0 ? d : Vec2::Rotate(d, -degrees * DEG2RAD);
    // An axis scaled to 0 has lost its coordinate, so the inverse gives 0 there instead of
    // infinity or NaN.
    auto div = [](float a, float b) { return b == 0 ? 0.0f : a / b; };
    return {div(r.x, scale.x), div(r.y, scale.y), div(p.z - position.z, scale.z)};
}
}  // namespace

Vec3 Transform::TransformPoint(Vec3 local) const {
    Vec3 p = ApplyLocal(local, m_localPosition, m_localAngle, m_localScale);
    return m_parent ? m_parent->TransformPoint(p) : p;
}

Vec3 Transform::InverseTransformPoint(Vec3 world) const {
    // The outermost ancestor is undone first, the reverse of TransformPoint, which starts with
    // this object's own values.
    Vec3 inParent = m_parent ? m_parent->InverseTransformPoint(world) : world;
    return InverseLocal(inParent, m_localPosition, m_localAngle, m_localScale);
}

Vec2 Transform::TransformDirection(Vec2 d) const { return Vec2::Rotate(d, EulerZ() * DEG2RAD); }

Vec3 Transform::Position() const { return m_parent ? m_parent->TransformPoint(m_localPosition) : m_localPosition; }

void Transform::SetPosition(Vec3 world) {
    SetLocalPosition(m_parent ? m_parent->InverseTransformPoint(world) : world);
}

// Angles are summed without wrapping: 300 under a parent at 100 reads 400.
float Transform::EulerZ() const { return m_parent ? m_parent->EulerZ() + m_localAngle : m_localAngle; }

void Transform::SetEulerZ(float degrees) { SetLocalEulerZ(m_parent ? degrees - m_parent->EulerZ() : degrees); }

void Transform::SetPositionAndEulerZ(Vec2 world, float degrees) {
    Vec3 p = Position();
    SetPosition({world.x, world.y, p.z});
    SetEulerZ(degrees);
}

Vec3 Transform::LossyScale() const {
    if (!m_parent) return m_localScale;
    Vec3 s = m_parent->LossyScale();
    return {s.x * m_localScale.x, s.y * m_localScale.y, s.z * m_localScale.z};
}

Transform* Transform::GetChild(size_t index) const { return &m_children[index]->m_transform; }

std::vector<Transform*> Transform::Children() const {
    std::vector<Transform*> out;
    out.reserve(m_children.size());
    for (auto& c : m_children) out.push_back(&c->m_transform);
    return out;
}

Transform* Transform::Find(std::string_view path) const {
    size_t slash = path.find('/');
    std::string_view head = path.substr(0, slash);
    for (auto& c : m_children) {
        // Siblings may share a name. If the rest of the path fails below one match, the loop goes
        // on to the next. For "a/b" the head is "a" and the recursion looks for "b".
        if (c->Name() != head) continue;
        if (slash == std::string_view::npos) return &c->m_transform;
        if (auto* found = c->m_transform.Find(path.substr(slash + 1))) return found;
    }
    return nullptr;
}

size_t Transform::SiblingIndex() const {
    if (!m_parent) {
        if (!m_owner.m_scene) return 0;
        auto roots = m_owner.m_scene->RootObjects();
        return static_cast<size_t>(std::find(roots.begin(), roots.end(), &m_owner) - roots.begin());
    }
    auto& list = m_parent->m_children;
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i].get() == &m_owner) return i;
    return 0;
}

void Transform::SetAsLastSibling() {
    if (!m_parent) return;
    auto& list = m_parent->m_children;
    auto it = std::find_if(list.begin(), list.end(), [&](auto& c) { return c.get() == &m_owner; });
    // Rotating keeps the order of the others: moving B in A B C D gives A C D B.
    if (it != list.end()) std::rotate(it, it + 1, list.end());
}

void Transform::SetAsFirstSibling() {
    if (!m_parent) return;
    auto& list = m_parent->m_children;
    auto it = std::find_if(list.begin(), list.end(), [&](auto& c) { return c.get() == &m_owner; });
    if (it != list.end()) std::rotate(list.begin(), it, it + 1);
}

bool Transform::IsChildOf(const Transform& ancestor) const {
    // The walk starts at this object, so it counts as its own child; SetParent relies on that to
    // refuse an object as its own parent.
    for (const Transform* t = this; t; t = t->m_parent)
        if (t == &ancestor) return true;
    return false;
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
    if (parent == m_parent) return;
    if (parent && parent->IsChildOf(*this)) return;  // would make a cycle
    // The world pose has to be read while the old parent is still linked.
    Vec3 worldPos = Position();
    float worldAngle = EulerZ();
    Vec3 worldScale = LossyScale();

    // Keeps the object alive between leaving its old owner's list and entering the new one.
    std::shared_ptr<GameObject> self;
    if (m_parent) {
        auto& list = m_parent->m_children;
        auto it = std::find_if(list.begin(), list.end(), [&](auto& c) { return c.get() == &m_owner; });
        if (it != list.end()) {
            self = *it;
            list.erase(it);
        }
    } else if (m_owner.m_scene) {
        self = m_owner.m_scene->TakeRoot(&m_owner);
    }
    if (!self) self = m_owner.shared_from_this();

    m_parent = parent;
    if (parent) {
        parent->m_children.push_back(self);
    } else if (m_owner.m_scene) {
        m_owner.m_scene->AddRoot(self);
    }

    if (worldPositionStays) {
        // These setters go through m_parent, which is already the new parent: a world angle of 90
        // under a parent at 30 is stored as 60.
        SetPosition(worldPos);
        SetEulerZ(worldAngle);
        if (parent) {
            Vec3 ps = parent->LossyScale();
            auto div = [](float a, float b) { return b == 0 ? 0.0f : a / b; };
            m_localScale = {div(worldScale.x, ps.x), div(worldScale.y, ps.y), div(worldScale.z, ps.z)};
        } else {
            m_localScale = worldScale;
        }
    }
    ++m_version;

    // Moving between a template and a scene, or under an inactive parent.
    Scene* targetScene = parent ? parent->m_owner.m_scene : m_owner.m_scene;
    // A template has no scene yet and has to enter one; an object from another scene moves over.
    // Otherwise just its active state can change, through the new parent.
    if (targetScene && !m_owner.m_scene) {
        Lifecycle::EnterScene(m_owner, *targetScene);
    } else if (targetScene && m_owner.m_scene != targetScene) {
        Lifecycle::MoveToScene(m_owner, *targetScene);
        Lifecycle::RefreshActive(m_owner);
    } else {
        Lifecycle::RefreshActive(m_owner);
    }
}

}  // namespace engine
