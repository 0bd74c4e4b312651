#pragma once
// Pictures to and from files: PNG out (screenshots, render-target read-backs), PNG and
// JPEG in (textures, downloaded icons).
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/RgbaImage.h"

namespace sky {

// Writes the image as PNG; false with a reason in *error when it cannot.
bool savePng(const RgbaImage& image, const std::filesystem::path& file, std::string* error = nullptr);
std::vector<uint8_t> encodePng(const RgbaImage& image);

// Decodes PNG/JPEG bytes or a file into RGBA; an empty image (and *error) on failure.
RgbaImage decodeImage(const std::vector<uint8_t>& bytes, std::string* error = nullptr);
RgbaImage loadImage(const std::filesystem::path& file, std::string* error = nullptr);

}  // namespace sky
