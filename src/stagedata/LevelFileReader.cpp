/*
 * Turns level file text into LevelData records, one entry between separators at a time.
 * EntryReader receives the parser's events and keeps a stack with one frame per open object or
 * list, each pointing into the record being filled; the top frame and its last key decide where
 * the next value goes. An event that returns false stops the parse and leaves its reason in
 * m_problem, which ParseEntry hands back as an error. ParseAll and FindStage log such an entry
 * with its position and go on with the next one, so one bad record does not cost the others.
 */
#include "stagedata/LevelFile.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <initializer_list>
#include <limits>
#include <system_error>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/core/Text.h"
#include "stagedata/LevelFileFields.h"

// Reading the level file. Entries are read with nlohmann's event parser straight into the
// records: no JSON tree is built, and floats are converted once, from their text, to the nearest
// 32-bit value.
namespace cheesepot {
namespace {

using level_file::Field;
using level_file::FieldName;
using nlohmann::json;

// What a frame on the reader's stack stands for. List serves every array of records, with the kind
// of its items kept in Frame::element; Skip stands for the whole value of a key the enclosing
// object does not know.
enum class Kind { Level, CheeseSource, Pot, Ingredient, Obstacle, Vec2, Quat, List, Skip };

// The fields each kind of object knows; any other key is skipped with its value.
Field FieldOf(Kind kind, std::string_view key) {
    auto is = [&](Field f) { return key == FieldName(f); };
    auto first = [&](std::initializer_list<Field> fields) {
        for (Field f : fields)
            if (is(f)) return f;
        // Unknown and not None: Enter and Scalar let a value pass only when its field is Unknown,
        // so returning None here would make an extra key fail the whole entry.
        return Field::Unknown;
    };
    switch (kind) {
        case Kind::Level:
            return first({Field::LevelNumber, Field::ListCheeseSourceData, Field::ListPotTargetData,
                          Field::ListObstacleData, Field::ListIngredientData, Field::ListHandTutorialData,
                          Field::ScoreString, Field::BackgroundColor, Field::OpenningText, Field::TutorialText});
        case Kind::CheeseSource:
        case Kind::Pot: return first({Field::Id, Field::Position, Field::Scale});
        case Kind::Ingredient: return first({Field::Id, Field::Position, Field::Rotation, Field::Scale});
        case Kind::Obstacle:
            return first({Field::Id, Field::Position, Field::Rotation, Field::Scale, Field::RotateDirection,
                          Field::RotatingSpeed});
        case Kind::Vec2: return first({Field::X, Field::Y});
        case Kind::Quat: return first({Field::X, Field::Y, Field::Z, Field::W});
        // Neither kind is asked for keys: an array has none, and key() returns early inside a
        // skipped value.
        case Kind::List:
        case Kind::Skip: break;
    }
    return Field::Unknown;
}

// One open object or array: what it is, what it fills, and where the reader is inside it.
struct Frame {
    Kind kind;
    // Untyped because frames point at different records; kind says what to cast it back to. For a
    // List it is the vector itself, whose item type must match element. Null for Skip.
    void* target = nullptr;
    Field field = Field::None;  // objects: the member being read
    Kind element = Kind::Skip;  // lists: the kind of their items
    size_t count = 0;           // lists: items begun so far; skipped values: nesting depth
};

// The frames hold raw pointers into m_level, also into its vectors. That holds up because a list
// grows only when its next item begins, and by then the frame of the item before it has been
// popped.
class EntryReader final : public nlohmann::json_sax<json> {
public:
    // Known data nests at most four frames deep (record, list, item, vector or rotation), and a
    // skipped value adds one more however deep it goes, so eight places spare the stack any
    // regrowth.
    explicit EntryReader(LevelData& level) : m_level(level) { m_stack.reserve(8); }

    // Set when the entry was unreadable.
    const std::string& Problem() const { return m_problem; }

