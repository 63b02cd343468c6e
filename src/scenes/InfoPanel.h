#pragma once
// The information panel's page: what the title's panel plugs in.
#include "menus/InfoWebView.h"
#include "engine/platform/Translation.h"

namespace engine {
class GameObject;
class RectTransform;
}  // namespace engine

namespace cheesepot {

// The local page of how to play, with its picture and script of the same name.
inline constexpr const char* INFO_PAGE_URL = "info/howtoplay.html";
inline constexpr const char* INFO_PAGE_UNAVAILABLE_TEXT = engine::TextId("ページを表示できません");

// Makes webView the panel's page: adds the InfoWebView of the local page to it, with a message
// that shows when no page can be shown: `fallback` (hidden until then), or else a short text of
// its own over the page. webView is an element whose anchors are the page's rectangle as
// fractions of the usable area (under a parent that covers the screen, with zero offsets);
// usableArea frames the usable screen area (null: the whole screen).
InfoWebView* AttachInfoWebView(engine::GameObject* webView, engine::RectTransform* usableArea = nullptr,
                               engine::GameObject* fallback = nullptr);

}  // namespace cheesepot
