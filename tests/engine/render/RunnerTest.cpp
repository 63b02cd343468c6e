#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/platform/Image.h"
#include "engine/render/Graphics.h"
#include "engine/render/Window.h"
#include "showcase/Showcase.h"

using namespace engine;
using namespace showcase;

namespace {
int RunArgs(std::vector<std::string> args, const std::function<void(Engine&)>& setup) {
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    return RunGame(static_cast<int>(argv.size()), argv.data(), setup);
}

TEST(RunnerTest, ArgumentsAreCheckedStrictly) {
    struct Case {
        std::vector<std::string> args;
        bool ok;
    } cases[] = {
        {{"cheesepot", "--headless", "--frames", "3", "--width", "90", "--height", "160"}, true},
        {{"cheesepot", "--frames", "3.0"}, false},
        {{"cheesepot", "--frames"}, false},
        {{"cheesepot", "--width", "0"}, false},
        {{"cheesepot", "--level", "2"}, true},
    };
    for (auto& c : cases) {
        std::vector<char*> argv;
        for (auto& a : c.args) argv.push_back(a.data());
        auto parsed = ParseRunOptions(static_cast<int>(argv.size()), argv.data());
        EXPECT_EQ(parsed.Ok(), c.ok) << c.args.back();
    }
    std::vector<std::string> args{"cheesepot", "--level", "2", "--headless"};
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    auto parsed = ParseRunOptions(4, argv.data());
    ASSERT_TRUE(parsed.Ok());
    EXPECT_TRUE(parsed->headless);
    EXPECT_EQ(parsed->rest, (std::vector<std::string>{"--level", "2"})) << "unknown arguments are left for the game";
    EXPECT_EQ(RunArgs({"cheesepot", "--frames", "x"}, {}), 2);
}

TEST(RunnerTest, HeadlessRunDrawsTheShowcaseAndWritesTheScreenshot) {
    Log::SetEcho(false);
    auto file = std::filesystem::temp_directory_path() / ("cheesepot_runner_" + std::to_string(::getpid()) + ".png");
    std::filesystem::remove(file);
    int released = 0;
    
    int code = RunArgs({"cheesepot", "--headless", "--frames", "120", "--width", "270", "--height", "480", "--screenshot", file.string()},
                   [&](Engine& e) {
                       e.RegisterScene(SHOWCASE_SCENE, BuildShowcaseScene);
                       e.LoadScene(SHOWCASE_SCENE);
                       struct Watch : BehaviourOf<Watch> {
                           int* released = nullptr;

                           void LateUpdate(float) override {
                               if (auto* p = Engine::Current().FindObjectOfType<ShowcasePour>()) *released = p->Released();
                           }
                       };
                       auto* w = e.ActiveScene().CreateGameObject("watch")->AddComponent<Watch>();
                       w->released = &released;

                   });
    Log::SetEcho(true);
    EXPECT_EQ(code, 0);
    EXPECT_GT(released, 50) << "the pour runs";
    auto png = Image::ReadPng(file);
    ASSERT_TRUE(png.Ok()) << png.ErrorText();
    EXPECT_EQ(png->Width(), 270);
    EXPECT_EQ(png->Height(), 480);
    int cheese = 0;
    for (const Pixel& p : png->Pixels()) cheese += (p.r > 240 && p.g > 190 && p.g < 215 && p.b < 80) ? 1 : 0;
    EXPECT_GT(cheese, 500) << "the liquid is drawn";
    std::filesystem::remove(file);
}

}  // namespace
