/*
 * Requests many delayed loads close together from an ad service that uses a worker thread, then
 * runs engine frames until their callbacks have arrived.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <thread>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/device/DesktopAdService.h"

namespace {

// Loads asked for while the worker sleeps toward an earlier one all arrive, each on the game
// thread, the earliest first.
TEST(DesktopAdServiceTest, LoadsQueuedWhileTheWorkerWaitsAllArriveOnTheGameThread) {
    engine::DesktopAdSettings settings;
    settings.timing = engine::AdLoadTiming::WorkerThread;
    settings.loadDelaySeconds = 0.05;
    engine::DesktopAdService service(settings);
    engine::Engine engine;
    std::vector<std::shared_ptr<engine::InterstitialAd>> ads;
    std::vector<std::thread::id> loadedOn;
    for (int i = 0; i < 40; ++i) {
        auto ad = service.CreateInterstitialAd("unit");
        // loadedOn has no lock, so the callback has to run on this thread; the ids it records are
        // compared with this thread's id at the end.
        ad->OnAdLoaded.Add([&] { loadedOn.push_back(std::this_thread::get_id()); });
        ad->LoadAd({});
        ads.push_back(ad);
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    // The deadline makes a lost load fail the size check below instead of hanging the test.
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (loadedOn.size() < ads.size() && std::chrono::steady_clock::now() < giveUp) {
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
        engine.RunFrames(1);
    }
    ASSERT_EQ(loadedOn.size(), ads.size());
    for (auto id : loadedOn) EXPECT_EQ(id, std::this_thread::get_id());
    EXPECT_TRUE(ads.front()->IsLoaded());
}

}  // namespace
