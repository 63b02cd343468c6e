#pragma once
// The phone's app-services SDK as the game sees it: an asynchronous check (and fix) of the
// services' dependencies that completes with a status. The completion is delivered on the game
// thread. The program installs the service; without one no check runs.
#include <functional>
#include <optional>
#include <string_view>

namespace engine {

enum class DependencyStatus {
    Available,
    UnavailableDisabled,
    UnavailableInvalid,
    UnavailableMissing,
    UnavailablePermission,
    UnavailableUpdating,
    UnavailableUpdaterequired,
    UnavailableOther,
};

// "Available", "UnavailableMissing", ...
std::string_view DependencyStatusName(DependencyStatus status);
// The status of a name exactly as DependencyStatusName writes it; none for an unknown name.
std::optional<DependencyStatus> ParseDependencyStatus(std::string_view name);

class AppServices {
public:
    using CheckCompleted = std::function<void(DependencyStatus)>;
    virtual ~AppServices() = default;
    virtual void CheckAndFixDependenciesAsync(CheckCompleted completed) = 0;

    // The service the game uses (not owned; null: none).
    static void Install(AppServices* services);
    static AppServices* Installed();
};

}  // namespace engine
