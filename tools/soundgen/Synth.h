#pragma once
// Building blocks for the game's sounds. Everything here uses only IEEE add, multiply,
// divide, floor and sqrt (no library sin/exp, whose last bits differ between systems)
// and a seeded integer noise generator, so the same code writes the same bytes anywhere.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace soundgen {

constexpr double kPi = 3.14159265358979323846;
constexpr double kTwoPi = 2.0 * kPi;

double dsin(double x);          // sine, about 1e-12 accurate
double dcos(double x);
double dexp(double x);          // e^x
double semitones(double n);     // 2^(n/12)
double noteHz(int midiNote);    // A4 (69) = 440 Hz

// Seeded white noise in -1..1 (xorshift64*).
class Noise {
public:
    explicit Noise(uint64_t seed) : state_(seed ? seed : 0x9E3779B97F4A7C15ull) {}
    double next();
    double uniform(double lo, double hi);  // lo..hi
    int below(int n);                      // 0..n-1

private:
    uint64_t state_;
};

// One-pole low-pass, cut-off in Hz.
class LowPass {
public:
    LowPass(double cutoffHz, double rate);
    void setCutoff(double cutoffHz);
    double process(double x);

private:
    double rate_;
    double a_ = 0;
    double y_ = 0;
};

// State-variable band-pass (Chamberlin), centre in Hz and q (higher is narrower).
class BandPass {
public:
    BandPass(double centreHz, double q, double rate);
    void setCentre(double centreHz);
    double process(double x);

private:
    double rate_;
    double damping_;
    double f_ = 0;
    double low_ = 0;
    double band_ = 0;
};

// A mono buffer of samples in -1..1 at a fixed rate.
struct Buffer {
    int rate = 22050;
    std::vector<double> samples;

    Buffer(int rate, double seconds);
    size_t size() const { return samples.size(); }
    double seconds() const { return (double)samples.size() / rate; }
    // Adds x at index i; with wrap, beyond the end comes back at the start (loops).
    void add(size_t i, double x, bool wrap = false);
    void normalize(double peak);  // scales so the loudest sample is `peak`
    void fade(double inSeconds, double outSeconds);
};

// Sum of harmonics k = 1..n of a phase (in cycles), amplitudes amp(k), below 10 kHz.
template <class Amp>
double harmonics(double phaseCycles, double hz, int n, Amp amp) {
    double s = 0;
    for (int k = 1; k <= n && k * hz < 10000.0; ++k) s += amp(k) * dsin(kTwoPi * k * phaseCycles);
    return s;
}

// Noise that repeats every `length` samples, filtered in a circle so the seam is smooth.
template <class Filter>
std::vector<double> loopedNoise(size_t length, uint64_t seed, Filter filter) {
    Noise noise(seed);
    std::vector<double> raw(length), out(length);
    for (auto& v : raw) v = noise.next();
    for (int pass = 0; pass < 2; ++pass)
        for (size_t i = 0; i < length; ++i) out[i] = filter(raw[i]);
    return out;
}

// 16-bit samples, rounded the same way everywhere.
std::vector<int16_t> toPcm16(const Buffer& b);

}  // namespace soundgen
