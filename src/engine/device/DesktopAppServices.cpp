/*
 * Answers a dependency check with the status held in the settings, but later and not within the
 * call. Status and callback are bound into one closure, which goes either to the frame-counted
 * queue or to a delayed poster. WithEnvironment only changes a settings value, so its result
 * counts once it is given to the constructor.
 */
#include "engine/device/DesktopAppServices.h"

#include <string>

#include "engine/core/AppIdentity.h"
#include "engine/core/Log.h"
#include "engine/core/Text.h"
#include "engine/device/DelayedDelivery.h"

namespace engine {

struct DesktopAppServices::Worker {
    device::DelayedPoster poster;
};

DesktopAppServices::DesktopAppServices(DesktopAppServicesSettings settings) : m_settings(settings) {}

// Defaulted here because the unique_ptr can delete a Worker only where that type is complete.
DesktopAppServices::~DesktopAppServices() = default;

void DesktopAppServices::CheckAndFixDependenciesAsync(CheckCompleted completed) {
    ++m_checks;
    auto deliver = [completed = std::move(completed), status = m_settings.status] {
        if (completed) completed(status);
    };
    if (m_settings.timing == AppServicesTiming::Frames) {
        device::PostAfterFrames(m_settings.checkFrames, std::move(deliver));
        return;
    }
    // Created at the first timed check, so a run on Frames never has one.
    if (!m_worker) m_worker = std::make_unique<Worker>();
    m_worker->poster.PostAfter(m_settings.checkDelaySeconds, std::move(deliver));
}

DesktopAppServicesSettings DesktopAppServices::WithEnvironment(DesktopAppServicesSettings settings) {
    if (auto value = App::Environment(ENV_STATUS)) {
        if (auto status = ParseDependencyStatus(*value)) {
            settings.status = *status;
        } else {
            Log::Warning(Format("{0}: unknown status \"{1}\"; the check answers {2}", App::EnvironmentName(ENV_STATUS),
                                *value, std::string(DependencyStatusName(settings.status))));
        }
    }
    return settings;
}

}  // namespace engine
