#pragma once
// Position, rotation (about z, in degrees) and scale of a scene object relative to its parent,
// and the parent/children links. World values are computed through the parent chain.
#include <memory>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

class GameObject;

class Transform {
public:
    explicit Transform(GameObject& owner) : m_owner(owner) {}

    GameObject& gameObject() const { return m_owner; }

    Vec3 LocalPosition() const { return m_localPosition; }
    void SetLocalPosition(Vec3 p) { m_localPosition = p; ++m_version; }
    float LocalEulerZ() const { return m_localAngle; }
    void SetLocalEulerZ(float degrees) { m_localAngle = degrees; ++m_version; }
    Quat LocalRotation() const { return Quat::FromZDegrees(m_localAngle); }
    void SetLocalRotation(Quat q) { SetLocalEulerZ(q.ZDegrees()); }
    Vec3 LocalScale() const { return m_localScale; }
    void SetLocalScale(Vec3 s) { m_localScale = s; ++m_version; }

    Vec3 Position() const;
    void SetPosition(Vec3 world);
    float EulerZ() const;  // world angle in degrees
    void SetEulerZ(float degrees);
    Quat Rotation() const { return Quat::FromZDegrees(EulerZ()); }
    void SetRotation(Quat q) { SetEulerZ(q.ZDegrees()); }
    Vec3 LossyScale() const;
    // World position and angle in one call (what physics reads and writes).
    void SetPositionAndEulerZ(Vec2 world, float degrees);

    Vec3 TransformPoint(Vec3 local) const;
    Vec3 InverseTransformPoint(Vec3 world) const;
    Vec2 TransformDirection(Vec2 localDirection) const;  // rotation only

    Transform* Parent() const { return m_parent; }
    // Re-parents the object; keeps its world pose when worldPositionStays.
    void SetParent(Transform* parent, bool worldPositionStays = true);
    size_t ChildCount() const { return m_children.size(); }
    Transform* GetChild(size_t index) const;
    // A snapshot, safe to iterate while children are added or removed.
    std::vector<Transform*> Children() const;
    // Child by name; "a/b" walks down the hierarchy.
    Transform* Find(std::string_view path) const;
    size_t SiblingIndex() const;
    void SetAsLastSibling();
    void SetAsFirstSibling();
    bool IsChildOf(const Transform& ancestor) const;

    // Bumped on every local change; lets systems notice moves cheaply.
    unsigned Version() const { return m_version; }

private:
    friend class GameObject;
    friend class Scene;
    friend class Engine;
    GameObject& m_owner;
    Vec3 m_localPosition{};
    float m_localAngle = 0;
    Vec3 m_localScale{1, 1, 1};
    Transform* m_parent = nullptr;
    std::vector<std::shared_ptr<GameObject>> m_children;  // a parent owns its children
    unsigned m_version = 0;
};

}  // namespace engine
