#pragma once
// The desktop's web view: WebKitGTK in an undecorated GTK window of its own, kept over the
// view's rectangle of the game window. GTK's events are delivered from Pump, on the game thread,
// without waiting. It cannot run (and says so through the error callback) without a game window
// (headless), without a display, or when GTK or WebKit fail to start.
//
// WebKitGTK and GTK live in a plugin (libcheesepot-webkit.so, beside the program or in
// ../lib/cheesepot/ from it), loaded when the first view starts with a game window to show it
// over: the programs themselves link neither, and a run without a web view never loads them.
#include <memory>

#include "engine/web/WebViewBackend.h"

namespace engine {

inline constexpr const char* WEB_VIEW_PLUGIN_FILE = "libcheesepot-webkit.so";

std::unique_ptr<WebViewBackend> MakeWebKitBackend();

}  // namespace engine
