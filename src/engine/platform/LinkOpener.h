#pragma once
// Opens a link in the system browser. On the desktop the opener program ("xdg-open", or the
// program's LINK_OPENER environment setting) is started directly with the link as its one
// argument: no shell is involved, so nothing in a link is ever interpreted. The call does not wait for the browser.
//
// Only http and https links without spaces or control characters are opened. Every accepted link
// is recorded (LastOpened, OpenedCount), also when launching is turned off: by
// NO_BROWSER=1 in the program's environment settings or SetLaunchEnabled(false). Tests turn it off.
#include <string>
#include <string_view>

#include "engine/core/Result.h"

namespace engine {

class LinkOpener {
public:
    // Success once the link was accepted (and the opener started, when launching is on).
    static Status Open(std::string_view url);

    static bool IsOpenableLink(std::string_view url);

    // The last accepted link ("" before any), and how many were accepted.
    static std::string LastOpened();
    static int OpenedCount();
    static void ResetRecord();
    // Waits until every opener started so far has exited (for tests and shutdown).
    static void WaitForOpeners();

    // Launching is on unless turned off here or by the program's NO_BROWSER=1 environment setting.
    static void SetLaunchEnabled(bool enabled);
    static bool LaunchEnabled();

    static constexpr const char* DEFAULT_OPENER = "xdg-open";
    // Environment settings, after the program's prefix (see App::EnvironmentName).
    static constexpr const char* ENV_OPENER = "LINK_OPENER";
    static constexpr const char* ENV_NO_BROWSER = "NO_BROWSER";
};

}  // namespace engine
