// skyway-menugen: writes the menu scene, the career level screen and the showroom's
// resources (car models, display templates, materials, icons).
//
//   skyway-menugen ASSETS_DIR   write them into ASSETS_DIR (the 'menus' build target);
//                               the test menugen.match_committed writes them into a
//                               fresh folder and compares them with the committed files
#include <iostream>
#include <string>

#include "Menu.h"
#include "MissionIcons.h"
#include "Output.h"
#include "SettingsPanel.h"
#include "Showroom.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: skyway-menugen ASSETS_DIR\n";
        return 2;
    }
    std::filesystem::path assets = argv[1];
    gen::Output out;
    out.addJson("scenes/main_menu.json", gen::mainMenuScene());
    out.addJson("scenes/level_selection.json", gen::levelSelectionScene());
    out.addJson("resources/Menu/Setting Panel.json", gen::settingPanelTemplate());
    gen::addShowroomResources(out);
    gen::addMissionIcons(out);
    try {
        out.write(assets);
    } catch (const std::exception& e) {
        std::cerr << e.what() << "\n";
        return 1;
    }
    return 0;
}
