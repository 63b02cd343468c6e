/*
 * Collects restore steps while static objects are initialized, then runs them around the test run
 * and around each test. The environment sets up the scratch folder and its variable, and the
 * listener handles the single tests.
 */
#include "support/ServiceGuard.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>

#include "engine/core/AppIdentity.h"
#include "support/Scratch.h"

namespace test_support {
namespace {

// A function-local static exists by the first call, whichever source file registers first. Steps
// of equal level run in insertion order.
std::multimap<int, RestoreStep, std::greater<>>& Steps() {
    static std::multimap<int, RestoreStep, std::greater<>> steps;
    return steps;
}

std::unique_ptr<engine::test::ScratchFolder>& DataFolder() {
    static std::unique_ptr<engine::test::ScratchFolder> folder;
    return folder;
}

void RestoreServices() {
    for (const auto& [level, step] : Steps()) step();
}

class ScratchDataFolderEnvironment : public ::testing::Environment {
public:
    void SetUp() override {
        DataFolder() = std::make_unique<engine::test::ScratchFolder>();
        m_env = std::make_unique<engine::test::ScopedEnv>(engine::App::EnvironmentName("DATA_DIR"),
                                                          DataFolder()->Path().string());
        RestoreServices();
    }
    void TearDown() override {
        // The steps need the folder, and the variable must stop naming it before it is deleted.
        RestoreServices();
        m_env.reset();
        DataFolder().reset();
    }

private:
    std::unique_ptr<engine::test::ScopedEnv> m_env;
};

class RestoreAroundEachTest : public ::testing::EmptyTestEventListener {
public:
    // Before the fixture is made, and after it is gone.
    void OnTestStart(const ::testing::TestInfo&) override { RestoreServices(); }
    void OnTestEnd(const ::testing::TestInfo&) override { RestoreServices(); }
};

// Initializing this constant registers both objects before main; googletest then owns and deletes
// them.
[[maybe_unused]] const bool INSTALLED = [] {
    ::testing::AddGlobalTestEnvironment(new ScratchDataFolderEnvironment);
    ::testing::UnitTest::GetInstance()->listeners().Append(new RestoreAroundEachTest);
    return true;
}();

}  // namespace

bool AddRestoreStep(int level, RestoreStep step) {
    Steps().emplace(level, step);
    return true;
}

// Empty before SetUp and after TearDown, which makes the platform step's EmptyFolder return early.
const std::filesystem::path& ScratchDataFolder() {
    static const std::filesystem::path none;
    return DataFolder() ? DataFolder()->Path() : none;
}

}  // namespace test_support
