// Settings reader: any store file loads without a crash, keeps only values of the right type, and
// a change made after loading it reads back after a reload.
#include <stdlib.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "FuzzCheck.h"
#include "engine/core/Log.h"
#include "engine/platform/Settings.h"

namespace {
namespace fs = std::filesystem;

// One scratch folder per run, in memory when the system has one.
const fs::path& Folder() {
    static const fs::path folder = [] {
        std::string pattern = (fs::exists("/dev/shm") ? fs::path("/dev/shm") : fs::temp_directory_path()) /
                              "cheesepot-fuzz-XXXXXX";
        FUZZ_CHECK(mkdtemp(pattern.data()) != nullptr);
        engine::Log::SetEcho(false);
        engine::Settings::DeclareIntKeys([](std::string_view key) { return key.ends_with("_cleared"); });
        return fs::path(pattern);
    }();
    return folder;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const fs::path file = Folder() / "settings.json";
    for (const auto& entry : fs::directory_iterator(Folder())) fs::remove_all(entry.path());
    std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));

    engine::Settings::UseFile(file);
    FUZZ_CHECK(engine::Settings::GetInt("stage_1_level_0_cleared", -7) == -7 ||
               engine::Settings::HasKey("stage_1_level_0_cleared"));
    FUZZ_CHECK(engine::Settings::GetString("stage_1_level_0_cleared", "none") == "none");
    engine::Settings::SetInt("largest_cleared_stage", 12);
    engine::Settings::UseFile(file);
    FUZZ_CHECK(engine::Settings::GetInt("largest_cleared_stage") == 12);
    engine::Log::Clear();
    return 0;
}
