/*
 * Splits polygon-shaped objects along a straight segment and replaces each one with new objects,
 * one per piece. PlanCut is the read-only half: it filters on state, layer and outline, then
 * splits the world-space outline into a SliceRecord. CutAllAlongSegment plans each candidate in
 * turn, lets its began hooks see the record, builds the pieces through MakePiece, schedules the
 * old object for destruction and passes the filled record to the result hooks. Outlines are stored
 * in local space, so points go to world space for the split and back to local space for the
 * pieces.
 */
#include "engine/slicing/Sliceable.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Behaviour.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/PolygonCollider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/MeshRenderer.h"
#include "engine/geometry/PolygonSplit.h"

namespace engine {
namespace {
// NaN needs its own test: a NaN length compares unequal to 0 and would pass the zero-length check
// beside each call.
bool Finite(Vec2 p) { return std::isfinite(p.x) && std::isfinite(p.y); }

// Compares the segment's own bounding box with the given box, so true only means a hit is
// possible. For a box from (0,0) to (2,2), the segment (1,4) to (4,1) passes although it misses
// the corner; SplitPolygon then settles it.
bool SegmentMayTouch(const Bounds& box, Vec2 a, Vec2 b) {
    return std::max(a.x, b.x) >= box.min.x && std::min(a.x, b.x) <= box.max.x && std::max(a.y, b.y) >= box.min.y &&
           std::min(a.y, b.y) <= box.max.y;
}

// A piece: a copy of the cut object whose outline, drawn shape and collider are the piece polygon.
std::shared_ptr<GameObject> MakePiece(GameObject& cut, const Sliceable& source, const Polygon& localPiece) {
    auto piece = GameObject::CreateTemplate(cut.Name());
    piece->SetTag(cut.Tag());
    piece->SetLayer(cut.Layer());
    Transform& from = cut.transform();
    Transform& to = piece->transform();
    // These values are relative to the parent, so the piece lands on the cut object only if it is
    // adopted under the same parent.
    to.SetLocalPosition(from.LocalPosition());
    to.SetLocalEulerZ(from.LocalEulerZ());
    to.SetLocalScale(from.LocalScale());

    bool colliderPlaced = false;
    for (auto& component : cut.Components()) {
        if (component->IsDestroyed()) continue;
        if (auto* collider = dynamic_cast<Collider2D*>(component.get())) {
            if (colliderPlaced) continue;  // one polygon collider replaces them all
            colliderPlaced = true;
            auto shaped = std::make_shared<PolygonCollider2D>();
            // The cast copies just the shared collider settings, whatever the collider's concrete
            // type. The offset is then zeroed because the piece points are already in the object's
            // local space, and an offset would shift the collider away from the drawn shape.
            static_cast<Collider2DSettings&>(*shaped) = static_cast<const Collider2DSettings&>(*collider);
            shaped->offset = {};
            shaped->points = localPiece;
            shaped->SetEnabled(collider->Enabled());
            piece->AttachComponent(shaped);
            continue;
        }
        auto copy = component->Clone();
        if (auto* sliceable = dynamic_cast<Sliceable*>(copy.get())) {
            sliceable->outline = localPiece;
            sliceable->limit = source.limit;
            // The count grows per generation, not per object. With a maximum of 2, an uncut object
            // has 0, its pieces 1 and their pieces 2, which is used up.
            sliceable->limit.count = source.limit.count + 1;
        } else if (auto* mesh = dynamic_cast<MeshRenderer*>(copy.get())) {
            mesh->SetPolygon(localPiece);
        }
        piece->AttachComponent(copy);
    }
    return piece;
}
}  // namespace

bool Sliceable::SetOutline(Polygon localOutline) {
    // A refusal also drops the outline held before, so the object does not go on being cut by an
    // old shape.
    if (auto valid = ValidateOutline(localOutline); !valid) {
        std::string name = gameObject() ? gameObject()->Name() : std::string("a template");
        Log::Error("Outline of " + name + " refused, it will not be cut: " + valid.ErrorText());
        outline.clear();
        return false;
    }
    outline = std::move(localOutline);
    return true;
}

// Validates afresh on each call, since outline is a public setting that can be assigned without
// going through SetOutline.
bool Sliceable::HasValidOutline() const { return static_cast<bool>(ValidateOutline(outline)); }

// An enabled limit with a maximum of 0 is used up at once, as 0 >= 0.
void Sliceable::SetSliceLimit(bool enabled, int maximum) { limit = SliceLimit{enabled, 0, maximum}; }

void Sliceable::AddSliceBeganHook(Behaviour& owner, SliceBeganHook hook) {
    m_began.push_back({owner.SharedThis(), std::move(hook)});
}

void Sliceable::AddSliceResultHook(Behaviour& owner, SliceResultHook hook) {
    m_result.push_back({owner.SharedThis(), std::move(hook)});
}

Polygon Sliceable::WorldOutline() const {
    Polygon world;
    if (!gameObject()) return world;
    world.reserve(outline.size());
    const Transform& t = transform();
    for (Vec2 p : outline) world.push_back(t.TransformPoint(Vec3{p.x, p.y, 0}).xy());
    return world;
}

Sliceable* Slicer::GetSliceable(GameObject& object) { return object.GetComponent<Sliceable>(); }

void Slicer::RemoveSliceable(GameObject& object) {
    while (auto* sliceable = object.GetComponent<Sliceable>()) Engine::Current().DestroyImmediate(*sliceable);
}

bool Slicer::AnySliceableLeftBelow(GameObject& object) {
    // The starting object counts even when it is inactive; below it, an inactive child is skipped
    // together with its whole subtree.
    if (object.GetComponent<Sliceable>()) return true;
    for (auto* child : object.transform().Children())
        if (child->gameObject().ActiveInHierarchy() && AnySliceableLeftBelow(child->gameObject())) return true;
    return false;
}

double Slicer::PolygonArea(const Polygon& polygon) { return Area(polygon); }

// Checks run from cheap to costly, and the split comes last. The layer is masked to 0..31 to keep
// the shift defined, so layer 33 tests the same bit as layer 1.
std::optional<SliceRecord> Slicer::PlanCut(Sliceable& sliceable, Vec2 a, Vec2 b, uint32_t layerMask) {
    if (!Finite(a) || !Finite(b) || (b - a).SqrLength() == 0) return std::nullopt;
    if (!sliceable.IsActiveAndEnabled() || sliceable.limit.UsedUp() || !sliceable.gameObject()) return std::nullopt;
    GameObject& object = *sliceable.gameObject();
    // An object cut earlier in this frame is already gone for the game.
    if (object.IsBeingDestroyed() || !(layerMask & (1u << (object.Layer() & 31)))) return std::nullopt;
    if (!sliceable.HasValidOutline()) return std::nullopt;

    Polygon world = sliceable.WorldOutline();
    if (!SegmentMayTouch(BoundingBox(world), a, b)) return std::nullopt;
    SplitResult split = SplitPolygon(world, a, b);
    if (split.pieces.empty()) return std::nullopt;
    // One narrow piece rejects the whole cut: with a minimum of 0.2, pieces 0.1 and 3 wide leave
    // the object uncut.
    if (sliceable.minPieceWidth > 0 &&
        std::any_of(split.pieces.begin(), split.pieces.end(),
                    [&](const Polygon& piece) { return Width(piece) < sliceable.minPieceWidth; }))
        return std::nullopt;
    SliceRecord record;
    record.crossingPoints = std::move(split.crossings);
    record.piecePolygons = std::move(split.pieces);
    return record;
}

// Began hooks are not asked, so a plan can include an object whose hook would refuse the cut. The
// plans hold raw pointers, usable only while those components live.
std::vector<Slicer::PlannedCut> Slicer::PlanCutsAlongSegment(Vec2 a, Vec2 b, uint32_t layerMask) {
    std::vector<PlannedCut> plans;
    if (!Finite(a) || !Finite(b) || (b - a).SqrLength() == 0) return plans;
    for (auto* sliceable : Engine::Current().FindObjectsOfType<Sliceable>())
        if (auto record = PlanCut(*sliceable, a, b, layerMask)) plans.push_back({sliceable, std::move(*record)});
    return plans;
}

// With carryOut false the began hooks still run, and the records of accepted cuts come back with
// no piece objects and no result hooks called.
std::vector<SliceRecord> Slicer::CutAllAlongSegment(Vec2 a, Vec2 b, uint32_t layerMask, bool carryOut) {
    std::vector<SliceRecord> records;
    if (!Finite(a) || !Finite(b) || (b - a).SqrLength() == 0) return records;
    Engine& engine = Engine::Current();
    // Pieces made during this call are not in the list, so they are not cut again by it.
    auto candidates = engine.FindObjectsOfType<Sliceable>();
    // Hooks run between candidates and may destroy later ones, so weak handles are kept instead of
    // raw pointers. The lock in the loop keeps the current component alive through its own hooks.
    std::vector<std::weak_ptr<Component>> handles;
    handles.reserve(candidates.size());
    for (auto* s : candidates) handles.push_back(s->weak_from_this());

    for (auto& handle : handles) {
        auto held = handle.lock();
        auto* sliceable = static_cast<Sliceable*>(held.get());
        if (!sliceable) continue;
        auto planned = PlanCut(*sliceable, a, b, layerMask);
        if (!planned) continue;
        GameObject& object = *sliceable->gameObject();
        SliceRecord record = std::move(*planned);

        bool proceed = true;
        auto began = sliceable->m_began;  // a hook may add hooks
        for (auto& bound : began) proceed = bound.hook(record);
        if (!proceed || !carryOut) {
            if (proceed) records.push_back(std::move(record));
            continue;
        }
        if (object.IsDestroyed() || !sliceable->gameObject()) continue;  // a hook removed it

        Transform* parent = object.transform().Parent();
        Scene* scene = object.scene() ? object.scene() : &engine.ActiveScene();
        auto* body = object.GetComponent<Rigidbody2D>();
        Vec2 velocity = body ? body->Velocity() : Vec2{};
        float spin = body ? body->AngularVelocity() : 0;
        for (const Polygon& piecePolygon : record.piecePolygons) {
            Polygon local;
            local.reserve(piecePolygon.size());
            // Example: for an unrotated object at (5,0) with scale 2, the world point (7,0)
            // becomes local (1,0). The polygons are read after the began hooks, which receive the
            // record by reference, so changes they make shape the pieces.
            for (Vec2 p : piecePolygon) local.push_back(object.transform().InverseTransformPoint(Vec3{p.x, p.y, 0}).xy());
            GameObject* piece = scene->Adopt(MakePiece(object, *sliceable, local), parent);
            if (auto* pieceBody = piece->GetComponent<Rigidbody2D>(); pieceBody && body) {
                pieceBody->SetVelocity(velocity);
                pieceBody->SetAngularVelocity(spin);
            }
            record.pieces.push_back(piece);
        }
        engine.Destroy(object);

        auto results = sliceable->m_result;
        for (auto& bound : results) bound.hook(record);
        records.push_back(std::move(record));
    }
    return records;
}

}  // namespace engine
