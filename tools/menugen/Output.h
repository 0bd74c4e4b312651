#pragma once
// The files the generator makes, kept in memory until they are written or checked.
#include <filesystem>
#include <map>
#include <string>

#include "Node.h"
#include "engine/core/RgbaImage.h"

namespace gen {

class Output {
public:
    // Paths are relative to the assets folder ("scenes/main_menu.json").
    void addJson(const std::string& path, const json& content);
    void addPng(const std::string& path, const sky::RgbaImage& image);
    // A resource file: resources/NAME.json.
    void addResource(const std::string& name, const json& content) { addJson("resources/" + name + ".json", content); }

    void write(const std::filesystem::path& assets) const;

private:
    std::map<std::string, std::string> json_;
    std::map<std::string, sky::RgbaImage> png_;
};

}  // namespace gen
