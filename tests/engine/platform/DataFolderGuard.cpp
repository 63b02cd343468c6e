// Points the default data folder of the whole test binary at a scratch folder, so that no test,
// even one that drops every override, can write into the user's real data folder.
#include <gtest/gtest.h>

#include <memory>

#include "engine/platform/Paths.h"
#include "engine/platform/Settings.h"
#include "engine/platform/Scratch.h"

namespace engine::test {
namespace {

class DataFolderGuard : public ::testing::Environment {
public:
    void SetUp() override {
        m_folder = std::make_unique<ScratchFolder>();
        m_env = std::make_unique<ScopedEnv>("CHEESEPOT_DATA_DIR", m_folder->Path().string());
        Paths::SetPersistentDataPath({});
        Settings::UseFile({});
    }
    void TearDown() override {
        m_env.reset();
        m_folder.reset();
    }

private:
    std::unique_ptr<ScratchFolder> m_folder;
    std::unique_ptr<ScopedEnv> m_env;
};

[[maybe_unused]] ::testing::Environment* const GUARD = ::testing::AddGlobalTestEnvironment(new DataFolderGuard);

}  // namespace
}  // namespace engine::test
