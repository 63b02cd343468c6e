// The platform's process-wide state: path overrides, the data folder and the settings store in
// it (file and contents), resource overrides, whether writes wait for the disk, the link
// opener's record and launch switch, the installed share sheet and the texts' language.
#include <filesystem>
#include <system_error>

#include "engine/platform/LinkOpener.h"
#include "engine/platform/Paths.h"
#include "engine/platform/Resources.h"
#include "engine/platform/Settings.h"
#include "engine/platform/ShareSheet.h"
#include "engine/platform/Translation.h"
#include "support/ServiceGuard.h"

namespace {
void EmptyFolder(const std::filesystem::path& folder) {
    if (folder.empty()) return;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec))
        std::filesystem::remove_all(entry.path(), ec);
}

[[maybe_unused]] const bool REGISTERED = test_support::AddRestoreStep(CHEESEPOT_GUARD_LEVEL, [] {
    engine::Paths::SetPersistentDataPath({});
    engine::Paths::SetAssetPath({});
    EmptyFolder(test_support::ScratchDataFolder());
    engine::Settings::UseFile({});
    engine::Resources::ClearOverrides();
    engine::SetWritesWaitForDisk(true);
    engine::LinkOpener::WaitForOpeners();
    engine::LinkOpener::ResetRecord();
    engine::LinkOpener::SetLaunchEnabled(true);
    engine::ShareSheet::Install(nullptr);
    engine::Translation::Reset();
});
}  // namespace
