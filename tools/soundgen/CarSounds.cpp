// The car: engine start and loop, crash, tyres, boost, glass, wheels.
#include "Sounds.h"

namespace soundgen {

// The running engine's voice at a firing rate `hz`; `phase` in cycles.
static double engineTone(double phase, double hz) {
    // Indexed by harmonic number. Harmonics count from 1, so entry 0 is just a filler, and asking
    // for more than 12 harmonics needs more entries here.
    static const double amp[] = {0, 1.0, 0.8, 0.35, 0.5, 0.2, 0.25, 0.1, 0.15, 0.06, 0.08, 0.04, 0.05};
    return harmonics(phase, hz, 12, [](int k) { return amp[k]; });
}

// The buffer lasts exactly one second, so each whole-number frequency used here (50 and 5 Hz) ends
// on a full cycle. A fractional one would click at the seam.
Buffer engineLoop() {
    Buffer b(kRate, 1.0);
    const double hz = 50;  // whole cycles in the loop, so it repeats seamlessly
    LowPass lp(900, kRate);
    auto rumble = loopedNoise(b.size(), 11, [&](double x) { return lp.process(x); });
    for (size_t i = 0; i < b.size(); ++i) {
        double t = timeOf(i);
        // Swings between 0.2 and 1.0 once per firing, making the rumble pulse in step with the
        // tone.
        double firing = 0.6 + 0.4 * dsin(kTwoPi * hz * t);
        double lope = 1.0 + 0.08 * dsin(kTwoPi * 5 * t);
        b.samples[i] = lope * (engineTone(hz * t, hz) + 1.2 * firing * rumble[i]);
    }
    // There is no fade, since a dip at the ends would be heard on each repeat.
    b.normalize(0.8);
    return b;
}

Buffer engineStart() {
    Buffer b(kRate, 1.8);
    Noise noise(5);
    LowPass lp(900, kRate);
    double phase = 0;
    for (size_t i = 0; i < b.size(); ++i) {
        double t = timeOf(i);
        double s = 0;
        if (t < 0.75) {  // the starter turning the engine over
            // Nine turns a second. Keeping the positive half of the wave and squaring it gives
            // short pushes with rests between them.
            double crank = dsin(kTwoPi * 9 * t);
            double pulse = crank > 0 ? crank * crank : 0.0;
            double whine = 0.6 * harmonics(180 * t, 180, 4, [](int k) { return 1.0 / k; });
            s += (0.4 + 0.6 * pulse) * whine + 2.5 * pulse * lp.process(noise.next());
        }
        // Starts 0.05 s before the starter stops, so the two overlap and leave no gap.
        if (t >= 0.7) {  // it catches, revs and settles at the running engine's rate
            double u = t - 0.7;
            // Rises from 25 to 75 Hz in 0.3 s, then falls back toward 50 Hz, the rate of
            // engineLoop. Both branches give 75 at u = 0.3, and by the end of the buffer the rate
            // is about 50.5 Hz.
            double hz = u < 0.3 ? 25 + (75 - 25) * (u / 0.3) : 50 + 25 * dexp(-(u - 0.3) * 5);
            // The phase is summed sample by sample because the rate changes; hz * t would make the
            // pitch jump.
            phase += hz / kRate;
            double level = u < 0.08 ? u / 0.08 : 1.0;
            double firing = 0.6 + 0.4 * dsin(kTwoPi * phase);
            s += level * (engineTone(phase, hz) + 1.2 * firing * lp.process(noise.next()));
        }
        b.samples[i] = s;
    }
    b.normalize(0.8);
    b.fade(0.005, 0.1);
    return b;
}

Buffer crash() {
    Buffer b(kRate, 1.4);
    Noise rnd(31);
    const double metalHz[] = {317, 563, 887, 1243, 1720, 2391};
    double metalAmp[6], metalDecay[6];
    for (int p = 0; p < 6; ++p) {
        // All the random values in this sound come from one generator, so adding or reordering a
        // draw changes everything drawn after it.
        metalAmp[p] = rnd.uniform(0.3, 0.6);
        metalDecay[p] = rnd.uniform(3, 8);
    }
    LowPass lp(3000, kRate);
    double thumpPhase = 0;
    for (size_t i = 0; i < b.size(); ++i) {
        double t = timeOf(i);
        // The thump's pitch drops from 90 Hz toward 40 Hz.
        thumpPhase += (40 + 50 * dexp(-t * 8)) / kRate;
        double s = 1.2 * dsin(kTwoPi * thumpPhase) * dexp(-t * 6);
        s += 0.9 * lp.process(rnd.next()) * dexp(-t * 7);
        for (int p = 0; p < 6; ++p) s += 0.3 * metalAmp[p] * dsin(kTwoPi * metalHz[p] * t) * dexp(-t * metalDecay[p]);
        b.samples[i] = s;
    }
    for (int d = 0; d < 14; ++d) {  // bits falling after the hit
        double at = rnd.uniform(0.1, 1.0);
        BandPass bp(rnd.uniform(2000, 5000), 4, kRate);
        // Later bits are quieter: the factor is about 0.82 at 0.1 s and 0.14 at 1.0 s. The last
        // bit ends by 1.04 s, well inside the buffer.
        double gain = rnd.uniform(0.2, 0.5) * dexp(-at * 2);
        size_t from = (size_t)(at * kRate);
        for (size_t i = 0; i < (size_t)(0.04 * kRate); ++i) b.add(from + i, gain * bp.process(rnd.next()) * dexp(-timeOf(i) * 120));
    }
    b.normalize(0.9);
    b.fade(0.001, 0.2);
    return b;
}

Buffer tyreScreech() {
    Buffer b(kRate, 1.0);
    BandPass bp(1600, 8, kRate);
    auto hiss = loopedNoise(b.size(), 17, [&](double x) { return bp.process(x); });
    for (size_t i = 0; i < b.size(); ++i) {
        double t = timeOf(i);
        // 1450 Hz wobbling by 60 Hz six times a second; whole cycles over the loop.
        double phase = kTwoPi * 1450 * t + 10 * dsin(kTwoPi * 6 * t);
        // The overtone uses twice the wobbling phase, so it bends along with the main tone. The 60
        // Hz swing comes from 10 radians times 6 cycles a second.
        double squeal = dsin(phase) + 0.3 * dsin(2 * phase);
        double wobble = 1.0 + 0.2 * dsin(kTwoPi * 3 * t);
        b.samples[i] = wobble * (0.5 * squeal + 2.5 * hiss[i]);
    }
    b.normalize(0.7);
    return b;
}

Buffer boost() {
    Buffer b(kRate, 1.2);
    Noise noise(41);
    BandPass bp(300, 2, kRate);
    double tonePhase = 0;
    for (size_t i = 0; i < b.size(); ++i) {
        double t = timeOf(i);
        double sweep = t / b.seconds();
        // Moves the centre for each sample while the filter keeps its state, which gives a smooth
        // sweep. The top stays below the cap of 3675 Hz in setCentre.
        bp.setCentre(300 * dexp(sweep * 2.12));  // 300 Hz up to about 2.5 kHz
        double toneHz = 220 + 440 * sweep;
        tonePhase += toneHz / kRate;
        // Rises for 0.1 s, holds until 0.7 s, then dies away to about 0.05 at the end.
        double env = t < 0.1 ? t / 0.1 : (t > 0.7 ? dexp(-(t - 0.7) * 6) : 1.0);
        double tone = 0.15 * harmonics(tonePhase, toneHz, 6, [](int k) { return 1.0 / k; });
        b.samples[i] = env * (bp.process(noise.next()) * 2.0 + tone);
    }
    b.normalize(0.8);
    b.fade(0.002, 0.05);
    return b;
}

Buffer glassBreak() {
    Buffer b(kRate, 1.0);
    Noise rnd(53);
    LowPass lp(2000, kRate);
    for (size_t i = 0; i < (size_t)(0.03 * kRate); ++i) {  // the crack
        double n = rnd.next();
        // Subtracting the low-passed noise from the noise leaves its high part.
        b.add(i, (n - lp.process(n)) * dexp(-timeOf(i) * 120));
    }
    for (int s = 0; s < 40; ++s) {  // shards, most of them early
        double u = rnd.uniform(0, 1);
        // Squaring u crowds the starts together: half of the range of u falls in the first 0.155
        // s, while the latest start is 0.605 s.
        double at = 0.005 + u * u * 0.6;
        double hz = rnd.uniform(2500, 7000);
        double decay = rnd.uniform(20, 60);
        double gain = rnd.uniform(0.2, 0.6);
        size_t from = (size_t)(at * kRate);
        for (size_t i = 0; i < (size_t)(0.25 * kRate); ++i) {
            double t = timeOf(i);
            // The overtone is dropped from 10 kHz up, as a 7000 Hz shard would put it at 16100 Hz,
            // above half the sample rate, where it would fold back as a false tone.
            double shard = dsin(kTwoPi * hz * t) + 0.4 * (2.3 * hz < 10000 ? dsin(kTwoPi * 2.3 * hz * t) : 0.0);
            b.add(from + i, gain * shard * dexp(-t * decay));
        }
    }
    b.normalize(0.85);
    b.fade(0.0, 0.1);
    return b;
}

Buffer wheelRoll() {
    Buffer b(kRate, 1.0);
    // Two filters in series cut the highs more steeply than one. Each needs its own state.
    LowPass lp1(180, kRate), lp2(180, kRate);
    auto rumble = loopedNoise(b.size(), 61, [&](double x) { return lp2.process(lp1.process(x)); });
    for (size_t i = 0; i < b.size(); ++i) {
        double t = timeOf(i);
        double bumps = 1.0 + 0.15 * dsin(kTwoPi * 7 * t);
        b.samples[i] = bumps * (rumble[i] * 4.0 + 0.05 * dsin(kTwoPi * 31 * t));
    }
    b.normalize(0.6);
    return b;
}


}  // namespace soundgen
