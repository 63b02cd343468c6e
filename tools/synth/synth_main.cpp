// cheesepot-synth: renders the game's sound effects as 16-bit mono 44.1 kHz WAV files and its
// music loops as mono 44.1 kHz Ogg Vorbis files. Deterministic (seeded noise, a fixed stream
// serial), so running it again gives the same bytes.
//
//   cheesepot-synth [output folder]      (default: <assets>/Sounds)
//
// Every voice has attack and release ramps, loops are rendered onto a circular buffer (tails
// that run past the end continue at the start), and each file is normalised to a peak below
// -3 dBFS.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <numbers>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/audio/OggVorbis.h"
#include "engine/audio/Wav.h"
#include "engine/core/AppIdentity.h"
#include "engine/platform/Paths.h"
#include "engine/platform/Resources.h"
#include "stagedata/Consts.h"
#include "synth/Signal.h"

namespace {

using namespace synth;

// The pitch falls from 158 Hz towards 58 Hz, passing about 95 Hz after 25 ms. Because the
// frequency changes, the phase is summed sample by sample; multiplying the current frequency by t
// would bend the pitch wrongly.
Samples Kick() {
    Samples out(ToSamples(0.28));
    double phase = 0;
    for (size_t i = 0; i < out.size(); ++i) {
        const double t = double(i) / RATE;
        phase += TAU * (58 + 100 * std::exp(-t / 0.025)) / RATE;
        out[i] = static_cast<float>(std::sin(phase) * Smooth(t / 0.002) * std::exp(-t / 0.08));
    }
    // The decay is still at about 3 % after 0.28 s (exp(-3.5)), so the closing fade takes it to
    // zero without a click. The start needs no fade, as the envelope already ramps up over 2 ms.
    EdgeFades(out, 0, 0.02);
    return out;
}

// The generator is passed by reference, so successive hits draw on through one noise sequence and
// differ from each other, while the filter starts afresh for each hit. The body keeps a fixed 185
// Hz, so its sine can be taken straight from t.
Samples Snare(Noise& noise) {
    Samples out(ToSamples(0.22));
    Svf band;
    for (size_t i = 0; i < out.size(); ++i) {
        const double t = double(i) / RATE;
        const double attack = Smooth(t / 0.0015);
        const double hiss = band.Process(noise.Next(), 2000, 0.9).band * std::exp(-t / 0.055);
        const double body = std::sin(TAU * 185 * t) * std::exp(-t / 0.035) * 0.6;
        out[i] = static_cast<float>(attack * (hiss * 1.6 + body));
    }
    EdgeFades(out, 0, 0.02);
    return out;
}

// Keeping the high-pass output at 7 kHz leaves only the airy top of the noise, and an 18 ms decay
// makes it a tick. As with Snare, each call moves the caller's generator on.
Samples Hat(Noise& noise) {
    Samples out(ToSamples(0.07));
    Svf filter;
    for (size_t i = 0; i < out.size(); ++i) {
        const double t = double(i) / RATE;
        const double air = filter.Process(noise.Next(), 7000, 0.7).high;
        out[i] = static_cast<float>(air * Smooth(t / 0.001) * std::exp(-t / 0.018));
    }
    EdgeFades(out, 0, 0.01);
    return out;
}

// ---- music

std::vector<std::string> Tokens(const std::string& line) {
    std::vector<std::string> tokens;
    std::istringstream in(line);
    // Extraction skips any run of spaces, so the wider gaps that set off the bars in the note
    // strings add no steps.
    for (std::string t; in >> t;) tokens.push_back(t);
    return tokens;
}

// One part of a song: a note name per step, "-" holds the note before, "." rests.
// It starts `from` seconds into the song.
void AddPart(Samples& song, const std::string& steps, double stepSeconds, const Tone& tone, float gain,
             double articulation = 0.88, double from = 0) {
    const auto tokens = Tokens(steps);
    for (size_t i = 0; i < tokens.size(); ++i) {
        // A "-" that gets here was either counted already by the note it holds or has no note
        // before it, as in ". -"; both stay silent.
        if (tokens[i] == "-" || tokens[i] == ".") continue;
        // The holds that follow set the length. With a 0.25 s step and articulation 0.88, "E5 -"
        // has held = 2 and sounds for 0.44 s of its 0.5 s slot, so that repeated notes stay apart.
        size_t held = 1;
        while (i + held < tokens.size() && tokens[i + held] == "-") ++held;
        const Samples voice = RenderTone(NoteFrequency(tokens[i]), held * stepSeconds * articulation, tone);
        // Each start is worked out from the step's index rather than by adding rounded sample
        // counts, so rounding can't build up over a long part and pull it away from the others.
        Mix(song, voice, ToSamples(from + i * stepSeconds), gain, true);
    }
}

// Drums: "k" kick, "s" snare, "h" hat, "." nothing; one letter per step.
void AddDrums(Samples& song, const std::string& pattern, double stepSeconds, float kick, float snare, float hat,
              uint32_t seed, double from = 0) {
    // Snares and hats share this generator in pattern order. The same seed and pattern give the
    // same sound, but changing one snare or hat also changes the noise of the hits after it.
    Noise noise(seed);
    // The kick uses no noise, so one rendering serves every 'k' in the pattern.
    const Samples k = Kick();
    for (size_t i = 0; i < pattern.size(); ++i) {
        const int at = ToSamples(from + i * stepSeconds);
        switch (pattern[i]) {
            case 'k': Mix(song, k, at, kick, true); break;
            case 's': Mix(song, Snare(noise), at, snare, true); break;
            case 'h': Mix(song, Hat(noise), at, hat, true); break;
            // An accented hat: with a hat gain of 0.05 it is mixed at 0.08.
            case 'H': Mix(song, Hat(noise), at, hat * 1.6f, true); break;
            // Other characters are silent but still take up their step, since time follows the
            // index.
            default: break;
        }
    }
}

// Rising arpeggio of each bar's chord, one note per sixteenth.
std::string Arpeggio(const std::vector<std::vector<std::string>>& chords) {
    std::string steps;
    // The index wraps round the chord, so a four-note chord is run through four times in its bar.
    // Each chord needs at least one note for the modulo, and the space after each name is what
    // Tokens splits on.
    for (const auto& chord : chords)
        for (int i = 0; i < 16; ++i) steps += chord[i % chord.size()] + " ";
    return steps;
}

// Fields left unset here keep Tone's own defaults. ClearJingle starts from this voice too and then
// changes its copy.
Tone Lead() {
    Tone t;
    t.duty = 0.25;
    t.vibratoDepth = 0.004;
    t.lowpass = 4200;
    return t;
}
// Shared by the songs and both jingles, so a change here alters all of them.
Tone Bass() {
    Tone t;
    t.duty = 0;  // triangle
    t.attack = 0.004;
    t.decay = 0.12;
    t.sustain = 0.7;
    t.release = 0.04;
    t.lowpass = 3000;
    return t;
}
Tone Arp() {
    Tone t;
    t.duty = 0.125;
    t.attack = 0.003;
    t.decay = 0.05;
    t.sustain = 0.2;
    t.release = 0.04;
    t.lowpass = 3500;
    return t;
}

// One section of a song: its lead and bass (eighth-note steps, as AddPart reads them), its chords
// (one a bar, played as a sixteenth-note arpeggio), its drums (one letter an eighth) and the
// gains that set its mood.
struct Section {
    // An empty string leaves the part out. Otherwise it should hold eight steps for each entry in
    // `chords`, because the chords alone set the section's length; a longer string would sound on
    // into the next section.
    std::string lead, bass;
    std::vector<std::vector<std::string>> chords;
    std::string drumBar;  // repeated over the section's bars; the last bar takes `fill`
    std::string fill;
    // An arpeggio or drum gain of 0 skips that part altogether. The section lists set these by
    // position, in this order.
    float leadGain = 0.30f, bassGain = 0.30f, arpGain = 0.06f, drumGain = 1;
};

// The sections one after another from the start; the song loops, so each voice's tail runs into
// the start and the last section leads back to the first without a seam.
Samples Song(const std::vector<Section>& sections, double step, float kick, float snare, float hat, uint32_t seed) {
    size_t bars = 0;
    for (const Section& section : sections) bars += section.chords.size();
    // The length has to be fixed before anything is mixed, since that is where tails wrap. With
    // eight eighth-note steps to the bar, 32 bars at 0.25 s and 40 bars at 0.2 s both come to 64
    // s.
    Samples song(ToSamples(double(bars) * 8 * step));
    double at = 0;
    uint32_t n = 0;
    for (const Section& section : sections) {
        if (!section.lead.empty()) AddPart(song, section.lead, step, Lead(), section.leadGain, 0.88, at);
        if (!section.bass.empty()) AddPart(song, section.bass, step, Bass(), section.bassGain, 0.7, at);
        // Sixteen notes at half a step fill the same eight steps as a bar of lead or bass, so the
        // parts stay aligned.
        if (section.arpGain > 0) AddPart(song, Arpeggio(section.chords), step / 2, Arp(), section.arpGain, 0.7, at);
        // The pattern is joined up for the whole section so that one AddDrums call, with one
        // generator, plays it. Without a fill, the last bar repeats `drumBar`.
        std::string drums;
        for (size_t bar = 0; bar < section.chords.size(); ++bar)
            drums += bar + 1 == section.chords.size() && !section.fill.empty() ? section.fill : section.drumBar;
        // The seed moves on with each section that has drums, so a repeated pattern doesn't repeat
        // its noise exactly. TitleMusic's four sections get 11, 12, 13 and 14.
        if (section.drumGain > 0)
            AddDrums(song, drums, step, kick * section.drumGain, snare * section.drumGain, hat * section.drumGain, seed + n++, at);
        at += double(section.chords.size()) * 8 * step;
    }
    return song;
}

using Chords = std::vector<std::vector<std::string>>;
// Notes go from low to high and end on the root an octave up, because Arpeggio plays them in the
// order given.
const std::vector<std::string> C{"C4", "E4", "G4", "C5"}, Am{"A3", "C4", "E4", "A4"}, F{"F3", "A3", "C4", "F4"},
    G{"G3", "B3", "D4", "G4"}, Em{"E3", "G3", "B3", "E4"}, Dm{"D3", "F3", "A3", "D4"};

Samples TitleMusic() {
    // 120 bpm, 32 bars (64 s): a theme, its answer an octave up, a calmer middle on other chords,
    // a breakdown of arpeggios over the bass, and the theme again.
    const double step = 60.0 / 120 / 2;
    // Each group of eight tokens is one bar. These four bars are used twice to cover the eight
    // chords of the sections that take them.
    const std::string bassA = "C3 . C4 . G3 . C4 .   A2 . A3 . E3 . A3 .   F2 . F3 . C3 . F3 .   G2 . G3 . D3 . G3 .";
    const std::string theme = "E5 - G5 - C6 - G5 E5   A5 - G5 E5 C5 - E5 -   F5 - A5 - C6 - A5 F5   G5 - F5 D5 B4 - D5 -";
    Section a{theme + "  " + "E5 - G5 - C6 - D6 E6   C6 - A5 - E5 - A5 -   F5 - A5 C6 F6 - E6 D6   D6 - B5 G5 D5 - G5 -",
              bassA + "  " + bassA, {C, Am, F, G, C, Am, F, G}, "khshkhsh", "khshkhss"};
    Section b{"A4 - C5 - F5 - E5 -   D5 - B4 - G4 - D5 -   E5 - G5 - B5 - G5 -   A5 - - - E5 - C5 -  "
              "A4 - C5 - F5 - A5 -   G5 - F5 - D5 - B4 -   C5 - E5 - G5 - E5 -   C5 - - - - - . .",
              "F2 . F3 . C3 . F3 .   G2 . G3 . D3 . G3 .   E2 . E3 . B2 . E3 .   A2 . A3 . E3 . A3 .  "
              "F2 . F3 . C3 . F3 .   G2 . G3 . D3 . G3 .   C3 . C4 . G3 . C4 .   C3 . G2 . C3 . . .",
              {F, G, Em, Am, F, G, C, C}, "k.h.k.hh", "k.h.khss", 0.26f, 0.3f, 0.05f, 0.8f};
    // The empty lead already leaves the melody out; its gain of 0 is there so that the gains after
    // it fall on the right fields.
    Section breakdown{"", "A2 - - - A2 - - -   F2 - - - F2 - - -   C3 - - - C3 - - -   G2 - - - G2 - - -  "
                          "A2 - - - A2 - - -   F2 - - - F2 - - -   G2 - - - G2 - - -   G2 - - - D3 - B2 -",
                      {Am, F, C, G, Am, F, G, G}, "..h...h.", "..h.hhHH", 0, 0.28f, 0.11f, 0.6f};
    Section last{theme + "  " + "E5 - G5 - C6 - G5 E5   A5 - C6 - E6 - C6 A5   F5 - A5 - C6 - A5 F5   G5 - A5 B5 D6 - B5 -",
                 bassA + "  " + bassA, {C, Am, F, G, C, Am, F, G}, "khshkhsh", "khshkhsH"};
    return Song({a, b, breakdown, last}, step, 0.22f, 0.08f, 0.05f, 11);
}

Samples GameplayMusic() {
    // 150 bpm, 40 bars (64 s): the theme, a minor answer, the theme over busier drums, a bridge of
    // long notes, and the theme to close the loop.
    const double step = 60.0 / 150 / 2;
    const std::string theme =
        "C5 E5 G5 - E5 - C5 D5   D5 - B4 - G4 - B4 D5   E5 - A5 - G5 E5 C5 -   F5 - E5 - D5 C5 A4 -  "
        "C5 E5 G5 - C6 - B5 A5   G5 - D5 - B4 D5 G5 -   A5 - G5 F5 E5 - D5 C5   D5 - - - G4 A4 B4 -";
    const std::string themeBass =
        "C3 C4 C3 C4 C3 C4 G3 C4   G2 G3 G2 G3 G2 G3 D3 G3   A2 A3 A2 A3 A2 A3 E3 A3   F2 F3 F2 F3 F2 F3 C3 F3  "
        "C3 C4 C3 C4 C3 C4 G3 C4   G2 G3 G2 G3 G2 G3 D3 G3   F2 F3 F2 F3 F2 F3 C3 F3   G2 G3 G2 G3 D3 G3 B2 G3";
    const Chords themeChords{C, G, Am, F, C, G, F, G};
    Section a{theme, themeBass, themeChords, "khshkhsH", "khshkhss"};
    Section minor{"A4 C5 E5 - A5 - G5 E5   G5 - E5 - B4 - E5 G5   F5 - A5 - C6 - A5 F5   E5 - G5 - C6 - - -  "
                  "D5 F5 A5 - D6 - C6 A5   B5 - G5 - D5 - G5 B5   G5 - E5 - B4 - E5 -   A5 - - - E5 D5 C5 B4",
                  "A2 A3 A2 A3 E3 A3 E3 A3   E2 E3 E2 E3 B2 E3 B2 E3   F2 F3 F2 F3 C3 F3 C3 F3   C3 C4 C3 C4 G3 C4 G3 C4  "
                  "D3 D4 D3 D4 A3 D4 A3 D4   G2 G3 G2 G3 D3 G3 D3 G3   E2 E3 E2 E3 B2 E3 B2 E3   A2 A3 A2 A3 E3 A3 G3 B3",
                  {Am, Em, F, C, Dm, G, Em, Am}, "khshkhsh", "khskhsss", 0.28f, 0.3f, 0.06f, 1};
    // The melody, bass and chords of `a` again; only the drum patterns and a slightly louder
    // arpeggio (0.08 against 0.06) set it apart.
    Section busy{theme, themeBass, themeChords, "khsHkhsH", "kkssksss", 0.30f, 0.30f, 0.08f, 1};
    Section bridge{"A5 - - - G5 - F5 -   G5 - - - D5 - - -   E5 - - - G5 - B5 -   A5 - - - - - - -  "
                   "A5 - - - C6 - A5 -   B5 - - - G5 - D5 -   E5 - G5 - C6 - - -   D6 - - - B5 - G5 -",
                   "F2 - F3 - C3 - F3 -   G2 - G3 - D3 - G3 -   E2 - E3 - B2 - E3 -   A2 - A3 - E3 - A3 -  "
                   "F2 - F3 - C3 - F3 -   G2 - G3 - D3 - G3 -   C3 - C4 - G3 - C4 -   G2 - G3 - D3 - B2 -",
                   {F, G, Em, Am, F, G, C, G}, "k...s...", "k.s.s.ss", 0.26f, 0.28f, 0.09f, 0.7f};
    // `a` is played twice but gets seeds 23 and 27, so its snares and hats differ between the
    // opening and the close.
    return Song({a, minor, busy, bridge, a}, step, 0.24f, 0.13f, 0.05f, 23);
}

// ---- effects

// A soft swish: noise through a band-pass that sweeps down.
Samples Cut() {
    Noise noise(101);
    Samples out(ToSamples(0.32));
    Svf band;
    for (size_t i = 0; i < out.size(); ++i) {
        const double t = double(i) / RATE;
        // The sweep is geometric, so it falls evenly in pitch: an exponent of 1 gives 7000 Hz, 0.5
        // about 3347 Hz and 0 gives 1600 Hz.
        const double cutoff = 1600 * std::pow(7000.0 / 1600, 1 - Smooth(t / 0.22));
        // The decay waits until the 35 ms attack is over. Without the max, the exponential would
        // start at about 1.8 instead of 1.
        const double env = Smooth(t / 0.035) * std::exp(-std::max(0.0, t - 0.035) / 0.06);
        out[i] = static_cast<float>(band.Process(noise.Next(), cutoff, 1.6).band * env);
    }
    EdgeFades(out, 0.002, 0.02);
    return out;
}

// Ignition whoosh: a faint spark, then a swelling, flickering burst of air.
Samples Burner() {
    Noise noise(202);
    // A generator of its own keeps the flicker unrelated to the air noise it modulates.
    Noise flicker(203);
    Samples out(ToSamples(0.95));
    // All three filters are fed the same noise sample, but each keeps its own running state, so
    // they can't be merged into one.
    Svf air, rumble, spark;
    OnePole wobble(12);
    for (size_t i = 0; i < out.size(); ++i) {
        const double t = double(i) / RATE;
        const float n = noise.Next();
        const double sparkEnv = Smooth(t / 0.001) * std::exp(-t / 0.006);
        const double sparkOut = spark.Process(n, 5000, 0.8).high * sparkEnv * 0.5;
        // The two branches meet at 0.22 s, where both give 2950 Hz (350 + 2600 and 950 + 2000).
        // Change one and the other must follow, or the cutoff jumps in mid-sound.
        const double cutoff = t < 0.22 ? 350 + 2600 * Smooth(t / 0.22) : 950 + 2000 * std::exp(-(t - 0.22) / 0.18);
        const double swell = Smooth((t - 0.01) / 0.09) * std::exp(-std::max(0.0, t - 0.12) / 0.28);
        // Smoothing noise this heavily takes away most of its level, hence the gain of 4 before
        // the filter.
        const double flame = 1 + 0.35 * wobble.Low(flicker.Next() * 4);
        const double whoosh = air.Process(n, cutoff, 0.7).low * swell * flame;
        const double low = rumble.Process(n, 160, 0.9).low * swell * 1.8;
        out[i] = static_cast<float>(sparkOut + whoosh + low);
    }
    EdgeFades(out, 0.002, 0.05);
    return out;
}

// Bell-like partials of one struck note.
void Chime(Samples& out, double at, double frequency, double gain, double decay) {
    const int start = ToSamples(at);
    // Each row is a frequency ratio, a level and a share of the decay time. With a decay of 0.35
    // s, the octave partial fades with a time constant of 0.35 × 0.55, about 0.19 s, so the tone
    // grows purer as it rings.
    const double partials[][3] = {{1, 1.0, 1.0}, {2, 0.35, 0.55}, {3, 0.16, 0.3}, {4.2, 0.06, 0.18}};
    for (int i = start; i < static_cast<int>(out.size()); ++i) {
        const double t = double(i - start) / RATE;
        double v = 0;
        // Partials at or above 0.45 of the sample rate (19845 Hz) are left out, because near and
        // beyond half the rate they would fold back as false tones.
        for (const auto& p : partials)
            if (frequency * p[0] < RATE * 0.45) v += p[1] * std::sin(TAU * frequency * p[0] * t) * std::exp(-t / (decay * p[2]));
        // Added rather than assigned, so strikes can overlap. Each one rings to the end of the
        // buffer, and the caller has to fade it there.
        out[i] += static_cast<float>(gain * v * Smooth(t / 0.003));
    }
}

Samples Star() {
    Samples out(ToSamples(0.9));
    Chime(out, 0.0, NoteFrequency("E6"), 0.7, 0.35);
    Chime(out, 0.07, NoteFrequency("B6"), 0.8, 0.4);
    Chime(out, 0.14, NoteFrequency("E7"), 0.35, 0.3);
    // The first strike is still at about 8 % when the buffer ends (exp(-0.9/0.35)), so the cut
    // needs this longer fade.
    EdgeFades(out, 0.001, 0.08);
    return out;
}

Samples Score() {
    Samples out(ToSamples(0.5));
    Chime(out, 0.0, NoteFrequency("G6"), 1.0, 0.22);
    EdgeFades(out, 0.001, 0.06);
    return out;
}

// A rising bubble tone with a smooth window: the sound of a drop or a plop.
void Bubble(Samples& out, int at, double length, double from, double to, double gain, bool wrap) {
    const int n = ToSamples(length);
    double phase = 0;
    for (int i = 0; i < n; ++i) {
        const double u = double(i) / n;
        // The glide is geometric too: from 260 to 720 Hz it passes about 433 Hz halfway. Both ends
        // must be above zero.
        phase += TAU * (from * std::pow(to / from, u)) / RATE;
        // The power of 0.6 moves the window's peak forward to about 0.31 of the length, for a
        // quick rise and a slower fall. It starts at zero and ends close to it, so a bubble needs
        // no edge fades.
        const double window = std::sin(PI * std::pow(u, 0.6));
        const double env = window * window * std::exp(-u * 2.5);
        int j = at + i;
        // With wrap, a bubble that passes the end goes on at the start; without it, the check
        // below cuts the bubble off there.
        if (wrap) j %= static_cast<int>(out.size());
        if (j >= static_cast<int>(out.size())) break;
        out[j] += static_cast<float>(gain * env * std::sin(phase));
    }
}

Samples Pot() {
    Noise noise(404);
    Samples out(ToSamples(0.4));
    Svf splash;
    double phase = 0;
    for (size_t i = 0; i < out.size(); ++i) {
        const double t = double(i) / RATE;
        phase += TAU * (95 + 60 * std::exp(-t / 0.02)) / RATE;
        const double thump = std::sin(phase) * Smooth(t / 0.003) * std::exp(-t / 0.06);
        const double spray = splash.Process(noise.Next(), 1800, 0.7).low * Smooth(t / 0.004) * std::exp(-t / 0.04);
        out[i] = static_cast<float>(thump * 0.6 + spray * 0.5);
    }
    // The bubbles have to come after the loop, which assigns its samples and would wipe them out.
    // The second, smaller and higher, starts 10 ms after the first has ended.
    Bubble(out, 0, 0.09, 260, 720, 0.9, false);
    Bubble(out, ToSamples(0.1), 0.05, 520, 1100, 0.35, false);
    EdgeFades(out, 0.001, 0.05);
    return out;
}

Samples Button() {
    Samples out(ToSamples(0.09));
    double phase = 0;
    for (size_t i = 0; i < out.size(); ++i) {
        const double t = double(i) / RATE;
        const double attack = Smooth(t / 0.0008);
        const double tick = std::sin(TAU * 1750 * t) * std::exp(-t / 0.009);
        // The body falls from 920 Hz towards 620 Hz and so needs a running phase; the fixed 1750
        // Hz tick doesn't.
        phase += TAU * (620 + 300 * std::exp(-t / 0.01)) / RATE;
        const double body = std::sin(phase) * std::exp(-t / 0.018);
        out[i] = static_cast<float>(attack * (0.6 * tick + body));
    }
    EdgeFades(out, 0, 0.02);
    return out;
}

// The idle countdown's second: a dry wood-block knock, higher and shorter than the button click,
// so that it is heard over the music.
Samples Tick() {
    Noise noise(707);
    Samples out(ToSamples(0.22));
    Svf click;
    for (size_t i = 0; i < out.size(); ++i) {
        const double t = double(i) / RATE;
        const double attack = Smooth(t / 0.0006);
        // The two tones are about 2.24 apart, not a whole-number ratio, so they sound like a
        // struck block rather than a note.
        const double knock = std::sin(TAU * 1320 * t) * std::exp(-t / 0.028) + 0.45 * std::sin(TAU * 2960 * t) * std::exp(-t / 0.012);
        const double snap = click.Process(noise.Next(), 3800, 1.2).band * std::exp(-t / 0.004);
        out[i] = static_cast<float>(attack * (knock + 0.5 * snap));
    }
    EdgeFades(out, 0, 0.04);
    return out;
}

Samples ClearJingle() {
    Samples out(ToSamples(2.0));
    const double step = 0.09;
    Tone lead = Lead();
    lead.sustain = 0.7;
    lead.release = 0.25;
    const char* run[] = {"C5", "E5", "G5", "C6"};
    // The notes start at 0, 0.09 and 0.18 s and are held for 0.081 s, but the 0.25 s release lets
    // each ring on under the next.
    for (int i = 0; i < 3; ++i) Mix(out, RenderTone(NoteFrequency(run[i]), step * 0.9, lead), ToSamples(i * step), 0.3f, false);
    Mix(out, RenderTone(NoteFrequency(run[3]), 0.75, lead), ToSamples(3 * step), 0.32f, false);
    Tone pad = Arp();
    pad.duty = 0.5;
    pad.sustain = 0.5;
    pad.decay = 0.3;
    pad.release = 0.4;
    pad.lowpass = 2500;
    // The chord enters together with the held C6 at 0.27 s, quietly enough to stay behind it.
    for (const char* note : {"E4", "G4", "C5"}) Mix(out, RenderTone(NoteFrequency(note), 0.8, pad), ToSamples(3 * step), 0.07f, false);
    Tone bass = Bass();
    bass.release = 0.3;
    // G3 lies under the whole run and gives way to C3 as the chord lands, so the bass resolves
    // with the melody.
    Mix(out, RenderTone(NoteFrequency("G3"), 3 * step * 0.9, bass), 0, 0.35f, false);
    Mix(out, RenderTone(NoteFrequency("C3"), 0.8, bass), ToSamples(3 * step), 0.4f, false);
    Chime(out, 3 * step + 0.55, NoteFrequency("G6"), 0.12, 0.3);
    Chime(out, 3 * step + 0.65, NoteFrequency("C7"), 0.1, 0.35);
    EdgeFades(out, 0.001, 0.1);
    return out;
}

Samples FailJingle() {
    Samples out(ToSamples(1.8));
    Tone voice;
    voice.duty = 0.5;
    voice.lowpass = 1400;
    voice.sustain = 0.75;
    voice.release = 0.12;
    voice.vibratoDelay = 0.15;
    const char* notes[] = {"G4", "F#4", "F4"};
    // Notes of 0.22 s every 0.27 s step down by semitones; the long E4 at 0.81 s (3 × 0.27) is the
    // next step in both pitch and time.
    for (int i = 0; i < 3; ++i) Mix(out, RenderTone(NoteFrequency(notes[i]), 0.22, voice), ToSamples(i * 0.27), 0.28f, false);
    Tone last = voice;
    last.vibratoDepth = 0.012;
    last.release = 0.35;
    Mix(out, RenderTone(NoteFrequency("E4"), 0.7, last), ToSamples(0.81), 0.3f, false);
    Tone bass = Bass();
    // Halving the frequency doubles the melody an octave below.
    for (int i = 0; i < 3; ++i) Mix(out, RenderTone(NoteFrequency(notes[i]) / 2, 0.22, bass), ToSamples(i * 0.27), 0.25f, false);
    Mix(out, RenderTone(NoteFrequency("E4") / 2, 0.7, bass), ToSamples(0.81), 0.28f, false);
    EdgeFades(out, 0.001, 0.1);
    return out;
}

// A pot on the boil: bubbles at random over a soft simmer, with a faint sizzle; loops.
Samples Boiling() {
    const double length = 3.0;
    const int n = ToSamples(length);
    Samples out(n);
    Noise noise(505);
    // Simmer bed, rendered past the end and cross-faded into the start so the loop is seamless.
    const int fade = ToSamples(0.25);
    Samples bed(n + fade);
    Svf simmer, sizzle;
    for (size_t i = 0; i < bed.size(); ++i) {
        const double t = double(i) / RATE;
        const float x = noise.Next();
        // Two and five whole cycles fit into the loop, so the swell has the same value at its end
        // as at its start.
        const double swell = 1 + 0.3 * std::sin(TAU * t / length * 2) + 0.15 * std::sin(TAU * t / length * 5 + 1);
        bed[i] = static_cast<float>(swell * (simmer.Process(x, 500, 0.8).low * 0.35 + sizzle.Process(x, 6000, 0.6).high * 0.04));
    }
    for (int i = 0; i < n; ++i) out[i] = bed[i];
    for (int i = 0; i < fade; ++i) {
        const double u = double(i) / fade;
        // At i = 0 this is bed[n], the sample that follows the loop's last one, so the seam is
        // continuous. The sine and cosine weights have squares that add up to 1, which keeps the
        // loudness of unrelated noise steady; a linear fade would dip in the middle.
        out[i] = static_cast<float>(bed[i] * std::sin(PI / 2 * u) + bed[n + i] * std::cos(PI / 2 * u));
    }
    Noise events(606);
    for (double t = 0; t < length;) {
        // Exponential gaps make the bubbles fall at random around that average: a draw of 0.5
        // gives about 43 ms. The floor of 1e-6 keeps the logarithm finite and the gap below 0.87
        // s.
        t += -std::log(std::max(1e-6f, events.Range(0, 1))) / 16.0;  // about 16 bubbles a second
        if (t >= length) break;
        const double from = events.Range(170, 480);
        Bubble(out, ToSamples(t), events.Range(0.025, 0.07), from, from * events.Range(1.5, 2.4), events.Range(0.25, 0.6), true);
    }
    // No edge fades here, as they would put a dip at the loop point.
    return out;
}

// ---- output

std::vector<int16_t> ToPcm(const Samples& s) {
    std::vector<int16_t> pcm(s.size());
    // Clamping comes before the cast so that a sample beyond full scale stays at the limit instead
    // of wrapping to the other sign. Full scale is ±32767.
    for (size_t i = 0; i < s.size(); ++i)
        pcm[i] = static_cast<int16_t>(std::lround(std::clamp(s[i], -1.0f, 1.0f) * 32767.0f));
    return pcm;
}

enum class Encoding { Wav, OggVorbis };

struct Clip {
    std::string name;
    std::function<Samples()> render;
    double peakDb;
    // Used only for the printed report; the renderers do the looping themselves and nothing about
    // it is written to the file.
    bool loop;
    Encoding encoding = Encoding::Wav;
};

// Vorbis quality of the music: about 70 kbit/s for mono, so a minute of it stays small.
constexpr float MUSIC_QUALITY = 0.1f;

// Writes the clip's file; its path, or the error.
engine::Result<std::filesystem::path> WriteClip(const std::filesystem::path& folder, const Clip& clip, const Samples& s) {
    if (clip.encoding == Encoding::OggVorbis) {
        const auto file = folder / (clip.name + ".ogg");
        auto bytes = engine::EncodeOggVorbis(s, 1, RATE, MUSIC_QUALITY);
        if (!bytes) return engine::Error{bytes.ErrorText()};
        // A view into `bytes`, not a copy, so the encoded data has to live until the write is
        // done.
        const std::string_view view(reinterpret_cast<const char*>(bytes->data()), bytes->size());
        // On failure this returns before the removal below, so an existing WAV is deleted only
        // once the new file is in place.
        if (auto written = engine::WriteFileAtomically(file, view); !written) return engine::Error{written.ErrorText()};
        // A WAV of the same name would be found first.
        std::error_code ec;
        // The error code is ignored on purpose: usually there is no such file to remove.
        std::filesystem::remove(folder / (clip.name + ".wav"), ec);
        return file;
    }
    const auto file = folder / (clip.name + ".wav");
    if (auto written = engine::WriteWav16(file, ToPcm(s), 1, RATE); !written) return engine::Error{written.ErrorText()};
    return file;
}

// The largest step between neighbouring samples, the loop seam included when it loops.
double LargestStep(const Samples& s, bool loop) {
    // Starting from 0 also covers a buffer with fewer than two samples.
    double step = 0;
    for (size_t i = 1; i < s.size(); ++i) step = std::max(step, double(std::abs(s[i] - s[i - 1])));
    if (loop && !s.empty()) step = std::max(step, double(std::abs(s.front() - s.back())));
    return step;
}

int Synthesize(int argc, char** argv) {
    engine::App::SetIdentity(cheesepot::Consts::AppIdentity());
    namespace fs = std::filesystem;
    const fs::path folder = argc > 1 ? fs::path(argv[1]) : engine::Paths::AssetPath() / "Sounds";
    std::error_code ec;
    // This overload doesn't throw, and a folder that already exists is not an error.
    fs::create_directories(folder, ec);

    const std::vector<Clip> clips = {
        {"cut", Cut, -4, false},
        {"burner", Burner, -5, false},
        {"star", Star, -4, false},
        {"score", Score, -5, false},
        {"pot", Pot, -4, false},
        {"button", Button, -8, false},
        {"tick", Tick, -5, false},
        {"clear", ClearJingle, -4, false},
        {"fail", FailJingle, -4, false},
        {"boiling", Boiling, -6, true},
        {"music_title", TitleMusic, -6, true, Encoding::OggVorbis},
        {"music_gameplay", GameplayMusic, -6, true, Encoding::OggVorbis},
    };
    uintmax_t total = 0;
    int failures = 0;
    for (const auto& clip : clips) {
        Samples s = clip.render();
        // Mixed voices can add up past full scale, so this has to come before the write, where
        // ToPcm would flatten the peaks. A target of -6 dB is a peak of about 0.5.
        Normalise(s, clip.peakDb);
        auto written = WriteClip(folder, clip, s);
        if (!written) {
            std::fprintf(stderr, "%s: %s\n", clip.name.c_str(), written.ErrorText().c_str());
            ++failures;
            // One clip that can't be written doesn't stop the rest; the exit code reports it at
            // the end.
            continue;
        }
        const fs::path& file = *written;
        const uintmax_t bytes = fs::file_size(file, ec);
        total += bytes;
        std::printf("%-16s %6.2f s  peak %6.1f dBFS  largest step %.3f%s  %7ju bytes\n", clip.name.c_str(),
                    double(s.size()) / RATE, Db(Peak(s)), LargestStep(s, clip.loop), clip.loop ? " (loop)" : "", bytes);
    }
    std::printf("%ju bytes in %s\n", total, folder.string().c_str());
    return failures == 0 ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    // An exception, unlike a failed write, ends the run at once. Clips written before it stay on
    // disk.
    try {
        return Synthesize(argc, argv);
    } catch (const std::exception& failure) {
        std::fprintf(stderr, "cheesepot-synth: %s\n", failure.what());
        return 1;
    }
}
