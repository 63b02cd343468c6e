#pragma once
// The app-services SDK on the desktop: nothing to fetch or fix, so the dependency check answers
// with the status of its settings (Available unless forced), after a number of frames (tests and
// headless runs) or on a worker thread after a real delay (the window), and always on the game
// thread through the main-thread queue.
//
// The status can be forced by the program's APP_SERVICES_STATUS environment setting (a status
// name such as "UnavailableMissing"), read by WithEnvironment.
#include <memory>
#include <optional>

#include "engine/device/AppServices.h"

namespace engine {

enum class AppServicesTiming { WorkerThread, Frames };

struct DesktopAppServicesSettings {
    AppServicesTiming timing = AppServicesTiming::WorkerThread;
    DependencyStatus status = DependencyStatus::Available;
    double checkDelaySeconds = 0.3;
    int checkFrames = 2;
};

class DesktopAppServices final : public AppServices {
public:
    explicit DesktopAppServices(DesktopAppServicesSettings settings = {});
    ~DesktopAppServices() override;
    DesktopAppServices(const DesktopAppServices&) = delete;
    DesktopAppServices& operator=(const DesktopAppServices&) = delete;

    void CheckAndFixDependenciesAsync(CheckCompleted completed) override;

    const DesktopAppServicesSettings& Settings() const { return m_settings; }
    int CheckCount() const { return m_checks; }

    // settings with the program's APP_SERVICES_STATUS environment setting applied; an unknown
    // value is warned about and ignored.
    static DesktopAppServicesSettings WithEnvironment(DesktopAppServicesSettings settings);

    static constexpr const char* ENV_STATUS = "APP_SERVICES_STATUS";

private:
    DesktopAppServicesSettings m_settings;
    int m_checks = 0;
    struct Worker;
    std::unique_ptr<Worker> m_worker;
};

}  // namespace engine
