/*
 * Checks which links LinkOpener accepts and how it passes them to an external program. Environment
 * variables steer it: one turns launching off so that links are only recorded, the other names the
 * program to start, here a small script or a path that does not exist. Each test sets these before
 * it calls Open.
 */
#include "engine/core/AppIdentity.h"
#include "engine/platform/LinkOpener.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "engine/core/Log.h"
#include "engine/platform/Resources.h"
#include "support/Scratch.h"

namespace engine::test {
namespace {

class LinkOpenerTest : public ::testing::Test {
protected:
    // Some tests provoke errors on purpose; without the echo these stay in the log, where they can
    // be queried.
    void SetUp() override { Log::SetEcho(false); }
    ScratchFolder m_scratch;
};

TEST_F(LinkOpenerTest, AcceptsOnlyPlainHttpLinks) {
    struct Case {
        const char* url;
        bool openable;
    };
    const Case cases[] = {
        {"https://cheesepot.game/review", true},
        {"HTTP://example.test/a?b=1&c=2", true},
        {"https://", false},
        {"", false},
        {"--help", false},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"https://example.test/a b", false},
        {"https://example.test/\nx", false},
    };
    // With launching off, an accepted link succeeds without a browser, while a refused one must
    // still fail.
    ScopedEnv off(App::EnvironmentName(LinkOpener::ENV_NO_BROWSER), "1");
    for (const auto& c : cases) {
        EXPECT_EQ(LinkOpener::IsOpenableLink(c.url), c.openable) << c.url;
        EXPECT_EQ(LinkOpener::Open(c.url).Ok(), c.openable) << c.url;
    }
    // Two of the nine links are accepted. The seven refused after them change neither the count
    // nor the last link.
    EXPECT_EQ(LinkOpener::OpenedCount(), 2);
    EXPECT_EQ(LinkOpener::LastOpened(), "HTTP://example.test/a?b=1&c=2");
}

TEST_F(LinkOpenerTest, TurnedOffRecordsTheLinkWithoutStartingAnything) {
    ScopedEnv off(App::EnvironmentName(LinkOpener::ENV_NO_BROWSER), "1");
    // An opener that would fail to start proves nothing was started.
    ScopedEnv opener(App::EnvironmentName(LinkOpener::ENV_OPENER), (m_scratch / "missing-opener").string());
    EXPECT_TRUE(LinkOpener::Open("https://cheesepot.game/review").Ok());
    EXPECT_EQ(LinkOpener::LastOpened(), "https://cheesepot.game/review");
    EXPECT_FALSE(LinkOpener::LaunchEnabled());
}

TEST_F(LinkOpenerTest, HandsTheLinkToTheOpenerAsOneArgumentWithoutAShell) {
    // std::nullopt removes the variable, so launching is on even if the surrounding run had turned
    // it off.
    ScopedEnv on(App::EnvironmentName(LinkOpener::ENV_NO_BROWSER), std::nullopt);
    const auto out = m_scratch / "args.txt";
    const auto script = m_scratch.Write("fake-opener",
                                        "#!/bin/sh\nprintf '%s\\n' \"$#\" \"$1\" > \"" + out.string() + "\"\n");
    // A freshly written file is not executable, and the opener is started as a program.
    chmod(script.c_str(), 0755);
    ScopedEnv opener(App::EnvironmentName(LinkOpener::ENV_OPENER), script.string());
    // A shell would split this at ; & and | and expand the $ and backquote parts. It must arrive
    // unchanged.
    const std::string url = "https://example.test/?a=1;touch${IFS}x&b=$(id)`id`|cat";
    ASSERT_TRUE(LinkOpener::Open(url).Ok());
    // The opener is a process of its own; its output can only be read once it has ended.
    LinkOpener::WaitForOpeners();
    // The first line is the script's argument count, the second its first argument.
    EXPECT_EQ(ReadTextFile(out).ValueOr(""), "1\n" + url + "\n");
    EXPECT_FALSE(std::filesystem::exists(m_scratch / "x"));
}

TEST_F(LinkOpenerTest, MissingOpenerIsAnErrorNotACrash) {
    ScopedEnv on(App::EnvironmentName(LinkOpener::ENV_NO_BROWSER), std::nullopt);
    ScopedEnv opener(App::EnvironmentName(LinkOpener::ENV_OPENER), (m_scratch / "missing-opener").string());
    // Emptied first, so the line found below must come from this Open.
    Log::Clear();
    auto status = LinkOpener::Open("https://cheesepot.game/review");
    EXPECT_FALSE(status.Ok());
    EXPECT_TRUE(Log::Contains(LogLevel::Error, "missing-opener"));
}

}  // namespace
}  // namespace engine::test
