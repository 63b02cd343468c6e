/*
 * Passes an act on to the scene's StageActivity the first time a reporter sees it for that object,
 * after a single search for the listener on first use.
 */
#include "objects/StageActivity.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"

namespace cheesepot {

std::string_view ActName(Act act) {
    switch (act) {
        case Act::Touched: return "touched";
        case Act::Cooked: return "cooked";
        case Act::Cut: return "cut";
        case Act::Copied: return "copied";
        case Act::LetThrough: return "let-through";
        case Act::Scored: return "scored";
    }
    return "?";
}

bool ActReporter::Listening() {
    if (!m_looked) {
        // Set before the search, so a scene without a listener is searched once and not at every
        // contact; a listener added later is not picked up.
        m_looked = true;
        m_listener.Set(engine::Engine::Current().FindObjectOfType<StageActivity>());
    }
    return m_listener.Get() != nullptr;
}

void ActReporter::Report(const engine::GameObject& object, Act act) {
    if (!Listening()) return;
    const std::pair<const engine::GameObject*, Act> sent{&object, act};
    if (std::find(m_sent.begin(), m_sent.end(), sent) != m_sent.end()) return;
    m_sent.push_back(sent);
    m_listener->ObjectActed(object, act);
}

}  // namespace cheesepot
