// Writes the car models from the car description:
//   skyway-cargen DESCRIPTION RESOURCES_FOLDER
// The same description always gives the same bytes; the committed models in
// assets/resources/Cars/Models/ are checked against a fresh run.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "CarModels.h"
#include "common/GeneratedFiles.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s DESCRIPTION RESOURCES_FOLDER\n", argv[0]);
        return 2;
    }
    std::ifstream in(argv[1], std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "cannot read %s\n", argv[1]);
        return 1;
    }
    std::stringstream text;
    text << in.rdbuf();
    std::map<std::string, std::string> files;
    try {
        files = cargen::buildCarModels(text.str());
    } catch (const cargen::DescriptionError& e) {
        std::fprintf(stderr, "%s: %s\n", argv[1], e.what());
        return 1;
    }
    return toolmodel::writeFiles(files, argv[2]);
}
