/*
 * Exercises the dependency check with an answer due after counted frames and with one due after a
 * real delay, then the environment variable that sets its status. Record turns an Answer into the
 * callback, and the tests run engine frames until its status is filled in. The callback holds the
 * Engine and the Answer by reference, so both must still exist when it runs.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <optional>
#include <thread>
#include <vector>

#include "engine/core/AppIdentity.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/device/DesktopAppServices.h"

namespace {

using engine::AppServicesTiming;
using engine::DependencyStatus;

// Status stays empty until the callback runs, which lets a test tell "no answer yet" from every
// real status.
struct Answer {
    std::optional<DependencyStatus> status;
    long long frame = -1;
    std::thread::id thread;
};

// The thread id is read inside the lambda, so it names the thread that delivers the answer and not
// the one that asked for it.
engine::DesktopAppServices::CheckCompleted Record(engine::Engine& engine, Answer& answer) {
    return [&engine, &answer](DependencyStatus status) {
        answer = {status, engine.Time().frameCount, std::this_thread::get_id()};
    };
}

// Headless, the check answers at the start of a later frame, never inside the call.
TEST(DesktopAppServicesTest, TheCheckAnswersItsStatusAfterItsFrames) {
    for (auto status : {DependencyStatus::Available, DependencyStatus::UnavailableUpdaterequired}) {
        engine::Engine engine;
        engine::DesktopAppServicesSettings settings;
        settings.timing = AppServicesTiming::Frames;
        settings.checkFrames = 3;
        settings.status = status;
        engine::DesktopAppServices services(settings);
        Answer answer;
        services.CheckAndFixDependenciesAsync(Record(engine, answer));
        EXPECT_FALSE(answer.status) << "not inside the call";
        // With checkFrames at 3, the first two frames must pass without an answer and the third
        // must bring it.
        engine.RunFrames(2);
        EXPECT_FALSE(answer.status);
        engine.RunFrames(1);
        ASSERT_TRUE(answer.status);
        EXPECT_EQ(*answer.status, status);
        EXPECT_EQ(services.CheckCount(), 1);
    }
}

TEST(DesktopAppServicesTest, InTheWindowTheAnswerComesFromAWorkerOnTheGameThread) {
    engine::Engine engine;
    engine::DesktopAppServicesSettings settings;
    settings.checkDelaySeconds = 0.02;
    engine::DesktopAppServices services(settings);
    Answer answer;
    services.CheckAndFixDependenciesAsync(Record(engine, answer));
    // The delay runs in real time, so the loop sleeps between frames; the deadline turns a missing
    // answer into a failure.
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!answer.status && std::chrono::steady_clock::now() < giveUp) {
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
        engine.RunFrames(1);
    }
    ASSERT_TRUE(answer.status);
    EXPECT_EQ(*answer.status, DependencyStatus::Available);
    EXPECT_EQ(answer.thread, std::this_thread::get_id());
}

TEST(DesktopAppServicesTest, TheEnvironmentForcesTheStatus) {
    engine::Log::SetEcho(false);
    const std::string name = engine::App::EnvironmentName(engine::DesktopAppServices::ENV_STATUS);
    struct Case {
        const char* value;
        DependencyStatus expected;
        bool warned;
    };
    for (const Case& c : {Case{"UnavailableMissing", DependencyStatus::UnavailableMissing, false},
                          Case{"UnavailableOther", DependencyStatus::UnavailableOther, false},
                          Case{"broken", DependencyStatus::Available, true}}) {
        // The final 1 lets setenv overwrite; with 0 the first row's value would stay in place for
        // the later rows.
        setenv(name.c_str(), c.value, 1);
        // Clears the warnings of earlier rows, so the check below sees only what this row logged.
        engine::Log::Clear();
        auto settings = engine::DesktopAppServices::WithEnvironment({});
        EXPECT_EQ(settings.status, c.expected) << c.value;
        EXPECT_EQ(engine::Log::Contains(engine::LogLevel::Warning, c.value), c.warned) << c.value;
        // A status turned into its name and parsed again must come back unchanged.
        EXPECT_EQ(engine::ParseDependencyStatus(engine::DependencyStatusName(c.expected)), c.expected);
    }
    // The variable belongs to the whole process and would otherwise reach later tests; the next
    // line then checks the default without it.
    unsetenv(name.c_str());
    EXPECT_EQ(engine::DesktopAppServices::WithEnvironment({}).status, DependencyStatus::Available);
}

}  // namespace