    // Null clears the three optional texts, which also undoes an earlier value when a key is
    // repeated. For any other known field it is an error, such as "expected an object, got null"
    // for a scale.
    bool null() override {
        if (Skipping()) return true;
        if (Field f = CurrentField(); f == Field::Id || f == Field::ScoreString || f == Field::TutorialText) {
            OptionalText(f)->reset();
            return true;
        }
        return Scalar("null");
    }
    // Skipping has to be asked first here and in the other events: a Skip frame has no field of
    // its own, so Scalar would report an error for a value that is meant to be ignored.
    bool boolean(bool) override { return Skipping() || Scalar("boolean"); }
    bool number_integer(number_integer_t v) override { return Skipping() || Whole(v, static_cast<float>(v)); }
    bool number_unsigned(number_unsigned_t v) override {
        // Capped before the cast because a larger value would turn negative: 18446744073709551615
        // would become -1 and pass as a levelNumber. Capped, it still fails the int range check in
        // Whole. The float is made from the uncapped value, so float fields lose nothing.
        constexpr auto MAX = static_cast<number_unsigned_t>(std::numeric_limits<std::int64_t>::max());
        return Skipping() || Whole(static_cast<std::int64_t>(std::min(v, MAX)), static_cast<float>(v));
    }
    // Called for numbers written with a fraction or an exponent, and for integers too large for 64
    // bits. The raw text is converted again because going through the double v would round twice
    // and could end on a neighbouring float.
    bool number_float(number_float_t v, const string_t& raw) override {
        if (Skipping()) return true;
        if (float* target = FloatTarget()) {
            float f = 0;
            auto [stop, ec] = std::from_chars(raw.data(), raw.data() + raw.size(), f);
            // Texts beyond float's smallest steps come through the double the parser made.
            if (ec != std::errc() || stop != raw.data() + raw.size()) f = static_cast<float>(v);
            // A number such as 1e39 is a fine double but too large for a float, so it is refused
            // here instead of being stored as infinity. One too small, such as 1e-50, simply
            // becomes 0.
            if (!std::isfinite(f)) return Fail("out of the range of a 32-bit float");
            *target = f;
            return true;
        }
        // An int field wants an integer token, so a levelNumber of 3.0 is refused although its
        // value is whole.
        if (IsIntField()) return Expected("an integer", "number");
        return Scalar("number");
    }
    bool string(string_t& v) override {
        if (Skipping()) return true;
        Field f = CurrentField();
        if (v.size() > LevelFile::MAX_TEXT_BYTES && f != Field::Unknown)
            return Fail(engine::Format("a text of {0} bytes, more than {1}", v.size(), LevelFile::MAX_TEXT_BYTES));
        if (f == Field::Id || f == Field::ScoreString || f == Field::TutorialText) {
            *OptionalText(f) = v;
            return true;
        }
        // These two are plain strings with no absent state, which is why null() does not accept
        // them.
        if (f == Field::BackgroundColor || f == Field::OpenningText) {
            (f == Field::BackgroundColor ? m_level.backgroundColor : m_level.openningText) = v;
            return true;
        }
        return Scalar("string");
    }
    bool binary(binary_t&) override { return Skipping() || Scalar("binary"); }

    bool start_object(std::size_t) override {
        if (m_stack.empty()) {
            if (m_started) return Fail("unexpected value");
            m_started = true;
            m_stack.push_back({Kind::Level, &m_level});
            return true;
        }
        // Must come before the field is looked at. Scalar would accept an object under an unknown
        // key without opening a frame, and the matching end_object would then pop the enclosing
        // record.
        if (Enter()) return true;
        Frame& top = m_stack.back();
        if (top.kind == Kind::List) {
            // Counted before the item is read, so while the second item is open count is 2 and
            // Fail names it [1].
            ++top.count;
            void* item = nullptr;
            switch (top.element) {
                case Kind::CheeseSource: item = &Emplace<CheeseSourceData>(top.target); break;
                case Kind::Pot: item = &Emplace<PotTargetData>(top.target); break;
                case Kind::Ingredient: item = &Emplace<IngredientData>(top.target); break;
                case Kind::Obstacle: item = &Emplace<ObstacleData>(top.target); break;
                default: return Fail("unexpected object");
            }
            // The item was appended with its defaults already in place, so a key missing from the
            // object needs no further handling.
            m_stack.push_back({top.element, item});
            return true;
        }
        switch (top.field) {
            // FieldOf sets these fields only for kinds that have them, so the target lookups need
            // no check of their own. The vector is not reset first: a component left out keeps the
            // value it had.
            case Field::Position: return Push(Kind::Vec2, VectorTarget(Field::Position));
            case Field::Scale: return Push(Kind::Vec2, VectorTarget(Field::Scale));
            case Field::Rotation: return Push(Kind::Quat, RotationTarget());
            default: return Scalar("object");
        }
    }
    bool key(string_t& v) override {
        if (Skipping()) return true;
        Frame& top = m_stack.back();
        // The same key can be known in one kind of object and not in another: rotation is read for
        // an obstacle but ignored with its value for a pot. The field stays set while a nested
        // value is open, which lets Fail rebuild the path.
        top.field = FieldOf(top.kind, v);
        return true;
    }
    bool end_object() override { return Leave(); }

