/*
 * Builds and shapes mono sample buffers at RATE. RenderTone runs a phase counter through Pulse or
 * Triangle, scales each sample by Adsr and low-passes the result; Mix can then add such a voice to
 * a longer buffer, and Normalise sets the final level. The filters carry state from sample to
 * sample, so each stream needs its own filter object and must be fed in order.
 */
#include "synth/Signal.h"

#include <algorithm>
#include <cmath>

namespace synth {

int ToSamples(double seconds) { return static_cast<int>(std::lround(seconds * RATE)); }

Svf::Out Svf::Process(float in, double cutoff, double q) {
    // The clamp keeps the cutoff under half of RATE, where the tangent would blow up.
    const double g = std::tan(PI * std::clamp(cutoff, 10.0, RATE * 0.45) / RATE);
    const double k = 1.0 / q;
    const double a1 = 1.0 / (1.0 + g * (g + k));
    const double a2 = g * a1;
    const double a3 = g * a2;
    const double v3 = in - m_ic2;
    const double v1 = a1 * m_ic1 + a2 * v3;
    const double v2 = m_ic2 + a2 * m_ic1 + a3 * v3;
    // These two integrator states are all the filter remembers between calls.
    m_ic1 = 2 * v1 - m_ic1;
    m_ic2 = 2 * v2 - m_ic2;
    return {static_cast<float>(v2), static_cast<float>(v1), static_cast<float>(in - k * v1 - v2)};
}

OnePole::OnePole(double cutoff) : m_a(1.0 - std::exp(-TAU * cutoff / RATE)) {}

// Band-limited step correction for the pulse oscillator.
double PolyBlep(double t, double dt) {
    // Just after the wrap this gives -1 and just before it +1, so a jump from -1 to 1 meets at 0.
    if (t < dt) {
        t /= dt;
        return t + t - t * t - 1;
    }
    if (t > 1 - dt) {
        t = (t - 1) / dt;
        return t * t + t + t + 1;
    }
    return 0;
}

// Pulse wave without its DC offset.
double Pulse(double phase, double dt, double duty) {
    double v = phase < duty ? 1.0 : -1.0;
    v += PolyBlep(phase, dt);
    // The falling edge sits at duty, so the phase is shifted to put that edge at 0 and the
    // correction is subtracted.
    v -= PolyBlep(std::fmod(phase + 1 - duty, 1.0), dt);
    // A duty of 0.25 averages -0.5, so the levels become 1.5 and -0.5.
    return v - (2 * duty - 1);
}

double Triangle(double phase) { return 1 - 4 * std::abs(phase - 0.5); }

double Smooth(double x) {  // 0..1 -> 0..1 with zero slope at both ends
    x = std::clamp(x, 0.0, 1.0);
    return x * x * (3 - 2 * x);
}

// Attack, decay to sustain, release after the note's length; smooth at every corner.
double Adsr(double t, double length, double attack, double decay, double sustain, double release) {
    auto held = [&](double u) {
        if (u < attack) return Smooth(u / attack);
        return sustain + (1 - sustain) * std::exp(-(u - attack) / decay);
    };
    if (t < length) return held(t);
    // Release starts from the level reached at length, so a note cut off during its attack doesn't
    // jump.
    return held(length) * (1 - Smooth((t - length) / release));
}

// Fades the first and last few milliseconds so a clip never starts or stops on a step.
void EdgeFades(Samples& s, double inSeconds, double outSeconds) {
    // Capped at the clip's size so a short clip isn't indexed out of range.
    const int in = std::min<int>(ToSamples(inSeconds), static_cast<int>(s.size()));
    const int out = std::min<int>(ToSamples(outSeconds), static_cast<int>(s.size()));
    for (int i = 0; i < in; ++i) s[i] *= static_cast<float>(Smooth(double(i) / in));
    for (int i = 0; i < out; ++i) s[s.size() - 1 - i] *= static_cast<float>(Smooth(double(i) / out));
}

// Adds a voice at a position; on a loop, what runs past the end continues at the start.
void Mix(Samples& into, const Samples& voice, int at, float gain, bool wrap) {
    const int n = static_cast<int>(into.size());
    for (size_t i = 0; i < voice.size(); ++i) {
        int j = at + static_cast<int>(i);
        if (wrap) {
            // With n = 10 and at = 8, the third voice sample lands on index 0. A negative at would
            // stay negative here.
            j %= n;
        } else if (j >= n) {
            break;
        }
        into[j] += gain * voice[i];
    }
}

double Peak(const Samples& s) {
    double peak = 0;
    for (float v : s) peak = std::max(peak, double(std::abs(v)));
    return peak;
}

void Normalise(Samples& s, double peakDb) {
    const double peak = Peak(s);
    // Silence has no peak to divide by.
    if (peak <= 0) return;
    const double gain = std::pow(10.0, peakDb / 20.0) / peak;
    for (float& v : s) v = static_cast<float>(v * gain);
}

double Db(double amplitude) { return amplitude > 0 ? 20 * std::log10(amplitude) : -200; }

double NoteFrequency(const std::string& name) {
    static const int SEMITONES[] = {9, 11, 0, 2, 4, 5, 7};  // A..G
    int semitone = SEMITONES[name[0] - 'A'];
    size_t i = 1;
    if (name[i] == '#') ++semitone, ++i;
    if (name[i] == 'b') --semitone, ++i;
    const int octave = name[i] - '0';
    // C#5 gives 12 * 6 + 1 = 73, four semitones above A4 (69), about 554.4 Hz.
    const int midi = 12 * (octave + 1) + semitone;
    return 440.0 * std::pow(2.0, (midi - 69) / 12.0);
}


Samples RenderTone(double frequency, double length, const Tone& tone) {
    // The extra 10 ms lies past the release, where the envelope is 0, and lets the filter ring
    // out.
    Samples out(ToSamples(length + tone.release + 0.01));
    OnePole filter(tone.lowpass);
    double phase = 0;
    for (size_t i = 0; i < out.size(); ++i) {
        const double t = double(i) / RATE;
        double f = frequency;
        if (tone.glideTime > 0 && t < tone.glideTime)
            f *= tone.glideFrom + (1 - tone.glideFrom) * Smooth(t / tone.glideTime);
        if (tone.vibratoDepth > 0 && t > tone.vibratoDelay)
            f *= 1 + tone.vibratoDepth * Smooth((t - tone.vibratoDelay) / 0.15) * std::sin(TAU * 5.5 * t);
        const double dt = f / RATE;
        const double wave = tone.duty > 0 ? Pulse(phase, dt, tone.duty) : Triangle(phase);
        // Phase is accumulated, not computed from t, so glide and vibrato bend the pitch without a
        // jump in the wave.
        phase = std::fmod(phase + dt, 1.0);
        const double env = Adsr(t, length, tone.attack, tone.decay, tone.sustain, tone.release);
        out[i] = filter.Low(static_cast<float>(wave * env));
    }
    return out;
}

}  // namespace synth
