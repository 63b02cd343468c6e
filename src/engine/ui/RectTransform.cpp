/*
 * Converts between anchor-based layout values and the local position of the object's Transform.
 * Each setter first takes in any outside move, then changes its value and writes the Transform
 * again; reading the position does the same without a change. Sizes depend on the parents, so
 * outside a layout pass GetRect climbs the chain at each call, while inside one it keeps results
 * stamped with the pass, a global shape generation and the parent.
 */
#include "engine/ui/RectTransform.h"

#include <atomic>

#include "engine/core/GameObject.h"

namespace engine {
namespace {
// Changes whenever a rectangle's shape changes: kept rectangles of an older generation are stale.
std::atomic<unsigned> g_shapeGeneration{1};
// Shared by all threads, so each outermost pass gets its own number and a rectangle kept in an
// earlier pass does not match.
std::atomic<unsigned> g_passes{0};
thread_local unsigned t_pass = 0;  // the layout pass of this thread, 0 outside one

// Relaxed order is enough: the counter is only compared for equality and guards no other data.
void ShapeChanged() { g_shapeGeneration.fetch_add(1, std::memory_order_relaxed); }

// Notes a change of shape made by a setter.
struct ShapeWatch {
    // These refer to the live members while was holds copies, so the destructor can compare the
    // values before and after the setter's body.
    const Vec2 &anchorMin, &anchorMax, &pivot, &sizeDelta;
    Vec2 was[4];
    ShapeWatch(const Vec2& a, const Vec2& b, const Vec2& p, const Vec2& s)
        : anchorMin(a), anchorMax(b), pivot(p), sizeDelta(s), was{a, b, p, s} {}
    ~ShapeWatch() {
        // Setting equal values leaves kept rectangles valid, which matters for a canvas that sets
        // the same anchors and size every frame.
        if (!(was[0] == anchorMin && was[1] == anchorMax && was[2] == pivot && was[3] == sizeDelta)) ShapeChanged();
    }
};
}  // namespace

RectTransform::LayoutPass::LayoutPass() : m_outer(t_pass) {
    // A nested pass joins the one already running and its rectangles; only the outermost takes a
    // number, and only that one clears it.
    if (!t_pass) t_pass = g_passes.fetch_add(1, std::memory_order_relaxed) + 1;
}

RectTransform::LayoutPass::~LayoutPass() {
    if (!m_outer) t_pass = 0;
}

std::shared_ptr<Component> RectTransform::Clone() const {
    auto copy = std::make_shared<RectTransform>();
    CopyBaseInto(*copy);
    // Takes an outside move of the source into m_anchoredPosition and m_writtenLocal before they
    // are copied.
    Sync();
    copy->m_anchorMin = m_anchorMin;
    copy->m_anchorMax = m_anchorMax;
    copy->m_pivot = m_pivot;
    copy->m_sizeDelta = m_sizeDelta;
    copy->m_anchoredPosition = m_anchoredPosition;
    // The copied Transform starts with the same local position; a move of the copy before its
    // first layout is taken back into anchoredPosition.
    copy->m_writtenLocal = m_writtenLocal;
    copy->m_hasWritten = m_hasWritten;
    copy->m_parentKnown = false;
    return copy;
}

RectTransform* RectTransform::ParentRect() const {
    if (!gameObject()) return nullptr;
    Transform* parent = transform().Parent();
    return parent ? parent->gameObject().GetComponent<RectTransform>() : nullptr;
}

// Without a parent rectangle the size is zero, so sizeDelta alone gives the element's size.
Vec2 RectTransform::ParentSize() const {
    RectTransform* parent = ParentRect();
    return parent ? parent->GetRect().Size() : Vec2{};
}

Rect RectTransform::GetRect() const {
    if (!t_pass) return ComputeRect();
    const unsigned shape = g_shapeGeneration.load(std::memory_order_relaxed);
    const Transform* parent = gameObject() ? transform().Parent() : nullptr;
    if (m_keptPass == t_pass && m_keptShape == shape && m_keptParent == parent) return m_keptRect;
    if (m_keptPass == t_pass && m_keptParent != parent) {
        // Moved to another parent within the pass: what lies below it is stale too.
        ShapeChanged();
    }
    m_keptRect = ComputeRect();
    m_keptPass = t_pass;
    // Read again because ShapeChanged above may have raised it. Storing the earlier value would
    // make the next call miss.
    m_keptShape = g_shapeGeneration.load(std::memory_order_relaxed);
    m_keptParent = parent;
    return m_keptRect;
}

// With a parent 400 wide, anchors 0.25 to 0.75 and sizeDelta 20, the width is 200 + 20 = 220. A
// pivot of 0.5 puts the left edge at -110.
Rect RectTransform::ComputeRect() const {
    Vec2 size = Vec2::Scale(m_anchorMax - m_anchorMin, ParentSize()) + m_sizeDelta;
    return {-m_pivot.x * size.x, -m_pivot.y * size.y, size.x, size.y};
}

// The pivot's share of the way between the anchors, in the parent's local space. For a parent 400
// wide with pivot 0.5, anchors 0 to 1 and own pivot 0.25 give -200 + 100 = -100.
Vec2 RectTransform::AnchorReference() const {
    RectTransform* parent = ParentRect();
    if (!parent) return {};
    Rect pr = parent->GetRect();
    Vec2 fraction = m_anchorMin + Vec2::Scale(m_anchorMax - m_anchorMin, m_pivot);
    return pr.Min() + Vec2::Scale(fraction, pr.Size());
}

// Compares the Transform with what was last written. If the parent was only resized, the local
// position still matches and anchoredPosition stays. If code moved the object to x = 30 with the
// reference at -100, anchoredPosition.x becomes 130. Before the first write there is nothing to
// compare, so the layout values win.
void RectTransform::Adopt() const {
    if (!gameObject() || !m_hasWritten) return;
    const Transform* parent = transform().Parent();
    Vec3 local = transform().LocalPosition();
    bool parentChanged = m_parentKnown && parent != m_writtenParent;
    if (!(local == m_writtenLocal) || parentChanged) {
        Vec2 ref = AnchorReference();
        m_anchoredPosition = {local.x - ref.x, local.y - ref.y, local.z};
    }
}

void RectTransform::WriteLocal() const {
    if (!gameObject()) return;
    Vec2 ref = AnchorReference();
    Vec3 local{ref.x + m_anchoredPosition.x, ref.y + m_anchoredPosition.y, m_anchoredPosition.z};
    // An equal position is not written again, but the record below is still renewed, as the parent
    // may be a new one.
    if (!(transform().LocalPosition() == local)) transform().SetLocalPosition(local);
    m_writtenLocal = local;
    m_writtenParent = transform().Parent();
    m_hasWritten = true;
    m_parentKnown = true;
}

// The order matters: writing first would overwrite an outside move before it was taken in.
void RectTransform::Sync() const {
    Adopt();
    WriteLocal();
}

Vec3 RectTransform::AnchoredPosition3D() const {
    Sync();
    return m_anchoredPosition;
}

void RectTransform::SetAnchorMin(Vec2 anchor) {
    const ShapeWatch watch(m_anchorMin, m_anchorMax, m_pivot, m_sizeDelta);
    // Must come before the anchor changes, since an outside move is measured from the reference
    // point of the old anchors. The other setters keep this order for the same reason.
    Adopt();
    m_anchorMin = anchor;
    WriteLocal();
}

void RectTransform::SetAnchorMax(Vec2 anchor) {
    const ShapeWatch watch(m_anchorMin, m_anchorMax, m_pivot, m_sizeDelta);
    Adopt();
    m_anchorMax = anchor;
    WriteLocal();
}

void RectTransform::SetAnchors(Vec2 anchorMin, Vec2 anchorMax) {
    const ShapeWatch watch(m_anchorMin, m_anchorMax, m_pivot, m_sizeDelta);
    Adopt();
    m_anchorMin = anchorMin;
    m_anchorMax = anchorMax;
    WriteLocal();
}

void RectTransform::SetPivot(Vec2 pivot) {
    const ShapeWatch watch(m_anchorMin, m_anchorMax, m_pivot, m_sizeDelta);
    Adopt();
    m_pivot = pivot;
    WriteLocal();
}

void RectTransform::SetAnchoredPosition(Vec2 position) {
    Adopt();
    m_anchoredPosition.x = position.x;
    m_anchoredPosition.y = position.y;
    WriteLocal();
}

void RectTransform::SetAnchoredPosition3D(Vec3 position) {
    Adopt();
    m_anchoredPosition = position;
    WriteLocal();
}

void RectTransform::SetSizeDelta(Vec2 sizeDelta) {
    const ShapeWatch watch(m_anchorMin, m_anchorMax, m_pivot, m_sizeDelta);
    Adopt();
    m_sizeDelta = sizeDelta;
    WriteLocal();
}

// AnchoredPosition syncs first, so outside moves are included. With position 0, sizeDelta 100 and
// pivot 0.5 the offsets are -50 and 50.
Vec2 RectTransform::OffsetMin() const {
    Vec2 a = AnchoredPosition();
    return a - Vec2::Scale(m_sizeDelta, m_pivot);
}

Vec2 RectTransform::OffsetMax() const {
    Vec2 a = AnchoredPosition();
    return a + Vec2::Scale(m_sizeDelta, Vec2{1, 1} - m_pivot);
}

// Moves the lower-left corner and leaves the upper-right one in place. From offsets -50 and 50
// with pivot 0.5, setting -30 gives offset 20, sizeDelta 80 and position 10, so the upper offset
// is still 10 + 40 = 50. OffsetMin has already synced, so no Adopt is needed.
void RectTransform::SetOffsetMin(Vec2 value) {
    const ShapeWatch watch(m_anchorMin, m_anchorMax, m_pivot, m_sizeDelta);
    Vec2 offset = value - OffsetMin();
    m_sizeDelta -= offset;
    Vec2 a = m_anchoredPosition.xy() + Vec2::Scale(offset, Vec2{1, 1} - m_pivot);
    m_anchoredPosition.x = a.x;
    m_anchoredPosition.y = a.y;
    WriteLocal();
}

// The mirror case: setting 70 from -50 and 50 gives sizeDelta 120 and position 10, and the lower
// offset stays 10 - 60 = -50.
void RectTransform::SetOffsetMax(Vec2 value) {
    const ShapeWatch watch(m_anchorMin, m_anchorMax, m_pivot, m_sizeDelta);
    Vec2 offset = value - OffsetMax();
    m_sizeDelta += offset;
    Vec2 a = m_anchoredPosition.xy() + Vec2::Scale(offset, m_pivot);
    m_anchoredPosition.x = a.x;
    m_anchoredPosition.y = a.y;
    WriteLocal();
}

// Solves the size formula for sizeDelta: a width of 300 in a parent 400 wide with anchors 0 to 1
// needs -100. The result holds for the parent's present size; stretched anchors follow later
// resizes.
void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float size) {
    const ShapeWatch watch(m_anchorMin, m_anchorMax, m_pivot, m_sizeDelta);
    Adopt();
    Vec2 parent = ParentSize();
    if (axis == Axis::Horizontal)
        m_sizeDelta.x = size - parent.x * (m_anchorMax.x - m_anchorMin.x);
    else
        m_sizeDelta.y = size - parent.y * (m_anchorMax.y - m_anchorMin.y);
    WriteLocal();
}

