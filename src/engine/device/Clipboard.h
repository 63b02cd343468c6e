#pragma once
// The desktop's clipboard: text copied through SDL where a display is open; the last copied text
// is kept also where there is none (headless runs and tests read it).
#include <string>

#include "engine/core/Result.h"

namespace engine {

class Clipboard {
public:
    // Copies the text; an error (and the text still kept as the last copied) when the display's
    // clipboard refuses it.
    static Status Copy(const std::string& text);
    // The text copied last ("" before any copy).
    static std::string LastCopied();
};

}  // namespace engine
