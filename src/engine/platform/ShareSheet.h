#pragma once
// The system's share sheet: the program hands it a text, an optional link and an optional
// picture; the sheet answers once, on the game thread, with what the player did. The desktop
// sheet is installed by the program; without one, Share answers Unavailable on the next frame.
#include <filesystem>
#include <functional>
#include <string>

namespace engine {

struct ShareContent {
    std::string text;
    std::string link;
    std::filesystem::path imagePath;  // empty: no picture
};

enum class ShareOutcome { Shared, CopiedText, SavedPicture, Cancelled, Failed, Unavailable };

class ShareSheet {
public:
    using Done = std::function<void(ShareOutcome)>;
    virtual ~ShareSheet() = default;
    virtual void Open(const ShareContent& content, Done done) = 0;

    // The sheet Share opens (not owned; null: none).
    static void Install(ShareSheet* sheet);
    static ShareSheet* Installed();
    static void Share(const ShareContent& content, Done done = {});
};

}  // namespace engine
