#pragma once
// The flight over a gap, planned on paper: from a lip (with its angle and the speed the
// car leaves it at) to a landing slope that lies under the flight path with room to spare
// for a car a little too slow, and meets it at a shallow angle.
#include <vector>

namespace levelgen {

struct JumpDesign {
    // Given.
    double angle = 0;      // degrees the lip points up (0: the road just ends)
    double speed = 0;      // m/s at the lip
    double gap = 0;        // metres from the lip to the top of the landing slope
    double maxDrop = 1e9;  // how far below the lip the landing deck may lie
    // Worked out by solve().
    double clearance = 0;  // how far the top of the landing slope lies under the path
    double topHeight = 0;  // of the landing slope's top, relative to the lip
    double slope = 0;      // degrees the landing slope falls
    double touchDown = 0;  // metres from the lip where the car meets the slope at `speed`
    double slopeEnd = 0;   // metres from the lip where the slope reaches the deck
    double deckDrop = 0;   // how far below the lip the landing deck lies
    double impact = 0;     // degrees between the path and the slope at touch-down

    // Height of the flight path (relative to the lip) at a distance x, for a speed.
    double height(double x, double v) const;
    // Fills in the landing; false when no landing slope gives a safe touch-down.
    bool solve();

    // The range back to the lip's own height at a speed.
    static double rangeAtLipHeight(double angleDeg, double v);
};

}  // namespace levelgen
