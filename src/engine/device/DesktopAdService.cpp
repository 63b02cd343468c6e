/*
 * Stands in for an ad network on the desktop with panels drawn by the engine itself. Banners and
 * full-screen ads send their loads to one shared Core, which records them, picks an outcome from
 * the settings and hands it back later on the game thread. The ad drops a stale outcome, or else
 * updates its state and raises loaded or failed; a banner also builds its panel then, while a
 * full-screen ad waits for Show. Panels reach their ad through weak pointers, and what they report
 * is raised through the queue. Ads need shared ownership, so the service creates them with
 * make_shared.
 */
#include "engine/device/DesktopAdService.h"

#include <chrono>
#include <cmath>
#include <functional>
#include <mutex>
#include <type_traits>

#include "engine/core/AppIdentity.h"
#include "engine/core/ComponentRef.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/MainThreadQueue.h"
#include "engine/core/Text.h"
#include "engine/core/Time.h"
#include "engine/device/DelayedDelivery.h"
#include "engine/device/DeviceOverlay.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIImage.h"
#include "engine/platform/Translation.h"

namespace engine {
namespace {

using device::DelayedPoster;
using device::PostAfterFrames;

// How a load ended; message is read only when loaded is false.
struct LoadOutcome {
    bool loaded = true;
    std::string message;
};

// Raises an event of a live ad on the game thread, at the start of the next frame.
template <class Ad, class Raise>
void RaiseLater(const std::shared_ptr<Ad>& ad, Raise raise) {
    // The queue holds the ad weakly: an ad released before its turn gets no event, and a waiting
    // event keeps no ad alive. The locked pointer then holds the ad through the raise, even if a
    // handler drops the last outside reference.
    MainThreadQueue::Post([weak = std::weak_ptr<Ad>(ad), raise = std::move(raise)] {
        if (auto self = weak.lock()) raise(*self);
    });
}

// Hides the object before asking the engine to destroy it, so it is off even when no engine is
// current. The handle is cleared in every case, which makes a second call harmless.
void Remove(std::weak_ptr<GameObject>& handle) {
    if (auto object = handle.lock(); object && !object->IsDestroyed()) {
        object->SetActive(false);
        if (Engine* engine = Engine::CurrentOrNull()) engine->Destroy(*object);
    }
    handle.reset();
}

void SetShown(const std::weak_ptr<GameObject>& handle, bool shown) {
    if (auto object = handle.lock(); object && !object->IsDestroyed()) object->SetActive(shown);
}

std::string TitleOf(const HouseAd& ad) { return ad.title.empty() ? App::Identity().name : ad.title; }

// The small label that marks a panel as an ad, sized from its height alone: a height of 16 gives a
// width of 35.2 and a font size of 11 (11.2 cut to an integer). It takes no raycasts, so a tap on
// it reaches the button behind.
void Badge(Transform& parent, const std::string& text, Vec2 pos, float height) {
    const Vec2 size{height * 2.2f, height};
    RectTransform* badge = device::Box("Badge", parent, {0, 1}, {0, 1}, pos, size, {0, 1});
    device::Paint(*badge, Sprite::RoundedBox(size, height / 3), device::AMBER)->raycastTarget = false;
    device::Caption(badge->transform(), text, static_cast<int>(height * 0.7f), device::WHITE);
}

}  // namespace

// State shared by the service and the ads it created. Each ad holds a shared_ptr to it, so
// settings, records and poster last as long as an ad still uses them, even after the service is
// gone. Nothing here is locked: Load is meant for the game thread.
struct DesktopAdService::Core {
    DesktopAdSettings settings;
    std::vector<Request> requests;
    std::vector<std::string> shown;
    std::unique_ptr<DelayedPoster> poster;

