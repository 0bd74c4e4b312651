/*
 * Converts between RgbaImage and encoded picture bytes with stb, and moves those bytes to and from
 * disk. Saving goes through a size check, encoding, a temporary file and a rename; loading reads
 * the whole file and hands it to decodeImage, which checks the dimensions before decoding pixels.
 * Failures come back as false or an empty result, with a reason when the caller passed an error
 * string; encodePng only returns no bytes.
 */
#include "engine/render/ImageFile.h"

#include <fstream>
#include <iterator>
#include <stb_image.h>
#include <stb_image_write.h>

namespace sky {
namespace {
void setError(std::string* error, std::string what) {
    if (error) *error = std::move(what);
}

// stb reads four bytes for each pixel, so a 2x3 image must carry exactly 24; a shorter buffer
// would be read past its end.
bool wellFormed(const RgbaImage& image) {
    return !image.empty() && image.rgba.size() == (size_t)image.width * image.height * 4;
}
}  // namespace

std::vector<uint8_t> encodePng(const RgbaImage& image) {
    if (!wellFormed(image)) return {};
    std::vector<uint8_t> out;
    // stb takes a plain function pointer, which cannot capture, so the address of out travels as
    // context.
    auto append = [](void* context, void* data, int size) {
        auto* v = static_cast<std::vector<uint8_t>*>(context);
        auto* bytes = static_cast<const uint8_t*>(data);
        v->insert(v->end(), bytes, bytes + size);
    };
    if (!stbi_write_png_to_func(append, &out, image.width, image.height, 4, image.rgba.data(), image.width * 4)) return {};
    return out;
}

bool savePng(const RgbaImage& image, const std::filesystem::path& file, std::string* error) {
    if (!wellFormed(image)) {
        setError(error, "the image is empty or its pixel buffer does not match its size");
        return false;
    }
    std::vector<uint8_t> png = encodePng(image);
    if (png.empty()) {
        setError(error, "PNG encoding failed");
        return false;
    }
    // Write beside the target, then rename: a reader never sees half a file.
    std::filesystem::path tmp = file;
    // The suffix goes on the full name: a.png becomes a.png.part in the same folder, so the rename
    // stays within one directory.
    tmp += ".part";
    {
        std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
        if (!out) {
            setError(error, "cannot write " + file.string());
            return false;
        }
        out.write(reinterpret_cast<const char*>(png.data()), (std::streamsize)png.size());
        if (!out) {
            setError(error, "cannot write " + file.string());
            std::error_code ec;
            std::filesystem::remove(tmp, ec);
            return false;
        }
    }
    std::error_code ec;
    std::filesystem::rename(tmp, file, ec);
    if (ec) {
        // The message is built first because remove() below overwrites ec.
        setError(error, "cannot write " + file.string() + ": " + ec.message());
        std::filesystem::remove(tmp, ec);
        return false;
    }
    return true;
}

RgbaImage decodeImage(const std::vector<uint8_t>& bytes, std::string* error) {
    RgbaImage img;
    if (bytes.empty() || bytes.size() > (size_t)INT32_MAX) {
        setError(error, "no image data");
        return img;
    }
    int w = 0, h = 0, n = 0;
    if (!stbi_info_from_memory(bytes.data(), (int)bytes.size(), &w, &h, &n)) {
        setError(error, std::string("not a readable image: ") + stbi_failure_reason());
        return img;
    }
    // Refuse absurd sizes before allocating (downloaded files are outside input).
    if (w <= 0 || h <= 0 || (int64_t)w * h > 64LL * 1024 * 1024) {
        setError(error, "image too large (" + std::to_string(w) + "x" + std::to_string(h) + ")");
        return img;
    }
    // 8192x8192 just meets the limit and takes 256 MiB decoded. The final 4 forces RGBA output,
    // while n receives the file's own channel count.
    unsigned char* data = stbi_load_from_memory(bytes.data(), (int)bytes.size(), &w, &h, &n, 4);
    if (!data) {
        setError(error, std::string("not a readable image: ") + stbi_failure_reason());
        return img;
    }
    img.width = w;
    img.height = h;
    img.rgba.assign(data, data + (size_t)w * h * 4);
    stbi_image_free(data);
    return img;
}

RgbaImage loadImage(const std::filesystem::path& file, std::string* error) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        setError(error, "cannot read " + file.string());
        return {};
    }
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Collected separately so the file name can go in front of the reason.
    std::string why;
    RgbaImage img = decodeImage(bytes, &why);
    if (img.empty()) setError(error, file.string() + ": " + why);
    return img;
}

}  // namespace sky
