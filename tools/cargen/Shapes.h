#pragma once
// Closed triangle shapes for the car models: rounded shells (superellipsoids bent into
// bodies, cabins, bumpers and lamps), lathed wheels and boxes. Each shape is wound so its
// triangles face outward (clockwise seen from outside, as the engine wants) with smooth
// normals; the same numbers always give the same shape.
#include <utility>
#include <vector>

#include "common/ModelGroups.h"

namespace cargen {

using toolmodel::Group;
using toolmodel::V3;

struct ShellSpec {
    V3 center, size;            // full sizes along x, y, z
    double roundY = 0.3;        // 1 round, toward 0 a box with rounded edges (up and down)
    double roundXZ = 0.3;       // the same around the vertical
    double taperX = 0, taperZ = 0;  // how much narrower and shorter the top is (0..1)
    double rake = 0;            // the top moved this far along z (a raked windscreen)
    double nose = 0;            // the top lowered toward +z by this share of the height
};
// How many points a shell gets: rows from bottom to top, columns around. The showroom's
// still car is seen close up; the driven car, a few hundred pixels wide at most, needs
// far fewer (each triangle costs the software renderer's game thread as much as a pixel row).
struct ShellDetail {
    int rows = 13, cols = 32;           // a body-sized shell
    int smallRows = 9, smallCols = 16;  // lamps and tubes, under a metre
    int thinRows = 13;                  // a roof skin or bumper, under 30 cm tall or deep
};
void addShell(Group& g, const ShellSpec& s, const ShellDetail& detail = {});

// A surface of revolution around the x axis through `center`: a closed profile of
// (x, radius) points from the axis back to the axis.
void addLathe(Group& g, const std::vector<std::pair<double, double>>& profile, int segments, V3 center = {});

// A box turned `angle` radians around the x axis through the origin.
void addBox(Group& g, V3 center, V3 size, double angle = 0);

}  // namespace cargen
