/*
 * Does the arithmetic under the recipes: sine and exponential, noise, two filters and the sample
 * buffer. A recipe usually draws noise, passes it through a filter, sums it with tones into a
 * Buffer, then normalizes, perhaps fades, and converts to 16 bits. Noise and the filters carry
 * state from call to call, so the order of calls is part of the result.
 */
#include "Synth.h"

#include <cmath>

namespace soundgen {

double dsin(double x) {
    // Reduce to -pi..pi, then to -pi/2..pi/2 by symmetry, then a Taylor series.
    double k = std::floor(x / kTwoPi + 0.5);
    double r = x - k * kTwoPi;
    // Mirrors the outer quarters inward, where the short series is accurate. For x = 4, k is 1 and
    // r is -2.283, which becomes -0.858 with the same sine.
    if (r > kPi / 2) r = kPi - r;
    else if (r < -kPi / 2) r = -kPi - r;
    double r2 = r * r;
    double term = r;
    double sum = r;
    for (int n = 1; n <= 9; ++n) {
        term *= -r2 / ((2.0 * n) * (2.0 * n + 1.0));
        sum += term;
    }
    return sum;
}

double dcos(double x) { return dsin(x + kPi / 2); }

// Splits x into k * ln2 + r, so the series sees just a small r. For x = 1, k is 1 and r is 0.307;
// the sum 1.359 doubled gives 2.718. Inputs are limited to 700 to keep the result finite.
double dexp(double x) {
    if (x < -700) return 0.0;
    if (x > 700) x = 700;
    constexpr double kLn2 = 0.69314718055994530942;
    double k = std::floor(x / kLn2 + 0.5);
    double r = x - k * kLn2;  // |r| <= ln2 / 2
    double term = 1.0;
    double sum = 1.0;
    for (int n = 1; n <= 16; ++n) {
        term *= r / n;
        sum += term;
    }
    return std::ldexp(sum, (int)k);  // exact scaling by a power of two
}

double semitones(double n) { return dexp(n * 0.69314718055994530942 / 12.0); }

double noteHz(int midiNote) { return 440.0 * semitones(midiNote - 69); }

double Noise::next() {
    state_ ^= state_ >> 12;
    state_ ^= state_ << 25;
    state_ ^= state_ >> 27;
    uint64_t v = state_ * 0x2545F4914F6CDD1Dull;
    // Dividing 53 bits by 2^52 gives 0 up to just under 2, so the result can be -1 but stays below
    // 1.
    return (double)(v >> 11) / (double)(1ull << 52) - 1.0;  // 53 bits -> -1..1
}

double Noise::uniform(double lo, double hi) { return lo + (next() + 1.0) * 0.5 * (hi - lo); }

int Noise::below(int n) {
    int v = (int)((next() + 1.0) * 0.5 * n);
    return v >= n ? n - 1 : v;
}

LowPass::LowPass(double cutoffHz, double rate) : rate_(rate) { setCutoff(cutoffHz); }

void LowPass::setCutoff(double hz) {
    double x = kTwoPi * hz / rate_;
    // Stays between 0 and 1 for a positive cut-off, so the output moves toward the input without
    // passing it.
    a_ = x / (1.0 + x);
}

double LowPass::process(double x) {
    y_ += a_ * (x - y_);
    return y_;
}

BandPass::BandPass(double centreHz, double q, double rate) : rate_(rate), damping_(1.0 / q) { setCentre(centreHz); }

void BandPass::setCentre(double hz) {
    if (hz > rate_ / 6) hz = rate_ / 6;  // keeps the filter stable
    // At the cap of a sixth of the rate this is 2 * sin(pi / 6) = 1.
    f_ = 2.0 * dsin(kPi * hz / rate_);
}

double BandPass::process(double x) {
    // Uses the band value of the previous sample; the lines below then need this new low value, so
    // their order matters.
    low_ += f_ * band_;
    double high = x - low_ - damping_ * band_;
    band_ += f_ * high;
    return band_;
}

Buffer::Buffer(int r, double secs) : rate(r), samples((size_t)(secs * r + 0.5), 0.0) {}

void Buffer::add(size_t i, double x, bool wrap) {
    if (i >= samples.size()) {
        if (!wrap || samples.empty()) return;
        i %= samples.size();
    }
    samples[i] += x;
}

void Buffer::normalize(double peak) {
    double m = 0;
    for (double s : samples) m = std::fmax(m, std::fabs(s));
    // Silence is left alone, which also avoids a division by zero.
    if (m <= 0) return;
    double g = peak / m;
    for (double& s : samples) s *= g;
}

void Buffer::fade(double inSeconds, double outSeconds) {
    size_t in = (size_t)(inSeconds * rate);
    size_t out = (size_t)(outSeconds * rate);
    // A length of zero skips its loop, so nothing is divided by zero.
    for (size_t i = 0; i < in && i < samples.size(); ++i) samples[i] *= (double)i / in;
    for (size_t i = 0; i < out && i < samples.size(); ++i) samples[samples.size() - 1 - i] *= (double)i / out;
}

std::vector<int16_t> toPcm16(const Buffer& b) {
    std::vector<int16_t> out(b.samples.size());
    for (size_t i = 0; i < out.size(); ++i) {
        double v = b.samples[i];
        // Clamping first keeps the cast in range; the lowest result is -32767.
        v = v > 1.0 ? 1.0 : (v < -1.0 ? -1.0 : v);
        out[i] = (int16_t)std::floor(v * 32767.0 + 0.5);
    }
    return out;
}

}  // namespace soundgen
