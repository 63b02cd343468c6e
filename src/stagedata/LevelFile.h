#pragma once
// The level file: stage records as compact JSON objects separated by ';'. The file has no escape
// of its own, so a literal ';' inside a text would cut its record in two; the writer puts one as
// the JSON escape \u003b instead. Reading accepts keys in any order, ignores unknown keys and
// gives a missing key its default; a value of the wrong type makes the whole record unreadable.
// Writing puts every key, in the records' field order, on one line per record.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Result.h"
#include "stagedata/LevelData.h"

namespace cheesepot {

class LevelFile {
public:
    static constexpr char ENTRY_SEPARATOR = ';';
    // The longest text a record holds (an id, a score string, a colour, the opening or tutorial
    // text), in bytes; the shipped ones are below 100. A longer one makes its entry unreadable.
    static constexpr size_t MAX_TEXT_BYTES = 4096;

    // Splits at every ';', keeping empty entries: "a;;b" gives three, "" gives one.
    static std::vector<std::string_view> SplitEntries(std::string_view text);
    // Number of entries: one more than the number of ';'.
    static int CountEntries(std::string_view text);

    // One entry (surrounding white space allowed). Errors name the field that failed, with list
    // items counted from 0, e.g. "field listObstacleData[1].scale.x: expected a number, got string".
    // An absent text is written as null and null reads as absent.
    static engine::Result<LevelData> ParseEntry(std::string_view entry);

    // Every readable record of a file, in file order. An unreadable entry is skipped with an error
    // line naming its position (from 1) and the reason.
    static std::vector<LevelData> ParseAll(std::string_view text);
    // The first record in file order whose levelNumber is globalStageIndex; entries after it are
    // not parsed. Unreadable entries before it are skipped and logged as in ParseAll.
    static std::optional<LevelData> FindStage(std::string_view text, int globalStageIndex);

    // One record as a single line of compact JSON.
    static std::string WriteEntry(const LevelData& record);
    // Records joined by ";\n": a line feed before every entry but the first, no trailing ';'.
    static std::string WriteFile(const std::vector<LevelData>& records);

    // Shortest decimal text that reads back to the same 32-bit float, also through a reader that
    // parses into a double first; -0 keeps its sign ("-0.0"). NaN and infinities, which JSON
    // cannot hold, are written as 0 with a warning.
    static std::string FormatFloat(float value);

    // The error line for an unreadable entry at a 1-based position.
    static std::string SkippedEntryMessage(int position, std::string_view reason);
};

}  // namespace cheesepot
