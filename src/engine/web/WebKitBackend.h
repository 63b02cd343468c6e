#pragma once
// The desktop's web view: WebKitGTK in an undecorated GTK window of its own, kept over the
// view's rectangle of the game window. GTK's events are delivered from Pump, on the game thread,
// without waiting. It cannot run (and says so through the error callback) without a game window
// (headless), without a display, or when GTK or WebKit fail to start.
#include <memory>

#include "engine/web/WebViewBackend.h"

namespace engine {

std::unique_ptr<WebViewBackend> MakeWebKitBackend();

}  // namespace engine
