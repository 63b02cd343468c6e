#include "stagedata/LevelFile.h"

#include <charconv>
#include <cmath>
#include <initializer_list>
#include <limits>
#include <system_error>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/core/Text.h"
#include "stagedata/LevelFileFields.h"

// Writing the level file: every key of a record, in the records' field order, on one line.
namespace cheesepot {
namespace {

using level_file::Field;
using nlohmann::json;

void WriteText(std::string& out, const std::string& text) {
    // ';' separates entries, so inside a text it goes out as its JSON escape.
    std::string quoted = json(text).dump(-1, ' ', false, json::error_handler_t::replace);
    for (char c : quoted) {
        if (c == LevelFile::ENTRY_SEPARATOR)
            out += "\\u003b";
        else
            out += c;
    }
}

void WriteOptionalText(std::string& out, const std::optional<std::string>& text) {
    if (text)
        WriteText(out, *text);
    else
        out += "null";
}

// The key of a field, after a ',' unless it is the first of its object.
void WriteKey(std::string& out, Field field, bool first = false) {
    if (!first) out += ',';
    out += '"';
    out += level_file::FieldName(field);
    out += "\":";
}

void WriteFloat(std::string& out, float value) { out += LevelFile::FormatFloat(value); }

// An object of the components x, y (, z, w), as many as values holds.
void WriteComponents(std::string& out, std::initializer_list<float> values) {
    constexpr Field AXES[] = {Field::X, Field::Y, Field::Z, Field::W};
    out += '{';
    const Field* axis = AXES;
    for (float value : values) {
        WriteKey(out, *axis, axis == AXES);
        WriteFloat(out, value);
        ++axis;
    }
    out += '}';
}

void WriteVec2(std::string& out, Field field, engine::Vec2 v) {
    WriteKey(out, field);
    WriteComponents(out, {v.x, v.y});
}

// Opens a placement record with the keys every one begins with: id, position.
template <class Record>
void WriteIdAndPosition(std::string& out, const Record& r) {
    out += '{';
    WriteKey(out, Field::Id, true);
    WriteOptionalText(out, r.id);
    WriteVec2(out, Field::Position, r.position);
}

template <class Placement>
void WritePlacement(std::string& out, const Placement& p) {
    WriteIdAndPosition(out, p);
    WriteVec2(out, Field::Scale, p.scale);
    out += '}';
}

// The keys an ingredient and an obstacle share, in table order: id, position, rotation, scale.
template <class Placed>
void WritePlacedFields(std::string& out, const Placed& d) {
    WriteIdAndPosition(out, d);
    WriteKey(out, Field::Rotation);
    WriteComponents(out, {d.rotation.x, d.rotation.y, d.rotation.z, d.rotation.w});
    WriteVec2(out, Field::Scale, d.scale);
}

void WriteIngredient(std::string& out, const IngredientData& d) {
    WritePlacedFields(out, d);
    out += '}';
}

void WriteObstacle(std::string& out, const ObstacleData& d) {
    WritePlacedFields(out, d);
    WriteKey(out, Field::RotateDirection);
    out += std::to_string(static_cast<int>(d.rotateDirection));
    WriteKey(out, Field::RotatingSpeed);
    WriteFloat(out, d.rotatingSpeed);
    out += '}';
}

template <class Item, class WriteItem>
void WriteList(std::string& out, Field field, const std::vector<Item>& items, WriteItem writeItem) {
    WriteKey(out, field);
    out += '[';
    for (size_t i = 0; i < items.size(); ++i) {
        if (i > 0) out += ',';
        writeItem(out, items[i]);
    }
    out += ']';
}

// True when text reads back to value both as a float and as a double narrowed to float.
bool ReadsBackTo(std::string_view text, float value) {
    const char* end = text.data() + text.size();
    float asFloat = 0;
    double asDouble = 0;
    auto f = std::from_chars(text.data(), end, asFloat);
    auto d = std::from_chars(text.data(), end, asDouble);
    return f.ec == std::errc() && f.ptr == end && d.ec == std::errc() && d.ptr == end && asFloat == value &&
           static_cast<float>(asDouble) == value;
}

}  // namespace

std::string LevelFile::FormatFloat(float value) {
    if (!std::isfinite(value)) {
        engine::Log::Warning(engine::Format("Level file: a number that JSON cannot hold ({0}) is written as 0", value));
        return "0";
    }
    if (value == 0) return std::signbit(value) ? "-0.0" : "0";
    char buffer[64];
    auto shortest = std::to_chars(buffer, buffer + sizeof buffer, value);
    std::string_view text(buffer, static_cast<size_t>(shortest.ptr - buffer));
    if (ReadsBackTo(text, value)) return std::string(text);
    // A reader that goes through a double can round the shortest text to the neighbouring float
    // (it happens for a single magnitude); nine significant digits always read back.
    for (int precision = 1; precision <= std::numeric_limits<float>::max_digits10; ++precision) {
        auto longer = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, precision);
        text = std::string_view(buffer, static_cast<size_t>(longer.ptr - buffer));
        if (ReadsBackTo(text, value)) return std::string(text);
    }
    return std::string(text);
}

std::string LevelFile::WriteEntry(const LevelData& d) {
    std::string out;
    out.reserve(512);
    out += '{';
    WriteKey(out, Field::LevelNumber, true);
    out += std::to_string(d.levelNumber);
    WriteList(out, Field::ListCheeseSourceData, d.listCheeseSourceData, WritePlacement<CheeseSourceData>);
    WriteList(out, Field::ListPotTargetData, d.listPotTargetData, WritePlacement<PotTargetData>);
    WriteList(out, Field::ListObstacleData, d.listObstacleData, WriteObstacle);
    WriteList(out, Field::ListIngredientData, d.listIngredientData, WriteIngredient);
    WriteList(out, Field::ListHandTutorialData, d.listHandTutorialData, WriteObstacle);
    WriteKey(out, Field::ScoreString);
    WriteOptionalText(out, d.scoreString);
    WriteKey(out, Field::BackgroundColor);
    WriteText(out, d.backgroundColor);
    WriteKey(out, Field::OpenningText);
    WriteText(out, d.openningText);
    WriteKey(out, Field::TutorialText);
    WriteOptionalText(out, d.tutorialText);
    out += '}';
    return out;
}

std::string LevelFile::WriteFile(const std::vector<LevelData>& records) {
    std::string out;
    for (size_t i = 0; i < records.size(); ++i) {
        if (i > 0) {
            out += ENTRY_SEPARATOR;
            out += '\n';
        }
        out += WriteEntry(records[i]);
    }
    return out;
}

}  // namespace cheesepot
