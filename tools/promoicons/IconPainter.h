#pragma once
// Paints the placeholder icon of a catalogue game: a rounded tile in colours drawn
// from the game's name, with a shape and a row of dots that tell its images apart.
// Pure integer arithmetic, so the same name always gives the same pixels.
#include <string>

#include "engine/core/RgbaImage.h"

class IconPainter {
public:
    static constexpr int kSize = 128;

    static sky::RgbaImage paint(const std::string& gameName, int imageIndex);
};
