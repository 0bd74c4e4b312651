#pragma once
// A course under construction: the end of the road so far (where the next piece starts),
// the scene objects of every piece, the driving line with the speeds it can be driven at,
// the checkpoint gates, and the ground the course covers (for the overlap test and the
// fail zone).
#include <glm/glm.hpp>
#include <string>
#include <vector>

#include "JsonText.h"

namespace levelgen {

using glm::dvec3;

// Where the road goes on: the centre of its surface and its heading (degrees, 0 along +Z,
// positive turning toward +X).
struct Pose {
    dvec3 pos{0.0};
    double yaw = 0;
    bool underside = false;  // driven hanging under the road, held by reversed gravity
};

dvec3 headingDir(double yawDeg);
dvec3 rightDir(double yawDeg);

// One point of the driving line. `cap` is what the piece allows there; `speed` is the
// final target once the whole line is known.
struct LinePoint {
    dvec3 pos{0.0};
    double cap = 0;
    double reach = 0;   // what a car accelerating from the start can have here
    double speed = 0;
    bool air = false;   // in flight over a gap: no braking, no steering
};

// The look of a mode: material resource names.
struct Palette {
    std::string road, ramp, kerb, pillar, platform, bridge, wall, bump, deco, sign;
    std::string underside;  // the road seen from under it, away from the sun: it glows a little
};

// Where the hazards and the water can go: a jump's lip and landing, an open straight.
struct JumpMark {
    dvec3 rampStart{0.0}, lip{0.0}, foot{0.0}, deckEnd{0.0};
    double yaw = 0, width = 0, gap = 0;
    double runUp = 0;  // metres of straight road before the ramp
    double speed = 0;  // m/s to leave the lip at
};
struct StraightMark {
    dvec3 start{0.0};
    double yaw = 0, length = 0, width = 0;
};

struct Footprint {
    dvec3 a, b;        // centre line end points
    double halfWidth;
    double pathPos;    // metres along the course where it ends
};

class Course {
public:
    explicit Course(Palette palette) : palette_(std::move(palette)) {}

    const Palette& palette() const { return palette_; }
    Pose pose;            // the end of the road so far
    double pathPos = 0;   // metres driven to get there
    double longestGap = 0;      // metres of the longest flight
    double narrowestRoad = 1e9; // metres
    double undersideLength = 0; // metres of road driven on its underside

    // Each piece is one parent object in the scene; what follows goes under it.
    void beginPiece(const std::string& kind);
    Json& add(Json object);

    // A road slab whose top surface runs from a to b (centre line), rolled by `roll`
    // degrees (positive raises the right edge). `extend` lengthens it at both ends so
    // neighbouring slabs of a curve close their outer edge.
    Json& slab(const std::string& name, const dvec3& a, const dvec3& b, double width, double roll,
               const std::string& material, double extend = 0.05, double thickness = 1.0);
    void kerbs(const dvec3& a, const dvec3& b, double width, double roll, double extend = 0.05);
    // A box by centre, Euler angles and size; decoration unless `solid`.
    Json& box(const std::string& name, const dvec3& center, const dvec3& euler, const dvec3& size,
              const std::string& material, bool solid, bool shadows = true);
    // A support column from just under the road down into the haze.
    void pillar(const dvec3& surface, double yaw, double width = 2.5);

    // The driving line.
    void point(const dvec3& p, double cap, bool air = false);
    const std::vector<LinePoint>& line() const { return line_; }
    double reachable() const { return line_.empty() ? 0 : line_.back().reach; }
    // Backward pass: brake in time for every slower point, never through a flight.
    void finishSpeeds();

    // Ground covered, for the overlap test and the fail zone.
    void cover(const dvec3& a, const dvec3& b, double width);
    // False when a stretch would come near earlier parts of the course.
    bool isClear(const dvec3& a, const dvec3& b, double width) const;
    dvec3 boundsMin() const { return min_; }
    dvec3 boundsMax() const { return max_; }
    double lowestSurface() const { return lowest_; }
    double highestSurface() const { return highest_; }

    void checkpoint(const Pose& p) { checkpoints_.push_back(p); }
    const std::vector<Pose>& checkpoints() const { return checkpoints_; }
    void hazardSlot(const Pose& p) { hazardSlots_.push_back(p); }
    const std::vector<Pose>& hazardSlots() const { return hazardSlots_; }
    void jump(const JumpMark& j) { jumps_.push_back(j); }
    const std::vector<JumpMark>& jumps() const { return jumps_; }
    void openStraight(const StraightMark& s) { straights_.push_back(s); }
    const std::vector<StraightMark>& openStraights() const { return straights_; }

    const std::vector<Json>& pieces() const { return pieces_; }
    size_t objectCount() const { return objects_; }

    // Undo for a piece that does not fit.
    struct Mark {
        Pose pose;
        double pathPos;
        size_t pieces, line, cover, checkpoints, hazards, objects;
        dvec3 min, max;
        double lowest, highest, longestGap, narrowestRoad, undersideLength;
        size_t jumps, straights;
    };
    Mark mark() const;
    void rollback(const Mark& m);

private:
    Palette palette_;
    std::vector<Json> pieces_;
    std::vector<LinePoint> line_;
    std::vector<Footprint> cover_;
    std::vector<Pose> checkpoints_;
    std::vector<Pose> hazardSlots_;
    std::vector<JumpMark> jumps_;
    std::vector<StraightMark> straights_;
    size_t objects_ = 0;
    dvec3 min_{1e9}, max_{-1e9};
    double lowest_ = 1e9;
    double highest_ = -1e9;
};

// Euler angles (degrees, the engine's order: Z, then X, then Y) of a frame whose forward
// is `forward` and which is rolled by `roll` degrees about it.
dvec3 eulerFor(const dvec3& forward, double roll);
// The same frame as axes.
void frameAxes(const dvec3& euler, dvec3& right, dvec3& up, dvec3& forward);

}  // namespace levelgen
