// skyway-menugen: writes the menu scene, the career level screen and the showroom's
// resources (car models, display templates, materials, icons).
//
//   skyway-menugen ASSETS_DIR          write them into ASSETS_DIR
//   skyway-menugen --check ASSETS_DIR  exit 1 when a committed file is missing or differs
#include <iostream>
#include <string>

#include "Menu.h"
#include "Output.h"
#include "Showroom.h"

int main(int argc, char** argv) {
    bool check = argc == 3 && std::string(argv[1]) == "--check";
    if (argc != 2 && !check) {
        std::cerr << "usage: skyway-menugen [--check] ASSETS_DIR\n";
        return 2;
    }
    std::filesystem::path assets = argv[argc - 1];
    gen::Output out;
    out.addJson("scenes/main_menu.json", gen::mainMenuScene());
    out.addJson("scenes/level_selection.json", gen::levelSelectionScene());
    gen::addShowroomResources(out);
    if (check) {
        if (!out.check(assets)) {
            std::cerr << "the menu content is out of date (regenerate with the 'menus' target)\n";
            return 1;
        }
        std::cout << "menu content matches\n";
        return 0;
    }
    try {
        out.write(assets);
    } catch (const std::exception& e) {
        std::cerr << e.what() << "\n";
        return 1;
    }
    return 0;
}
