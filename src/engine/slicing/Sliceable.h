#pragma once
// The sliceable component and the cut.
//
// A sliceable object holds its outline (a simple polygon in local space), a slice limit and two
// ordered hook lists. One cut of one object, in this order:
//   1. skipped when the component is disabled or inactive, or its limit is on and used up;
//   2. crossing points and piece polygons are worked out; no pieces, or a piece narrower than the
//      object's minPieceWidth: nothing happens;
//   3. the began hooks run in the order added; when the last one answers false the object stays;
//   4. a piece object is made per piece polygon: a copy of the cut object (parent, position,
//      rotation, scale, layer, tag, a copy of every component with its public settings) whose
//      collider and drawn shape are the piece polygon, whose sliceable has no hooks and a limit
//      with the cut object's switch and maximum and its count plus 1;
//   5. the cut object is destroyed at the end of the frame;
//   6. the record gets the piece objects and the result hooks run in the order added.
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/geometry/Polygon.h"

namespace engine {

class Behaviour;

struct SliceLimit {
    bool enabled = false;
    int count = 0;    // cuts already made in the object's line
    int maximum = 0;
    bool UsedUp() const { return enabled && count >= maximum; }
};

// One cut of one object.
struct SliceRecord {
    std::vector<Vec2> crossingPoints;    // world points, ordered along the cut
    std::vector<GameObject*> pieces;     // filled for the result hooks
    std::vector<Polygon> piecePolygons;  // world coordinates, same order as pieces
};

using SliceBeganHook = std::function<bool(SliceRecord&)>;
using SliceResultHook = std::function<void(SliceRecord&)>;

struct SliceableSettings {
    Polygon outline;  // local space
    SliceLimit limit;
    // A cut that would leave a piece narrower than this (world units, see Width) leaves the object
    // whole: slivers too thin to rest on anything are never made. 0 allows any piece.
    float minPieceWidth = 0;
};

class Sliceable : public ComponentOf<Sliceable, SliceableSettings> {
public:
    // Refuses (with a log line) outlines of fewer than three points, zero area or crossing edges;
    // an object whose outline was refused is never cut.
    bool SetOutline(Polygon localOutline);
    bool HasValidOutline() const;

    // Replaces the limit; its count starts again at 0.
    void SetSliceLimit(bool enabled, int maximum);
    const SliceLimit& Limit() const { return limit; }

    // Hooks are bound to a behaviour and keep it alive while the object can still be cut.
    void AddSliceBeganHook(Behaviour& owner, SliceBeganHook hook);
    void AddSliceResultHook(Behaviour& owner, SliceResultHook hook);
    size_t BeganHookCount() const { return m_began.size(); }
    size_t ResultHookCount() const { return m_result.size(); }

    // The outline in world coordinates.
    Polygon WorldOutline() const;

private:
    friend class Slicer;
    template <class Fn>
    struct Bound {
        std::shared_ptr<Behaviour> owner;
        Fn hook;
    };
    std::vector<Bound<SliceBeganHook>> m_began;
    std::vector<Bound<SliceResultHook>> m_result;
};

class Slicer {
public:
    static Sliceable* GetSliceable(GameObject& object);
    static void RemoveSliceable(GameObject& object);
    // The object or any of its active descendants still has a sliceable component.
    static bool AnySliceableLeftBelow(GameObject& object);
    // The cut of one object along the segment as step 2 works it out (crossing points and piece
    // polygons, no pieces made, no hook run), or none when step 1 or 2 leaves the object as it is.
    static std::optional<SliceRecord> PlanCut(Sliceable& sliceable, Vec2 a, Vec2 b, uint32_t layerMask = 0xffffffffu);
    // The plans of every object that CutAllAlongSegment would cut now, in its order: what a
    // preview shows, changing nothing.
    struct PlannedCut {
        Sliceable* sliceable = nullptr;
        SliceRecord record;
    };
    static std::vector<PlannedCut> PlanCutsAlongSegment(Vec2 a, Vec2 b, uint32_t layerMask = 0xffffffffu);
    // Cuts every sliceable object of the active scene (in layerMask) that the segment crosses,
    // each once; pieces made during the call are not cut again by it.
    static std::vector<SliceRecord> CutAllAlongSegment(Vec2 a, Vec2 b, uint32_t layerMask = 0xffffffffu,
                                                       bool carryOut = true);
    // |signed area| of a piece polygon, square world units.
    static double PolygonArea(const Polygon& polygon);
};

}  // namespace engine
