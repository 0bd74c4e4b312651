/*
 * Watches the car each physics step for drifts, jumps and flips and turns them into score, boost
 * and text. Drifts are scored as soon as they end. Jumps and flips go into one shared landing
 * record, which is held for a while and paid out by commit() only if the car does not crash in the
 * meantime. The order in fixedUpdate matters: the detectors fill the record first and
 * settleLanding judges it last.
 */
#include "game/vehicle/StuntDetect.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Reflect.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/Rigidbody.h"
#include "engine/vehicle/Motor.h"
#include "engine/vehicle/TimeKeeper.h"
#include "engine/vehicle/VehicleRoot.h"
#include "game/state/Prefs.h"
#include "game/vehicle/StuntManager.h"

namespace stunts {

SKY_REGISTER(StuntDetect) {
    t.field("tr", &StuntDetect::tr);
    t.field("rb", &StuntDetect::rb);
    t.field("vp", &StuntDetect::vp);
    t.field("score", &StuntDetect::score);
    t.field("stunts", &StuntDetect::stunts);
    t.field("doneStunts", &StuntDetect::doneStunts);
    t.field("drifting", &StuntDetect::drifting);
    t.field("driftDist", &StuntDetect::driftDist);
    t.field("driftScore", &StuntDetect::driftScore);
    t.field("endDriftTime", &StuntDetect::endDriftTime);
    t.field("jumpDist", &StuntDetect::jumpDist);
    t.field("jumpTime", &StuntDetect::jumpTime);
    t.field("jumpStart", &StuntDetect::jumpStart);
    t.field("delay", &StuntDetect::delay);
    t.field("detectDrift", &StuntDetect::detectDrift);
    t.field("detectJump", &StuntDetect::detectJump);
    t.field("detectFlips", &StuntDetect::detectFlips);
    t.field("driftString", &StuntDetect::driftString);
    t.field("jumpString", &StuntDetect::jumpString);
    t.field("flipString", &StuntDetect::flipString);
    t.field("stuntString", &StuntDetect::stuntString);
    t.field("checkDrift", &StuntDetect::checkDrift);
    t.field("checkJump", &StuntDetect::checkJump);
    t.field("engine", &StuntDetect::engine);
    t.field("landingHold", &StuntDetect::landingHold);
    t.field("stuntLine", &StuntDetect::stuntLine);
    t.field("stuntLineNo", &StuntDetect::stuntLineNo);
    t.field("lastJump", &StuntDetect::lastJump);
    t.field("lastJumpScore", &StuntDetect::lastJumpScore);
    t.field("lastJumpCrashed", &StuntDetect::lastJumpCrashed);
}

// The sign is taken off first so that only digits are grouped: 1234567 has seven digits, so commas
// fall before the second and the fifth, giving 1,234,567.
std::string StuntDetect::withThousands(long long value) {
    std::string digits = std::to_string(value < 0 ? -value : value);
    std::string out;
    for (size_t i = 0; i < digits.size(); ++i) {
        if (i > 0 && (digits.size() - i) % 3 == 0) out += ',';
        out += digits[i];
    }
    return value < 0 ? "-" + out : out;
}

void StuntDetect::start() {
    // Jumps stay unarmed until DetectJump has seen a wheel on the ground.
    delay = false;
    tr = &transform();
    rb = getComponent<sky::Rigidbody>();
    vp = getComponent<sky::VehicleRoot>();
}

void StuntDetect::fixedUpdate() {
    sky::VehicleRoot* car = vp.get();
    if (!car || !tr) return;
    const float k = sky::TimeKeeper::fixedTimeFactor();
    const float ts = sky::Time::timeScale();
    const float dt = sky::Time::fixedDeltaTime();
    const bool crashing = car->crashing();
    // Cleared each step, so the first detector to report a touchdown opens a new landing and the
    // other adds to the same one.
    landingThisStep_ = false;

    if (detectDrift && !crashing) {
        DetectDrift(k, ts, dt);
    } else {
        // A drift cut short by a crash is thrown away here, before its points have reached the
        // score.
        drifting = false;
        driftDist = 0;
        driftScore = 0;
        driftString.clear();
    }
    if (detectJump && !crashing) {
        DetectJump(k, ts, dt);
    } else {
        jumpDist = 0;
        jumpTime = 0;
        jumpString.clear();
    }
    if (detectFlips && !crashing) {
        DetectFlips(dt);
    } else {
        // The rotations under way are lost; say so once if one had already counted.
        std::vector<std::string> lost;
        for (const Stunt& s : stunts)
            if (s.count() >= 1) lost.push_back(flipPart(s));
        if (!lost.empty()) {
            std::string text;
            for (const std::string& p : lost) text += (text.empty() ? "" : " + ") + p;
            lastJump = lost;
            lastJumpScore = 0;
            lastJumpCrashed = true;
            newLine(text + "  Crashed");
        }
        stunts.clear();
        flipString.clear();
    }
    settleLanding(crashing, dt);

    if (crashing) {
        stuntString = "Crashed";
    } else {
        // The line break is needed only when both a jump and a flip text are present.
        const char* sep = !jumpString.empty() && !flipString.empty() ? " \n " : "";
        stuntString = driftString + jumpString + sep + flipString;
    }
}

void StuntDetect::DetectDrift(float k, float ts, float dt) {
    const sky::VehicleRoot& car = *vp;
    const float s = std::fabs(car.localVelocity().x);
    // The timer bridges short breaks in a slide: local x speed above 5 refills it, less lets it
    // run down, and leaving the ground ends the drift at once.
    if (car.groundedWheels() == 0)
        endDriftTime = 0;
    else if (s > 5)
        endDriftTime = StuntManager::driftConnectDelayStatic;
    else
        endDriftTime = std::max(0.0f, endDriftTime - ts * k);
    drifting = endDriftTime > 0;
    if (drifting) {
        checkDrift = true;
        // Points grow with the sideways speed, while the distance below uses the car's whole
        // speed.
        driftScore += StuntManager::driftScoreRateStatic * s * ts * k;
        driftDist += car.speed() * dt;
        driftString = "Drift: " + withThousands(std::llround(driftDist)) + " m";
        addBoost(StuntManager::driftBoostAddStatic * s * ts * 0.0002f * k);
        return;
    }
    // Runs on every step without a drift but pays only once, since driftScore is zeroed below.
    score += driftScore;
    // checkDrift marks a drift that has not been saved yet. The values must be stored before they
    // are reset, and after the score has been raised, because the score is stored with them.
    if (checkDrift) {
        StoreStuntsValues();
        checkDrift = false;
        if (driftScore >= 1) newLine("Drift " + withThousands(std::llround(driftDist)) + " m  +" +
                                     withThousands(std::llround(driftScore)));
    }
    driftDist = 0;
    driftScore = 0;
    driftString.clear();
}

// Measures a jump while all wheels are off the ground and hands it to the landing record at
// touchdown. Boost trickles in during flight; the points wait for the landing.
void StuntDetect::DetectJump(float k, float ts, float dt) {
    const glm::vec3 pos = tr->position();
    if (vp->groundedWheels() == 0 && delay) {
        checkJump = true;
        // The straight line from the last take-off point, height included, replaced each step and
        // not summed.
        jumpDist = glm::distance(jumpStart, pos);
        jumpTime += dt;
        jumpString = "Jump: " + withThousands(std::llround(jumpDist)) + " m";
        addBoost(StuntManager::jumpBoostAddStatic * ts * 0.01f * k);
        return;
    }
    // Only a wheel on the ground arms the jumps: the drop from the spawn point is no jump.
    if (vp->groundedWheels() > 0) delay = true;
    // True only on the step that ends a jump, as the values are cleared below; ordinary driving
    // opens no landing.
    if (checkJump || jumpDist > 0 || jumpTime > 0) {
        Landing& l = landing();
        l.store = checkJump;
        l.jumpDist = jumpDist;
        l.jumpTime = jumpTime;
        // Metres and seconds are simply added: 40 m in 2 s gives 42 times the rate.
        l.jumpPoints = (jumpDist + jumpTime) * StuntManager::jumpScoreRateStatic;
        l.jumpBoost = (jumpDist + jumpTime) * StuntManager::jumpBoostAddStatic * ts * 0.01f * k;
        l.driftScore = driftScore;
        l.driftDist = driftDist;
        // A shorter hop still earns its points but gets no part in the text line.
        if (jumpTime >= kAirLineTime)
            l.jumpPart = std::string(jumpDist >= kBigAir ? "Big Air " : "Air ") +
                         withThousands(std::llround(jumpDist)) + " m";
        checkJump = false;
    }
    jumpDist = 0;
    jumpTime = 0;
    // Follows the car while it is grounded, so at take-off it holds the last position on the
    // ground. An unarmed car in the air comes through here as well.
    jumpStart = pos;
    jumpString.clear();
}

// In the air this adds rotation to each matching stunt; on the ground it scores what was turned
// and clears the lists for the next jump.
void StuntDetect::DetectFlips(float dt) {
    if (vp->groundedWheels() == 0) {
        glm::vec3 w = vp->localAngularVelocity();
        const float len = glm::length(w);
        if (len < 1e-4f) return;  // not turning: nothing to add or start
        // Unit length makes the dot products below a measure of direction alone. With a unit axis,
        // a precision of 0.8 accepts spins within about 37 degrees of it.
        w /= len;
        for (const Stunt& def : StuntManager::stuntsStatic) {
            if (glm::dot(w, def.rotationAxis) < def.precision) continue;
            // Stunts are told apart by name, so each is started once per flight and keeps its
            // progress when the spin wavers.
            bool have = std::any_of(stunts.begin(), stunts.end(), [&](const Stunt& s) { return s.name == def.name; });
            if (!have) stunts.push_back(def.copy());
        }
        const float spin = rb ? glm::length(rb->angularVelocity()) : len;
        for (Stunt& s : stunts) {
            // Progress grows only while the spin still matches the axis, and turning back
            // subtracts nothing. At 5 rad/s and 0.02 s steps it gains 0.1 rad, about 5.7 degrees,
            // so 360 degrees take 63 steps.
            if (glm::dot(w, s.rotationAxis) >= s.precision) s.progress += spin * dt;
            auto done = std::find_if(doneStunts.begin(), doneStunts.end(), [&](const Stunt& d) { return d.name == s.name; });
            // doneStunts holds copies for the on-screen text, so their progress has to be
            // refreshed here; the scoring below reads stunts instead.
            if (done != doneStunts.end())
                done->progress = s.progress;
            else if (s.degrees() >= s.angleThreshold)
                doneStunts.push_back(s);
        }
        flipString.clear();
        for (const Stunt& d : doneStunts) {
            std::string text = d.name;
            if (d.degrees() >= 2 * d.angleThreshold) text += " x" + std::to_string(d.count());
            flipString += (flipString.empty() ? "" : " \n ") + text;
        }
        return;
    }
    if (!stunts.empty()) {
        Landing& l = landing();
        for (const Stunt& s : stunts) {
            const float deg = s.degrees();
            // The count multiplies the points, so 750 degrees at rate 1 and multiplier 1 give 750
            // * 2 = 1500, while 300 degrees of a 360 stunt give none.
            l.flipPoints += deg * s.scoreRate * (float)s.count() * s.multiplier;
            // Boost ignores the count: with boostAdd and multiplier at 1, an unfinished 300
            // degrees still gives 3.
            l.flipBoost += s.multiplier * s.boostAdd * deg * 0.01f;
            if (s.count() >= 1) l.flipParts.push_back(flipPart(s));
        }
    }
    stunts.clear();
    doneStunts.clear();
    flipString.clear();
}

std::string StuntDetect::flipPart(const Stunt& s) {
    const int n = s.count();
    // A single count shows the bare name; the number is added from two upward.
    return n >= 2 ? s.name + " \xC3\x97" + std::to_string(n) : s.name;
}

// Returns the record for this step's touchdown, starting it on the first call. The reference
// points at the member, so what the jump and flip detectors write ends up together.
StuntDetect::Landing& StuntDetect::landing() {
    if (!landingThisStep_) {
        if (landing_.active) commit(landing_);  // a bounce: the earlier landing stands
        landing_ = Landing{};
        landing_.active = true;
        landing_.hold = landingHold;
        landingThisStep_ = true;
    }
    return landing_;
}

// Decides the fate of a held landing: a crash during the hold forfeits its points and boost,
// otherwise it is committed when the time runs out.
void StuntDetect::settleLanding(bool crashing, float dt) {
    if (!landing_.active) return;
    if (crashing) {
        // The parts are copied out first, because the reset on the way wipes the record they come
        // from.
        std::vector<std::string> parts = landing_.flipParts;
        if (!landing_.jumpPart.empty()) parts.push_back(landing_.jumpPart);
        landing_ = Landing{};
        // A landing too small to have a text part is dropped without a line.
        if (parts.empty()) return;
        std::string text;
        for (const std::string& p : parts) text += (text.empty() ? "" : " + ") + p;
        lastJump = parts;
        lastJumpScore = 0;
        lastJumpCrashed = true;
        newLine(text + "  Crashed");
        return;
    }
    landing_.hold -= dt;
    // The small tolerance absorbs rounding from the repeated subtraction, which could otherwise
    // cost one more step.
    if (landing_.hold <= 1e-6f) commit(landing_);
}

// Pays out a landing, either when its hold ends or when a new touchdown replaces it.
void StuntDetect::commit(Landing& l) {
    // Marks the record as settled, so settleLanding does not pay it again on the next step.
    l.active = false;
    score += l.jumpPoints;
    // Only a landing that ended a real jump is written to the preferences.
    if (l.store) storeValues(l.jumpDist, l.driftScore, l.driftDist);
    addBoost(l.jumpBoost);
    score += l.flipPoints;
    addBoost(l.flipBoost);

    std::vector<std::string> parts = l.flipParts;
    if (!l.jumpPart.empty()) parts.push_back(l.jumpPart);
    // Score and boost are already booked by now; a small hop just leaves the last line and the
    // lastJump fields unchanged.
    if (parts.empty()) return;
    const float points = l.jumpPoints + l.flipPoints;
    std::string text;
    for (const std::string& p : parts) text += (text.empty() ? "" : " + ") + p;
    lastJump = parts;
    lastJumpScore = points;
    lastJumpCrashed = false;
    newLine(text + "  +" + withThousands(std::llround(points)));
}

// Without an engine assigned the boost is dropped, while the score still counts.
void StuntDetect::addBoost(float amount) {
    if (sky::Motor* m = engine.get()) m->boost += amount;
}

void StuntDetect::newLine(std::string text) {
    stuntLine = std::move(text);
    // The number moves even when the text repeats, so two equal lines in a row can be told apart.
    ++stuntLineNo;
}

void StuntDetect::StoreStuntsValues() { storeValues(jumpDist, driftScore, driftDist); }

void StuntDetect::storeValues(float jump, float drift, float driftDistance) {
    Prefs::addFloat("JumpDistance", jump);
    Prefs::addFloat("TotalDrift", drift);
    Prefs::addFloat("DriftDistance", driftDistance);
    Prefs::addFloat("StuntScore", score);
    // The Single entries keep personal bests: they change only when beaten, and a missing entry
    // counts as 0.
    if (drift > Prefs::getFloat("SingleDrift", 0)) Prefs::setFloat("SingleDrift", drift);
    if (driftDistance > Prefs::getFloat("SingleDriftDistance", 0)) Prefs::setFloat("SingleDriftDistance", driftDistance);
    if (jump > Prefs::getFloat("SingleJumpDistance", 0)) Prefs::setFloat("SingleJumpDistance", jump);
}

}  // namespace stunts
