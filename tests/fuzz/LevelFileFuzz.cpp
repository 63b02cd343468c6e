// Level-file reader: any bytes read without a crash; every record read writes back to text that
// reads as the same record and writes the same text again.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "FuzzCheck.h"
#include "engine/core/Log.h"
#include "stagedata/LevelFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool quiet = (engine::Log::SetEcho(false), true);
    (void)quiet;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    for (std::string_view entry : cheesepot::LevelFile::SplitEntries(text)) {
        auto record = cheesepot::LevelFile::ParseEntry(entry);
        if (!record) continue;
        const std::string written = cheesepot::LevelFile::WriteEntry(*record);
        FUZZ_CHECK(written.find(cheesepot::LevelFile::ENTRY_SEPARATOR) == std::string::npos);
        auto again = cheesepot::LevelFile::ParseEntry(written);
        FUZZ_CHECK(again.Ok());
        FUZZ_CHECK(*again == *record);
        FUZZ_CHECK(cheesepot::LevelFile::WriteEntry(*again) == written);
    }
    auto records = cheesepot::LevelFile::ParseAll(text);
    FUZZ_CHECK(static_cast<int>(records.size()) <= cheesepot::LevelFile::CountEntries(text));
    engine::Log::Clear();
    return 0;
}
