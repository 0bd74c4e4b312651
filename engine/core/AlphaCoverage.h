#pragma once
// Which parts of a picture show at all: the picture cut into a grid of cells, each marked
// when any pixel in or next to it is not fully transparent. A full-screen overlay of thin
// streaks then draws only its marked cells, which on a software rasteriser is most of the
// saving of not drawing it.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/core/RgbaImage.h"

namespace sky {

struct AlphaCoverage {
    int columns = 0, rows = 0;   // 0 x 0: not worked out (draw the whole picture)
    std::vector<uint8_t> cells;  // rows top first, 1 where something shows
    float shownFraction = 1.0f;
    // The shown cells as a few triangles: each group of touching cells as its convex hull,
    // where that takes in little that does not show (a straight streak: a handful of
    // triangles instead of two for each row of cells), cut across every few cells so no two
    // triangles share a long edge (the rasteriser shades the blocks along a shared edge for
    // both). Points are in cells, x right and y down from the top-left corner. Cells of
    // groups no hull fits closely (inPiece 0) are left to be drawn as their runs.
    std::vector<float> piecePoints;           // x, y pairs
    std::vector<uint32_t> pieceTriangles;    // three points a triangle
    std::vector<uint8_t> inPiece;            // per cell, 1 when the triangles cover it

    bool empty() const { return columns == 0 || rows == 0; }
    bool shown(int column, int row) const { return cells[(size_t)row * columns + column] != 0; }

    // Cells of about cellPixels square (at most maxCells a side). A pixel that shows marks
    // the cells its bilinear footprint reaches (its neighbours), so no edge is cut off.
    static AlphaCoverage of(const RgbaImage& image, int cellPixels = 2, int maxCells = 160);
};

}  // namespace sky
