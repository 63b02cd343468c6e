#pragma once
// The layout rectangle of a UI element, relative to its parent's rectangle.
//
//   anchorMin / anchorMax  fractions of the parent rectangle where the corners are anchored
//   pivot                  the point of the own rectangle (as fractions) that is "the position"
//   anchoredPosition3D     the pivot's position relative to the anchor reference point, in canvas
//                          units (x, y), plus a free z
//   sizeDelta              own size minus the size of the anchor rectangle
//   offsetMin / offsetMax  lower-left / upper-right corner relative to the anchor corners
//
// The object's Transform is kept in step: its local position is the pivot's position relative to
// the parent rectangle's pivot (anchor reference + anchoredPosition). A change of the Transform's
// local position or of the parent (from any code) is taken back into anchoredPosition; a change of
// the parent's size keeps anchoredPosition and moves the Transform. Local scale and rotation are the
// Transform's own. Under a screen-space canvas world units are screen pixels (origin bottom-left).
#include <array>
#include <memory>

#include "engine/core/Component.h"
#include "engine/animation/AnimationTargets.h"
#include "engine/core/Math.h"

namespace engine {

class Camera;
class Transform;

class RectTransform final : public Component, public AnimatedAnchorTarget {
public:
    enum class Axis { Horizontal, Vertical };

    RectTransform() = default;
    std::shared_ptr<Component> Clone() const override;

    Vec2 AnchorMin() const { return m_anchorMin; }
    Vec2 AnchorMax() const { return m_anchorMax; }
    Vec2 Pivot() const { return m_pivot; }
    void SetAnchorMin(Vec2 anchor);
    void SetAnchorMax(Vec2 anchor);
    void SetAnchors(Vec2 anchorMin, Vec2 anchorMax);
    // Changing the pivot keeps anchoredPosition (the rectangle moves around the new pivot).
    void SetPivot(Vec2 pivot);

    Vec2 AnchoredPosition() const { return AnchoredPosition3D().xy(); }
    void SetAnchoredPosition(Vec2 position);  // keeps z
    void SetAnimatedAnchoredPosition(Vec2 position) override { SetAnchoredPosition(position); }
    Vec3 AnchoredPosition3D() const;
    void SetAnchoredPosition3D(Vec3 position);

    Vec2 SizeDelta() const { return m_sizeDelta; }
    void SetSizeDelta(Vec2 sizeDelta);
    Vec2 OffsetMin() const;
    Vec2 OffsetMax() const;
    void SetOffsetMin(Vec2 offset);
    void SetOffsetMax(Vec2 offset);
    // Sets the size along one axis, keeping the anchors (sizeDelta changes).
    void SetSizeWithCurrentAnchors(Axis axis, float size);

    // The rectangle in local space: its lower-left corner relative to the pivot, and its size.
    Rect GetRect() const;

    // While a layout pass lives on a thread, each rectangle is worked out once and kept until a
    // rectangle's shape (anchors, pivot, size) changes anywhere or its parent changes, instead
    // of again through all its parents at every call. The canvas's layout runs in one.
    class LayoutPass {
    public:
        LayoutPass();
        ~LayoutPass();
        LayoutPass(const LayoutPass&) = delete;
        LayoutPass& operator=(const LayoutPass&) = delete;

    private:
        unsigned m_outer;
    };
    float Width() const { return GetRect().width; }
    float Height() const { return GetRect().height; }
    Vec2 Size() const { return GetRect().Size(); }

    // Corners in world space (screen pixels under a screen-space canvas): lower-left, upper-left,
    // upper-right, lower-right.
    std::array<Vec3, 4> GetWorldCorners() const;
    // Whether a screen point lies in the rectangle (rotation and scale included).
    bool ContainsScreenPoint(Vec2 screenPoint) const;

    // The parent's layout rectangle, or null at a root (a canvas) or under a non-UI object.
    RectTransform* ParentRect() const;

    // Brings the Transform in step with the layout values (called by the canvas every frame, and
    // by every setter and getter).
    void Sync() const;

    // A screen point as a point in rect's local space (relative to its pivot). The camera is unused
    // for screen-space canvases and may be null. False when the rectangle's transform cannot be
    // inverted (a zero scale).
    static bool ScreenPointToLocalPointInRectangle(const RectTransform& rect, Vec2 screenPoint,
                                                   const Camera* camera, Vec2& localPoint);

private:
    // The point the anchoredPosition is measured from, in the parent's local space.
    Vec2 AnchorReference() const;
    Vec2 ParentSize() const;
    void Adopt() const;        // take back a local position set from outside
    void WriteLocal() const;   // write anchor reference + anchoredPosition to the Transform

    Vec2 m_anchorMin{0.5f, 0.5f};
    Vec2 m_anchorMax{0.5f, 0.5f};
    Vec2 m_pivot{0.5f, 0.5f};
    Vec2 m_sizeDelta{100, 100};
    mutable Vec3 m_anchoredPosition{};

    // What was last written into the Transform, and under which parent.
    mutable Vec3 m_writtenLocal{};
    mutable const Transform* m_writtenParent = nullptr;
    mutable bool m_hasWritten = false;
    mutable bool m_parentKnown = false;  // false for a fresh copy: the first parent is taken as is
    // The rectangle kept during a layout pass, with the pass, the shape generation and the parent
    // it was worked out for.
    Rect ComputeRect() const;
    mutable Rect m_keptRect{};
    mutable unsigned m_keptPass = 0, m_keptShape = 0;
    mutable const Transform* m_keptParent = nullptr;
};

}  // namespace engine
