/*
 * Turns script text into time-ordered events and plays them into Input one frame at a time.
 * ParseInputScript checks the grammar of each line, while the kinds and fields of expectations are
 * checked by CheckExpectations, which needs the program's list of kinds. InputScriptPlayer then
 * walks the events with a cursor: each BeforeFrame injects the input that has come due and hands
 * back shots, expectations and quit for its caller to act on. Expectations handed back that way
 * can go to UnmetExpectation, which passes their fields on unchecked, so CheckExpectations belongs
 * before the run.
 */
#include "engine/input/InputScript.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <utility>

#include "engine/core/Text.h"

namespace engine {
namespace {
// The time a frame reaches may fall a rounding error short of the T it was meant to reach.
constexpr double TIME_TOLERANCE = 1e-9;

// Control has two rows: KeyFromName accepts both spellings, and KeyName returns the first, "Ctrl",
// so their order matters. The array size must equal the number of rows, since a spare element
// would hold a null name that KeyFromName would compare.
constexpr std::array<std::pair<Key, const char*>, 19> KEY_NAMES = {{
    {Key::Escape, "Escape"},
    {Key::Space, "Space"},
    {Key::Return, "Return"},
    {Key::Left, "Left"},
    {Key::Right, "Right"},
    {Key::Up, "Up"},
    {Key::Down, "Down"},
    {Key::Backspace, "Backspace"},
    {Key::Tab, "Tab"},
    {Key::Delete, "Delete"},
    {Key::Control, "Ctrl"},
    {Key::Control, "Control"},
    {Key::Shift, "Shift"},
    {Key::C, "C"},
    {Key::R, "R"},
    {Key::S, "S"},
    {Key::V, "V"},
    {Key::Y, "Y"},
    {Key::Z, "Z"},
}};

// Folds only the ASCII letters. The size test comes first because std::equal gets no end for b and
// would read past a shorter one.
bool SameIgnoringCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
               return lower(x) == lower(y);
           });
}

// Splits at runs of spaces and tabs. The fields are views into the caller's text, so they must not
// outlive it.
std::vector<std::string_view> Fields(std::string_view line) {
    std::vector<std::string_view> fields;
    size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
        size_t start = i;
        while (i < line.size() && line[i] != ' ' && line[i] != '\t') ++i;
        // After trailing blanks start equals i at the end of the line, and no empty field is
        // added.
        if (i > start) fields.push_back(line.substr(start, i - start));
    }
    return fields;
}

