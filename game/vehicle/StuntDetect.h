#pragma once
// On every car: scores drifts (sliding sideways on the ground), jumps (every wheel off the
// ground) and flips and spins (turning in the air about the level's stunt axes), adds
// boost to the motor, writes the text the HUD shows in stunt mode, and adds the stunt
// totals and records to the store for the achievements.
//
// A landing is held for landingHold seconds before it scores: a car that crashes in that
// time (rolls over, lands on its roof) scores nothing for the jump. Each scored landing or
// drift leaves a one-line summary in stuntLine for the HUD's stunt feed.
#include <glm/glm.hpp>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/vehicle/Stunt.h"

namespace sky {
class Motor;
class Rigidbody;
class VehicleRoot;
}  // namespace sky

namespace stunts {

class StuntDetect : public sky::Component {
    SKY_TYPE(StuntDetect, sky::Component)

public:
    sky::Ref<sky::Transform> tr;
    sky::Ref<sky::Rigidbody> rb;
    sky::Ref<sky::VehicleRoot> vp;
    float score = 0;
    std::vector<Stunt> stunts;      // copies turning this air time
    std::vector<Stunt> doneStunts;  // of those, the ones that reached a count
    bool drifting = false;
    float driftDist = 0;
    float driftScore = 0;
    float endDriftTime = 0;
    float jumpDist = 0;
    float jumpTime = 0;
    glm::vec3 jumpStart{0.0f};
    bool delay = false;
    bool detectDrift = true;
    bool detectJump = true;
    bool detectFlips = true;
    std::string driftString;
    std::string jumpString;
    std::string flipString;
    std::string stuntString;
    bool checkDrift = false;
    bool checkJump = false;
    sky::Ref<sky::Motor> engine;

    // The landing hold and the stunt feed.
    float landingHold = 0.3f;           // seconds a landing waits for a crash before it scores
    std::string stuntLine;              // the last landed stunt or drift, e.g. "Back Flip + Air 24 m  +850"
    int stuntLineNo = 0;                // counts stunt lines; the feed shows each new one
    std::vector<std::string> lastJump;  // what the last landed jump was made of
    float lastJumpScore = 0;            // and what it scored (0 when it crashed)
    bool lastJumpCrashed = false;

    static constexpr float kDegrees = 57.29578f;
    static constexpr float kAirLineTime = 0.5f;  // seconds in the air before a jump gets a line
    static constexpr float kBigAir = 20;         // metres from which a jump is "Big Air"

    void start() override;
    void fixedUpdate() override;

    static std::string withThousands(long long value);

private:
    // A landing waiting out its hold.
    struct Landing {
        bool active = false;
        float hold = 0;
        bool store = false;  // a jump ended: the counters are due
        float jumpDist = 0, jumpTime = 0, jumpPoints = 0, jumpBoost = 0;
        float driftScore = 0, driftDist = 0;  // the drift values the counters get with it
        float flipPoints = 0, flipBoost = 0;
        std::vector<std::string> flipParts;
        std::string jumpPart;
    };

    void DetectDrift(float k, float ts, float dt);
    void DetectJump(float k, float ts, float dt);
    void DetectFlips(float dt);
    void StoreStuntsValues();
    void storeValues(float jump, float drift, float driftDistance);
    void settleLanding(bool crashing, float dt);
    void commit(Landing& l);
    void addBoost(float amount);
    void newLine(std::string text);
    Landing& landing();
    static std::string flipPart(const Stunt& s);

    bool landingThisStep_ = false;
    Landing landing_;
};

}  // namespace stunts
