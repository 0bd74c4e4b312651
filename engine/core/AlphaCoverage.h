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

    bool empty() const { return columns == 0 || rows == 0; }
    bool shown(int column, int row) const { return cells[(size_t)row * columns + column] != 0; }

    // Cells of about cellPixels square (at most maxCells a side). A pixel that shows marks
    // the cells its bilinear footprint reaches (its neighbours), so no edge is cut off.
    static AlphaCoverage of(const RgbaImage& image, int cellPixels = 2, int maxCells = 160);
};

}  // namespace sky
