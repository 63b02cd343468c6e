#pragma once
// Colours written as HTML hexadecimal text.
#include <optional>
#include <string_view>

#include "engine/core/Math.h"

namespace cheesepot {

// "#RGB", "#RGBA", "#RRGGBB" or "#RRGGBBAA", hexadecimal digits in either case; without an alpha
// part the colour is opaque. Also one of the basic colour names ("red", "darkblue", "grey"...,
// any case; see HtmlColor.cpp), opaque. Anything else (hex digits without "#", other lengths,
// other characters, surrounding spaces) gives none.
std::optional<engine::Color> ParseHtmlColor(std::string_view text);

}  // namespace cheesepot
