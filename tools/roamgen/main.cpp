// Writes the free-roam map from its description:
//   skyway-roamgen DESCRIPTION ASSETS_FOLDER
// into ASSETS_FOLDER/scenes/free_roam.json and ASSETS_FOLDER/resources/FreeRoam/. The same
// description always gives the same bytes; the committed files are checked against a run.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>

#include "Roam.h"

namespace {

using namespace roamgen;

// Makes the parent folders and then opens the file. The folder error is dropped on purpose of the
// final test: if the folder could not be made, the open fails, nothing is written and the flush
// reports false. Binary mode stops newlines being translated, which keeps the bytes the same on
// each platform.
bool write(const std::filesystem::path& file, const std::string& text) {
    std::error_code ec;
    std::filesystem::create_directories(file.parent_path(), ec);
    std::ofstream f(file, std::ios::binary | std::ios::trunc);
    f << text;
    return (bool)f.flush();
}

// Gets the text of one template by writing a scene that holds just that object and cutting the
// object back out, so templates and scenes share one layout.
std::string templateText(const Json& t) {
    // One object per line, as the scenes are written.
    std::string body = levelgen::sceneText(Json{{"settings", Json::object()}, {"objects", Json::array({t["template"]})}});
    // Must match the text that sceneText puts before the first object, spaces included. If that
    // layout changes, this string and the closing one below have to change with it.
    const std::string head = " \"objects\": [\n  ";
    // The front is cut at the first match. The tail is cut at the last closing bracket of that
    // indent, so the same characters further inside the object do no harm.
    std::string obj = body.substr(body.find(head) + head.size());
    obj = obj.substr(0, obj.rfind("\n ]"));
    return "{\n \"template\": " + obj + "\n}\n";
}

// Builds the whole scene as one Json value. The rng is used by buildWorld alone, while models goes
// through both buildWorld and buildRoadside and is written out later by main.
Json scene(const Description& d, Rng& rng, Files& models) {
    Json s;
    s["settings"] = d.sky;
    // A sightseeing drive through the town, up the highway and into the park, a point every
    // 5 m, for the autopilot (and the screenshots along it).
    Json line = Json::array();
    // A tour entry is x, z and a third value that is copied to each point of the leg starting
    // there. Writing the test as i + 1 keeps an empty tour from wrapping below zero.
    for (size_t i = 0; i + 1 < d.tour.size(); ++i) {
        const Json &a = d.tour[i], &b = d.tour[i + 1];
        double ax = a[0], az = a[1], bx = b[0], bz = b[1], v = a[2];
        // The leg is cut into equal steps of at most 5 m: 12 m gives ceil(2.4) = 3 steps, with
        // points at 0, 4 and 8 m. The minimum of 1 covers two equal points, whose length is zero.
        int n = std::max(1, (int)std::ceil(std::hypot(bx - ax, bz - az) / 5.0));
        // Stops short of the leg's end, because the next leg starts with that same point and it
        // would otherwise appear twice.
        for (int k = 0; k < n; ++k) {
            double t = (double)k / n;
            // Coordinates are rounded to two decimals; the height is written as zero.
            line.push_back(Json::array({std::round((ax + (bx - ax) * t) * 100) / 100, 0.0, std::round((az + (bz - az) * t) * 100) / 100, v}));
        }
    }
    // No leg starts at the last tour point, so it is added here. With an empty tour the settings
    // get no drivingLine entry.
    if (!d.tour.empty()) {
        const Json& e = d.tour.back();
        line.push_back(Json::array({e[0], 0.0, e[1], e[2]}));
        s["settings"]["drivingLine"] = line;
    }
    Json objects = Json::array();
    objects.push_back(buildHud(d));
    // The arrow rides in front of the camera and turns toward the next ring.
    Json arrow = shape("Box", "Directional Arrow", {0, -1.6, 5}, {0.25, 0.12, 1.4}, "FreeRoam/Materials/Arrow", 0, 0, 0, false);
    arrow["components"].push_back({{"type", "DirectionalArrowScript"}, {"fields", {{"damping", 6}}}});
    objects.push_back({{"template", "Level/Main Camera"}, {"children", Json::array({arrow})}});
    objects.push_back({{"template", "Level/Stunt Manager"}});
    // Pitch, colour and intensity come from the sky settings, each with a fallback when absent;
    // the second angle stays at 35.
    objects.push_back({{"name", "Directional light"},
                       {"rotation", Json::array({d.sky.value("lightPitch", 45.0), 35.0, 0.0})},
                       {"components", Json::array({{{"type", "Light"},
                                                    {"fields", {{"color", d.sky.value("lightColor", "#fff4e0")},
                                                                {"intensity", d.sky.value("lightIntensity", 1.1)},
                                                                {"shadows", "Soft"}}}}})}});
    // A soft fade behind the HUD while a mission popup is open.
    objects.push_back({{"name", "Mission Fade"},
                       {"components", Json::array({{{"type", "Canvas"}, {"fields", {{"sortingOrder", -1}}}}})},
                       {"children", Json::array({{{"name", "Fade Image"},
                                                  {"components", Json::array({
                                                      {{"type", "RectTransform"}, {"fields", {{"anchorMin", Json::array({0, 0})}, {"anchorMax", Json::array({1, 1})}, {"sizeDelta", Json::array({0, 0})}}}},
                                                      {{"type", "Image"}, {"fields", {{"color", "#00000000"}, {"raycastTarget", false}}}},
                                                      {{"type", "Animator"}, {"fields", {{"states", Json::array({
                                                          {{"name", "Idle"}, {"motion", {{"name", "Idle"}, {"tracks", Json::array({{{"property", "Image.color.a"}, {"keys", Json::array({Json::array({0, 0}), Json::array({0.1, 0})})}}})}}}},
                                                          {{"name", "FadeIn"}, {"motion", {{"name", "FadeIn"}, {"tracks", Json::array({{{"property", "Image.color.a"}, {"keys", Json::array({Json::array({0, 0}), Json::array({0.4, 0.45})})}}})}}}},
                                                          {{"name", "FadeOut"}, {"motion", {{"name", "FadeOut"}, {"tracks", Json::array({{{"property", "Image.color.a"}, {"keys", Json::array({Json::array({0, 0.45}), Json::array({0.4, 0})})}}})}}}}})},
                                                          {"defaultState", "Idle"}}}},
                                                      {{"type", "FadeEffect"}, {"id", ids::kFade}}})}}})}});
    // Placed 0.6 above the described spawn height, and given a fixed id rather than a generated
    // one.
    objects.push_back({{"name", "spawn point Main"},
                       {"position", vec({d.spawn.x, d.spawn.y + 0.6, d.spawn.z})},
                       {"rotation", Json::array({0.0, d.spawnYaw, 0.0})},
                       {"components", Json::array({{{"type", "Transform"}, {"id", ids::kSpawnPoint}}})}});
    objects.push_back(buildWorld(d, rng, models));
    objects.push_back(buildMissions(d));
    objects.push_back(buildRoadside(d, models));
    s["objects"] = objects;
    return s;
}

}  // namespace

