/*
 * Puts a share text and an optional picture before the user and turns one choice into one
 * ShareOutcome. Open stores the content and callback and builds the panel when an engine is
 * running; the buttons and the back key then lead to CopyText, SavePicture or Cancel, which end in
 * Finish. Finish clears the open flag, removes the panel and posts the callback to the main-thread
 * queue instead of calling it directly. The open flag guards the whole cycle: without it the
 * choices do nothing, and with it a second Open is refused. The rest works out the user's pictures
 * folder from the environment and the user-dirs.dirs text.
 */
#include "engine/device/DesktopShareSheet.h"

#include "engine/device/Clipboard.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <mutex>
#include <system_error>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/MainThreadQueue.h"
#include "engine/core/Text.h"
#include "engine/device/DeviceOverlay.h"
#include "engine/input/Input.h"
#include "engine/platform/Image.h"
#include "engine/platform/Paths.h"
#include "engine/platform/Resources.h"
#include "engine/render/Font.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIImage.h"

namespace fs = std::filesystem;

namespace engine {
namespace {

constexpr float SHEET_HEIGHT = 470;
constexpr float PICTURE_HEIGHT = 170;
constexpr Vec2 BUTTON{300, 46};
// The top edge of the highest button, whose centre is at 172: 172 + 23 = 195. It must follow the y
// given to BtnCopyText in Build, or a long text runs into the buttons.
constexpr float BUTTONS_TOP = 172 + BUTTON.y / 2;  // above the sheet's bottom
constexpr int TEXT_SIZE = 13;
constexpr float TEXT_MARGIN = 40;  // left and right together
constexpr float TEXT_GAP = 12;     // between the text and the buttons

// The height the share text takes on the sheet, in its units: measured at the screen's
// resolution, where it is drawn.
float TextHeight(const std::string& text) {
    // With a scale of 2 the text wraps at (360 - 16 - 40) * 2 = 608 pixels in a 26 pixel font, and
    // the measured height is halved again. The 16 is the sheet's own side margin, so the width
    // matches the text box made in Build.
    const float scale = std::max(1.0f, device::PixelsPerDp());
    const int width = static_cast<int>((device::SCREEN_WIDTH_DP - 16 - TEXT_MARGIN) * scale);
    int w = 0, h = 0;
    Font::Measure(text, TextLayout{static_cast<int>(std::lround(TEXT_SIZE * scale)), width}, w, h);
    return static_cast<float>(h) / scale;
}

fs::path HomeFolder() {
    const char* home = std::getenv("HOME");
    return home && *home ? fs::path(home) : fs::path();
}

// The error_code overload keeps an unreadable or missing path from throwing; it just counts as no
// folder.
bool IsFolder(const fs::path& path) {
    std::error_code ec;
    return !path.empty() && fs::is_directory(path, ec);
}
}  // namespace

DesktopShareSheet::DesktopShareSheet(DesktopShareSheetSettings settings) : m_settings(std::move(settings)) {}

// An open sheet still answers its callback, with Cancelled. The posted call holds no pointer to
// this object, so it can run after the destructor has finished.
DesktopShareSheet::~DesktopShareSheet() {
    if (ShareSheet::Installed() == this) ShareSheet::Install(nullptr);
    if (m_open) Finish(ShareOutcome::Cancelled);
}

void DesktopShareSheet::Open(const ShareContent& content, Done done) {
    if (m_open) {
        Log::Warning("The share sheet is already open: nothing shared");
        if (done) MainThreadQueue::Post([done = std::move(done)] { done(ShareOutcome::Failed); });
        return;
    }
    // The state is complete before Build runs, since Build reads m_content. Without an engine
    // there is no panel, yet the sheet counts as open and is answered by calling one of the three
    // choices.
    m_open = true;
    m_content = content;
    m_done = std::move(done);
    if (Engine::CurrentOrNull()) Build();
}

void DesktopShareSheet::Build() {
    Canvas* canvas = device::CreateOverlayCanvas("ShareSheet", device::SHARE_SHEET_ORDER);
    m_panel = canvas->gameObject()->Handle();
    auto* life = canvas->gameObject()->AddComponent<device::OverlayLife>();
    // OverlayLife watches this token weakly and tests it before each tick, so the tick's raw this
    // is not used once the sheet object is gone.
    life->owner = m_alive;
    life->HoldBackKey();
    life->tick = [this, life] {
        if (life->BackKeyDown()) Cancel();
    };
    Transform& root = canvas->transform();
    // The shade takes every touch: the game under the sheet waits.
    device::Paint(*device::Box("Shade", root, {0, 0}, {1, 1}, {0, 0}, {0, 0}), nullptr, device::SHADE);

    // The picture, if it can be read, and the text's height decide the sheet's height.
    std::shared_ptr<const Image> picture;
    // A picture that cannot be read does not stop the sheet: it opens with the text alone and a
    // disabled save button.
    if (!m_content.imagePath.empty()) {
        if (auto image = Image::ReadPng(m_content.imagePath)) {
            picture = std::make_shared<const Image>(std::move(image).Value());
        } else {
            Log::Warning(Format("Share picture unavailable: {0}", image.ErrorText()));
        }
    }
    const float textTop = picture ? 60 + PICTURE_HEIGHT + 8 : 60;
    const float textHeight = TextHeight(m_content.text);
    // With a picture the text starts at 60 + 170 + 8 = 238, so the sheet needs 238 + 12 + 195 =
    // 445 plus the text's height and grows past 470 once the text is taller than 25. Without one
    // it needs 267 plus the text's height.
    const float sheetHeight = std::max(SHEET_HEIGHT, textTop + textHeight + TEXT_GAP + BUTTONS_TOP);

    // The sheet reaches 20 units below the screen's bottom, which puts most of its lower rounded
    // corners out of sight. The button positions count from that hidden edge, so Cancel's centre
    // at 64 is 44 above the visible bottom.
    RectTransform* sheet = device::Box("Sheet", root, {0, 0}, {1, 0}, {0, -20}, {-16, sheetHeight + 20}, {0.5f, 0});
    device::Paint(*sheet, Sprite::RoundedBox({device::SCREEN_WIDTH_DP - 16, sheetHeight}, 22), device::CREAM, 2, device::AMBER);
    Transform& at = sheet->transform();
    RectTransform* title = device::Box("Title", at, {0, 1}, {1, 1}, {0, -30}, {-40, 36});
    device::Caption(title->transform(), m_settings.title, 22, device::INK);

    // Taken before the picture is moved into the RawImage below, because the pointer is null
    // afterwards and the save button still needs the answer.
    const bool hasPicture = picture != nullptr;
    if (picture) {
        const float aspect = picture->Height() > 0 ? static_cast<float>(picture->Width()) / picture->Height() : 1;
        // A 3:2 picture becomes 255 x 170; a 2:1 picture would be 340 wide and is held at 320.
        const Vec2 size{std::min(PICTURE_HEIGHT * aspect, 320.0f), PICTURE_HEIGHT};
        RectTransform* frame = device::Box("Picture", at, {0.5f, 1}, {0.5f, 1}, {0, -60}, size, {0.5f, 1});
        auto* image = frame->gameObject()->AddComponent<RawImage>();
        image->texture = std::move(picture);
        image->raycastTarget = false;
    }
    RectTransform* text = device::Box("Text", at, {0, 1}, {1, 1}, {0, -textTop}, {-TEXT_MARGIN, textHeight}, {0.5f, 1});
    device::Caption(text->transform(), m_content.text, TEXT_SIZE, device::INK, TextAnchor::UpperLeft);

    auto button = [&](const char* name, const std::string& label, float y, Color fill, void (DesktopShareSheet::*action)()) {
        Button* b = device::PillButton(name, at, {0.5f, 0}, {0, y}, BUTTON, label, fill, device::WHITE);
        b->onClick.Add(*b, [this, action] { (this->*action)(); });
        return b;
    };
    button("BtnCopyText", m_settings.copyText, 172, device::ORANGE, &DesktopShareSheet::CopyText);
    button("BtnSavePicture", m_settings.savePicture, 118, device::ORANGE, &DesktopShareSheet::SavePicture)
        ->SetInteractable(hasPicture);
    button("BtnCancel", m_settings.cancel, 64, device::GREY, &DesktopShareSheet::Cancel);
}

void DesktopShareSheet::CopyText() {
    if (!m_open) return;
    if (auto copied = Clipboard::Copy(m_content.text); !copied) {
        Log::Warning(Format("Cannot copy the share text: {0}", copied.ErrorText()));
        Finish(ShareOutcome::Failed);
        return;
    }
    Finish(ShareOutcome::CopiedText);
}

// Copies the file's bytes as they are, without decoding them, so it depends only on the path and
// not on whether Build could show the picture.
void DesktopShareSheet::SavePicture() {
    if (!m_open) return;
    if (m_content.imagePath.empty()) {
        Log::Warning("Cannot save the share picture: there is none");
        Finish(ShareOutcome::Failed);
        return;
    }
    const fs::path folder = m_settings.picturesFolder.empty() ? PicturesFolder() : m_settings.picturesFolder;
    const fs::path target = folder / m_content.imagePath.filename();
    // The source is read before the folder is created, so an unreadable picture leaves no new
    // folder behind.
    auto bytes = ReadBinaryFile(m_content.imagePath);
    if (!bytes) {
        Log::Warning(Format("Cannot save the share picture: {0}", bytes.ErrorText()));
        Finish(ShareOutcome::Failed);
        return;
    }
    std::error_code ec;
    // The error code is not examined here: if the folder could not be made, the write below fails
    // and reports it.
    fs::create_directories(folder, ec);
    const auto& data = bytes.Value();
    auto written = WriteFileAtomically(target, std::string_view(reinterpret_cast<const char*>(data.data()), data.size()));
    if (!written) {
        Log::Warning(Format("Cannot save the share picture: {0}", written.ErrorText()));
        Finish(ShareOutcome::Failed);
        return;
    }
    m_lastSaved = target;
    Log::Info(Format("Share picture saved to {0}", target.string()));
    Finish(ShareOutcome::SavedPicture);
}

void DesktopShareSheet::Cancel() {
    if (m_open) Finish(ShareOutcome::Cancelled);
}

// The single way out of the open state. Deactivating the panel comes first, as that makes its
// OverlayLife release the back key. Exchanging m_done for an empty callback means one Open gets at
// most one answer.
void DesktopShareSheet::Finish(ShareOutcome outcome) {
    m_open = false;
    if (auto panel = m_panel.lock(); panel && !panel->IsDestroyed()) {
        panel->SetActive(false);
        if (Engine* engine = Engine::CurrentOrNull()) engine->Destroy(*panel);
    }
    m_panel.reset();
    if (auto done = std::exchange(m_done, {})) MainThreadQueue::Post([done = std::move(done), outcome] { done(outcome); });
}

std::string DesktopShareSheet::LastCopiedText() { return Clipboard::LastCopied(); }

// The first line that starts with the key decides, even when its value is malformed; commented
// lines start with # and are passed over. With home /home/u, the value "$HOME/Bilder" gives
// /home/u/Bilder.
std::optional<fs::path> DesktopShareSheet::PicturesDirFrom(std::string_view userDirs, const fs::path& home) {
    for (const std::string& raw : Split(userDirs, '\n')) {
        std::string_view line = Trim(raw);
        constexpr std::string_view KEY = "XDG_PICTURES_DIR=";
        if (!line.starts_with(KEY)) continue;
        std::string_view value = Trim(line.substr(KEY.size()));
        // The size test comes first so that a lone quote is not taken for both the opening and the
        // closing one.
        if (value.size() < 2 || value.front() != '"' || value.back() != '"') return std::nullopt;
        value = value.substr(1, value.size() - 2);
        constexpr std::string_view HOME = "$HOME";
        if (value.starts_with(HOME)) {
            // What follows $HOME must be empty or begin with a slash, so "$HOMEX/a" is refused.
            // The slashes are then stripped, because joining a path with an absolute one would
            // discard home.
            std::string_view rest = value.substr(HOME.size());
            if (!rest.empty() && rest.front() != '/') return std::nullopt;
            while (!rest.empty() && rest.front() == '/') rest.remove_prefix(1);
            return rest.empty() ? home : home / fs::path(rest);
        }
        if (!value.starts_with('/')) return std::nullopt;
        return fs::path(value);
    }
    return std::nullopt;
}

fs::path DesktopShareSheet::PicturesFolder() {
    const fs::path home = HomeFolder();
    const char* configHome = std::getenv("XDG_CONFIG_HOME");
    const fs::path config = configHome && *configHome ? fs::path(configHome) : home / ".config";
    if (auto text = ReadTextFile(config / "user-dirs.dirs")) {
        // A pictures folder set to the home folder itself means "none".
        if (auto folder = PicturesDirFrom(*text, home); folder && *folder != home && IsFolder(*folder)) return *folder;
    }
    if (!home.empty() && IsFolder(home / "Pictures")) return home / "Pictures";
    return Paths::PersistentDataPath();
}

}  // namespace engine
