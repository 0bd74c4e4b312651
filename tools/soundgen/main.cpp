// Writes the game's sounds as 16-bit mono WAV files: skyway-soundgen OUTPUT_FOLDER.
// The same build always writes the same bytes; the committed files in assets/sounds/
// are checked against a fresh run.
#include <cstdio>
#include <filesystem>
#include <string>

#include "Sounds.h"
#include "engine/audio/WavFile.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s OUTPUT_FOLDER\n", argv[0]);
        return 2;
    }
    const std::filesystem::path out = argv[1];
    std::error_code ec;
    std::filesystem::create_directories(out, ec);
    if (ec) {
        std::fprintf(stderr, "cannot create %s: %s\n", out.string().c_str(), ec.message().c_str());
        return 1;
    }
    constexpr size_t kMaxBytes = 200 * 1024;  // sounds stay small
    for (const auto& recipe : soundgen::allSounds()) {
        soundgen::Buffer b = recipe.make();
        sky::PcmSound pcm;
        pcm.channels = 1;
        pcm.frequency = b.rate;
        pcm.samples = soundgen::toPcm16(b);
        std::vector<uint8_t> bytes = sky::WavFile::encode(pcm);
        if (bytes.size() > kMaxBytes) {
            std::fprintf(stderr, "%s is %zu bytes, over the %zu byte limit\n", recipe.file, bytes.size(), kMaxBytes);
            return 1;
        }
        std::string error;
        if (!sky::WavFile::write(out / recipe.file, pcm, error)) {
            std::fprintf(stderr, "%s\n", error.c_str());
            return 1;
        }
        std::printf("%-20s %6.2f s %7zu bytes%s\n", recipe.file, b.seconds(), bytes.size(), recipe.loop ? "  loop" : "");
    }
    return 0;
}
