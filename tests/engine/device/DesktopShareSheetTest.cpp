/*
 * Drives the desktop share sheet in a headless engine: a test makes a sheet for a pictures folder,
 * opens it with a text and an image, clicks its buttons by object name and reads the collected
 * outcomes. Sheet has to run before Open, and a frame has to pass after a click before its answer
 * can be seen. Log entries and the files in a scratch folder show what happened besides the
 * answer. Two further tests check how the pictures folder is read from a settings text and how a
 * long text is laid out.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <optional>
#include <vector>

#include "support/Scratch.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/device/DesktopShareSheet.h"
#include "engine/platform/Image.h"
#include "engine/platform/Resources.h"
#include "engine/render/Font.h"
#include "engine/render/Graphics.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIText.h"

namespace fs = std::filesystem;
using engine::Log;
using engine::LogLevel;
using engine::ShareOutcome;

namespace {
constexpr float DT = 1.0f / 60;

class DesktopShareSheetTest : public ::testing::Test {
protected:
    // The body runs after all members are built, so the engine already exists when the headless
    // screen and the font are set.
    DesktopShareSheetTest() {
        Log::SetEcho(false);
        // The log is shared by the whole process; clearing it keeps warnings of earlier tests out
        // of the Contains and Count checks.
        Log::Clear();
        engine::Graphics::UseHeadless(540, 960);
        // Names a file that is never created, so layout does not depend on a real font. The long
        // text test sets the font again because it needs true line heights.
        engine::Font::SetFontFile((scratch / "no-font.ttf").string());
        picture = scratch / "img_share_2.png";
        // A real PNG on disk, so that saving can be compared byte by byte. EXPECT, because ASSERT
        // cannot be used in a constructor.
        EXPECT_TRUE(engine::Image(8, 6, {200, 120, 40, 255}).WritePng(picture).Ok());
    }

    // Replaces a sheet made earlier in the same test. Open and the tests go through the optional
    // without checking it, so this call comes first.
    engine::DesktopShareSheet& Sheet(fs::path folder) {
        engine::DesktopShareSheetSettings settings;
        settings.picturesFolder = std::move(folder);
        sheet.emplace(settings);
        return *sheet;
    }
    // Every answer is appended, so a second answer to one opening would show up as an extra entry.
    // The frame lets the panel settle and delivers the answer of an opening that was refused.
    void Open(const fs::path& image) {
        sheet->Open({"寒い夜は鍋！ #cheese", "", image}, [this](ShareOutcome outcome) { outcomes.push_back(outcome); });
        engine.RunFrames(1, DT);
    }
    // Searches the whole persistent scene and keeps the last object with that name. The result is
    // null if there is none or if it has no Button, which is how a test sees that the panel is
    // gone.
    engine::Button* ButtonNamed(const char* name) {
        engine::GameObject* found = nullptr;
        engine.PersistentScene().ForEachObject([&](engine::GameObject& o) {
            if (o.Name() == name) found = &o;
        });
        return found ? found->GetComponent<engine::Button>() : nullptr;
    }
    // Returns bare file names in the order the directory gives them, which is unspecified; a
    // comparison with a list is therefore only reliable for a single file. A missing folder
    // throws.
    std::vector<fs::path> FilesIn(const fs::path& folder) {
        std::vector<fs::path> files;
        for (const auto& entry : fs::directory_iterator(folder)) files.push_back(entry.path().filename());
        return files;
    }

    // Declared first and so destroyed last: the folder outlives the sheet and the engine.
    engine::test::ScratchFolder scratch;
    fs::path picture;
    std::optional<engine::DesktopShareSheet> sheet;
    engine::Engine engine;
    std::vector<ShareOutcome> outcomes;
};

TEST_F(DesktopShareSheetTest, CopyKeepsTheTextAndAnswersOnceOnTheNextFrame) {
    Sheet(scratch / "pictures");
    Open(picture);
    ASSERT_TRUE(sheet->IsOpen());
    ButtonNamed("BtnCopyText")->Click();
    EXPECT_FALSE(sheet->IsOpen());
    EXPECT_TRUE(outcomes.empty());  // the answer comes on the game thread's next frame
    // One frame brings the answer; the second would expose a repeated one.
    engine.RunFrames(2, DT);
    EXPECT_EQ(outcomes, std::vector<ShareOutcome>{ShareOutcome::CopiedText});
    EXPECT_EQ(engine::DesktopShareSheet::LastCopiedText(), "寒い夜は鍋！ #cheese");
    EXPECT_EQ(ButtonNamed("BtnCopyText"), nullptr);  // the panel is gone
    sheet->Cancel();  // a closed sheet answers nothing more
    engine.RunFrames(1, DT);
    EXPECT_EQ(outcomes.size(), 1u);
}

TEST_F(DesktopShareSheetTest, SavesThePictureWholeUnderItsName) {
    const fs::path folder = scratch / "pictures";
    Sheet(folder);
    Open(picture);
    ButtonNamed("BtnSavePicture")->Click();
    engine.RunFrames(1, DT);
    EXPECT_EQ(outcomes, std::vector<ShareOutcome>{ShareOutcome::SavedPicture});
    EXPECT_EQ(sheet->LastSavedPicture(), folder / "img_share_2.png");
    EXPECT_EQ(FilesIn(folder), std::vector<fs::path>{"img_share_2.png"});  // no temporary file left
    // Compares the raw bytes, so a cut-off file fails even if its name is right.
    EXPECT_EQ(engine::ReadBinaryFile(folder / "img_share_2.png").Value(), engine::ReadBinaryFile(picture).Value());
}

TEST_F(DesktopShareSheetTest, CancelAndASecondOpenWhileOpen) {
    Sheet(scratch / "pictures");
    Open(picture);
    Open(picture);  // refused: one sheet at a time
    EXPECT_TRUE(Log::Contains(LogLevel::Warning, "already open"));
    ButtonNamed("BtnCancel")->Click();
    engine.RunFrames(1, DT);
    // The refused second opening answers first, with Failed, while the first sheet stays open
    // until its Cancel button is clicked. Both callbacks write to the same list, hence this order.
    EXPECT_EQ(outcomes, (std::vector<ShareOutcome>{ShareOutcome::Failed, ShareOutcome::Cancelled}));
}

TEST_F(DesktopShareSheetTest, UnwritableFolderWarnsAndFails) {
    // A folder below a plain file can be neither made nor written, whoever runs the test.
    std::ofstream(scratch / "plain-file") << "x";
    Sheet(scratch / "plain-file" / "pictures");
    Open(picture);
    ButtonNamed("BtnSavePicture")->Click();
    engine.RunFrames(1, DT);
    EXPECT_EQ(outcomes, std::vector<ShareOutcome>{ShareOutcome::Failed});
    // Exactly one warning: a single click must not report the same failure twice.
    EXPECT_EQ(Log::Count(LogLevel::Warning, "Cannot save the share picture"), 1u);
    EXPECT_TRUE(sheet->LastSavedPicture().empty());
}

TEST_F(DesktopShareSheetTest, WithoutAPictureOnlyTheTextCanGo) {
    Sheet(scratch / "pictures");
    Open(scratch / "missing.png");
    EXPECT_TRUE(Log::Contains(LogLevel::Warning, "Share picture unavailable"));
    // The button is still there, only disabled, so looking it up gives no null here.
    EXPECT_FALSE(ButtonNamed("BtnSavePicture")->IsInteractable());
    ButtonNamed("BtnCopyText")->Click();
    engine.RunFrames(1, DT);
    EXPECT_EQ(outcomes, std::vector<ShareOutcome>{ShareOutcome::CopiedText});
}

TEST(PicturesFolderTest, ReadsThePicturesEntryOfUserDirs) {
    // The home folder is passed in, so the result does not depend on the account that runs the
    // test.
    const fs::path home = "/home/ayu";
    struct Case {
        const char* text;
        std::optional<fs::path> expected;
    };
    // "$HOME/Bilder" becomes home / "Bilder", and "$HOME" alone is home itself. A relative path
    // gives nothing, and "$HOMEBODY/x" must not be taken for "$HOME" followed by more letters. The
    // second case also shows that other entries are passed over and that the last line needs no
    // line break.
    for (const Case& c : {Case{"XDG_PICTURES_DIR=\"$HOME/Bilder\"\n", home / "Bilder"},
                          Case{"# comment\nXDG_DESKTOP_DIR=\"$HOME/Desktop\"\nXDG_PICTURES_DIR=\"/srv/pics\"", fs::path("/srv/pics")},
                          Case{"XDG_PICTURES_DIR=\"$HOME\"", home},
                          Case{"XDG_PICTURES_DIR=\"Pictures\"", std::nullopt},
                          Case{"XDG_PICTURES_DIR=\"$HOMEBODY/x\"", std::nullopt},
                          Case{"XDG_MUSIC_DIR=\"$HOME/Music\"", std::nullopt}}) {
        EXPECT_EQ(engine::DesktopShareSheet::PicturesDirFrom(c.text, home), c.expected) << c.text;
    }
}

}  // namespace

TEST_F(DesktopShareSheetTest, ALongTextStaysAboveTheButtons) {
    engine::Font::SetFontFile({});  // the real glyphs: their lines set the text's height
    Sheet(scratch / "pictures");
    sheet->Open({"寒い夜は鍋、作らない？\n前代未聞のパズル！\nチーズを切って\nトマトを鍋へ！\nhttps://cheesepot.game/store\n#鍋 #チーズ #パズル",
                 "", picture},
                [](ShareOutcome) {});
    engine.RunFrames(1, DT);
    engine::RectTransform* text = nullptr;
    engine.PersistentScene().ForEachObject([&](engine::GameObject& o) {
        // The name "Text" alone may fit several objects, so the parent must be "Sheet" as well.
        // Parent is tested first because a root object has none.
        if (o.Name() == "Text" && o.transform().Parent() && o.transform().Parent()->gameObject().Name() == "Sheet")
            text = o.GetComponent<engine::RectTransform>();
    });
    ASSERT_NE(text, nullptr);
    engine::RectTransform* copy = ButtonNamed("BtnCopyText")->gameObject()->GetComponent<engine::RectTransform>();
    // Takes the minimum over all corners, so it relies neither on their order nor on the rectangle
    // being unrotated. With y growing upwards, this is the bottom edge.
    auto lowest = [](const engine::RectTransform& rect) {
        float y = rect.GetWorldCorners()[0].y;
        for (auto corner : rect.GetWorldCorners()) y = std::min(y, corner.y);
        return y;
    };
    auto highest = [](const engine::RectTransform& rect) {
        float y = rect.GetWorldCorners()[0].y;
        for (auto corner : rect.GetWorldCorners()) y = std::max(y, corner.y);
        return y;
    };
    EXPECT_GT(lowest(*text), highest(*copy)) << "the text box ends above the first button";
    auto* caption = text->transform().Children()[0]->gameObject().GetComponent<engine::UIText>();
    ASSERT_NE(caption, nullptr);
    // The extra 1 forgives rounding: a height of 200 still passes for a preferred 200.6, but not
    // for 202.
    EXPECT_GE(text->Height() + 1, caption->PreferredSize().y)
        << "and holds every line";
}