    // Records the request, decides how the load ends and delivers that to finish on the game thread.
    void Load(const std::string& kind, const std::string& unitId, const AdRequest& request,
              std::function<void(const LoadOutcome&)> finish) {
        requests.push_back({kind, unitId, request.testDevices});
        LoadOutcome outcome;
        // The failure is read here and the outcome copied into deliver, so a later SetFailure
        // leaves a load under way unchanged. SlowLoad keeps the successful outcome and only
        // lengthens the wait.
        if (settings.failure == AdFailure::NoFill) outcome = {false, DesktopAdSettings::NO_FILL_MESSAGE};
        if (settings.failure == AdFailure::LoadError) outcome = {false, DesktopAdSettings::LOAD_ERROR_MESSAGE};
        const bool slow = settings.failure == AdFailure::SlowLoad;
        auto deliver = [finish = std::move(finish), outcome] { finish(outcome); };
        if (settings.timing == AdLoadTiming::Frames) {
            PostAfterFrames(slow ? settings.slowLoadFrames : settings.loadFrames, std::move(deliver));
            return;
        }
        // With the default settings a normal load waits 0.8 s and a slow one 20 s. A delay of 0 or
        // less needs no worker and goes straight to the queue, so finish is still not called from
        // inside LoadAd.
        const double delay = slow ? settings.slowLoadDelaySeconds : settings.loadDelaySeconds;
        if (delay <= 0) {
            MainThreadQueue::Post(std::move(deliver));
            return;
        }
        // Made on the first load that needs a real delay; frame-timed runs and zero delays start
        // no thread.
        if (!poster) poster = std::make_unique<DelayedPoster>();
        poster->PostAfter(delay, std::move(deliver));
    }
};

namespace {

using Core = DesktopAdService::Core;

// ---------------------------------------------------------------- banner views

class DesktopBannerView final : public BannerView, public std::enable_shared_from_this<DesktopBannerView> {
public:
    DesktopBannerView(std::shared_ptr<Core> core, std::string unitId, AdSize size, AdPosition position)
        : m_core(std::move(core)), m_unitId(std::move(unitId)), m_size(size), m_position(position) {}
    ~DesktopBannerView() override { Remove(m_panel); }

    void LoadAd(const AdRequest& request) override {
        if (m_destroyed) return;
        // Each load takes a new number. If LoadAd is called twice before the first outcome
        // arrives, the first carries 1 while m_generation is 2, so only the second reaches Finish.
        const int generation = ++m_generation;
        m_core->Load("banner", m_unitId, request,
                     [weak = weak_from_this(), generation](const LoadOutcome& outcome) {
                         auto self = weak.lock();
                         if (self && !self->m_destroyed && self->m_generation == generation) self->Finish(outcome);
                     });
    }
    void Show() override {
        m_shown = true;
        // Before the first successful load there is no panel and this only records the wish in
        // m_shown; Finish applies it later.
        SetShown(m_panel, m_loaded);
    }
    void Hide() override {
        m_shown = false;
        SetShown(m_panel, false);
    }
    void Destroy() override {
        m_destroyed = true;
        Remove(m_panel);
    }
    // Converts the requested size from dp to whole pixels, so it answers before a load too: 250 dp
    // at 2 pixels per dp gives 500.
    float GetHeightInPixels() const override { return std::round(static_cast<float>(m_size.height) * device::PixelsPerDp()); }
    float GetWidthInPixels() const override { return std::round(static_cast<float>(m_size.width) * device::PixelsPerDp()); }

private:
    void Finish(const LoadOutcome& outcome) {
        // A failed load touches neither m_loaded nor the panel, so a banner that an earlier load
        // put up stays as it was.
        if (!outcome.loaded) {
            OnAdFailedToLoad.Raise(outcome.message);
            return;
        }
        m_loaded = true;
        // The panel is built once and reused by later loads; it is built again only if its object
        // is gone. Its visibility is set before OnAdLoaded, so a handler that calls Hide has the
        // last word.
        if (!m_panel.lock()) Build();
        SetShown(m_panel, m_shown);
        OnAdLoaded.Raise();
    }

