#pragma once
// Lays the pieces of a course one after another from the end of the road so far: each
// piece picks its own measures from the level's style (mode and difficulty) and the
// level's random numbers, and refuses to be built where it would not fit.
#include "Course.h"
#include "Description.h"
#include "Rng.h"

namespace levelgen {

// How a level drives, from its mode and difficulty.
struct LevelStyle {
    Mode mode = Mode::Classic;
    double hardness = 0;    // 0 for difficulty 1, 1 for difficulty 10
    double width = 12;      // the usual road width
    double topSpeed = 36;   // m/s allowed on a straight
    double maxHeight = 30;  // the course stays between 0 and this height

    static LevelStyle of(Mode mode, int difficulty);
    double lerp(double easy, double hard) const { return easy + (hard - easy) * hardness; }
};

// One stretch of road: its look and width.
struct Road {
    double width = 12;
    std::string material;
    bool kerbs = true;
    bool pillars = true;
};

class CourseBuilder {
public:
    CourseBuilder(Course& course, Rng& rng, const LevelStyle& style);

    void start();                           // from the start platform onto the course
    bool build(PieceKind kind);             // false (and nothing built) when it does not fit
    bool checkpointStraight(bool hazardSlot);
    // Gravity levels: a half loop up to the underside of a road at `ceiling`, with the zone
    // that turns gravity over where it stands upright; from then on straights, curves and
    // gates are built hanging under the road. flipDown is the half loop back to the top of
    // a road below, with the zone that turns gravity back.
    bool flipUp(double ceiling);
    bool flipDown();
    bool underside() const { return underside_; }
    void finish();                          // the finish deck with its gate

private:
    bool straightPiece();
    bool curvePiece(bool banked);
    bool chicanePiece();
    bool slopePiece();
    bool jumpPiece(PieceKind kind);
    bool bumpsPiece();
    bool bridgePiece();
    bool halfPipePiece();

    Road road() const;
    // The basic moves; each checks the ground it covers first.
    bool segment(const dvec3& a, const dvec3& b, const Road& r, double roll, double cap, double extend = 0.05);
    bool straight(double length, double cap, const Road& r, double grade = 0);
    bool arc(double angle, double radius, double bank, const Road& r);
    bool rise(double height, const Road& r, double cap);
    // A turn that keeps the course heading away from the start.
    double turn(double wanted);
    bool runUpTo(double speed, double settle, const Road& r);
    // Half a loop in the vertical plane of the heading, `sign` +1 curving up and over, -1
    // down and under; the gravity zone at the upright middle.
    void halfLoop(double radius, double sign, double speed, const Road& r);
    void gravityZone(const dvec3& wall, double yaw, double width);

    Course& c_;
    Rng& rng_;
    LevelStyle style_;
    double sincePillar_ = 0;
    bool underside_ = false;  // building under the road (reversed gravity)
    bool stacked_ = false;    // above earlier parts of the course: no clearance test, no pillars
    double baseYaw_ = 0;      // the heading turns are kept around
};

}  // namespace levelgen
