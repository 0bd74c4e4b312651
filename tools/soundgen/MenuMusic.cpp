// The menu's music loop: two bars of pad, bass, arpeggio and drums.
#include "Sounds.h"

namespace soundgen {

// Adds one note of 0.6 s. Wrapping carries a tail that passes the end of the loop back to its
// start, as if the music were already repeating.
static void pluck(Buffer& b, double start, double hz, double gain, double decay, int partials) {
    size_t from = (size_t)(start * kRate);
    for (size_t i = 0; i < (size_t)(0.6 * kRate); ++i) {
        double t = timeOf(i);
        double attack = t < 0.004 ? t / 0.004 : 1.0;
        double s = harmonics(hz * t, hz, partials, [](int k) { return 1.0 / k; });
        b.add(from + i, gain * attack * s * dexp(-t * decay), true);
    }
}

static void padChord(Buffer& b, double start, double length, const int* notes, int count) {
    size_t from = (size_t)(start * kRate);
    // The extra 0.15 s is the release, in which the level falls to about 0.02 before the note is
    // cut.
    size_t n = (size_t)((length + 0.15) * kRate);
    for (int c = 0; c < count; ++c) {
        double hz = noteHz(notes[c]);
        for (size_t i = 0; i < n; ++i) {
            double t = timeOf(i);
            double env = t < 0.08 ? t / 0.08 : (t > length ? dexp(-(t - length) * 25) : 1.0);
            // Odd harmonics at 1/k² (1, 1/9, 1/25, 1/49) give a soft, triangle-like tone.
            double s = harmonics(hz * t, hz, 7, [](int k) { return k % 2 ? 1.0 / (k * k) : 0.0; });
            b.add(from + i, 0.12 * env * s, true);
        }
    }
}

static void kick(Buffer& b, double start) {
    size_t from = (size_t)(start * kRate);
    double phase = 0;
    for (size_t i = 0; i < (size_t)(0.3 * kRate); ++i) {
        double t = timeOf(i);
        // The pitch falls from 110 Hz toward 45 Hz, so the phase is summed instead of computed
        // from t.
        phase += (45 + 65 * dexp(-t * 30)) / kRate;
        b.add(from + i, 0.6 * dsin(kTwoPi * phase) * dexp(-t * 14), true);
    }
}

// The generator is shared with snare and moves on with each call, so hits differ and the order of
// the calls decides the bytes.
static void hat(Buffer& b, double start, Noise& noise) {
    size_t from = (size_t)(start * kRate);
    LowPass lp(5000, kRate);
    for (size_t i = 0; i < (size_t)(0.08 * kRate); ++i) {
        double n = noise.next();
        b.add(from + i, 0.12 * (n - lp.process(n)) * dexp(-timeOf(i) * 60), true);
    }
}

static void snare(Buffer& b, double start, Noise& noise) {
    size_t from = (size_t)(start * kRate);
    BandPass bp(1800, 1.2, kRate);
    for (size_t i = 0; i < (size_t)(0.25 * kRate); ++i) {
        double t = timeOf(i);
        double s = 0.5 * bp.process(noise.next()) + 0.2 * dsin(kTwoPi * 180 * t);
        b.add(from + i, 0.5 * s * dexp(-t * 18), true);
    }
}

Buffer menuMusic() {
    // Two bars at 120 beats a minute: Am F C G, one chord a second.
    Buffer b(kRate, 4.0);
    const double beat = 0.5;
    // MIDI note numbers, one row per chord; bass below has one root note for each row.
    const int chords[4][3] = {{57, 60, 64}, {53, 57, 60}, {48, 52, 55}, {55, 59, 62}};
    const int bass[4] = {45, 41, 48, 43};
    Noise noise(71);
    for (int c = 0; c < 4; ++c) {
        double at = c * 2 * beat;
        padChord(b, at, 2 * beat, chords[c], 3);
        for (int e = 0; e < 4; ++e) pluck(b, at + e * beat / 2, noteHz(bass[c]), 0.35, 6, 8);
        // Eight steps of 0.125 s run through the three chord notes as 0, 1, 2, 0, 1, 2, 0, 1, an
        // octave above the pad.
        for (int s = 0; s < 8; ++s) pluck(b, at + s * beat / 4, noteHz(chords[c][s % 3] + 12), 0.12, 18, 4);
    }
    for (int k = 0; k < 8; ++k) {
        kick(b, k * beat);
        hat(b, k * beat + beat / 2, noise);
        // Odd k are the second and fourth beats of each bar.
        if (k % 2) snare(b, k * beat, noise);
    }
    // Not followed by a fade, which would break the loop at its seam.
    b.normalize(0.8);
    return b;
}


}  // namespace soundgen
