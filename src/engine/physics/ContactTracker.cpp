/*
 * Folds Box2D's contacts between fixtures into one pair per two colliders and turns changes in
 * them into enter, stay and exit calls on behaviours. BeginContact and EndContact only count
 * contacts and mark pairs; Dispatch later compares the count with what was last reported and calls
 * Send, while FlushExits reports waiting exits early for a collider leaving the world. Pairs lie
 * in a dense vector, with m_index mapping a key to a position. Removal moves the last pair into
 * the gap, so it waits until no report or flush is running, and code that runs hooks holds
 * positions rather than keys.
 */
#include "engine/physics/ContactTracker.h"

#include <algorithm>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Collision2D.h"
#include "engine/physics/ContactLayout.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody2D.h"

namespace engine {
namespace {

// An exit may reach objects that are being deactivated; those are left out.
bool CanHearExit(const std::shared_ptr<Behaviour>& b) {
    if (b->IsDestroyed()) return false;
    GameObject* o = b->gameObject();
    return o && o->ActiveInHierarchy();
}

Vec2 ToVec2(const b2Vec2& v) { return {v.x, v.y}; }

// A collider whose fixtures were removed has no body and counts as at rest.
Vec2 VelocityOf(const b2Body* body) { return body ? ToVec2(body->GetLinearVelocity()) : Vec2{}; }

}  // namespace

// ---- PairIndex

PairIndex::PairIndex() : m_slots(256) {}

// A slot is chosen by the low bits alone, while a key has one id in its upper 32 bits. The shifts
// and the multiplication let both ids affect the slot.
size_t PairIndex::Hash(uint64_t key) {
    key ^= key >> 33;
    key *= 0xff51afd7ed558ccdull;
    key ^= key >> 33;
    return static_cast<size_t>(key);
}

// Linear probing from the key's home slot. It ends because Set leaves at least half of the slots
// empty, and key 0 marks an empty one. The size starts at 256 and only doubles, so size minus one
// works as a mask. The pointer holds until the table next changes.
const uint32_t* PairIndex::Find(uint64_t key) const {
    const size_t mask = m_slots.size() - 1;
    for (size_t i = Hash(key) & mask;; i = (i + 1) & mask) {
        const Slot& s = m_slots[i];
        if (s.key == key) return &s.value;
        if (s.key == 0) return nullptr;
    }
}

void PairIndex::Set(uint64_t key, uint32_t value) {
    // With 256 slots, 128 keys fit; the next call doubles the table first.
    if ((m_count + 1) * 2 > m_slots.size()) Grow();
    const size_t mask = m_slots.size() - 1;
    for (size_t i = Hash(key) & mask;; i = (i + 1) & mask) {
        Slot& s = m_slots[i];
        if (s.key == key) {
            s.value = value;
            return;
        }
        if (s.key == 0) {
            s = {key, value};
            ++m_count;
            return;
        }
    }
}

void PairIndex::Erase(uint64_t key) {
    const size_t mask = m_slots.size() - 1;
    size_t i = Hash(key) & mask;
    while (m_slots[i].key != key) {
        if (m_slots[i].key == 0) return;
        i = (i + 1) & mask;
    }
    // Backward-shift deletion keeps every probe chain unbroken.
    for (size_t j = (i + 1) & mask;; j = (j + 1) & mask) {
        if (m_slots[j].key == 0) break;
        size_t home = Hash(m_slots[j].key) & mask;
        // i is the gap and j the entry looked at, which may stay only if its home lies after the
        // gap and up to j, counted round the end. With the gap at 3, an entry at 5 with home 4
        // stays; with home 2 it moves to 3, or a search from 2 would stop at the empty slot.
        bool between = i <= j ? (i < home && home <= j) : (i < home || home <= j);
        if (between) continue;
        m_slots[i] = m_slots[j];
        i = j;
    }
    m_slots[i] = {};
    --m_count;
}

// A key's slot depends on the table size, so each one is placed anew. Set counts them again from
// zero and cannot grow within this loop, as the doubled table is at most a quarter full.
void PairIndex::Grow() {
    std::vector<Slot> old = std::move(m_slots);
    m_slots.assign(old.size() * 2, {});
    m_count = 0;
    for (const Slot& s : old)
        if (s.key != 0) Set(s.key, s.value);
}

// ---- ContactTracker

ContactTracker::ContactTracker(PhysicsWorld& world) : m_world(world) {
    m_pairs.reserve(1024);
    m_ended.reserve(256);
}

// The smaller id goes into the upper half, so ids 7 and 3 give 3 << 32 | 7 whichever collider
// comes first.
uint64_t ContactTracker::Key(const Collider2D& a, const Collider2D& b) {
    uint64_t x = a.m_id, y = b.m_id;
    return x < y ? (x << 32 | y) : (y << 32 | x);
}

void ContactTracker::BeginContact(b2Contact* contact) {
    Collider2D* a = Collider2D::FromFixture(contact->GetFixtureA());
    Collider2D* b = Collider2D::FromFixture(contact->GetFixtureB());
    if (!a || !b || a == b) return;
    const uint64_t key = Key(*a, *b);
    Pair* p;
    if (const uint32_t* index = m_index.Find(key)) {
        p = &m_pairs[*index];
    } else {
        m_index.Set(key, static_cast<uint32_t>(m_pairs.size()));
        p = &m_pairs.emplace_back();
        p->a = a;
        p->b = b;
        p->key = key;
        p->trigger = contact->GetFixtureA()->IsSensor() || contact->GetFixtureB()->IsSensor();
    }
    // A pair still marked as reported ended and came back before its exit was sent; the behaviours
    // get a stay, not a second enter.
    if (p->touching == 0 && !p->reported) p->begun = true;
    ++p->touching;
    // touching goes on counting past this limit; contacts beyond it just give no points.
    if (p->stored < MAX_STORED_CONTACTS) p->contacts[p->stored++] = contact;
}

// After ContactLayout::Compact the stored pointers name freed blocks, so this must run before
// anything reads them. A contact that was not made again drops out and the others close up.
void ContactTracker::Relocate(const std::vector<std::pair<const b2Contact*, b2Contact*>>& moved) {
    for (Pair& p : m_pairs) {
        int kept = 0;
        for (int i = 0; i < p.stored; ++i)
            if (b2Contact* c = ContactLayout::Find(moved, p.contacts[i])) p.contacts[kept++] = c;
        for (int i = kept; i < p.stored; ++i) p.contacts[i] = nullptr;
        p.stored = kept;
    }
}

void ContactTracker::EndContact(b2Contact* contact) {
    Collider2D* a = Collider2D::FromFixture(contact->GetFixtureA());
    Collider2D* b = Collider2D::FromFixture(contact->GetFixtureB());
    if (!a || !b || a == b) return;
    const uint64_t key = Key(*a, *b);
    const uint32_t* index = m_index.Find(key);
    if (!index) return;
    Pair& p = m_pairs[*index];
    for (int i = 0; i < p.stored; ++i) {
        if (p.contacts[i] == contact) {
            // The last one fills the gap, as their order does not matter. A contact that was never
            // stored is not found here and only lowers the count.
            p.contacts[i] = p.contacts[--p.stored];
            p.contacts[p.stored] = nullptr;
            break;
        }
    }
    // The pair stays for now, since its exit has yet to be sent; the queued key lets FlushExits
    // find it.
    if (p.touching > 0 && --p.touching == 0) {
        m_ended.push_back(key);
        m_mayHaveDead = true;
    }
}

void ContactTracker::Dispatch() {
    m_dispatching = true;
    ++m_reportStamp;
    m_reportEpoch = HearersEpoch();
    // Pairs are only added inside the Box2D step, so indices hold while hooks run.
    for (size_t i = 0; i < m_pairs.size(); ++i) {
        if (i + PREFETCH_AHEAD < m_pairs.size()) {
            // Colliders are scattered in memory; ask for the ones of a later pair early, unless
            // its stay will go unheard again.
            const Pair& later = m_pairs[i + PREFETCH_AHEAD];
            if (!(later.touching > 0 && later.reported && later.staysUnheardAt == m_reportEpoch)) {
                later.a->PrefetchReportState();
                later.b->PrefetchReportState();
            }
        }

        Pair& p = m_pairs[i];
        // touching tells how things are now, reported what the behaviours were last told; the
        // branches settle the difference.
        if (p.touching > 0) {
            const bool entering = !p.reported;
            p.reported = true;
            p.begun = false;
            if (entering)
                Send(i, Phase::Enter);
            else if (p.staysUnheardAt != HearersEpoch())
                Send(i, Phase::Stay);
        } else if (p.reported) {
            // Cleared before the hooks run, so a FlushExits reached from one of them does not send
            // this exit again.
            p.reported = false;
            p.begun = false;
            m_mayHaveDead = true;
            Send(i, Phase::Exit);
        } else if (p.begun) {
            // Began and ended within one step.
            p.begun = false;
            // Set for the length of the enter, because Send stops as soon as it finds the pair not
            // reported.
            p.reported = true;
            m_mayHaveDead = true;
            Send(i, Phase::Enter);
            // Read again by position: a hook may have flushed the exit already, and then it must
            // not be sent twice.
            if (m_pairs[i].reported && m_pairs[i].touching == 0) {
                m_pairs[i].reported = false;
                Send(i, Phase::Exit);
            }
        }
    }
    m_dispatching = false;
    // Only now may pairs move, as the loop above relied on their positions.
    RemoveDead();
    // Ends still waiting for a report (a hook switched a body type, say) stay on the list.
    std::erase_if(m_ended, [&](uint64_t key) {
        const uint32_t* index = m_index.Find(key);
        return !index || m_pairs[*index].touching > 0 || !m_pairs[*index].reported;
    });
}

// A component change anywhere starts a new epoch. Marks in staysUnheardAt from an older one then
// no longer match, so those pairs are asked again without having to be reset.
uint64_t ContactTracker::HearersEpoch() {
    const uint64_t components = GameObject::LatestComponentsStamp();
    if (components != m_componentsSeen) {
        m_componentsSeen = components;
        ++m_hearersEpoch;
    }
    return m_hearersEpoch;
}

void ContactTracker::FlushExits(const Collider2D& collider) {
    if (m_ended.empty()) return;
    const uint64_t id = collider.m_id;
    // The keys are taken out before any hook runs, since a hook may disable another collider and
    // come back here to change m_ended.
    std::vector<uint64_t> mine;
    for (size_t i = 0; i < m_ended.size();) {
        uint64_t key = m_ended[i];
        if ((key >> 32) == id || (key & 0xffffffffu) == id) {
            mine.push_back(key);
            m_ended[i] = m_ended.back();
            m_ended.pop_back();
        } else {
            ++i;
        }
    }
    if (mine.empty()) return;
    ++m_flushDepth;
    for (uint64_t key : mine) {
        const uint32_t* index = m_index.Find(key);
        if (!index) continue;
        const size_t i = *index;
        // Touching again since it was queued, so no exit is due.
        if (m_pairs[i].touching > 0) continue;
        m_pairs[i].begun = false;  // never reported: it simply goes
        m_mayHaveDead = true;
        if (m_pairs[i].reported) {
            m_pairs[i].reported = false;
            Send(i, Phase::Exit);
        }
    }
    --m_flushDepth;
    // An outer flush or report still holds positions; the outermost one cleans up.
    if (!m_dispatching && m_flushDepth == 0) RemoveDead();
}

void ContactTracker::RemoveDead() {
    if (!m_mayHaveDead) return;
    m_mayHaveDead = false;
    for (size_t i = 0; i < m_pairs.size();) {
        if (!IsDead(m_pairs[i])) {
            ++i;
            continue;
        }
        m_index.Erase(m_pairs[i].key);
        if (i + 1 != m_pairs.size()) {
            // The last pair fills the gap and its index entry follows. i stays where it is, so the
            // moved pair is checked as well.
            m_pairs[i] = m_pairs.back();
            m_index.Set(m_pairs[i].key, static_cast<uint32_t>(i));
        }
        m_pairs.pop_back();
    }
}

// Goes by the count, so a contact shows here even before its enter is sent. Id 0 means that a
// collider never joined a world.
bool ContactTracker::IsTouching(const Collider2D& a, const Collider2D& b) const {
    if (a.m_id == 0 || b.m_id == 0) return false;
    const uint32_t* index = m_index.Find(Key(a, b));
    return index && m_pairs[*index].touching > 0;
}

int ContactTracker::TouchingCount() const {
    int n = 0;
    for (const Pair& p : m_pairs) n += p.touching > 0;
    return n;
}

// Reads Box2D's live contacts, so it works only during the report, while m_source still points to
// the pair.
void ContactTracker::Fill(const Collision2D& c) {
    const Pair& p = *static_cast<const Pair*>(c.m_source);
    const Collider2D* self = c.otherCollider;
    const Collider2D* other = c.collider;
    c.m_relativeVelocity = VelocityOf(other->m_body) - VelocityOf(self->m_body);
    c.m_contactCount = 0;
    for (int k = 0; k < p.stored; ++k) {
        b2Contact* contact = p.contacts[k];
        const int n = contact->GetManifold()->pointCount;
        // Without points Box2D leaves the world manifold unset.
        if (n == 0) continue;
        b2WorldManifold wm;
        contact->GetWorldManifold(&wm);
        // Box2D's normal points from its fixture A to B; the report's points towards self.
        Vec2 normal = ToVec2(wm.normal);
        // If self is fixture A and the normal is (1, 0), it points at the other collider, so the
        // report gets (-1, 0).
        if (Collider2D::FromFixture(contact->GetFixtureA()) == self) normal = -normal;
        for (int j = 0; j < n && c.m_contactCount < Collision2D::MAX_CONTACTS; ++j)
            c.m_contacts[c.m_contactCount++] = {ToVec2(wm.points[j]), normal, wm.separations[j]};
    }
}

void ContactTracker::Send(size_t index, Phase phase) {
    Collider2D* a = m_pairs[index].a;
    Collider2D* b = m_pairs[index].b;
    const bool trigger = m_pairs[index].trigger;
    // Within one report a collider's list is checked once; outside (exits) every time.
    const uint64_t stamp = m_dispatching ? m_reportStamp : 0;
    const auto& ra = a->Receivers(stamp);
    const auto& rb = b->Receivers(stamp);
    // Stays go unheard while neither collider has a receiver that may hear them (an enter tells
    // it for the stays to come). A list checked in this report may be older than the last
    // change, so that counts as of the report's beginning.
    auto staysUnheard = [&] {
        if (phase == Phase::Exit || a->StayHeard(trigger) || b->StayHeard(trigger)) return false;
        m_pairs[index].staysUnheardAt = m_reportEpoch;
        return true;
    };
    // A stay is skipped when neither side hears stays, an enter or exit only when neither side has
    // receivers. An unheard enter still marks the stays to come.
    if (phase == Phase::Stay ? staysUnheard() : ra.empty() && rb.empty()) {
        if (phase == Phase::Enter) staysUnheard();
        return;
    }
    // Enter and Stay stop once a hook has ended the pair (its Exit was reported meanwhile), so
    // while they go on both colliders are still in the world and their objects active.
    auto hears = [&](const std::shared_ptr<Behaviour>& r) {
        switch (phase) {
            case Phase::Enter: return !r->IsDestroyed();
            case Phase::Stay: return !r->IsDestroyed() && r->HearsStay(trigger);
            case Phase::Exit: return CanHearExit(r);
        }
        return false;
    };
    auto ended = [&] { return phase != Phase::Exit && !m_pairs[index].reported; };
    // While locked, Receivers returns the present list unchanged, so ra and rb hold under the
    // loops. It is a count because an exit may nest inside another report.
    ++a->m_receiverLock;
    ++b->m_receiverLock;
    if (trigger) {
        auto notify = [&](const std::vector<std::shared_ptr<Behaviour>>& receivers, Collider2D& other) {
            for (const auto& r : receivers) {
                if (ended()) return false;
                if (!hears(r)) continue;
                switch (phase) {
                    case Phase::Enter: r->OnTriggerEnter2D(other); break;
                    case Phase::Stay: r->OnTriggerStay2D(other); break;
                    case Phase::Exit: r->OnTriggerExit2D(other); break;
                }
            }
            return true;
        };
        if (notify(ra, *b)) notify(rb, *a);
    } else {
        // Exits may nest inside other hooks; enters and stays come only from Dispatch.
        Collision2D exitCollision;
        Collision2D& c = phase == Phase::Exit ? exitCollision : m_collision;
        auto seenFrom = [&](Collider2D* self, Collider2D* other) {
            c.collider = other;
            c.otherCollider = self;
            c.rigidbody = other->m_rigidbody;
            c.otherRigidbody = self->m_rigidbody;
            c.gameObject = other->gameObject();
            c.m_contactCount = 0;
            if (phase == Phase::Exit) {
                c.m_source = nullptr;
                c.m_filled = true;
                // There is no source to ask later, so the velocity is worked out at once.
                c.m_relativeVelocity = VelocityOf(other->m_body) - VelocityOf(self->m_body);
            } else {
                c.m_source = &m_pairs[index];
                c.m_filled = false;
            }
        };
        auto notify = [&](const std::vector<std::shared_ptr<Behaviour>>& receivers) {
            for (const auto& r : receivers) {
                if (ended()) return false;
                if (!hears(r)) continue;
                switch (phase) {
                    case Phase::Enter: r->OnCollisionEnter2D(c); break;
                    case Phase::Stay: r->OnCollisionStay2D(c); break;
                    case Phase::Exit: r->OnCollisionExit2D(c); break;
                }
            }
            return true;
        };
        bool goOn = true;
        if (!ra.empty()) {
            seenFrom(a, b);
            goOn = notify(ra);
        }
        if (goOn && !rb.empty()) {
            // The view from b has opposite normals and velocity, so it is marked unfilled again
            // even if a's receivers had it filled.
            seenFrom(b, a);
            notify(rb);
        }
        // The pair may move or go after the report, so the shared m_collision must not keep
        // pointing to it.
        c.m_source = nullptr;
        c.m_filled = true;
    }
    --a->m_receiverLock;
    --b->m_receiverLock;
    if (phase == Phase::Stay) {
        a->NoteStayHearers();
        b->NoteStayHearers();
    }
    // With the flags fresh, marks a pair whose stays nobody hears, and Dispatch skips it until the
    // epoch changes.
    staysUnheard();
}

}  // namespace engine
