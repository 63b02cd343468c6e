// The synthesizer's signal pieces: notes, noise, the pulse, envelopes, mixing on a loop, levels.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numeric>

#include "synth/Signal.h"

namespace synth::test {
namespace {

TEST(SignalTest, NotesAreEqualTemperedFromA440) {
    struct Case {
        const char* name;
        double hertz;
    } cases[] = {{"A4", 440.0}, {"A5", 880.0}, {"C4", 261.6256}, {"A#4", 466.1638}, {"Bb4", 466.1638}, {"E2", 82.4069}};
    // The expected values are rounded to four decimals, hence the 1e-3 tolerance. A#4 and Bb4 name
    // the same pitch, so both spellings must give 466.1638.
    for (auto& c : cases) EXPECT_NEAR(NoteFrequency(c.name), c.hertz, 1e-3) << c.name;
}

TEST(SignalTest, NoiseIsTheSameStreamForTheSameSeedAndStaysInRange) {
    Noise a(7), b(7), other(8);
    bool differs = false;
    for (int i = 0; i < 10000; ++i) {
        const float x = a.Next();
        // Each pass draws exactly once from every stream, so a and b stay in step; an extra draw
        // from one would break the equality.
        EXPECT_EQ(x, b.Next());
        ASSERT_GE(x, -1.0f);
        ASSERT_LE(x, 1.0f);
        differs |= x != other.Next();
    }
    EXPECT_TRUE(differs);
    Noise zero(0);  // a zero seed would stick at zero
    EXPECT_NE(zero.Next(), zero.Next());
}

TEST(SignalTest, APulseHasNoOffsetWhateverItsDuty) {
    for (double duty : {0.125, 0.25, 0.5}) {
        const double dt = 220.0 / RATE;
        double sum = 0, phase = 0;
        // The sum runs over whole periods, rounded to samples, because a part of a cycle would
        // leave an offset of its own. A plain pulse between -1 and 1 at duty 0.125 would average
        // 0.125 - 0.875 = -0.75.
        const int period = static_cast<int>(std::lround(1 / dt));
        for (int i = 0; i < period * 20; ++i) {
            sum += Pulse(phase, dt, duty);
            phase = std::fmod(phase + dt, 1.0);
        }
        EXPECT_NEAR(sum / (period * 20), 0.0, 0.02) << duty;
    }
}

TEST(SignalTest, TheEnvelopeRisesHoldsAndFallsToSilence) {
    const double attack = 0.01, decay = 0.05, sustain = 0.5, release = 0.1, length = 0.5;
    auto env = [&](double t) { return Adsr(t, length, attack, decay, sustain, release); };
    EXPECT_DOUBLE_EQ(env(0), 0);
    EXPECT_NEAR(env(attack), 1, 1e-9);
    // Just before the release starts, the level must still be the sustain level.
    EXPECT_NEAR(env(length - 1e-6), sustain, 0.01);
    EXPECT_NEAR(env(length + release), 0, 1e-9);
    for (double t = 0; t < length + release; t += 0.001) {
        ASSERT_GE(env(t), 0) << t;
        ASSERT_LE(env(t), 1 + 1e-9) << t;
    }
}

TEST(SignalTest, OnALoopWhatRunsPastTheEndContinuesAtTheStart) {
    const Samples voice = {1, 2, 3, 4};
    Samples loop(6, 0), clip(6, 0);
    // Starting at 4 in 6 samples, voice samples 1 and 2 land at 4 and 5 as 0.5 and 1; samples 3
    // and 4 wrap to 0 and 1 as 1.5 and 2. Without looping they are dropped.
    Mix(loop, voice, 4, 0.5f, true);
    Mix(clip, voice, 4, 0.5f, false);
    EXPECT_EQ(loop, (Samples{1.5f, 2, 0, 0, 0.5f, 1}));
    EXPECT_EQ(clip, (Samples{0, 0, 0, 0, 0.5f, 1}));
}

TEST(SignalTest, NormalisingSetsThePeakAndFadesEndOnSilence) {
    Samples s = RenderTone(NoteFrequency("A4"), 0.2, Tone{});
    EXPECT_EQ(static_cast<int>(s.size()), ToSamples(0.2 + Tone{}.release + 0.01));
    Normalise(s, -3);
    EXPECT_NEAR(Db(Peak(s)), -3, 1e-4);
    EdgeFades(s, 0.005, 0.005);
    EXPECT_EQ(s.front(), 0.0f);
    EXPECT_NEAR(s.back(), 0.0f, 1e-6);
    Samples silence(100, 0);
    // Silence has a peak of 0, so there is no finite gain to -3 dB. The check below also catches
    // NaN, which never equals 0.
    Normalise(silence, -3);
    EXPECT_TRUE(std::all_of(silence.begin(), silence.end(), [](float v) { return v == 0; }));
}

}  // namespace
}  // namespace synth::test