// Syncs first, as the corners go through the Transform. Without an object they stay in local
// space.
std::array<Vec3, 4> RectTransform::GetWorldCorners() const {
    Sync();
    Rect r = GetRect();
    if (!gameObject()) return {Vec3{r.x, r.y}, Vec3{r.x, r.y + r.height}, Vec3{r.x + r.width, r.y + r.height}, Vec3{r.x + r.width, r.y}};
    const Transform& t = transform();
    return {t.TransformPoint({r.x, r.y, 0}), t.TransformPoint({r.x, r.y + r.height, 0}),
            t.TransformPoint({r.x + r.width, r.y + r.height, 0}), t.TransformPoint({r.x + r.width, r.y, 0})};
}

bool RectTransform::ScreenPointToLocalPointInRectangle(const RectTransform& rect, Vec2 screenPoint,
                                                       const Camera* /*camera*/, Vec2& localPoint) {
    if (!rect.gameObject()) return false;
    rect.Sync();
    Vec3 scale = rect.transform().LossyScale();
    // On failure localPoint is left as it was, so callers must check the result before using it.
    if (scale.x == 0 || scale.y == 0) return false;
    localPoint = rect.transform().InverseTransformPoint({screenPoint.x, screenPoint.y, 0}).xy();
    return true;
}

bool RectTransform::ContainsScreenPoint(Vec2 screenPoint) const {
    Vec2 local;
    if (!ScreenPointToLocalPointInRectangle(*this, screenPoint, nullptr, local)) return false;
    // The test is made in local space, where the rectangle is upright even if the element is
    // rotated.
    return GetRect().Contains(local);
}

}  // namespace engine