// Reads one event line's fields after the time; an error text on failure.
Result<ScriptEvent> ParseEvent(const std::vector<std::string_view>& f) {
    // Needs at least two fields, which ParseInputScript checks before the call. The time and line
    // stay unset here and are filled in there.
    ScriptEvent e;
    std::string_view verb = f[1];
    const size_t args = f.size() - 2;
    auto count = [&](size_t least, size_t most, const char* form) -> std::optional<Error> {
        if (args < least) return Error{Format("missing field: {0}", form)};
        if (args > most) return Error{Format("too many fields: {0}", form)};
        return std::nullopt;
    };
    // Writes only the first n slots of out, so defaults already in the later slots survive. It
    // indexes f without a bounds check, so count must have passed first.
    auto numbers = [&](size_t n, double* out) -> std::optional<Error> {
        for (size_t i = 0; i < n; ++i) {
            auto v = ParseNumber(f[2 + i]);
            if (!v) return Error{Format("bad number \"{0}\"", f[2 + i])};
            out[i] = *v;
        }
        return std::nullopt;
    };
    if (verb == "tap") {
        e.action = ScriptAction::Tap;
        if (auto bad = count(2, 2, "T tap X Y")) return *bad;
        double v[2];
        if (auto bad = numbers(2, v)) return *bad;
        e.from = e.to = {static_cast<float>(v[0]), static_cast<float>(v[1])};
    } else if (verb == "swipe") {
        e.action = ScriptAction::Swipe;
        if (auto bad = count(4, 6, "T swipe X1 Y1 X2 Y2 [DURATION [HOLD]]")) return *bad;
        // With five fields v[4] takes the given duration and v[5] keeps its default hold of 0.
        double v[6] = {0, 0, 0, 0, DEFAULT_SWIPE_DURATION, 0};
        if (auto bad = numbers(args, v)) return *bad;
        // The defaults are not negative, so a negative value was written in the script and f[6] or
        // f[7] exists for the message.
        if (v[4] < 0) return Error{Format("negative duration \"{0}\"", f[6])};
        if (v[5] < 0) return Error{Format("negative hold \"{0}\"", f[7])};
        for (size_t i : {4, 5})
            if (v[i] > MAX_SCRIPT_SECONDS)
                return Error{Format("{0} \"{1}\" is longer than a day of game time ({2} s)", i == 4 ? "duration" : "hold",
                                    f[2 + i], MAX_SCRIPT_SECONDS)};
        e.hold = v[5];
        e.from = {static_cast<float>(v[0]), static_cast<float>(v[1])};
        e.to = {static_cast<float>(v[2]), static_cast<float>(v[3])};
        e.duration = v[4];
    } else if (verb == "key") {
        e.action = ScriptAction::Key;
        if (auto bad = count(1, 1, "T key [MODIFIER+]NAME")) return *bad;
        std::string_view name = f[2];
        // A plus sign separates a modifier only with text on both sides. "Ctrl+Z" splits at index
        // 4 into Control and "Z"; "+Z" stays whole and fails as an unknown key, as does the rest
        // of "Ctrl+Shift+Z", since only the first plus splits.
        if (size_t plus = name.find('+'); plus != std::string_view::npos && plus > 0 && plus + 1 < name.size()) {
            auto with = KeyFromName(name.substr(0, plus));
            if (!with || (*with != Key::Control && *with != Key::Shift))
                return Error{Format("unknown modifier \"{0}\" (Ctrl or Shift)", name.substr(0, plus))};
            e.with = *with;
            name = name.substr(plus + 1);
        }
        auto key = KeyFromName(name);
        if (!key) return Error{Format("unknown key \"{0}\"", name)};
        e.key = *key;
    } else if (verb == "type") {
        e.action = ScriptAction::Type;
        if (args < 1) return Error{"missing field: T type TEXT"};
        // Rejoins the fields, so a run of blanks in the typed text becomes one space.
        for (size_t i = 2; i < f.size(); ++i) {
            if (i > 2) e.text += ' ';
            e.text += f[i];
        }
    } else if (verb == "shot") {
        e.action = ScriptAction::Shot;
        if (auto bad = count(1, 1, "T shot FILE.png")) return *bad;
        std::string_view file = f[2];
        // The length test refuses a bare ".png" and keeps the subtraction from wrapping below
        // zero.
        if (file.size() <= 4 || !SameIgnoringCase(file.substr(file.size() - 4), ".png"))
            return Error{Format("a shot is a .png file, not \"{0}\"", file)};
        e.file = std::string(file);
    } else if (verb == "quit") {
        e.action = ScriptAction::Quit;
        if (auto bad = count(0, 0, "T quit")) return *bad;
    } else if (verb == "expect") {
        e.action = ScriptAction::Expect;
        if (args < 1) return Error{"missing field: T expect KIND [FIELD...]"};
        // Stored as text; whether the kind exists and its fields fit is left to CheckExpectations.
        for (size_t i = 2; i < f.size(); ++i) e.expected.emplace_back(f[i]);
    } else {
        return Error{Format("unknown event \"{0}\" (tap, swipe, key, type, shot, quit or expect)", verb)};
    }
    return e;
}
}  // namespace

Result<InputScript> ParseInputScript(std::string_view text, std::string_view sourceName) {
    InputScript script;
    int lineNumber = 0;
    size_t pos = 0;
    // With no newline at the end, the last line sets pos to size + 1 and stops the loop. With one,
    // a last empty line is read and skipped, as happens for an empty text, which gives a script
    // without events.
    while (pos <= text.size()) {
        size_t end = text.find('\n', pos);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(pos, end - pos);
        pos = end + 1;
        ++lineNumber;
        // The cut comes before the fields are split, so a "#" within typed text or a file name
        // also ends the line.
        if (size_t hash = line.find('#'); hash != std::string_view::npos) line = line.substr(0, hash);
        // Fields does not split at a carriage return, so one left by a CRLF ending would stick to
        // the last field.
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        auto fields = Fields(line);
        if (fields.empty()) continue;
        auto fail = [&](const std::string& what) { return Error{Format("{0}:{1}: {2}", sourceName, lineNumber, what)}; };
        auto time = ParseNumber(fields[0]);
        if (!time || *time < 0) return fail(Format("bad time \"{0}\" (seconds since the start)", fields[0]));
        if (*time > MAX_SCRIPT_SECONDS)
            return fail(Format("time \"{0}\" is beyond a day of game time ({1} s)", fields[0], MAX_SCRIPT_SECONDS));
        // Equal times pass and keep file order. BeforeFrame relies on the sorting, as it stops at
        // the first event that is not due.
        if (!script.events.empty() && *time < script.events.back().time)
            return fail(Format("time {0} is before the previous event's {1}", fields[0], script.events.back().time));
        if (fields.size() < 2) return fail("missing event after the time");
        auto event = ParseEvent(fields);
        if (!event) return fail(event.ErrorText());
        ScriptEvent e = std::move(event).Value();
        e.time = *time;
        e.line = lineNumber;
        script.events.push_back(std::move(e));
    }
    return script;
}

