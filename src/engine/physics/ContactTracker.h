#pragma once
// Keeps the touching collider pairs of a world and reports them to behaviours. Box2D tells
// begins and ends per fixture pair during its step; here they are counted per collider pair
// and reported only after the step, when hooks may safely create and destroy bodies.
#include <box2d/box2d.h>

#include <cstdint>
#include <utility>
#include <vector>

#include "engine/physics/Collision2D.h"

namespace engine {

class Collider2D;
class PhysicsWorld;

// Open-addressing map from a collider-pair key to the pair's index (no allocation per insert).
class PairIndex {
public:
    PairIndex();
    const uint32_t* Find(uint64_t key) const;
    void Set(uint64_t key, uint32_t value);
    void Erase(uint64_t key);

private:
    struct Slot {
        uint64_t key = 0;  // 0: empty
        uint32_t value = 0;
    };
    static size_t Hash(uint64_t key);
    void Grow();
    std::vector<Slot> m_slots;
    size_t m_count = 0;
};

class ContactTracker final : public b2ContactListener {
public:
    static constexpr int MAX_STORED_CONTACTS = 4;
    static constexpr size_t PREFETCH_AHEAD = 4;

    explicit ContactTracker(PhysicsWorld& world);

    void BeginContact(b2Contact* contact) override;
    void EndContact(b2Contact* contact) override;

    // Follows the contacts that were laid out again (old and new addresses, by the old one).
    void Relocate(const std::vector<std::pair<const b2Contact*, b2Contact*>>& moved);
    // Reports every pair once; called after each step.
    void Dispatch();
    // Reports at once the ends of pairs of this collider that stopped touching because it left.
    void FlushExits(const Collider2D& collider);
    // Pairs whose stays no receiver heard are passed by until some object's components change
    // or this is called (a collider's body changed, say).
    void ForgetUnheardStays() { ++m_hearersEpoch; }
    bool IsTouching(const Collider2D& a, const Collider2D& b) const;
    int TouchingCount() const;
    // Works out the contact points and velocity of a collision being reported.
    static void Fill(const Collision2D& collision);

private:
    enum class Phase { Enter, Stay, Exit };
    struct Pair {
        Collider2D* a;  // as Box2D first reported them
        Collider2D* b;
        uint64_t key;
        int touching = 0;  // touching fixture contacts
        int stored = 0;
        b2Contact* contacts[MAX_STORED_CONTACTS] = {};
        uint64_t staysUnheardAt = 0;  // the hearers epoch of the report whose stay no one heard
        bool trigger = false;
        bool reported = false;  // Enter was reported and Exit is still due
        bool begun = false;     // began since the last report
    };

    static uint64_t Key(const Collider2D& a, const Collider2D& b);
    bool IsDead(const Pair& p) const { return p.touching == 0 && !p.reported && !p.begun; }
    void Send(size_t index, Phase phase);
    // Moves on when some object's components changed since it was last asked.
    uint64_t HearersEpoch();
    void RemoveDead();

    PhysicsWorld& m_world;
    std::vector<Pair> m_pairs;
    PairIndex m_index;
    std::vector<uint64_t> m_ended;  // pairs that stopped touching since the last report
    bool m_dispatching = false;
    int m_flushDepth = 0;
    bool m_mayHaveDead = false;
    uint64_t m_reportStamp = 0;  // tells collider receiver lists checked in this report
    uint64_t m_hearersEpoch = 1;
    uint64_t m_reportEpoch = 0;  // the hearers epoch as the report began
    uint64_t m_componentsSeen = 0;
    Collision2D m_collision;     // reused by the enters and stays of a report (they never nest)
};

}  // namespace engine