    void Build() {
        const DesktopAdSettings& s = m_core->settings;
        Canvas* canvas = device::CreateOverlayCanvas("Ad " + m_unitId, device::BANNER_ORDER);
        m_panel = canvas->gameObject()->Handle();
        auto* life = canvas->gameObject()->AddComponent<device::OverlayLife>();
        // The overlay knows its ad only weakly, so the panel does not keep the ad alive.
        life->owner = weak_from_this();

        // The same y serves as anchor and pivot, so the panel sits flush with its edge and grows
        // into the screen: 0 is the bottom, 1 the top.
        const float y = m_position == AdPosition::Bottom ? 0.0f : 1.0f;
        const Vec2 size{static_cast<float>(m_size.width), static_cast<float>(m_size.height)};
        // SCREEN_WIDTH_DP is cut to an integer and one more dp is allowed, so an adaptive width
        // that lost a fraction still counts as full width. Such a panel is stretched between the
        // side anchors and needs only a height.
        const bool fullWidth = m_size.width >= static_cast<int>(device::SCREEN_WIDTH_DP) - 1;
        RectTransform* panel = fullWidth ? device::Box("Panel", canvas->transform(), {0, y}, {1, y}, {0, 0}, {0, size.y}, {0.5f, y})
                                         : device::Box("Panel", canvas->transform(), {0.5f, y}, {0.5f, y}, {0, 0}, size, {0.5f, y});
        device::Paint(*panel, fullWidth ? nullptr : Sprite::RoundedBox(size, 12), device::CREAM, 2, device::AMBER);
        auto* tap = panel->gameObject()->AddComponent<Button>();
        // Every tap posts both events, opening first; unlike the full-screen ads, a banner does
        // not limit this to one tap per showing.
        tap->onClick.Add(*tap, [weak = weak_from_this()] {
            if (auto self = weak.lock()) {
                RaiseLater(self, [](DesktopBannerView& ad) { ad.OnAdOpening.Raise(); });
                RaiseLater(self, [](DesktopBannerView& ad) { ad.OnAdLeavingApplication.Raise(); });
            }
        });
        Transform& at = panel->transform();
        const HouseAd& house = s.houseAd;
        if (fullWidth) {
            // A strip: the badge and the pot, the title over the line, the action.
            const float h = size.y;
            RectTransform* picture = device::Box("Picture", at, {0, 0.5f}, {0, 0.5f}, {h * 0.95f, -h * 0.02f},
                                                 {h * 0.9f, h * 0.84f});
            device::DrawPotPicture(picture->transform());
            // Space kept free for the picture on the left and the action on the right. The texts
            // are stretched across the panel, so their width is a negative difference and their
            // centre shifts by half the imbalance. With h = 60 the margins are 93 and 111, the
            // shift -9 and the width -204: on a 360 wide panel the text runs from 93 to 249.
            const float textLeft = h * 1.55f, textRight = h * 1.85f;
            const float textShift = (textLeft - textRight) / 2, textWidth = -(textLeft + textRight);
            RectTransform* title = device::Box("Title", at, {0, 0.5f}, {1, 0.5f}, {textShift, h * 0.17f},
                                               {textWidth, h * 0.42f});
            device::Caption(title->transform(), TitleOf(house), static_cast<int>(h * 0.34f), device::INK,
                            TextAnchor::MiddleLeft)
                ->wrap = false;
            RectTransform* line = device::Box("Line", at, {0, 0.5f}, {1, 0.5f}, {textShift, -h * 0.2f},
                                              {textWidth, h * 0.32f});
            device::Caption(line->transform(), house.line, static_cast<int>(h * 0.2f), device::INK, TextAnchor::MiddleLeft)
                ->wrap = false;
            // The action is only drawn as a button. With its raycast off, a tap on it lands on the
            // panel's own button, which raises the events.
            device::PillButton("Action", at, {1, 0.5f}, {-h * 0.95f, 0}, {h * 1.5f, h * 0.56f}, house.action,
                               device::ORANGE, device::WHITE)
                ->gameObject()
                ->GetComponent<UIImage>()
                ->raycastTarget = false;
            Badge(at, s.badge, {3, -3}, h * 0.24f);
        } else {
            // A card: the pot over the title, the line and the action.
            RectTransform* picture = device::Box("Picture", at, {0.5f, 1}, {0.5f, 1}, {0, -16}, {size.x * 0.5f, size.y * 0.42f},
                                                 {0.5f, 1});
            device::DrawPotPicture(picture->transform());
            // Heights and offsets are shares of the card's height, measured from its bottom edge.
            // On a 300 by 250 card the title is offset by 95, the line by 65 and the action by
            // 27.5.
            RectTransform* title = device::Box("Title", at, {0, 0}, {1, 0}, {0, size.y * 0.38f}, {-24, size.y * 0.13f});
            device::Caption(title->transform(), TitleOf(house), static_cast<int>(size.y * 0.1f), device::INK);
            RectTransform* line = device::Box("Line", at, {0, 0}, {1, 0}, {0, size.y * 0.26f}, {-24, size.y * 0.11f});
            device::Caption(line->transform(), house.line, static_cast<int>(size.y * 0.06f), device::INK);
            device::PillButton("Action", at, {0.5f, 0}, {0, size.y * 0.11f}, {size.x * 0.5f, size.y * 0.14f}, house.action,
                               device::ORANGE, device::WHITE)
                ->gameObject()
                ->GetComponent<UIImage>()
                ->raycastTarget = false;
            Badge(at, s.badge, {8, -8}, 16);
        }
    }