namespace {
// The result points into kinds and holds only while that vector is unchanged. When two entries
// share a kind, the first wins.
const ScriptExpectation* KindOf(const ScriptEvent& e, const std::vector<ScriptExpectation>& kinds) {
    for (const ScriptExpectation& kind : kinds)
        if (!e.expected.empty() && e.expected[0] == kind.kind) return &kind;
    return nullptr;
}
}  // namespace

Status CheckExpectations(const InputScript& script, const std::vector<ScriptExpectation>& kinds,
                         std::string_view sourceName) {
    for (const ScriptEvent& e : script.events) {
        if (e.action != ScriptAction::Expect) continue;
        auto fail = [&](const std::string& what) { return Error{Format("{0}:{1}: {2}", sourceName, e.line, what)}; };
        const ScriptExpectation* kind = KindOf(e, kinds);
        if (!kind) {
            std::string known;
            for (const ScriptExpectation& k : kinds) known += (known.empty() ? "" : ", ") + k.kind;
            return fail(Format("unknown expectation \"{0}\" ({1})", e.expected[0], known));
        }
        // The first entry is the kind itself and does not count as a field.
        const size_t fields = e.expected.size() - 1;
        if (fields < kind->fields) return fail(Format("missing field: {0}", kind->form));
        if (fields > kind->fields) return fail(Format("too many fields: {0}", kind->form));
        if (kind->wholeNumbers)
            for (size_t i = 1; i < e.expected.size(); ++i)
                if (!ParseInt(e.expected[i])) return fail(Format("bad whole number \"{0}\": {1}", e.expected[i], kind->form));
    }
    return Success();
}

// An expectation of an unknown kind, or of one without a check function, is skipped and so counts
// as met.
std::optional<std::string> UnmetExpectation(const std::vector<ScriptEvent>& events,
                                            const std::vector<ScriptExpectation>& kinds, std::string_view sourceName) {
    for (const ScriptEvent& e : events) {
        const ScriptExpectation* kind = e.action == ScriptAction::Expect ? KindOf(e, kinds) : nullptr;
        if (!kind || !kind->check) continue;
        const std::vector<std::string> fields(e.expected.begin() + 1, e.expected.end());
        if (auto found = kind->check(fields)) {
            std::string expected;
            for (const std::string& field : e.expected) expected += (expected.empty() ? "" : " ") + field;
            return Format("{0}:{1}: expected {2}, found {3}", sourceName, e.line, expected, *found);
        }
    }
    return std::nullopt;
}

std::optional<Key> KeyFromName(std::string_view name) {
    for (auto& [key, text] : KEY_NAMES)
        if (SameIgnoringCase(name, text)) return key;
    return std::nullopt;
}

// A key without a row, such as Key::Count, gives an empty string rather than null.
const char* KeyName(Key key) {
    for (auto& [k, text] : KEY_NAMES)
        if (k == key) return text;
    return "";
}

// Blending in log2 space multiplies the ratios instead of averaging them. With ratios 0.5 and 1
// and a match of 0.5, the logs -1 and 0 blend to -0.5, a scale of about 0.707. Sizes of zero or
// less have no usable logarithm and give 1.
float ReferenceScale(const ReferenceFrame& frame, float screenWidth, float screenHeight) {
    if (frame.resolution.x <= 0 || frame.resolution.y <= 0 || screenWidth <= 0 || screenHeight <= 0) return 1;
    float lw = std::log2(screenWidth / frame.resolution.x), lh = std::log2(screenHeight / frame.resolution.y);
    float m = std::clamp(frame.matchWidthOrHeight, 0.0f, 1.0f);
    return std::exp2(lw + (lh - lw) * m);
}

// Offsets are taken from the centres, and y is subtracted because the axes point opposite ways.
// For a 1080 × 1920 frame on a 540 × 960 screen the scale is 0.5, and (0, 0) maps to x = 270 - 270
// = 0 and y = 480 + 480 = 960, the top left corner.
Vec2 ReferenceToScreen(Vec2 reference, int screenWidth, int screenHeight, const ReferenceFrame& frame) {
    const float w = static_cast<float>(screenWidth), h = static_cast<float>(screenHeight);
    const float s = ReferenceScale(frame, w, h);
    return {w * 0.5f + (reference.x - frame.resolution.x * 0.5f) * s,
            h * 0.5f - (reference.y - frame.resolution.y * 0.5f) * s};
}

