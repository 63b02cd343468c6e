#pragma once
// The synthesizer's signal pieces: a seeded noise source, filters, a band-limited pulse, envelopes,
// mixing and levels, note names and a pulse or triangle voice. Mono float samples at RATE.
#include <cstdint>
#include <numbers>
#include <string>
#include <vector>

namespace synth {

constexpr int RATE = 44100;
constexpr double PI = std::numbers::pi;
constexpr double TAU = 2 * std::numbers::pi;

using Samples = std::vector<float>;

int ToSamples(double seconds);

// White noise, -1..1, from a xorshift state: the same seed gives the same stream.
class Noise {
public:
    explicit Noise(uint32_t seed) : m_state(seed ? seed : 1) {}
    float Next() {
        m_state ^= m_state << 13;
        m_state ^= m_state >> 17;
        m_state ^= m_state << 5;
        return static_cast<float>(m_state / 2147483648.0 - 1.0);
    }
    float Range(float lo, float hi) { return lo + (hi - lo) * (Next() * 0.5f + 0.5f); }

private:
    uint32_t m_state;
};

// Topology-preserving state-variable filter (low, band and high outputs at once).
class Svf {
public:
    struct Out {
        float low, band, high;
    };
    Out Process(float in, double cutoff, double q);

private:
    double m_ic1 = 0, m_ic2 = 0;
};

class OnePole {
public:
    explicit OnePole(double cutoff);
    float Low(float in) {
        m_y += m_a * (in - m_y);
        return static_cast<float>(m_y);
    }

private:
    double m_a;
    double m_y = 0;
};

// Band-limited step correction for the pulse oscillator.
double PolyBlep(double t, double dt);
// Pulse wave without its DC offset.
double Pulse(double phase, double dt, double duty);
double Triangle(double phase);
// 0..1 -> 0..1 with zero slope at both ends.
double Smooth(double x);
// Attack, decay to sustain, release after the note's length; smooth at every corner.
double Adsr(double t, double length, double attack, double decay, double sustain, double release);
// Fades the first and last few milliseconds so a clip never starts or stops on a step.
void EdgeFades(Samples& s, double inSeconds, double outSeconds);
// Adds a voice at a position; on a loop, what runs past the end continues at the start.
void Mix(Samples& into, const Samples& voice, int at, float gain, bool wrap);
double Peak(const Samples& s);
// Scales to a peak of peakDb dBFS (silence stays silent).
void Normalise(Samples& s, double peakDb);
double Db(double amplitude);

// "A4", "C#5", "Bb3": equal temperament, A4 = 440 Hz.
double NoteFrequency(const std::string& name);

struct Tone {
    double duty = 0.25;       // pulse duty; 0 selects a triangle
    double attack = 0.006, decay = 0.09, sustain = 0.55, release = 0.07;
    double vibratoDepth = 0;  // fraction of the frequency
    double vibratoDelay = 0.12;
    double lowpass = 5000;
    double glideFrom = 1;     // start at this multiple of the frequency
    double glideTime = 0;
};

// One note of `length` seconds and its release.
Samples RenderTone(double frequency, double length, const Tone& tone);

}  // namespace synth