    std::shared_ptr<Core> m_core;
    std::string m_unitId;
    AdSize m_size;
    AdPosition m_position;
    std::weak_ptr<GameObject> m_panel;
    int m_generation = 0;
    bool m_loaded = false;
    // True from the start, so a banner appears as soon as it loads unless Hide was called before.
    bool m_shown = true;
    bool m_destroyed = false;
};

// ---------------------------------------------------------------- full-screen ads

// What one full-screen panel needs from its ad.
struct FullScreenHooks {
    // Called by the close button, and by the back key whenever closing is allowed.
    std::function<void()> closed;
    std::function<void()> tapped;
    std::function<void()> rewarded;  // set for a rewarded ad: the close waits for the countdown
};

// Builds the full-screen house ad; gone once owner is.
std::weak_ptr<GameObject> BuildFullScreenAd(const DesktopAdSettings& s, const std::string& name,
                                            std::weak_ptr<const void> owner, const FullScreenHooks& hooks) {
    Canvas* canvas = device::CreateOverlayCanvas(name, device::FULL_SCREEN_AD_ORDER);
    Transform& root = canvas->transform();
    RectTransform* back = device::Box("Background", root, {0, 0}, {1, 1}, {0, 0}, {0, 0});
    device::Paint(*back, nullptr, device::CREAM);
    auto* tap = back->gameObject()->AddComponent<Button>();
    // The whole background is the tap target; the close button is created after it and has its own
    // handler.
    tap->onClick.Add(*tap, hooks.tapped);

    RectTransform* picture = device::Box("Picture", root, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 90}, {240, 200});
    device::DrawPotPicture(picture->transform());
    RectTransform* title = device::Box("Title", root, {0, 0.5f}, {1, 0.5f}, {0, -50}, {-40, 50});
    device::Caption(title->transform(), TitleOf(s.houseAd), 36, device::INK);
    RectTransform* line = device::Box("Line", root, {0, 0.5f}, {1, 0.5f}, {0, -100}, {-40, 44});
    device::Caption(line->transform(), s.houseAd.line, 17, device::INK);
    device::PillButton("Action", root, {0.5f, 0.5f}, {0, -170}, {200, 54}, s.houseAd.action, device::ORANGE, device::WHITE)
        ->gameObject()
        ->GetComponent<UIImage>()
        ->raycastTarget = false;
    Badge(root, s.badge, {14, -14}, 22);

    Button* close = device::CloseButton(root, {1, 1}, {-34, -34}, 40);
    close->onClick.Add(*close, hooks.closed);

    auto* life = canvas->gameObject()->AddComponent<device::OverlayLife>();
    life->owner = std::move(owner);
    life->HoldBackKey();  // the game under the ad never sees it
    if (!hooks.rewarded) {
        // Without a reward to wait for, the back key closes the ad from the first tick. The raw
        // life pointer is usable because the closure is stored in that same component.
        life->tick = [closed = hooks.closed, life] {
            if (life->BackKeyDown()) closed();
        };
        return canvas->gameObject()->Handle();
    }

    // The countdown runs on the real-time clock, so a paused game does not hold it.
    close->gameObject()->SetActive(false);
    // The countdown pill takes no raycasts either, so taps on it count as taps on the ad.
    RectTransform* pill = device::Box("Countdown", root, {0.5f, 1}, {0.5f, 1}, {0, -34}, {220, 40});
    device::Paint(*pill, Sprite::RoundedBox({220, 40}, 20), device::SHADE)->raycastTarget = false;
    UIText* text = device::Caption(pill->transform(), "", 18, device::WHITE);
    const double start = Time::RealtimeSinceStartup();
    const double seconds = s.rewardCountdownSeconds;
    auto state = std::make_shared<bool>(false);  // the reward has been earned
    // One step of the countdown. The close button's object and the text are held by handles that
    // can turn empty, so the step copes if either has gone. Once the reward is earned, the step
    // only watches the back key.
    auto update = [=, closeObject = close->gameObject()->Handle(), textRef = ComponentRef<UIText>(text),
                   format = s.countdownFormat, earnedText = s.rewardEarnedText] {
        if (*state) {
            if (life->BackKeyDown()) hooks.closed();
            return;
        }
        const double left = seconds - (Time::RealtimeSinceStartup() - start);
        // Rounded up, so the number shown never reaches 0 while time is left: with 5 seconds, 0.3
        // s in shows 5 and 4.2 s in shows 1.
        if (left > 0) {
            if (textRef) textRef->SetText(Format(Tr(format), static_cast<int>(std::ceil(left))));
            return;
        }
        *state = true;
        // Runs once per showing. The flag is already set at this point, so later steps return
        // early and the reward cannot be raised twice.
        if (textRef) textRef->SetText(Tr(earnedText));
        if (auto object = closeObject.lock()) object->SetActive(true);
        hooks.rewarded();
    };
    // The first step runs at once, so the pill has its text before the first tick. life->tick
    // receives a copy of update; the flag is behind a shared_ptr so that both copies agree on
    // whether the reward was given.
    update();
    life->tick = update;
    return canvas->gameObject()->Handle();
}

// Load, show and close shared by the interstitial and the rewarded ad.
template <class Base>
class DesktopFullScreenAd : public Base, public std::enable_shared_from_this<DesktopFullScreenAd<Base>> {
public:
    DesktopFullScreenAd(std::shared_ptr<Core> core, std::string kind, std::string unitId)
        : m_core(std::move(core)), m_kind(std::move(kind)), m_unitId(std::move(unitId)) {}
    ~DesktopFullScreenAd() override { Remove(m_overlay); }

