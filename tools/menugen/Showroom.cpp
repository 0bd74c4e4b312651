#include "Showroom.h"

#include "Icons.h"

namespace gen {
namespace {
json part(const char* mesh, Vec3 pos, Vec3 scale, const std::string& color, Vec3 rot = {}) {
    json p = {{"mesh", mesh}, {"position", vec(pos)}};
    if (rot.x != 0 || rot.y != 0 || rot.z != 0) p["rotation"] = vec(rot);
    p["scale"] = vec(scale);
    p["color"] = color;
    return p;
}

constexpr const char* kGlass = "#1b2230";
constexpr const char* kTyre = "#151515";
constexpr const char* kRim = "#c8ccd2";
constexpr const char* kTrim = "#25282d";

void wheels(json& parts, double halfTrack, double front, double rear, double radius) {
    for (double z : {front, rear})
        for (double side : {-1.0, 1.0}) {
            parts.push_back(part("Cylinder", {side * halfTrack, radius, z}, {radius * 2, 0.3, radius * 2}, kTyre, {0, 0, 90}));
            parts.push_back(part("Cylinder", {side * (halfTrack + 0.02), radius, z}, {radius * 1.2, 0.3, radius * 1.2}, kRim,
                                 {0, 0, 90}));
        }
}

// One body shape per style; every car stands on y = 0 and faces +Z.
json carModel(const ShowroomCar& c) {
    json parts = json::array();
    const std::string& paint = c.paint;
    switch (c.style) {
        case 0:  // coupe
            parts.push_back(part("Box", {0, 0.6, 0}, {1.9, 0.5, 4.2}, paint));
            parts.push_back(part("Box", {0, 1.07, -0.25}, {1.6, 0.45, 2.0}, kGlass));
            parts.push_back(part("Box", {0, 0.42, 2.12}, {1.7, 0.16, 0.1}, kTrim));
            wheels(parts, 0.9, 1.35, -1.35, 0.36);
            break;
        case 1:  // hatch
            parts.push_back(part("Box", {0, 0.62, 0}, {1.8, 0.55, 3.8}, paint));
            parts.push_back(part("Box", {0, 1.17, -0.45}, {1.62, 0.58, 2.3}, kGlass));
            parts.push_back(part("Box", {0, 1.5, -0.45}, {1.5, 0.06, 1.9}, "#eeeeee"));
            wheels(parts, 0.88, 1.2, -1.25, 0.36);
            break;
        case 2:  // buggy
            parts.push_back(part("Box", {0, 0.75, 0}, {1.5, 0.35, 3.1}, paint));
            for (double side : {-0.65, 0.65}) {
                parts.push_back(part("Box", {side, 1.3, -0.3}, {0.08, 0.9, 0.08}, kTrim));
                parts.push_back(part("Box", {side, 1.75, -0.75}, {0.08, 0.08, 1.0}, kTrim));
                parts.push_back(part("Box", {side, 1.3, -1.2}, {0.08, 0.9, 0.08}, kTrim));
            }
            parts.push_back(part("Box", {0, 1.75, -0.75}, {1.38, 0.08, 0.08}, kTrim));
            wheels(parts, 0.95, 1.25, -1.2, 0.46);
            break;
        case 3:  // muscle
            parts.push_back(part("Box", {0, 0.62, 0}, {2.0, 0.55, 4.6}, paint));
            parts.push_back(part("Box", {0, 1.1, -0.55}, {1.6, 0.42, 1.8}, kGlass));
            parts.push_back(part("Box", {0, 0.95, 1.2}, {0.6, 0.14, 0.9}, kTrim));
            for (double x : {-0.25, 0.25}) parts.push_back(part("Box", {x, 0.9, 0.9}, {0.14, 0.02, 3.0}, "#f5f5f5"));
            wheels(parts, 0.95, 1.45, -1.45, 0.38);
            break;
        case 4:  // track racer
            parts.push_back(part("Box", {0, 0.5, -0.3}, {2.0, 0.4, 3.6}, paint));
            parts.push_back(part("Wedge", {0, 0.5, 1.9}, {2.0, 0.4, 0.9}, paint, {0, 180, 0}));
            parts.push_back(part("Box", {0, 0.88, -0.5}, {1.4, 0.36, 1.5}, kGlass));
            parts.push_back(part("Box", {0, 1.2, -2.0}, {2.1, 0.08, 0.5}, kTrim));
            for (double side : {-0.6, 0.6}) parts.push_back(part("Box", {side, 0.95, -2.0}, {0.08, 0.45, 0.2}, kTrim));
            wheels(parts, 0.95, 1.3, -1.4, 0.34);
            break;
        default:  // hyper
            parts.push_back(part("Box", {0, 0.48, -0.4}, {2.05, 0.36, 3.2}, paint));
            parts.push_back(part("Wedge", {0, 0.48, 1.75}, {2.05, 0.36, 1.1}, paint, {0, 180, 0}));
            parts.push_back(part("Wedge", {0, 0.84, 0.15}, {1.5, 0.36, 1.0}, kGlass, {0, 180, 0}));
            parts.push_back(part("Box", {0, 0.84, -0.7}, {1.5, 0.36, 1.2}, kGlass));
            parts.push_back(part("Box", {0, 0.3, 0}, {1.7, 0.05, 3.8}, "#29d3ff"));
            for (double side : {-0.8, 0.8}) parts.push_back(part("Wedge", {side, 0.9, -1.6}, {0.1, 0.4, 0.8}, paint));
            wheels(parts, 0.98, 1.35, -1.35, 0.35);
            break;
    }
    return {{"model", {{"parts", parts}}}};
}

json material(const std::string& shader, const std::string& color, double gloss, double metallic = 0) {
    json m = {{"shader", shader}, {"color", color}};
    if (shader == "Standard") m["floats"] = {{"_Glossiness", gloss}, {"_Metallic", metallic}};
    return {{"material", m}};
}

// Where the showroom pose looks: the car on show stands here (see CarSelection's poses).
constexpr Vec3 kShowroomOrigin{228.84, -1.33, 111.33};
// The backdrop stands square to the view, 10 units behind the car.
constexpr double kViewX = 0.751, kViewZ = 0.661;
constexpr Vec3 kBackdrop{228.84 + kViewX * 10, 2.5, 111.33 + kViewZ * 10};
constexpr Vec3 kMenuPose{223.97, 0.63, 105.1};
constexpr Vec3 kMenuRot{4.33262, 48.64365, 0};
}  // namespace

const std::vector<ShowroomCar>& showroomCars() {
    static const std::vector<ShowroomCar> cars = {
        {"Street Coupe", 0, "Coin", 0.45, 0.5, 0.5, 0.3, "#d7263d", 0},
        {"Rally Hatch", 15000, "Coin", 0.55, 0.45, 0.65, 0.4, "#2d7dd2", 1},
        {"Dune Buggy", 30000, "Coin", 0.6, 0.3, 0.55, 0.55, "#ff9f1c", 2},
        {"Muscle V8", 5, "gems", 0.75, 0.75, 0.5, 0.6, "#f4d35e", 3},
        {"Track Racer", 60000, "Coin", 0.85, 0.4, 0.85, 0.7, "#2bb673", 4},
        {"Neon Hyper", 15, "gems", 0.95, 0.5, 0.9, 0.95, "#8e44ad", 5},
    };
    return cars;
}

void addShowroomResources(Output& out) {
    out.addResource("Showroom/Car Paint", material("Standard", "#ffffff", 0.8, 0.25));
    out.addResource("Showroom/Turntable", material("Standard", "#2b2f36", 0.7, 0.4));
    out.addResource("Showroom/Wall", material("Standard", "#3c4a66", 0.2));
    out.addResource("Showroom/Neon", material("Unlit", "#29d3ff", 0));
    json floor = material("Standard", "#ffffff", 0.35);
    floor["material"]["mainTexture"] = "Showroom/Floor Tiles";
    floor["material"]["mainTextureScale"] = json::array({30, 30});
    out.addResource("Showroom/Floor", floor);
    out.addResource("Showroom/Floor Tiles",
                    {{"texture", {{"pattern", "checker"}, {"size", json::array({64, 64})}, {"cells", 8},
                                  {"colors", json::array({"#4a525e", "#3b424c"})}, {"filter", "Bilinear"}}}});
    out.addResource(kMenuSky, {{"material",
                                {{"shader", "Skybox/Gradient"},
                                 {"colors", {{"_TopColor", "#16233f"}, {"_HorizonColor", "#f08a4b"}, {"_BottomColor", "#1a1d24"},
                                             {"_SunColor", "#ffd7a0"}}},
                                 {"floats", {{"_Exponent", 0.6}, {"_SunSize", 0.05}, {"_SunIntensity", 1.2}}}}}});
    const auto& cars = showroomCars();
    for (size_t i = 0; i < cars.size(); ++i) {
        std::string n = std::to_string(i);
        out.addResource("Showroom/Car " + n + " Model", carModel(cars[i]));
        Node car("Car " + n);
        json& r = car.comp("MeshRenderer");
        r["model"] = "Showroom/Car " + n + " Model";
        r["sharedMaterial"] = "Showroom/Car Paint";
        out.addResource("Showroom/Car " + n, {{"template", car.toJson()}});
    }
    out.addPng("resources/Menu/Back Icon.png", icons::back());
    out.addPng("resources/Menu/Quit Icon.png", icons::quit());
    out.addPng("resources/Menu/Coin Icon.png", icons::coin());
    out.addPng("resources/Menu/Gem Icon.png", icons::gem());
    out.addPng("resources/Menu/Lock Icon.png", icons::lock());
    out.addPng("resources/Menu/Left Arrow.png", icons::arrow(false));
    out.addPng("resources/Menu/Right Arrow.png", icons::arrow(true));
}

Showroom buildShowroom(std::vector<std::unique_ptr<Node>>& roots) {
    auto root = [&](const std::string& name) {
        roots.push_back(std::make_unique<Node>(name));
        return roots.back().get();
    };
    Showroom s;
    s.rig = root("Camera Rig");
    s.rig->at(kMenuPose).rotated(kMenuRot);
    Node* cam = s.rig->add("Main Camera");
    cam->setTag("MainCamera");
    cam->comp("Camera") = {{"fieldOfView", 55}, {"nearClipPlane", 0.1}, {"farClipPlane", 400}};
    cam->comp("AudioListener");

    Node* sun = root("Directional Light");
    sun->rotated({40, 75, 0});
    sun->comp("Light") = {{"color", "#ffe9cf"}, {"intensity", 1.15}, {"shadows", "Soft"}};

    Node* ground = root("Ground");
    ground->at({kShowroomOrigin.x, -0.63, kShowroomOrigin.z}).scaled({160, 1, 160});
    ground->comp("MeshRenderer") = {{"mesh", "Plane"}, {"sharedMaterial", "Showroom/Floor"}};

    // A backdrop behind the car, square to the showroom view.
    Node* wall = root("Backdrop");
    wall->at(kBackdrop).rotated({0, 48.6, 0}).scaled({18, 6, 0.4});
    wall->comp("MeshRenderer") = {{"mesh", "Box"}, {"sharedMaterial", "Showroom/Wall"}};
    for (int i = 0; i < 3; ++i) {
        Node* strip = root("Neon Strip " + std::to_string(i + 1));
        strip->at({kBackdrop.x - kViewX * 0.25, 0.8 + i * 1.4, kBackdrop.z - kViewZ * 0.25}).rotated({0, 48.6, 0}).scaled({16, 0.08, 0.1});
        strip->comp("MeshRenderer") = {{"mesh", "Box"}, {"sharedMaterial", "Showroom/Neon"}, {"castShadows", false}};
    }
    for (double side : {-1.0, 1.0}) {
        Node* pillar = root(side < 0 ? "Pillar Left" : "Pillar Right");
        pillar->at({kBackdrop.x - side * 7.4 * kViewZ, 2.5, kBackdrop.z + side * 7.4 * kViewX}).rotated({0, 48.6, 0}).scaled({0.8, 6, 0.8});
        pillar->comp("MeshRenderer") = {{"mesh", "Box"}, {"sharedMaterial", "Showroom/Turntable"}};
    }

    Node* room = root("Showroom");
    room->at(kShowroomOrigin).rotated({0, 205, 0});
    // The room turns slowly about its own centre, like a display turntable: the car on show
    // shows every side while the camera stays where the menu puts it.
    room->comp("RotateAroundCamera") = {{"rotateAroundPoint", room->ref()}};
    Node* table = room->add("Turntable");
    table->at({0, 0.8, 0}).scaled({7, 0.2, 7});
    table->comp("MeshRenderer") = {{"mesh", "Cylinder"}, {"sharedMaterial", "Showroom/Turntable"}};
    table->comp("BoxCollider");
    table->comp("CarSelectionRamp");
    s.orbitTarget = room->add("Orbit Target");
    s.orbitTarget->at({0, 1.55, 0});
    const auto& cars = showroomCars();
    for (size_t i = 0; i < cars.size(); ++i) {
        Node* car = room->addTemplate("Car " + std::to_string(i), "Showroom/Car " + std::to_string(i));
        car->at({0, 0.9, 0}).setActive(false);
        s.cars.push_back(car);
    }
    return s;
}

}  // namespace gen
