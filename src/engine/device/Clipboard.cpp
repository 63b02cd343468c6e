/*
 * Keeps the last copied text behind a mutex and passes it to SDL's clipboard when video is up.
 */
#include "engine/device/Clipboard.h"

#include <SDL.h>

#include <mutex>

namespace engine {
namespace {
std::mutex g_mutex;
std::string g_copied;
}  // namespace

Status Clipboard::Copy(const std::string& text) {
    {
        // The inner scope frees the mutex before SDL runs.
        std::lock_guard lock(g_mutex);
        g_copied = text;
    }
    if (SDL_WasInit(SDL_INIT_VIDEO) && SDL_SetClipboardText(text.c_str()) != 0) return Error{SDL_GetError()};
    return Success();
}

std::string Clipboard::LastCopied() {
    std::lock_guard lock(g_mutex);
    return g_copied;
}

}  // namespace engine