    void LoadAd(const AdRequest& request) override {
        // A load during a showing is ignored, since it would replace the Showing state that Close
        // and Tapped rely on. In any other state a new load makes IsLoaded false until it
        // finishes.
        if (m_destroyed || m_state == State::Showing) return;
        m_state = State::Loading;
        const int generation = ++m_generation;
        m_core->Load(m_kind, m_unitId, request, [weak = this->weak_from_this(), generation](const LoadOutcome& outcome) {
            auto self = weak.lock();
            if (self && !self->m_destroyed && self->m_generation == generation) self->Finish(outcome);
        });
    }
    bool IsLoaded() const override { return m_state == State::Loaded; }
    void Show() override {
        // One load pays for one showing: after it the state is Closed, and Show does nothing until
        // another load succeeds.
        if (m_destroyed || m_state != State::Loaded) return;
        m_state = State::Showing;
        m_left = false;
        m_core->shown.push_back(m_kind);
        auto self = this->shared_from_this();
        // The hooks end up inside the overlay's components, so they hold the ad weakly; a strong
        // pointer there would let the overlay keep its own ad alive.
        auto weak = this->weak_from_this();
        FullScreenHooks hooks;
        hooks.closed = [weak] {
            if (auto ad = weak.lock()) ad->Close();
        };
        hooks.tapped = [weak] {
            if (auto ad = weak.lock()) ad->Tapped();
        };
        // Only a rewarded ad fills this hook, and its presence is what makes BuildFullScreenAd run
        // the countdown and hold back the close.
        if constexpr (std::is_same_v<Base, RewardedAd>) {
            hooks.rewarded = [weak] {
                if (auto ad = weak.lock()) {
                    // The reward is copied from the settings when it is earned, not when the ad
                    // was loaded or shown.
                    RaiseLater(ad, [reward = ad->m_core->settings.reward](DesktopFullScreenAd& a) {
                        a.OnUserEarnedReward.Raise(reward);
                    });
                }
            };
        }
        m_overlay = BuildFullScreenAd(m_core->settings, "Ad " + m_unitId, weak, std::move(hooks));
        RaiseLater(self, [](DesktopFullScreenAd& ad) { ad.OnAdOpening.Raise(); });
    }
    // The interstitial's Destroy (an override there, a plain member of the rewarded ad, which is
    // only ever replaced), so clang's "missing override" warning is off for it.
#if defined(__clang__)
#pragma clang diagnostic push
#pragma clang diagnostic ignored "-Winconsistent-missing-override"
#endif
    // Final for this ad: later loads and shows return at once, and an outcome still on its way is
    // dropped. Taking down a visible overlay this way raises no OnAdClosed, which comes from Close
    // alone.
    void Destroy() {
        m_destroyed = true;
        Remove(m_overlay);
    }
#if defined(__clang__)
#pragma clang diagnostic pop
#endif

private:
    enum class State { Idle, Loading, Loaded, Failed, Showing, Closed };