    bool start_array(std::size_t) override {
        if (m_stack.empty()) return NotAnObject("array");
        if (Enter()) return true;
        // An array directly inside a list is never valid; it is counted first so that the error
        // carries its index.
        if (m_stack.back().kind == Kind::List) {
            ++m_stack.back().count;
            return Expected("an object", "array");
        }
        Kind element;
        void* list;
        switch (m_stack.back().field) {
            case Field::ListCheeseSourceData:
                // Each list is emptied when its array opens, so a repeated key replaces the
                // earlier list instead of adding to it.
                element = Kind::CheeseSource, list = Cleared(m_level.listCheeseSourceData);
                break;
            case Field::ListPotTargetData: element = Kind::Pot, list = Cleared(m_level.listPotTargetData); break;
            case Field::ListObstacleData: element = Kind::Obstacle, list = Cleared(m_level.listObstacleData); break;
            case Field::ListIngredientData:
                element = Kind::Ingredient, list = Cleared(m_level.listIngredientData);
                break;
            case Field::ListHandTutorialData:
                // Hand tutorial items have the same form as obstacles, so they share that kind and
                // its fields.
                element = Kind::Obstacle, list = Cleared(m_level.listHandTutorialData);
                break;
            default: return Scalar("array");
        }
        m_stack.push_back({Kind::List, list, Field::None, element});
        return true;
    }
    bool end_array() override { return Leave(); }

    // Called by the parser for malformed text. A reason already noted is kept, as it names the
    // field. The library's own prefix, such as "[json.exception.parse_error.101] ", is cut off so
    // that the log line starts with the plain message.
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception& e) override {
        if (!m_problem.empty()) return false;
        std::string_view what = e.what();
        if (auto close = what.find("] "); what.starts_with("[json.exception") && close != std::string_view::npos)
            what.remove_prefix(close + 2);
        m_problem = engine::Format("not valid JSON ({0})", what);
        return false;
    }

private:
    // The cast is unchecked: T must be the item type of the vector behind list, as fixed by the
    // element kind chosen in start_array. The reference is good only until the next item is
    // appended.
    template <class T>
    static T& Emplace(void* list) {
        return static_cast<std::vector<T>*>(list)->emplace_back();
    }
    template <class T>
    static void* Cleared(std::vector<T>& list) {
        list.clear();
        return &list;
    }

    bool Skipping() const { return !m_stack.empty() && m_stack.back().kind == Kind::Skip; }
    // None for a list, whose items have no key, and before the record has opened; both then fall
    // through the field checks of the callers.
    Field CurrentField() const {
        if (m_stack.empty() || m_stack.back().kind == Kind::List) return Field::None;
        return m_stack.back().field;
    }

    // Opens a nested object or array: inside a skipped value, or as the value of an unknown key.
    bool Enter() {
        // A skipped value uses a single frame that counts open brackets. For an unknown key
        // holding {"a":[1]} the count goes 1 at the brace, 2 at the bracket, back to 1, then 0,
        // where Leave pops the frame.
        if (Skipping()) {
            ++m_stack.back().count;
            return true;
        }
        if (CurrentField() == Field::Unknown) {
            m_stack.push_back({Kind::Skip, nullptr, Field::None, Kind::Skip, 1});
            return true;
        }
        return false;
    }
    bool Leave() {
        if (m_stack.empty()) return true;
        // Only the bracket that opened the skipped value brings the count to 0; inner ones leave
        // the frame in place, and with it the skipping.
        if (m_stack.back().kind == Kind::Skip && --m_stack.back().count > 0) return true;
        m_stack.pop_back();
        return true;
    }
    bool Push(Kind kind, void* target) {
        m_stack.push_back({kind, target});
        return true;
    }

