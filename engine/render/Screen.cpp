/*
 * Stores the screen size, raising each side to at least 1.
 */
#include "engine/render/Screen.h"

#include <algorithm>

namespace sky {

void Screen::setSize(int width, int height) {
    width_ = std::max(1, width);
    height_ = std::max(1, height);
}

}  // namespace sky
