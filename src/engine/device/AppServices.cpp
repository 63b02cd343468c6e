/*
 * Keeps the pointer to the installed app services and translates dependency statuses to text and
 * back. Both directions search one table, so a name written by one is read back by the other.
 */
#include "engine/device/AppServices.h"

#include <array>
#include <utility>

namespace engine {
namespace {
AppServices* g_services = nullptr;

constexpr std::array<std::pair<DependencyStatus, std::string_view>, 8> NAMES = {{
    {DependencyStatus::Available, "Available"},
    {DependencyStatus::UnavailableDisabled, "UnavailableDisabled"},
    {DependencyStatus::UnavailableInvalid, "UnavailableInvalid"},
    {DependencyStatus::UnavailableMissing, "UnavailableMissing"},
    {DependencyStatus::UnavailablePermission, "UnavailablePermission"},
    {DependencyStatus::UnavailableUpdating, "UnavailableUpdating"},
    {DependencyStatus::UnavailableUpdaterequired, "UnavailableUpdaterequired"},
    {DependencyStatus::UnavailableOther, "UnavailableOther"},
}};
}  // namespace

// A value outside the table, such as one cast from a number, is reported as "UnavailableOther".
std::string_view DependencyStatusName(DependencyStatus status) {
    for (const auto& [value, name] : NAMES)
        if (value == status) return name;
    return "UnavailableOther";
}

// The match is exact, including case: "available" gives no status.
std::optional<DependencyStatus> ParseDependencyStatus(std::string_view name) {
    for (const auto& [value, text] : NAMES)
        if (text == name) return value;
    return std::nullopt;
}

void AppServices::Install(AppServices* services) { g_services = services; }
AppServices* AppServices::Installed() { return g_services; }

}  // namespace engine
