#pragma once
// The share sheet on the desktop: a modal panel over everything with the text and the picture to
// share and three choices: copy the text (to the system clipboard; headless, where there is none,
// it is only kept), save the picture (written atomically into the user's pictures folder, else
// the data folder) or cancel. The choice reaches the game thread once, on the next frame.
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/platform/ShareSheet.h"
#include "engine/platform/Translation.h"

namespace engine {

struct DesktopShareSheetSettings {
    std::string title = TextId("シェア");
    std::string copyText = TextId("テキストをコピー");
    std::string savePicture = TextId("画像を保存");
    std::string cancel = TextId("キャンセル");
    // Where pictures are saved; empty: PicturesFolder().
    std::filesystem::path picturesFolder;
};

class DesktopShareSheet final : public ShareSheet {
public:
    explicit DesktopShareSheet(DesktopShareSheetSettings settings = {});
    ~DesktopShareSheet() override;
    DesktopShareSheet(const DesktopShareSheet&) = delete;
    DesktopShareSheet& operator=(const DesktopShareSheet&) = delete;

    // While a sheet is open, a second one is answered Failed at once.
    void Open(const ShareContent& content, Done done) override;
    bool IsOpen() const { return m_open; }

    // The three choices, as their buttons make them (nothing when the sheet is closed).
    void CopyText();
    void SavePicture();
    void Cancel();

    // The text copied last ("" before any copy), also where there is no clipboard.
    static std::string LastCopiedText();
    // Where the last picture was saved (empty before any).
    const std::filesystem::path& LastSavedPicture() const { return m_lastSaved; }

    // The user's pictures folder: XDG_PICTURES_DIR of $XDG_CONFIG_HOME/user-dirs.dirs (or
    // ~/.config/user-dirs.dirs) when that folder exists, else ~/Pictures when it exists, else the
    // data folder.
    static std::filesystem::path PicturesFolder();
    // The XDG_PICTURES_DIR of a user-dirs.dirs text ("$HOME/..." or an absolute path), if any.
    static std::optional<std::filesystem::path> PicturesDirFrom(std::string_view userDirs,
                                                                const std::filesystem::path& home);

private:
    void Build();
    void Finish(ShareOutcome outcome);

    DesktopShareSheetSettings m_settings;
    ShareContent m_content;
    Done m_done;
    bool m_open = false;
    std::filesystem::path m_lastSaved;
    std::shared_ptr<const int> m_alive = std::make_shared<const int>(0);
    std::weak_ptr<class GameObject> m_panel;
};

}  // namespace engine