    // Call only for Id, ScoreString or TutorialText. The last two belong to the record itself,
    // while an id belongs to the item on top of the stack; the default case is the obstacle, the
    // one other kind with an id.
    std::optional<std::string>* OptionalText(Field f) {
        Frame& top = m_stack.back();
        if (f == Field::ScoreString) return &m_level.scoreString;
        if (f == Field::TutorialText) return &m_level.tutorialText;
        switch (top.kind) {
            case Kind::CheeseSource: return &static_cast<CheeseSourceData*>(top.target)->id;
            case Kind::Pot: return &static_cast<PotTargetData*>(top.target)->id;
            case Kind::Ingredient: return &static_cast<IngredientData*>(top.target)->id;
            default: return &static_cast<ObstacleData*>(top.target)->id;
        }
    }

    engine::Vec2* VectorTarget(Field f) {
        Frame& top = m_stack.back();
        // Generic so that one line serves all four record types, which need only share the member
        // names position and scale.
        auto pick = [f](auto* record) { return f == Field::Position ? &record->position : &record->scale; };
        switch (top.kind) {
            case Kind::CheeseSource: return pick(static_cast<CheeseSourceData*>(top.target));
            case Kind::Pot: return pick(static_cast<PotTargetData*>(top.target));
            case Kind::Ingredient: return pick(static_cast<IngredientData*>(top.target));
            default: return pick(static_cast<ObstacleData*>(top.target));
        }
    }
    engine::Quat* RotationTarget() {
        Frame& top = m_stack.back();
        if (top.kind == Kind::Ingredient) return &static_cast<IngredientData*>(top.target)->rotation;
        return &static_cast<ObstacleData*>(top.target)->rotation;
    }

    // Null means the current field does not hold a float, and callers then try the other types.
    float* FloatTarget() {
        if (m_stack.empty()) return nullptr;
        Frame& top = m_stack.back();
        switch (top.field) {
            case Field::X:
            case Field::Y:
            case Field::Z:
            case Field::W: {
                // Relies on X, Y, Z and W standing next to each other in this order in Field: Z
                // lies two after X and so picks q->z. A Vec2 frame knows only x and y, so i is 0
                // or 1 there.
                int i = static_cast<int>(top.field) - static_cast<int>(Field::X);
                if (top.kind == Kind::Vec2)
                    return i == 0 ? &static_cast<engine::Vec2*>(top.target)->x
                                  : &static_cast<engine::Vec2*>(top.target)->y;
                auto* q = static_cast<engine::Quat*>(top.target);
                return i == 0 ? &q->x : i == 1 ? &q->y : i == 2 ? &q->z : &q->w;
            }
            case Field::RotatingSpeed: return &static_cast<ObstacleData*>(top.target)->rotatingSpeed;
            default: return nullptr;
        }
    }
    bool IsIntField() const { return CurrentField() == Field::LevelNumber || CurrentField() == Field::RotateDirection; }

    // An integer token, as a 64-bit value (larger ones clamped) and as the nearest float.
    bool Whole(std::int64_t v, float asFloat) {
        // A float may be written without a fraction, so the integer token 2 is as good as 2.0 for
        // a scale.
        if (float* target = FloatTarget()) {
            *target = asFloat;
            return true;
        }
        if (!IsIntField()) return Scalar("number");
        // Checked while still 64 bits wide: 3000000000 would not survive the cast to int and could
        // pass as some other stage.
        if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max())
            return Fail("out of the range of an int");
        if (CurrentField() == Field::LevelNumber) {
            m_level.levelNumber = static_cast<int>(v);
            return true;
        }
        // 0 runs right and any other value left, as the belt reads it, so that every entry the
        // stage count takes in is also found by a lookup.
        static_cast<ObstacleData*>(m_stack.back().target)->rotateDirection =
            v == static_cast<int>(RotateDirection::Right) ? RotateDirection::Right : RotateDirection::Left;
        return true;
    }

    // A value of the named JSON type where the current field wants another one (or, for an unknown
    // key, any scalar, which is ignored).
    bool Scalar(const char* got) {
        if (m_stack.empty()) return NotAnObject(got);
        Frame& top = m_stack.back();
        if (top.kind == Kind::List) {
            // Counted like a proper item, so a list holding just the number 5 is reported at [0].
            ++top.count;
            return Expected("an object", got);
        }
        switch (top.field) {
            case Field::Unknown: return true;
            case Field::LevelNumber:
            case Field::RotateDirection: return Expected("an integer", got);
            case Field::X:
            case Field::Y:
            case Field::Z:
            case Field::W:
            case Field::RotatingSpeed: return Expected("a number", got);
            case Field::Id:
            case Field::ScoreString:
            case Field::TutorialText:
            case Field::BackgroundColor:
            case Field::OpenningText: return Expected("a string", got);
            case Field::Position:
            case Field::Scale:
            case Field::Rotation: return Expected("an object", got);
            // The fields left over are the five lists, which all want an array.
            default: return Expected("an array", got);
        }
    }

