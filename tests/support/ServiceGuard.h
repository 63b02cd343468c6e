#pragma once
// The guard of the process-wide services, one per test binary (ServiceGuard.cpp). Before and
// after every test it runs the restore step of each module the binary links, so that every test
// starts from the services' starting state whatever the test before it changed. Each module's
// step is in support/guard/<module>.cpp; the build adds the steps of the modules a binary links.
//
// For the whole run the user's data folder is a scratch folder, so that no test, even one that
// drops every override, writes into the real one.
#include <filesystem>

namespace test_support {

using RestoreStep = void (*)();

// Adds one module's restore step; steps of higher levels run first. A module's level is its
// place in the module stack: the build gives each guard/<module>.cpp the index of its module's
// declaration in CMakeLists.txt as CHEESEPOT_GUARD_LEVEL.
bool AddRestoreStep(int level, RestoreStep step);

// The scratch folder that stands in for the user's data folder.
const std::filesystem::path& ScratchDataFolder();

}  // namespace test_support
