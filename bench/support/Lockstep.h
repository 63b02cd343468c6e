#pragma once
// One frame of ours against raw Box2D doing the same work: a raw copy of our world is taken just
// before the frame (untimed), then our frame is timed, then the copy takes as many steps as our
// world took in it. Both start from the same state each frame, so neither drifts from the other;
// the contacts each has after the steps tell whether they still did the same work.
#include <box2d/box2d.h>

#include "engine/core/Engine.h"
#include "engine/physics/Physics.h"
#include "support/FrameTiming.h"
#include "support/RawCopy.h"

namespace bench_support {

struct LockstepFrame {
    double oursMs = 0, rawMs = 0;
    long long steps = 0;
    int oursContacts = 0, rawContacts = 0;
};

inline LockstepFrame RunLockstepFrame(engine::Engine& engine, engine::PhysicsWorld& world, float frame) {
    RawCopy ref(world.Native());
    const long long before = world.StepCount();
    const auto t0 = WallClock::now();
    engine.Frame(frame);
    const auto t1 = WallClock::now();
    LockstepFrame f;
    f.steps = world.StepCount() - before;
    const float fixedDt = engine.Time().fixedDeltaTime;
    for (long long s = 0; s < f.steps; ++s) ref.Step(fixedDt);
    const auto t2 = WallClock::now();
    f.oursMs = Milliseconds(t1 - t0);
    f.rawMs = Milliseconds(t2 - t1);
    f.oursContacts = world.Native().GetContactCount();
    f.rawContacts = ref.Contacts();
    return f;
}

// Contacts summed over the frames that stepped, and how far apart the two sides' sums are.
struct ContactTally {
    long long ours = 0, raw = 0, steps = 0;
    void Add(const LockstepFrame& f) {
        if (f.steps == 0) return;
        ours += f.oursContacts;
        raw += f.rawContacts;
        steps += f.steps;
    }
    double Apart() const { return ours > 0 ? static_cast<double>(raw > ours ? raw - ours : ours - raw) / static_cast<double>(ours) : 1.0; }
};

}  // namespace bench_support
