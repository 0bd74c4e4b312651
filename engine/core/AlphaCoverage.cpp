#include "engine/core/AlphaCoverage.h"

#include <algorithm>

namespace sky {

AlphaCoverage AlphaCoverage::of(const RgbaImage& image, int cellPixels, int maxCells) {
    AlphaCoverage c;
    if (image.empty() || image.rgba.size() < (size_t)image.width * image.height * 4) return c;
    c.columns = std::clamp((image.width + cellPixels - 1) / cellPixels, 1, maxCells);
    c.rows = std::clamp((image.height + cellPixels - 1) / cellPixels, 1, maxCells);
    c.cells.assign((size_t)c.columns * c.rows, 0);
    auto cellOf = [](int pixel, int pixels, int cells) { return std::min(cells - 1, pixel * cells / pixels); };
    for (int y = 0; y < image.height; ++y) {
        const uint8_t* row = image.rgba.data() + (size_t)y * image.width * 4;
        for (int x = 0; x < image.width; ++x) {
            if (row[x * 4 + 3] == 0) continue;
            // The pixel and its neighbours: filtering spreads it half a pixel each way.
            int x0 = cellOf(std::max(x - 1, 0), image.width, c.columns);
            int x1 = cellOf(std::min(x + 1, image.width - 1), image.width, c.columns);
            int y0 = cellOf(std::max(y - 1, 0), image.height, c.rows);
            int y1 = cellOf(std::min(y + 1, image.height - 1), image.height, c.rows);
            for (int cy = y0; cy <= y1; ++cy)
                for (int cx = x0; cx <= x1; ++cx) c.cells[(size_t)cy * c.columns + cx] = 1;
        }
    }
    c.shownFraction = (float)std::count(c.cells.begin(), c.cells.end(), 1) / (float)c.cells.size();
    return c;
}

}  // namespace sky
