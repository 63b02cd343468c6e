/*
 * Checks how Resources turns a name without an extension into a file under the asset folder and
 * loads it as text or image. Find is the first step and the loaders build on it, so their errors
 * can name the resource asked for or the file that was found.
 */
#include "engine/platform/Resources.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/platform/Image.h"
#include "engine/platform/Paths.h"
#include "support/Scratch.h"

namespace fs = std::filesystem;

namespace engine {
namespace {

using test::ScratchFolder;
using ::testing::HasSubstr;

class ResourcesTest : public ::testing::Test {
protected:
    // Runs before each test with a new scratch folder. The files compete on purpose: two
    // extensions for LevelsData, an exact name beside a longer one for notes, and a sound whose
    // full name also has a .txt file.
    void SetUp() override {
        m_assets.Write("Levels/LevelsData.json", "{\"stage\":1};");
        m_assets.Write("Levels/LevelsData.txt", "older text");
        m_assets.Write("Texts/notes", "exact name");
        m_assets.Write("Texts/notes.bin", "binary");
        m_assets.Write("Sounds/cut.wav", "RIFF");
        m_assets.Write("Sounds/cut.wav.txt", "a note about the sound");
        m_assets.Write("outside.txt", "outside");
        // A folder with an image's name, which Find must not take for a file.
        fs::create_directories(m_assets / "Sprites" / "folder.png");
        Paths::SetAssetPath(m_assets.Path());
    }
    ScratchFolder m_assets;
};

TEST_F(ResourcesTest, FindTriesExtensionsInOrderThenTheExactName) {
    // Extensions come first even when the name already has one: "Sounds/cut.wav" finds
    // cut.wav.txt, though cut.wav exists. "Texts/notes" has no file with a tried extension, so the
    // exact name is used.
    const std::pair<const char*, const char*> cases[] = {
        {"Levels/LevelsData", "Levels/LevelsData.json"},
        {"Levels/LevelsData.txt", "Levels/LevelsData.txt"},
        {"Texts/notes", "Texts/notes"},
        {"Texts/notes.bin", "Texts/notes.bin"},
        {"Sounds/cut", "Sounds/cut.wav"},
        {"Sounds/cut.wav", "Sounds/cut.wav.txt"},
    };
    for (const auto& [resource, file] : cases) {
        auto found = Resources::Find(resource);
        ASSERT_TRUE(found.has_value()) << resource;
        EXPECT_EQ(*found, m_assets / file) << resource;
    }
}

TEST_F(ResourcesTest, FindRefusesMissingFoldersAndPathsOutside) {
    // An absolute name needs its own refusal, because joining it to a folder with fs::path
    // replaces the folder.
    for (const char* resource : {"Levels/Missing", "Sprites/folder", "Sprites", "", "../outside",
                                 "Levels/../../outside", "/etc/hostname"}) {
        EXPECT_FALSE(Resources::Find(resource).has_value()) << resource;
    }
}

TEST_F(ResourcesTest, LoadsTextAndImages) {
    // The text arrives byte for byte, the stray semicolon included; loading does not parse it.
    EXPECT_EQ(Resources::LoadText("Levels/LevelsData").Value(), "{\"stage\":1};");
    Image picture(3, 2, {1, 2, 3, 255});
    ASSERT_TRUE(picture.WritePng(m_assets / "Sprites" / "btn_sound.png").Ok());
    auto loaded = Resources::LoadImage("Sprites/btn_sound");
    ASSERT_TRUE(loaded.Ok()) << loaded.ErrorText();
    EXPECT_EQ(loaded->Pixels(), picture.Pixels());
    EXPECT_EQ(loaded->Name(), "btn_sound");
}

TEST_F(ResourcesTest, MissingOrBrokenResourceIsAnError) {
    auto text = Resources::LoadText("Levels/Missing");
    ASSERT_FALSE(text.Ok());
    EXPECT_THAT(text.ErrorText(), HasSubstr("Levels/Missing"));
    // Find succeeds here with the .json file and decoding fails, so the error names that file.
    auto image = Resources::LoadImage("Levels/LevelsData");
    ASSERT_FALSE(image.Ok());
    EXPECT_THAT(image.ErrorText(), HasSubstr("LevelsData.json"));
    EXPECT_THAT(image.ErrorText(), HasSubstr("not a PNG"));
}

}  // namespace
}  // namespace engine
