// The interface click, the pickups and the crowd at the finish.
#include "Sounds.h"

namespace soundgen {

// A short 1800 Hz tone with an even shorter burst of noise on its front, both sent through one
// low-pass to take off the harshest highs.
Buffer click() {
    Buffer b(kRate, 0.06);
    Noise noise(4);
    LowPass lp(6000, kRate);
    for (size_t i = 0; i < b.size(); ++i) {
        double t = timeOf(i);
        double tone = 0.6 * dsin(kTwoPi * 1800 * t) * dexp(-t * 90);
        double tick = 0.4 * noise.next() * dexp(-t * 400);
        b.samples[i] = lp.process(tone + tick);
    }
    b.normalize(0.8);
    b.fade(0.0005, 0.005);
    return b;
}

// ---- pickups ----

static void bellNote(Buffer& b, double start, double hz, double gain) {
    // The upper partials sit slightly off whole multiples of the note, which gives the metallic
    // colour of a bell; they also decay faster, so the note grows purer as it rings.
    const double ratio[] = {1.0, 2.0, 3.01, 4.2};
    const double amp[] = {1.0, 0.45, 0.25, 0.12};
    const double decay[] = {5, 7, 10, 14};
    size_t from = (size_t)(start * kRate);
    // Rings on to the end of the buffer and adds to what is there, so ringChime can lay its second
    // note over the first.
    for (size_t i = from; i < b.size(); ++i) {
        double t = timeOf(i - from);
        // A 3 ms rise avoids a click at the start of the note.
        double attack = t < 0.003 ? t / 0.003 : 1.0;
        double s = 0;
        for (int p = 0; p < 4; ++p) s += amp[p] * dsin(kTwoPi * hz * ratio[p] * t) * dexp(-t * decay[p]);
        b.samples[i] += gain * attack * s;
    }
}

Buffer ringChime() {
    Buffer b(kRate, 0.9);
    bellNote(b, 0.0, noteHz(88), 0.8);   // E6
    bellNote(b, 0.07, noteHz(95), 1.0);  // B6
    b.normalize(0.85);
    b.fade(0.0, 0.05);
    return b;
}

static double squareish(double phase, double hz) {
    // Odd harmonics at 1/k are the start of a square wave; stopping at 7 leaves it rounder than a
    // true one.
    return harmonics(phase, hz, 7, [](int k) { return k % 2 ? 1.0 / k : 0.0; });
}

Buffer coin() {
    Buffer b(kRate, 0.5);
    const double first = noteHz(83), second = noteHz(88);  // B5, E6
    for (size_t i = 0; i < b.size(); ++i) {
        double t = timeOf(i);
        // The second note counts its time from 0.08 s, so its phase starts at zero and its decay
        // at full level.
        if (t < 0.08) b.samples[i] = squareish(first * t, first) * 0.8;
        else b.samples[i] = squareish(second * (t - 0.08), second) * dexp(-(t - 0.08) * 6);
    }
    LowPass lp(7000, kRate);
    // Filtering the finished buffer in one pass also smooths the change between the notes.
    for (double& s : b.samples) s = lp.process(s);
    b.normalize(0.7);
    b.fade(0.001, 0.02);
    return b;
}

// ---- the finish ----

Buffer crowdApplause() {
    Buffer b(kRate, 3.2);
    Noise rnd(2024);
    const int people = 24;
    // Each person has a pitch, a clapping rate of 3.5 to 5 a second, a start and a stop, plus a
    // separate noise source for the claps.
    for (int p = 0; p < people; ++p) {
        double centre = rnd.uniform(800, 2500);
        double period = 1.0 / rnd.uniform(3.5, 5.0);
        double t = rnd.uniform(0.0, 0.4);
        double stop = rnd.uniform(2.0, 3.0);
        Noise grain(1000 + p);
        while (t < stop) {
            // A new filter for each clap starts from rest, and its centre is shifted by up to 15
            // percent so that no two claps need sound alike.
            BandPass bp(centre * rnd.uniform(0.85, 1.15), 1.5, kRate);
            double gain = rnd.uniform(0.5, 1.0);
            size_t from = (size_t)(t * kRate);
            for (size_t i = 0; i < (size_t)(0.03 * kRate); ++i) {
                double dt = timeOf(i);
                // The last clap starts before 3.0 s and lasts 0.03 s, so it fits in the 3.2 s
                // buffer without wrapping.
                b.add(from + i, gain * bp.process(grain.next()) * dexp(-dt * 250));
            }
            // Varying the gap by up to 20 percent keeps the crowd from falling into step.
            t += period * rnd.uniform(0.8, 1.2);
        }
    }
    // The crowd's voice under the hands.
    Noise murmur(77);
    LowPass lp(600, kRate);
    BandPass voice(750, 2.0, kRate);
    for (size_t i = 0; i < b.size(); ++i) {
        double t = timeOf(i);
        // Swells for 0.5 s, holds until 2.2 s, then sinks to about 0.08 at the end.
        double swell = t < 0.5 ? t / 0.5 : (t > 2.2 ? dexp(-(t - 2.2) * 2.5) : 1.0);
        double n = murmur.next();
        b.samples[i] += swell * (0.25 * lp.process(n) + 0.12 * voice.process(n));
    }
    b.normalize(0.85);
    // The long fade starts at 2.3 s and takes claps and voice down together.
    b.fade(0.1, 0.9);
    return b;
}


}  // namespace soundgen
