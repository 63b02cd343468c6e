#pragma once
// Box2D hands out its contacts from pooled blocks as pairs come and go, so after a long pour the
// world's contact list jumps all over memory and each pass over it (the narrow phase, the island
// search, the reports) waits on the cache. Laying the contacts out again, in the same order and
// with the same state, makes those passes walk memory in sequence; the simulation is unchanged.
#include <box2d/box2d.h>

#include <cstddef>
#include <utility>
#include <vector>

namespace engine {

class ContactLayout {
public:
    // The share of neighbours in the world's contact list that lie far apart in memory.
    static double Scatter(const b2World& world);
    // Builds every contact of the world again in fresh blocks taken in list order, copying each
    // one's whole state, with no listener called and no body woken. Fills `moved` with the old
    // and new address of each contact, sorted by the old one. Changes nothing and returns false
    // while a contact waits to be filtered again (Box2D may still drop it in its next step).
    static bool Compact(b2World& world, std::vector<std::pair<const b2Contact*, b2Contact*>>& moved);
    // The new address of a contact (null when it was not made again; itself when not moved).
    static b2Contact* Find(const std::vector<std::pair<const b2Contact*, b2Contact*>>& moved, b2Contact* old);
};

}  // namespace engine
