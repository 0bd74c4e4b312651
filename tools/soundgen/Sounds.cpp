#include "Sounds.h"

namespace soundgen {
namespace {

double timeOf(size_t i) { return (double)i / kRate; }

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

// ---- interface ----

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

void bellNote(Buffer& b, double start, double hz, double gain) {
    const double ratio[] = {1.0, 2.0, 3.01, 4.2};
    const double amp[] = {1.0, 0.45, 0.25, 0.12};
    const double decay[] = {5, 7, 10, 14};
    size_t from = (size_t)(start * kRate);
    for (size_t i = from; i < b.size(); ++i) {
        double t = timeOf(i - from);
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

double squareish(double phase, double hz) {
    return harmonics(phase, hz, 7, [](int k) { return k % 2 ? 1.0 / k : 0.0; });
}

Buffer coin() {
    Buffer b(kRate, 0.5);
    const double first = noteHz(83), second = noteHz(88);  // B5, E6
    for (size_t i = 0; i < b.size(); ++i) {
        double t = timeOf(i);
        if (t < 0.08) b.samples[i] = squareish(first * t, first) * 0.8;
        else b.samples[i] = squareish(second * (t - 0.08), second) * dexp(-(t - 0.08) * 6);
    }
    LowPass lp(7000, kRate);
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
    for (int p = 0; p < people; ++p) {
        double centre = rnd.uniform(800, 2500);
        double period = 1.0 / rnd.uniform(3.5, 5.0);
        double t = rnd.uniform(0.0, 0.4);
        double stop = rnd.uniform(2.0, 3.0);
        Noise grain(1000 + p);
        while (t < stop) {
            BandPass bp(centre * rnd.uniform(0.85, 1.15), 1.5, kRate);
            double gain = rnd.uniform(0.5, 1.0);
            size_t from = (size_t)(t * kRate);
            for (size_t i = 0; i < (size_t)(0.03 * kRate); ++i) {
                double dt = timeOf(i);
                b.add(from + i, gain * bp.process(grain.next()) * dexp(-dt * 250));
            }
            t += period * rnd.uniform(0.8, 1.2);
        }
    }
    // The crowd's voice under the hands.
    Noise murmur(77);
    LowPass lp(600, kRate);
    BandPass voice(750, 2.0, kRate);
    for (size_t i = 0; i < b.size(); ++i) {
        double t = timeOf(i);
        double swell = t < 0.5 ? t / 0.5 : (t > 2.2 ? dexp(-(t - 2.2) * 2.5) : 1.0);
        double n = murmur.next();
        b.samples[i] += swell * (0.25 * lp.process(n) + 0.12 * voice.process(n));
    }
    b.normalize(0.85);
    b.fade(0.1, 0.9);
    return b;
}

// ---- the car ----

// The running engine's voice at a firing rate `hz`; `phase` in cycles.
double engineTone(double phase, double hz) {
    static const double amp[] = {0, 1.0, 0.8, 0.35, 0.5, 0.2, 0.25, 0.1, 0.15, 0.06, 0.08, 0.04, 0.05};
    return harmonics(phase, hz, 12, [](int k) { return amp[k]; });
}

Buffer engineLoop() {
    Buffer b(kRate, 1.0);
    const double hz = 50;  // whole cycles in the loop, so it repeats seamlessly
    LowPass lp(900, kRate);
    auto rumble = loopedNoise(b.size(), 11, [&](double x) { return lp.process(x); });
    for (size_t i = 0; i < b.size(); ++i) {
        double t = timeOf(i);
        double firing = 0.6 + 0.4 * dsin(kTwoPi * hz * t);
        double lope = 1.0 + 0.08 * dsin(kTwoPi * 5 * t);
        b.samples[i] = lope * (engineTone(hz * t, hz) + 1.2 * firing * rumble[i]);
    }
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
            double crank = dsin(kTwoPi * 9 * t);
            double pulse = crank > 0 ? crank * crank : 0.0;
            double whine = 0.6 * harmonics(180 * t, 180, 4, [](int k) { return 1.0 / k; });
            s += (0.4 + 0.6 * pulse) * whine + 2.5 * pulse * lp.process(noise.next());
        }
        if (t >= 0.7) {  // it catches, revs and settles at the running engine's rate
            double u = t - 0.7;
            double hz = u < 0.3 ? 25 + (75 - 25) * (u / 0.3) : 50 + 25 * dexp(-(u - 0.3) * 5);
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
        metalAmp[p] = rnd.uniform(0.3, 0.6);
        metalDecay[p] = rnd.uniform(3, 8);
    }
    LowPass lp(3000, kRate);
    double thumpPhase = 0;
    for (size_t i = 0; i < b.size(); ++i) {
        double t = timeOf(i);
        thumpPhase += (40 + 50 * dexp(-t * 8)) / kRate;
        double s = 1.2 * dsin(kTwoPi * thumpPhase) * dexp(-t * 6);
        s += 0.9 * lp.process(rnd.next()) * dexp(-t * 7);
        for (int p = 0; p < 6; ++p) s += 0.3 * metalAmp[p] * dsin(kTwoPi * metalHz[p] * t) * dexp(-t * metalDecay[p]);
        b.samples[i] = s;
    }
    for (int d = 0; d < 14; ++d) {  // bits falling after the hit
        double at = rnd.uniform(0.1, 1.0);
        BandPass bp(rnd.uniform(2000, 5000), 4, kRate);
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
        bp.setCentre(300 * dexp(sweep * 2.12));  // 300 Hz up to about 2.5 kHz
        double toneHz = 220 + 440 * sweep;
        tonePhase += toneHz / kRate;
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
        b.add(i, (n - lp.process(n)) * dexp(-timeOf(i) * 120));
    }
    for (int s = 0; s < 40; ++s) {  // shards, most of them early
        double u = rnd.uniform(0, 1);
        double at = 0.005 + u * u * 0.6;
        double hz = rnd.uniform(2500, 7000);
        double decay = rnd.uniform(20, 60);
        double gain = rnd.uniform(0.2, 0.6);
        size_t from = (size_t)(at * kRate);
        for (size_t i = 0; i < (size_t)(0.25 * kRate); ++i) {
            double t = timeOf(i);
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

// ---- the menu ----

void pluck(Buffer& b, double start, double hz, double gain, double decay, int partials) {
    size_t from = (size_t)(start * kRate);
    for (size_t i = 0; i < (size_t)(0.6 * kRate); ++i) {
        double t = timeOf(i);
        double attack = t < 0.004 ? t / 0.004 : 1.0;
        double s = harmonics(hz * t, hz, partials, [](int k) { return 1.0 / k; });
        b.add(from + i, gain * attack * s * dexp(-t * decay), true);
    }
}

void padChord(Buffer& b, double start, double length, const int* notes, int count) {
    size_t from = (size_t)(start * kRate);
    size_t n = (size_t)((length + 0.15) * kRate);
    for (int c = 0; c < count; ++c) {
        double hz = noteHz(notes[c]);
        for (size_t i = 0; i < n; ++i) {
            double t = timeOf(i);
            double env = t < 0.08 ? t / 0.08 : (t > length ? dexp(-(t - length) * 25) : 1.0);
            double s = harmonics(hz * t, hz, 7, [](int k) { return k % 2 ? 1.0 / (k * k) : 0.0; });
            b.add(from + i, 0.12 * env * s, true);
        }
    }
}

void kick(Buffer& b, double start) {
    size_t from = (size_t)(start * kRate);
    double phase = 0;
    for (size_t i = 0; i < (size_t)(0.3 * kRate); ++i) {
        double t = timeOf(i);
        phase += (45 + 65 * dexp(-t * 30)) / kRate;
        b.add(from + i, 0.6 * dsin(kTwoPi * phase) * dexp(-t * 14), true);
    }
}

void hat(Buffer& b, double start, Noise& noise) {
    size_t from = (size_t)(start * kRate);
    LowPass lp(5000, kRate);
    for (size_t i = 0; i < (size_t)(0.08 * kRate); ++i) {
        double n = noise.next();
        b.add(from + i, 0.12 * (n - lp.process(n)) * dexp(-timeOf(i) * 60), true);
    }
}

void snare(Buffer& b, double start, Noise& noise) {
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
    const int chords[4][3] = {{57, 60, 64}, {53, 57, 60}, {48, 52, 55}, {55, 59, 62}};
    const int bass[4] = {45, 41, 48, 43};
    Noise noise(71);
    for (int c = 0; c < 4; ++c) {
        double at = c * 2 * beat;
        padChord(b, at, 2 * beat, chords[c], 3);
        for (int e = 0; e < 4; ++e) pluck(b, at + e * beat / 2, noteHz(bass[c]), 0.35, 6, 8);
        for (int s = 0; s < 8; ++s) pluck(b, at + s * beat / 4, noteHz(chords[c][s % 3] + 12), 0.12, 18, 4);
    }
    for (int k = 0; k < 8; ++k) {
        kick(b, k * beat);
        hat(b, k * beat + beat / 2, noise);
        if (k % 2) snare(b, k * beat, noise);
    }
    b.normalize(0.8);
    return b;
}

}  // namespace

const std::vector<SoundRecipe>& allSounds() {
    static const std::vector<SoundRecipe> sounds = {
        {"click4.wav", false, click},
        {"ring_chime.wav", false, ringChime},
        {"coin.wav", false, coin},
        {"crowd_applause.wav", false, crowdApplause},
        {"engine_start.wav", false, engineStart},
        {"engine_loop.wav", true, engineLoop},
        {"crash.wav", false, crash},
        {"tyre_screech.wav", true, tyreScreech},
        {"boost.wav", false, boost},
        {"glass_break.wav", false, glassBreak},
        {"wheel_roll.wav", true, wheelRoll},
        {"menu_music.wav", true, menuMusic},
    };
    return sounds;
}

}  // namespace soundgen
