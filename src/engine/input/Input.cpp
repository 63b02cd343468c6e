/*
 * Collects injected touch, key and text events in a queue and applies them in one pass per engine
 * frame, so that queries within a frame agree. The pass runs at the first query or at
 * InputSystem's BeforeUpdate, whichever comes first, and EndFrame allows the next one. Everything
 * lives in one shared InputState. A finger shows at most one beginning or ending per pass; events
 * that would break this stay queued for the next.
 */
#include "engine/input/Input.h"

#include <algorithm>
#include <array>
#include <deque>
#include <unordered_map>
#include <unordered_set>

#include "engine/core/Engine.h"

namespace engine {
namespace {
enum class EventKind { Began, Moved, Ended, Canceled, KeyDown, KeyUp, Text };

// Touch events leave key at Key::Count and key or text events leave fingerId at -1; kind tells
// which fields count.
struct Event {
    EventKind kind;
    int fingerId;
    Vec2 position;
    Key key;
    std::string text;
};

struct InputState {
    std::vector<Touch> touches;
    std::deque<Event> queue;
    // held lasts across frames, while down and up are cleared at the start of each pass.
    std::array<bool, static_cast<size_t>(Key::Count)> held{}, down{}, up{};
    // For each key pressed this frame, the keys that were held when it went down.
    std::array<std::array<bool, static_cast<size_t>(Key::Count)>, static_cast<size_t>(Key::Count)> heldAtDown{};
    Vec2 mouse;
    std::string typed;
    std::vector<const void*> backKeyHolders;  // the last one is on top
    const void* backKeyTaker = nullptr;       // the holder that saw it this frame
    // True from BeginFrame to EndFrame; it keeps Refresh from running a second pass.
    bool begun = false;
    Input::HitTest hitTest = nullptr;
};

InputState& S() {
    static InputState state;
    return state;
}

// Applies the queue once per engine frame, when asked during the frame.
void Refresh() {
    // Outside a frame nothing is applied, and queries answer from the state the last pass left.
    Engine* engine = Engine::CurrentOrNull();
    if (!engine || !engine->InFrame() || S().begun) return;
    // InputSystem's EndOfFrame is what clears begun, so the scene is asked for the system before
    // the pass sets it.
    engine->ActiveScene().System<InputSystem>();
    Input::BeginFrame();
}

Touch* Find(int id) {
    for (auto& t : S().touches)
        if (t.fingerId == id) return &t;
    return nullptr;
}

// Values out of range, Key::Count included, fall on the last slot instead of indexing past the
// arrays.
size_t KeyIndex(Key k) { return std::min(static_cast<size_t>(k), static_cast<size_t>(Key::Count) - 1); }
}  // namespace

void Input::BeginFrame() {
    InputState& s = S();
    // Set before any event is applied, so an Input query made inside hitTest does not start a
    // nested pass.
    s.begun = true;
    // Finished touches stay listed for the frame that reports their end and leave here, before the
    // index of positions is built.
    std::erase_if(s.touches, [](const Touch& t) { return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled; });
    for (auto& t : s.touches) {
        t.phase = TouchPhase::Stationary;
        t.deltaPosition = {};
    }
    s.down.fill(false);
    s.up.fill(false);
    for (auto& heldThen : s.heldAtDown) heldThen.fill(false);
    s.backKeyTaker = nullptr;
    s.typed.clear();

    // Sets and an index of the touches keep a frame of many events linear.
    std::unordered_set<int> locked, deferred;
    // locked holds fingers that began or ended in this pass; deferred holds fingers with an event
    // already put off, whose later events must follow it to keep their order.
    auto has = [](const std::unordered_set<int>& v, int id) { return v.count(id) > 0; };
    // Maps to positions, not pointers, because push_back may move the touches.
    std::unordered_map<int, size_t> index;
    for (size_t i = 0; i < s.touches.size(); ++i) index.emplace(s.touches[i].fingerId, i);
    auto find = [&](int id) -> Touch* {
        auto it = index.find(id);
        return it == index.end() ? nullptr : &s.touches[it->second];
    };
    std::deque<Event> later;
    for (const Event& e : s.queue) {
        if (e.kind == EventKind::KeyDown) {
            auto& heldThen = s.heldAtDown[KeyIndex(e.key)];
            // Copied before this key is marked held. If one key goes down and then a second, the
            // second records the first but not the reverse, even when the first is released later
            // in the same pass.
            for (size_t k = 0; k < heldThen.size(); ++k) heldThen[k] = heldThen[k] || s.held[k];
            s.held[KeyIndex(e.key)] = true;
            s.down[KeyIndex(e.key)] = true;
            continue;
        }
        if (e.kind == EventKind::Text) {
            s.typed += e.text;
            continue;
        }
        // Keys are not put off: a press and release in one pass leave down and up both true and
        // held false.
        if (e.kind == EventKind::KeyUp) {
            s.held[KeyIndex(e.key)] = false;
            s.up[KeyIndex(e.key)] = true;
            continue;
        }
        if (has(deferred, e.fingerId)) {
            later.push_back(e);
            continue;
        }
        Touch* t = find(e.fingerId);
        switch (e.kind) {
            case EventKind::Began:
                // A finger that ended in this pass is still listed, so its next touch waits for a
                // later pass.
                if (has(locked, e.fingerId) || t) {
                    later.push_back(e);
                    deferred.insert(e.fingerId);
                    break;
                }
                index.emplace(e.fingerId, s.touches.size());
                s.touches.push_back(Touch{e.fingerId, e.position, {}, e.position, TouchPhase::Began,
                                          s.hitTest ? s.hitTest(e.position) : false});
                locked.insert(e.fingerId);
                break;
            case EventKind::Moved:
                if (!t) break;
                // Applying the move now would overwrite the Began phase before anyone could see
                // it.
                if (has(locked, e.fingerId)) {
                    later.push_back(e);
                    deferred.insert(e.fingerId);
                    break;
                }
                // Adds up over the pass: moves from x = 0 to 3 and then 5 give a delta of 5.
                t->deltaPosition += e.position - t->position;
                t->position = e.position;
                t->phase = TouchPhase::Moved;
                break;
            case EventKind::Ended:
            case EventKind::Canceled:
                if (!t) break;
                if (has(locked, e.fingerId)) {
                    later.push_back(e);
                    deferred.insert(e.fingerId);
                    break;
                }
                // A cancel event carries no position, so the touch keeps its last one.
                if (e.kind == EventKind::Ended) {
                    t->deltaPosition += e.position - t->position;
                    t->position = e.position;
                }
                t->phase = e.kind == EventKind::Ended ? TouchPhase::Ended : TouchPhase::Canceled;
                locked.insert(e.fingerId);
                break;
            default: break;
        }
    }
    s.queue = std::move(later);
    // Finger 0 acts as the mouse; once it lifts, the last position remains.
    if (Touch* mouse = Find(0)) s.mouse = mouse->position;
}

void Input::EndFrame() { S().begun = false; }

int Input::TouchCount() {
    Refresh();
    return static_cast<int>(S().touches.size());
}

Touch Input::GetTouch(int index) {
    Refresh();
    auto& t = S().touches;
    if (index < 0 || index >= static_cast<int>(t.size())) return {};
    return t[static_cast<size_t>(index)];
}

std::vector<Touch> Input::Touches() {
    Refresh();
    return S().touches;
}

// The pointer refers into the shared list, so use it within the frame and do not keep it past the
// next pass or Reset.
const Touch* Input::FindTouch(int fingerId) {
    Refresh();
    return Find(fingerId);
}

// The hit test runs only when a touch begins, so dragging onto or off the UI does not change the
// answer.
bool Input::IsPointerOverUI(int fingerId) {
    const Touch* t = FindTouch(fingerId);
    return t && t->overUI;
}

bool Input::GetMouseButtonDown(int button) {
    const Touch* t = button == 0 ? FindTouch(0) : nullptr;
    return t && t->phase == TouchPhase::Began;
}

// Still true in the frame the touch ends, since it is listed until the next pass.
bool Input::GetMouseButton(int button) {
    const Touch* t = button == 0 ? FindTouch(0) : nullptr;
    return t != nullptr;
}

bool Input::GetMouseButtonUp(int button) {
    const Touch* t = button == 0 ? FindTouch(0) : nullptr;
    return t && (t->phase == TouchPhase::Ended || t->phase == TouchPhase::Canceled);
}

Vec2 Input::MousePosition() {
    Refresh();
    return S().mouse;
}

bool Input::PlatformHasBackKey() { return true; }

bool Input::GetBackKeyDown(const void* holder) {
    InputState& s = S();
    if (!PlatformHasBackKey() || !GetKeyDown(Key::Escape)) return false;
    // Taken for the rest of the frame: what the holder's press closes does not hand it on.
    if (s.backKeyTaker) return s.backKeyTaker == holder;
    // With no holders every caller sees the press, and no taker is recorded.
    if (s.backKeyHolders.empty()) return true;
    if (s.backKeyHolders.back() != holder) return false;
    // If the top holder closes and releases itself, the one beneath asking in the same frame gets
    // false, as the taker is still set.
    s.backKeyTaker = holder;
    return true;
}

// Releasing first moves an existing holder to the top without listing it twice.
void Input::HoldBackKey(const void* holder) {
    ReleaseBackKey(holder);
    S().backKeyHolders.push_back(holder);
}

void Input::ReleaseBackKey(const void* holder) { std::erase(S().backKeyHolders, holder); }

bool Input::GetKeyDown(Key key) {
    Refresh();
    return S().down[KeyIndex(key)];
}

bool Input::GetKeyDown(Key key, Key held) {
    Refresh();
    return S().down[KeyIndex(key)] && S().heldAtDown[KeyIndex(key)][KeyIndex(held)];
}

bool Input::GetKey(Key key) {
    Refresh();
    return S().held[KeyIndex(key)];
}

bool Input::GetKeyUp(Key key) {
    Refresh();
    return S().up[KeyIndex(key)];
}

void Input::InjectTouchBegan(int id, Vec2 p) { S().queue.push_back({EventKind::Began, id, p, Key::Count, {}}); }
void Input::InjectTouchMoved(int id, Vec2 p) { S().queue.push_back({EventKind::Moved, id, p, Key::Count, {}}); }
void Input::InjectTouchEnded(int id, Vec2 p) { S().queue.push_back({EventKind::Ended, id, p, Key::Count, {}}); }
void Input::InjectTouchCanceled(int id) { S().queue.push_back({EventKind::Canceled, id, {}, Key::Count, {}}); }
// Both events may be queued at once: the pass that applies the beginning puts the end off, so the
// tap spans two passes.
void Input::InjectTap(Vec2 p, int id) {
    InjectTouchBegan(id, p);
    InjectTouchEnded(id, p);
}
void Input::InjectKeyDown(Key key) { S().queue.push_back({EventKind::KeyDown, -1, {}, key, {}}); }
void Input::InjectKeyUp(Key key) { S().queue.push_back({EventKind::KeyUp, -1, {}, key, {}}); }

const std::string& Input::InputString() {
    Refresh();
    return S().typed;
}

void Input::InjectText(std::string utf8) {
    S().queue.push_back({EventKind::Text, -1, {}, Key::Count, std::move(utf8)});
}

// Drops queued events, held keys and back key holders too; only the hit test survives.
void Input::Reset() {
    InputState& s = S();
    HitTest test = s.hitTest;
    s = InputState{};
    s.hitTest = test;
}

void Input::SetUIHitTest(HitTest test) { S().hitTest = test; }

// Should the system go before its EndOfFrame, begun would stay set and block later passes.
InputSystem::~InputSystem() { Input::EndFrame(); }
// Applies the queue even in frames where nothing asks for input.
void InputSystem::BeforeUpdate(float) { Refresh(); }
void InputSystem::EndOfFrame() { Input::EndFrame(); }

}  // namespace engine