// Returns 2 for a wrong argument count, 1 for a bad description or a failed write, and 0 on
// success. A failure stops the run at once, and files written before it stay in place.
int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s DESCRIPTION ASSETS_FOLDER\n", argv[0]);
        return 2;
    }
    try {
        Description d = Description::load(argv[1]);
        Rng rng(d.seed);
        const std::filesystem::path out = argv[2];
        Files models;
        Json s = scene(d, rng, models);
        if (!write(out / "scenes" / "free_roam.json", levelgen::sceneText(s))) {
            std::fprintf(stderr, "cannot write the scene\n");
            return 1;
        }
        // A second generator with its own seed: the number of draws made for the scene cannot
        // shift the random values used in the templates.
        Rng props(d.seed + 1);
        auto templates = buildTemplates(d, props);
        // This call also receives models, so it has to come before the next line, which moves the
        // contents of models into the list to be written.
        for (auto& t : buildRoadsideTemplates(d, models)) templates.push_back(std::move(t));
        for (auto& m : models) templates.push_back(std::move(m));
        for (const auto& [name, t] : templates) {
            // Entries with a "template" key get the scene layout; the others are written as
            // compact text with a closing newline.
            std::string text = t.contains("template") ? templateText(t) : levelgen::compactText(t) + "\n";
            if (!write(out / "resources" / (name + ".json"), text)) {
                std::fprintf(stderr, "cannot write %s\n", name.c_str());
                return 1;
            }
        }
        std::printf("free_roam.json  %zu missions\n", d.missions.size());
    } catch (const DescriptionError& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    return 0;
}
