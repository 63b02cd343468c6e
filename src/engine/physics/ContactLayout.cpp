#include "engine/physics/ContactLayout.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>

namespace engine {
namespace {

// The state of a contact that Box2D keeps to itself, named through a derived class (which may
// form pointers to its base's protected members).
struct ContactState : b2Contact {
    struct Saved {
        b2Contact* contact;
        b2Fixture* fixtureA;
        b2Fixture* fixtureB;
        int32 indexA, indexB;
        uint32 flags;
        b2Manifold manifold;
        int32 toiCount;
        float toi, friction, restitution, restitutionThreshold, tangentSpeed;
    };
    static constexpr uint32 FILTER_FLAG = e_filterFlag;

    static uint32 Flags(const b2Contact& c) { return c.*(&ContactState::m_flags); }
    static Saved Save(b2Contact& c) {
        return {&c,
                c.GetFixtureA(),
                c.GetFixtureB(),
                c.GetChildIndexA(),
                c.GetChildIndexB(),
                c.*(&ContactState::m_flags),
                *c.GetManifold(),
                c.*(&ContactState::m_toiCount),
                c.*(&ContactState::m_toi),
                c.GetFriction(),
                c.GetRestitution(),
                c.GetRestitutionThreshold(),
                c.GetTangentSpeed()};
    }
    static void Restore(b2Contact& c, const Saved& s) {
        c.*(&ContactState::m_flags) = s.flags;
        *c.GetManifold() = s.manifold;
        c.*(&ContactState::m_toiCount) = s.toiCount;
        c.*(&ContactState::m_toi) = s.toi;
        c.SetFriction(s.friction);
        c.SetRestitution(s.restitution);
        c.SetRestitutionThreshold(s.restitutionThreshold);
        c.SetTangentSpeed(s.tangentSpeed);
    }
};

struct FixtureProxies : b2Fixture {
    static b2FixtureProxy* Of(b2Fixture& f, int32 child) { return &(f.*(&FixtureProxies::m_proxies))[child]; }
};

constexpr std::ptrdiff_t NEAR_BYTES = 4096;

}  // namespace

double ContactLayout::Scatter(const b2World& world) {
    int far = 0, pairs = 0;
    const b2Contact* previous = nullptr;
    for (const b2Contact* c = world.GetContactList(); c; c = c->GetNext(), ++pairs) {
        if (previous && std::abs(reinterpret_cast<const char*>(c) - reinterpret_cast<const char*>(previous)) > NEAR_BYTES)
            ++far;
        previous = c;
    }
    return pairs > 1 ? static_cast<double>(far) / (pairs - 1) : 0.0;
}

bool ContactLayout::Compact(b2World& world, std::vector<std::pair<const b2Contact*, b2Contact*>>& moved) {
    moved.clear();
    std::vector<ContactState::Saved> saved;
    saved.reserve(static_cast<size_t>(world.GetContactCount()));
    for (b2Contact* c = world.GetContactList(); c; c = c->GetNext()) {
        if (ContactState::Flags(*c) & ContactState::FILTER_FLAG) return false;
        saved.push_back(ContactState::Save(*c));
    }
    auto& manager = const_cast<b2ContactManager&>(world.GetContactManager());
    b2ContactListener* listener = manager.m_contactListener;
    b2ContactFilter* filter = manager.m_contactFilter;
    manager.m_contactListener = nullptr;
    manager.m_contactFilter = nullptr;  // every pair passed it, and none waits to be filtered again
    // The pool hands blocks back last-freed first: freed from the lowest address up, the
    // contacts made again from the oldest on end up with the list's head at the lowest address.
    std::vector<b2Contact*> blocks;
    blocks.reserve(saved.size());
    for (const auto& s : saved) blocks.push_back(s.contact);
    std::sort(blocks.begin(), blocks.end());
    for (b2Contact* c : blocks) {
        c->GetManifold()->pointCount = 0;  // a contact with points wakes its bodies as it goes
        manager.Destroy(c);
    }
    // Each new contact goes to the head of the world's list and of both bodies' lists, so making
    // them again oldest first (the list's tail) gives every list its old order.
    moved.reserve(saved.size());
    for (auto s = saved.rbegin(); s != saved.rend(); ++s) {
        const int32 before = manager.m_contactCount;
        manager.AddPair(FixtureProxies::Of(*s->fixtureA, s->indexA), FixtureProxies::Of(*s->fixtureB, s->indexB));
        if (manager.m_contactCount == before) {  // only with a pending filter; found again if still due
            moved.emplace_back(s->contact, nullptr);
            continue;
        }
        b2Contact* made = manager.m_contactList;
        ContactState::Restore(*made, *s);
        moved.emplace_back(s->contact, made);
    }
    manager.m_contactListener = listener;
    manager.m_contactFilter = filter;
    std::sort(moved.begin(), moved.end());
    return true;
}

b2Contact* ContactLayout::Find(const std::vector<std::pair<const b2Contact*, b2Contact*>>& moved, b2Contact* old) {
    auto it = std::lower_bound(moved.begin(), moved.end(), old, [](const auto& m, const b2Contact* c) { return m.first < c; });
    return it != moved.end() && it->first == old ? it->second : old;
}

}  // namespace engine