InputScriptPlayer::InputScriptPlayer(InputScript script, ReferenceFrame frame)
    : m_script(std::move(script)), m_frame(frame) {}

// The set is ordered, so its first element is the lowest, and every released id is below
// m_nextFinger. With 1 and 2 in use and 1 released, the next touch gets 1, then 3.
int InputScriptPlayer::TakeFinger() {
    if (m_freeFingers.empty()) return m_nextFinger++;
    const int finger = *m_freeFingers.begin();
    m_freeFingers.erase(m_freeFingers.begin());
    return finger;
}

// The order of steps matters: older touches and keys are served before new events start, so a
// press from this call is released by a later one at the earliest. Once quit has been reached,
// further calls inject nothing and return empty actions.
InputScriptPlayer::FrameActions InputScriptPlayer::BeforeFrame(double time, int screenWidth, int screenHeight) {
    FrameActions actions;
    if (m_quit) return actions;
    auto toScreen = [&](Vec2 p) { return ReferenceToScreen(p, screenWidth, screenHeight, m_frame); };

    // Touches and keys pressed on earlier frames move or let go (in one pass: many may end at once).
    std::erase_if(m_touches, [&](const ActiveTouch& touch) {
        // A tap has no duration or hold, so it ends on the next call. A swipe at 1.0 with duration
        // 0.15 and hold 0.1 ends on the first frame that reaches 1.25.
        if (time + TIME_TOLERANCE >= touch.start + touch.duration + touch.hold) {
            Input::InjectTouchEnded(touch.finger, toScreen(touch.to));
            // Freed before the event loop below, so a touch that starts in this same frame can
            // take the id.
            m_freeFingers.insert(touch.finger);
            return true;
        }
        // At 1.05 a swipe from 1.0 lasting 0.15 is a third of the way. During the hold u exceeds 1
        // and the clamp keeps the touch at its end; a zero duration goes straight there without
        // dividing.
        const float u = touch.duration > 0 ? static_cast<float>((time - touch.start) / touch.duration) : 1.0f;
        Input::InjectTouchMoved(touch.finger, toScreen(Vec2::Lerp(touch.from, touch.to, std::clamp(u, 0.0f, 1.0f))));
        return false;
    });
    // Releases go in before this frame's presses, so a key scripted on two successive frames goes
    // up and then down again.
    for (Key key : m_keysDown) Input::InjectKeyUp(key);
    m_keysDown.clear();

    for (; m_next < m_script.events.size() && m_script.events[m_next].time <= time + TIME_TOLERANCE; ++m_next) {
        const ScriptEvent& e = m_script.events[m_next];
        switch (e.action) {
            case ScriptAction::Tap:
            case ScriptAction::Swipe: {
                const bool swipe = e.action == ScriptAction::Swipe;
                // The touch starts at its scripted time, not the frame's, so a swipe that lands on
                // a late frame still ends on schedule.
                ActiveTouch touch{TakeFinger(), e.from, e.to, e.time, swipe ? e.duration : 0, swipe ? e.hold : 0};
                Input::InjectTouchBegan(touch.finger, toScreen(e.from));
                m_touches.push_back(touch);
                break;
            }
            case ScriptAction::Key:
                // The modifier goes down before the key, so it is already held when the key
                // arrives.
                if (e.with != Key::Count) {
                    Input::InjectKeyDown(e.with);
                    m_keysDown.push_back(e.with);
                }
                Input::InjectKeyDown(e.key);
                m_keysDown.push_back(e.key);
                break;
            case ScriptAction::Type: Input::InjectText(e.text); break;
            case ScriptAction::Shot: actions.shots.push_back(e.file); break;
            case ScriptAction::Expect: actions.expectations.push_back(e); break;
            case ScriptAction::Quit:
                // Shots and expectations gathered earlier in this frame are still returned, while
                // events after the quit are never played.
                actions.quit = m_quit = true;
                return actions;
        }
    }
    return actions;
}

// Playing the last event is not enough after a press: one more BeforeFrame must release it. An
// empty script is finished from the start.
bool InputScriptPlayer::Finished() const {
    return m_quit || (m_next == m_script.events.size() && m_touches.empty() && m_keysDown.empty());
}

}  // namespace engine
