// Writes the career level scenes from the level description, or the models they use
// (distant scenery, clouds) into a resources folder:
//   skyway-levelgen DESCRIPTION OUTPUT_FOLDER [--level N]
//   skyway-levelgen --models RESOURCES_FOLDER
// The same description always gives the same bytes; the committed scenes in
// assets/scenes/levels/ and models in assets/resources/Levels/Models/ are checked
// against a fresh run.
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "Description.h"
#include "LevelScene.h"
#include "SceneryModels.h"
#include "common/GeneratedFiles.h"

namespace {
int writeModels(const std::filesystem::path& out) { return toolmodel::writeFiles(levelgen::sceneryModelFiles(), out); }
}  // namespace

int main(int argc, char** argv) {
    if (argc == 3 && std::strcmp(argv[1], "--models") == 0) return writeModels(argv[2]);
    if (argc != 3 && !(argc == 5 && std::strcmp(argv[3], "--level") == 0)) {
        std::fprintf(stderr, "usage: %s DESCRIPTION OUTPUT_FOLDER [--level N]\n       %s --models RESOURCES_FOLDER\n", argv[0],
                     argv[0]);
        return 2;
    }
    int only = argc == 5 ? std::atoi(argv[4]) : 0;
    levelgen::Description d;
    try {
        d = levelgen::Description::load(argv[1]);
    } catch (const levelgen::DescriptionError& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    const std::filesystem::path out = argv[2];
    std::error_code ec;
    std::filesystem::create_directories(out, ec);
    if (ec) {
        std::fprintf(stderr, "cannot create %s: %s\n", out.string().c_str(), ec.message().c_str());
        return 1;
    }
    for (const levelgen::LevelSpec& desc : d.levels) {
        if (only && desc.level != only) continue;
        levelgen::LevelScene scene = levelgen::buildLevel(desc, d.skySet(desc));
        std::filesystem::path file = out / desc.fileName();
        std::ofstream f(file, std::ios::binary | std::ios::trunc);
        f << scene.text;
        if (!f.flush()) {
            std::fprintf(stderr, "cannot write %s\n", file.string().c_str());
            return 1;
        }
        const auto& s = scene.summary;
        std::printf("%s  %-8s d%-2d %5.0f m  %2d pieces  %d gates  gap %4.1f m  width %4.1f m  top %4.1f m  %4zu objects"
                    "  %2d hazards (%3.0f deg/s)%s\n",
                    desc.fileName().c_str(), levelgen::modeName(desc.mode), desc.difficulty, s.length, s.pieces,
                    s.checkpoints, s.widest, s.narrowest, s.maxHeight, s.objects, s.hazards, s.fastestHazard,
                    s.water ? "  water" : "");
    }
    return 0;
}