    void Finish(const LoadOutcome& outcome) {
        if (!outcome.loaded) {
            // The state changes before the event in both branches, so a handler may start the next
            // load from the failure event or call Show from the loaded one. The events are raised
            // directly because Load has already brought the outcome to the game thread.
            m_state = State::Failed;
            this->OnAdFailedToLoad.Raise(outcome.message);
            return;
        }
        m_state = State::Loaded;
        this->OnAdLoaded.Raise();
    }
    void Close() {
        // The close button and the back key can both arrive for one showing; only the first finds
        // Showing, so OnAdClosed is posted once.
        if (m_state != State::Showing) return;
        m_state = State::Closed;
        Remove(m_overlay);
        RaiseLater(this->shared_from_this(), [](DesktopFullScreenAd& ad) { ad.OnAdClosed.Raise(); });
    }
    // A real ad leaves the game at the first tap; the stand-in stays, so further taps of the same
    // showing raise nothing more.
    void Tapped() {
        if (m_state != State::Showing || m_left) return;
        m_left = true;
        // Decided at compile time, because RewardedAd has no OnAdLeavingApplication to raise.
        if constexpr (std::is_same_v<Base, InterstitialAd>) {
            RaiseLater(this->shared_from_this(), [](DesktopFullScreenAd& ad) { ad.OnAdLeavingApplication.Raise(); });
        }
    }

    std::shared_ptr<Core> m_core;
    std::string m_kind;
    std::string m_unitId;
    std::weak_ptr<GameObject> m_overlay;
    State m_state = State::Idle;
    int m_generation = 0;
    bool m_left = false;  // this showing was tapped
    bool m_destroyed = false;
};

using DesktopInterstitialAd = DesktopFullScreenAd<InterstitialAd>;

using DesktopRewardedAd = DesktopFullScreenAd<RewardedAd>;

}  // namespace

// ---------------------------------------------------------------- the service

DesktopAdService::DesktopAdService(DesktopAdSettings settings) : m_core(std::make_shared<Core>()) {
    m_core->settings = std::move(settings);
}

DesktopAdService::~DesktopAdService() {
    // Clears the global pointer only if it still points here, so a service installed in the
    // meantime stays in place.
    if (AdService::Installed() == this) AdService::Install(nullptr);
}

std::shared_ptr<BannerView> DesktopAdService::CreateBannerView(const std::string& unitId, AdSize size,
                                                               AdPosition position) {
    return std::make_shared<DesktopBannerView>(m_core, unitId, size, position);
}

std::shared_ptr<InterstitialAd> DesktopAdService::CreateInterstitialAd(const std::string& unitId) {
    return std::make_shared<DesktopInterstitialAd>(m_core, "interstitial", unitId);
}

std::shared_ptr<RewardedAd> DesktopAdService::CreateRewardedAd(const std::string& unitId) {
    return std::make_shared<DesktopRewardedAd>(m_core, "rewarded", unitId);
}

// Ads created earlier follow the change as well, since they read the same Core at their next load.
void DesktopAdService::SetFailure(AdFailure failure) { m_core->settings.failure = failure; }
const DesktopAdSettings& DesktopAdService::Settings() const { return m_core->settings; }
const std::vector<DesktopAdService::Request>& DesktopAdService::Requests() const { return m_core->requests; }
const std::vector<std::string>& DesktopAdService::Shown() const { return m_core->shown; }

// Matches the exact lower-case words; an empty text counts as none, and anything else gives
// nullopt so that the caller can tell it from a valid choice.
std::optional<AdFailure> DesktopAdService::ParseFailure(std::string_view text) {
    if (text == "none" || text.empty()) return AdFailure::None;
    if (text == "nofill") return AdFailure::NoFill;
    if (text == "error") return AdFailure::LoadError;
    if (text == "slow") return AdFailure::SlowLoad;
    return std::nullopt;
}

DesktopAdSettings DesktopAdService::WithEnvironment(DesktopAdSettings settings) {
    if (auto value = App::Environment(ENV_FAIL)) {
        // An unknown word is only logged, and the failure passed in by the caller stays as it was.
        if (auto failure = ParseFailure(*value)) {
            settings.failure = *failure;
        } else {
            Log::Warning(Format("{0}: unknown value \"{1}\" (nofill, error, slow or none); ads load normally",
                                App::EnvironmentName(ENV_FAIL), *value));
        }
    }
    if (auto value = App::Environment(ENV_DELAY)) {
        auto milliseconds = ParseInt(*value);
        if (milliseconds && *milliseconds >= 0) {
            // The division is done in floating point, so 800 becomes 0.8 rather than 0. Only the
            // normal worker delay changes; the slow delay and the frame counts keep their values.
            // A value of 0 is accepted and makes Load skip the worker.
            settings.loadDelaySeconds = *milliseconds / 1000.0;
        } else {
            Log::Warning(Format("{0}: \"{1}\" is not a number of milliseconds; ignored", App::EnvironmentName(ENV_DELAY),
                                *value));
        }
    }
    return settings;
}

}  // namespace engine
