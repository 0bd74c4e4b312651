#pragma once
// Generated model geometry as the engine reads it: groups of triangles, one colour each,
// written as {"model": {"groups": [...]}} with numbers rounded to millimetres so the same
// shape always gives the same bytes.
#include <cstdint>
#include <string>
#include <vector>

namespace toolmodel {

struct V3 {
    double x = 0, y = 0, z = 0;
};

// The triangles of one colour.
struct Group {
    std::string color;
    std::vector<V3> positions, normals;
    std::vector<uint32_t> indices;
};

// A closed grid of rows x cols points (cols wrap around; the first and last rows may each
// be one place, a pole) as triangles facing outward, clockwise seen from outside as the
// engine wants, with smooth normals. Degenerate triangles at the poles are dropped.
void addGrid(Group& g, const std::vector<V3>& pts, int rows, int cols);
// The same grid in two colours: the triangles between the rows above `splitRow` go to
// `upper`, the rest to `lower` (a grass top on a rock).
void addGrid(Group& upper, Group& lower, const std::vector<V3>& pts, int rows, int cols, int splitRow);
// The same grid with a flat normal per triangle (cut crystal, sharp rock).
void addFacets(Group& g, const std::vector<V3>& pts, int rows, int cols);

// The model file; groups without triangles are left out.
std::string groupsText(const std::vector<Group>& groups);

}  // namespace toolmodel
