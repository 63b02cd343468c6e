#pragma once
// What the stage's objects did in a play, for the tools that survey stages: a belt or a shelf an
// ingredient touched, a hot plate that cooked, a knife or a cheese block that was cut, a clone
// roof that copied a drop, a lid that let an ingredient into its pot, a pot that scored. The tool
// puts a StageActivity in the scene before the stage's objects start; without one nothing is
// reported.
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/ComponentRef.h"

namespace engine {
class GameObject;
}

namespace cheesepot {

// The acts, as bits of one mask per object.
enum class Act : unsigned {
    Touched = 1u << 0,     // an ingredient touched it (or, for a shower, one of its drops did)
    Cooked = 1u << 1,      // a hot plate cooked a raw ingredient
    Cut = 1u << 2,         // a knife cut, or the object itself was cut
    Copied = 1u << 3,      // a clone roof copied a drop
    LetThrough = 1u << 4,  // a lid was away while an ingredient fell into its pot
    Scored = 1u << 5,      // an ingredient scored in this pot (or this ingredient scored)
};
inline constexpr Act ALL_ACTS[] = {Act::Touched, Act::Cooked, Act::Cut, Act::Copied, Act::LetThrough, Act::Scored};
// "touched", "cooked", "cut", "copied", "let-through", "scored".
std::string_view ActName(Act act);

class StageActivity {
public:
    virtual ~StageActivity() = default;
    // object is the one that acted (or one of its parts or pieces).
    virtual void ObjectActed(const engine::GameObject& object, Act act) = 0;
};

// Reports a behaviour's acts to the scene's StageActivity, each act of each object once, so that
// it may be called from a contact that repeats every step.
class ActReporter {
public:
    bool Listening();
    void Report(const engine::GameObject& object, Act act);

private:
    bool m_looked = false;
    engine::ComponentRef<StageActivity> m_listener;
    std::vector<std::pair<const engine::GameObject*, Act>> m_sent;
};

}  // namespace cheesepot
