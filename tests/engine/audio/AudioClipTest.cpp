/*
 * Checks loading clips by a path below the asset folder, given without its extension, through real
 * files in a scratch folder. The fixture points the asset path at that folder before a test body
 * runs, so a test writes its files first and then asks for them by name.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/SilentAudioBackend.h"
#include "engine/audio/Wav.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/platform/Paths.h"
#include "support/Scratch.h"

using namespace engine;
using engine::test::ScratchFolder;

namespace {

std::string AsText(const std::vector<uint8_t>& bytes) { return std::string(bytes.begin(), bytes.end()); }

struct ClipFiles : ::testing::Test {
    ScratchFolder assets;
    ClipFiles() { Paths::SetAssetPath(assets.Path()); }
};

}  // namespace

TEST_F(ClipFiles, ClipLoadsByResourcePath) {
    // 22050 mono frames at 44100 Hz last 22050 / 44100 = 0.5 s, which a double holds exactly.
    assets.Write("Sounds/cut.wav", AsText(EncodeWav16(std::vector<int16_t>(22050, 0), 1, 44100)));
    auto clip = LoadClip("Sounds/cut");
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(clip->Name(), "cut");
    EXPECT_DOUBLE_EQ(clip->Length(), 0.5);
    EXPECT_EQ(clip->Frequency(), 44100);
    EXPECT_EQ(LoadClip("Sounds/cut"), clip) << "loaded once, then shared";
}

TEST_F(ClipFiles, MissingOrDamagedClipLogsOneErrorAndStaysSilent) {
    assets.Write("Sounds/broken.wav", "RIFF....not really");
    Engine engine;
    SilentAudioBackend& silent = Audio::UseSilent();
    auto* source = CreateGameObject("speaker")->AddComponent<AudioSource>();
    for (const char* path : {"Sounds/missing", "Sounds/broken"}) {
        source->clip = LoadClip(path);
        EXPECT_EQ(source->clip, nullptr) << path;
        EXPECT_EQ(LoadClip(path), nullptr);
        // LoadClip has run twice for this path by now, so a count of 1 shows that a failure is
        // reported once and not again on the next request.
        EXPECT_EQ(Log::Count(LogLevel::Error, path), 1u) << path;
        source->Play();
        source->PlayOneShot(source->clip);
        EXPECT_FALSE(source->IsPlaying());
    }
    // Neither path gave a clip, so no Play or PlayOneShot got as far as starting a voice.
    EXPECT_TRUE(silent.History().empty());
}
