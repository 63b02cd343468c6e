#pragma once
// The ad service on the desktop: no network, house ads of the program's own. A load finishes
// after a delay, either on a worker thread (the window) or after a number of frames (tests and
// headless runs, where it stays frame-exact); its result reaches the game thread through the
// main-thread queue, like every event of these ads. Banner views are house-ad panels at the
// bottom of the screen; interstitials and rewarded ads are full-screen panels with a close
// button, the rewarded one with a countdown of real time before its reward and its close.
//
// Failures can be forced for every ad kind: AdFailure in the settings, or the program's ADS_FAIL
// environment setting ("nofill", "error", "slow") read by WithEnvironment, which also reads
// ADS_DELAY_MS (milliseconds of a load on the worker thread).
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/device/AdService.h"
#include "engine/platform/Translation.h"

namespace engine {

enum class AdLoadTiming { WorkerThread, Frames };
enum class AdFailure { None, NoFill, LoadError, SlowLoad };

// What the house ads show: the program's own title and line.
struct HouseAd {
    std::string title;  // empty: the program's name
    std::string line;
    std::string action = TextId("あそぶ");
};

struct DesktopAdSettings {
    AdLoadTiming timing = AdLoadTiming::WorkerThread;
    double loadDelaySeconds = 0.8;
    double slowLoadDelaySeconds = 20;
    int loadFrames = 2;
    int slowLoadFrames = 1200;
    AdFailure failure = AdFailure::None;
    double rewardCountdownSeconds = 5;
    AdReward reward{"skip", 1};
    HouseAd houseAd;
    std::string badge = TextId("広告");
    std::string countdownFormat = TextId("あと{0}秒で報酬ゲット");
    std::string rewardEarnedText = TextId("報酬ゲット！");

    static constexpr const char* NO_FILL_MESSAGE = "No fill";
    static constexpr const char* LOAD_ERROR_MESSAGE = "Internal error (forced)";
};

class DesktopAdService final : public AdService {
public:
    explicit DesktopAdService(DesktopAdSettings settings = {});
    ~DesktopAdService() override;
    DesktopAdService(const DesktopAdService&) = delete;
    DesktopAdService& operator=(const DesktopAdService&) = delete;

    std::shared_ptr<BannerView> CreateBannerView(const std::string& unitId, AdSize size, AdPosition position) override;
    std::shared_ptr<InterstitialAd> CreateInterstitialAd(const std::string& unitId) override;
    std::shared_ptr<RewardedAd> CreateRewardedAd(const std::string& unitId) override;

    // Applies to loads started from now on.
    void SetFailure(AdFailure failure);
    const DesktopAdSettings& Settings() const;

    // Every load asked of this service, in order.
    struct Request {
        std::string kind;  // "banner", "interstitial", "rewarded"
        std::string unitId;
        std::vector<std::string> testDevices;
    };
    const std::vector<Request>& Requests() const;
    // The kind of every full-screen ad shown ("interstitial", "rewarded"), in order.
    const std::vector<std::string>& Shown() const;

    // settings with the program's ADS_FAIL and ADS_DELAY_MS environment settings applied; an
    // unknown value is warned about and ignored.
    static DesktopAdSettings WithEnvironment(DesktopAdSettings settings);
    static std::optional<AdFailure> ParseFailure(std::string_view text);

    static constexpr const char* ENV_FAIL = "ADS_FAIL";
    static constexpr const char* ENV_DELAY = "ADS_DELAY_MS";

    struct Core;

private:
    std::shared_ptr<Core> m_core;
};

}  // namespace engine