    // Does not go through Fail, since with no frame open there is no field to name.
    bool NotAnObject(const char* got) {
        m_problem = engine::Format("not a JSON object (got {0})", got);
        return false;
    }
    bool Expected(const char* wanted, const char* got) {
        return Fail(engine::Format("expected {0}, got {1}", wanted, got));
    }

    // Names the field being read, from the record down: "listObstacleData[1].scale.x".
    bool Fail(std::string_view problem) {
        std::string path;
        // For the x of the second obstacle's scale the stack is record, list, obstacle, vector.
        // They add "listObstacleData", "[1]" (count 2 less one), ".scale" and ".x" in turn.
        for (const Frame& frame : m_stack) {
            if (frame.kind == Kind::List) {
                path += engine::Format("[{0}]", frame.count - 1);
            } else if (frame.field != Field::None) {
                if (!path.empty()) path += '.';
                path += FieldName(frame.field);
            }
        }
        m_problem = engine::Format("field {0}: {1}", path, problem);
        return false;
    }

    // Filled in place while parsing, so after a failure it is left half filled; it must outlive
    // the reader.
    LevelData& m_level;
    std::vector<Frame> m_stack;
    bool m_started = false;
    std::string m_problem;
};

}  // namespace

// The views point into text, which must stay alive and unchanged while they are used.
std::vector<std::string_view> LevelFile::SplitEntries(std::string_view text) {
    return engine::SplitViews(text, ENTRY_SEPARATOR);
}

// Looks at separators alone and parses nothing, so unreadable entries count as well.
int LevelFile::CountEntries(std::string_view text) {
    int count = 1;
    for (char c : text)
        if (c == ENTRY_SEPARATOR) ++count;
    return count;
}

engine::Result<LevelData> LevelFile::ParseEntry(std::string_view entry) {
    LevelData level;
    EntryReader reader(level);
    bool read = json::sax_parse(entry.begin(), entry.end(), &reader);
    // The reader's own reason comes first because it says what went wrong and where; the plain
    // message below covers a parse that failed without leaving one. In both cases the partly
    // filled record is dropped.
    if (!reader.Problem().empty()) return engine::Error{reader.Problem()};
    if (!read) return engine::Error{"not valid JSON"};
    return level;
}

std::string LevelFile::SkippedEntryMessage(int position, std::string_view reason) {
    return engine::Format("Level file entry {0} skipped: {1}", position, reason);
}

std::vector<LevelData> LevelFile::ParseAll(std::string_view text) {
    std::vector<LevelData> records;
    int position = 0;
    for (std::string_view entry : SplitEntries(text)) {
        // Raised before parsing so that skipped entries keep their place: if the second of three
        // is bad, the third is still position 3.
        ++position;
        auto record = ParseEntry(entry);
        if (!record) {
            engine::Log::Error(SkippedEntryMessage(position, record.ErrorText()));
            continue;
        }
        records.push_back(std::move(record).Value());
    }
    return records;
}

std::optional<LevelData> LevelFile::FindStage(std::string_view text, int globalStageIndex) {
    int position = 0;
    size_t start = 0;
    // Walks the entries in place so that nothing after the match is looked at.
    while (start <= text.size()) {
        // For "a;b" the first round takes 0 to 1 and moves start to 2; the second finds no
        // separator, takes 2 to 3 and stops. The loop condition allows start to equal the size so
        // that what follows a final ';' is still an entry, as in SplitEntries.
        size_t at = text.find(ENTRY_SEPARATOR, start);
        size_t stop = at == std::string_view::npos ? text.size() : at;
        ++position;
        auto record = ParseEntry(text.substr(start, stop - start));
        if (!record) {
            engine::Log::Error(SkippedEntryMessage(position, record.ErrorText()));
        } else if (record->levelNumber == globalStageIndex) {
            return std::move(record).Value();
        }
        if (at == std::string_view::npos) break;
        start = at + 1;
    }
    return std::nullopt;
}

}  // namespace cheesepot
