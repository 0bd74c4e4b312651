/*
 * Produces the menu's 3D set in two halves: the resource files (materials, sky, icons and one
 * template per car) and the scene objects that use them. The halves meet only through resource
 * paths written as text, such as "Showroom/Car 0", so a renamed resource must be changed in both.
 * The car table drives both loops, and a car's position in it is its number everywhere here.
 */
#include "Showroom.h"

#include "Icons.h"

namespace gen {
namespace {
// How much floor each car covers, for the soft shadow under it.
constexpr Vec3 kFootprint[] = {{2.9, 1, 5.5}, {2.8, 1, 5.0}, {2.9, 1, 4.6}, {3.0, 1, 6.0}, {3.0, 1, 5.7}, {3.0, 1, 5.8}};

// Gloss and metallic are written for the Standard shader alone; with another shader the values
// passed in have no effect.
json material(const std::string& shader, const std::string& color, double gloss, double metallic = 0) {
    json m = {{"shader", shader}, {"color", color}};
    if (shader == "Standard") m["floats"] = {{"_Glossiness", gloss}, {"_Metallic", metallic}};
    return {{"material", m}};
}

// Where the showroom pose looks: the car on show stands here (see CarSelection's poses).
constexpr Vec3 kShowroomOrigin{228.84, -1.33, 111.33};
// The backdrop stands square to the view, 10 units behind the car.
constexpr double kViewX = 0.751, kViewZ = 0.661;
// The view direction has a length of about 1, so the factor 10 is the distance: 228.84 + 7.51 =
// 236.35 and 111.33 + 6.61 = 117.94. It is the sine and cosine of the 48.6 degree turn given to
// the wall, strips and pillars, so change the angle and the direction together.
constexpr Vec3 kBackdrop{228.84 + kViewX * 10, 2.5, 111.33 + kViewZ * 10};
// The turn of 48.64 degrees nearly equals the backdrop's 48.6, so the menu camera also faces the
// wall squarely.
constexpr Vec3 kMenuPose{223.97, 0.63, 105.1};
constexpr Vec3 kMenuRot{4.33262, 48.64365, 0};
}  // namespace

const std::vector<ShowroomCar>& showroomCars() {
    // Columns follow the order of ShowroomCar's fields. Inserting or moving a row renumbers the
    // cars, their templates and the entries of Showroom::cars; the last column picks the model and
    // footprint independently of the row.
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
    json paint = material("Standard", "#ffffff", 0.8, 0.25);
    // material() knows only gloss and metallic, so the paint's extra values are added to its
    // result.
    paint["material"]["floats"]["_Rim"] = 1;
    paint["material"]["floats"]["_ClearCoat"] = 1;
    out.addResource("Showroom/Car Paint", paint);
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
    // The row number names the template while the style names the models, so two rows could share
    // one model under separate templates.
    for (size_t i = 0; i < cars.size(); ++i) {
        std::string n = std::to_string(i);
        // The car's still model (body, lamps and wheels) comes from the car generator.
        Node car("Car " + n);
        json& r = car.comp("MeshRenderer");
        r["model"] = "Cars/Models/Car" + std::to_string(cars[i].style) + " Showroom";
        r["sharedMaterial"] = "Showroom/Car Paint";
        Node* shadow = car.add("Contact Shadow");
        // Raised by 0.02 so that it does not lie in the same plane as the surface under the car.
        // The remainder keeps the index inside the six footprints: a style of 7 would use entry 1.
        shadow->at({0, 0.02, 0}).scaled(kFootprint[cars[i].style % 6]);
        json& s = shadow->comp("MeshRenderer");
        s["mesh"] = "Plane";
        s["sharedMaterial"] = "Cars/Materials/Contact Shadow";
        // The plane is itself a painted shadow, so it takes no part in real shadowing.
        s["castShadows"] = false;
        s["receiveShadows"] = false;
        json& l = car.add("Lamps")->comp("MeshRenderer");
        l["model"] = "Cars/Models/Car" + std::to_string(cars[i].style) + " Lamps";
        l["sharedMaterial"] = "Cars/Materials/Lamps";
        l["castShadows"] = false;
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

// `roots` owns the objects. It may grow freely, since only the owning pointers move and not the
// nodes, but the pointers in the returned Showroom last no longer than its entries.
Showroom buildShowroom(std::vector<std::unique_ptr<Node>>& roots) {
    auto root = [&](const std::string& name) {
        roots.push_back(std::make_unique<Node>(name));
        return roots.back().get();
    };
    Showroom s;
    s.rig = root("Camera Rig");
    // The pose sits on the rig; the camera has no transform of its own and goes where the rig
    // goes.
    s.rig->at(kMenuPose).rotated(kMenuRot);
    Node* cam = s.rig->add("Main Camera");
    cam->setTag("MainCamera");
    cam->comp("Camera") = {{"fieldOfView", 55}, {"nearClipPlane", 0.1}, {"farClipPlane", 400}};
    cam->comp("AudioListener");

    Node* sun = root("Directional Light");
    sun->rotated({40, 75, 0});
    sun->comp("Light") = {{"color", "#ffe9cf"}, {"intensity", 1.15}, {"shadows", "Soft"}};

    Node* ground = root("Ground");
    // The ground lies just below the turntable, whose centre is at -1.33 + 0.8 = -0.53 against
    // -0.63 here.
    ground->at({kShowroomOrigin.x, -0.63, kShowroomOrigin.z}).scaled({160, 1, 160});
    ground->comp("MeshRenderer") = {{"mesh", "Plane"}, {"sharedMaterial", "Showroom/Floor"}};

    // A backdrop behind the car, square to the showroom view.
    Node* wall = root("Backdrop");
    wall->at(kBackdrop).rotated({0, 48.6, 0}).scaled({18, 6, 0.4});
    wall->comp("MeshRenderer") = {{"mesh", "Box"}, {"sharedMaterial", "Showroom/Wall"}};
    for (int i = 0; i < 3; ++i) {
        Node* strip = root("Neon Strip " + std::to_string(i + 1));
        // Steps back from the wall's centre towards the viewer by 0.25, more than half its depth
        // of 0.4, so the strips are not buried in it. Their heights are 0.8, 2.2 and 3.6.
        strip->at({kBackdrop.x - kViewX * 0.25, 0.8 + i * 1.4, kBackdrop.z - kViewZ * 0.25}).rotated({0, 48.6, 0}).scaled({16, 0.08, 0.1});
        strip->comp("MeshRenderer") = {{"mesh", "Box"}, {"sharedMaterial", "Showroom/Neon"}, {"castShadows", false}};
    }
    for (double side : {-1.0, 1.0}) {
        Node* pillar = root(side < 0 ? "Pillar Left" : "Pillar Right");
        // Swapping the two view components and negating one turns the direction by a quarter, so
        // the pillars stand 7.4 units either way along the wall, within its half width of 9.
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
    // On the room's vertical axis, so the target keeps its place while the room turns.
    s.orbitTarget->at({0, 1.55, 0});
    const auto& cars = showroomCars();
    for (size_t i = 0; i < cars.size(); ++i) {
        Node* car = room->addTemplate("Car " + std::to_string(i), "Showroom/Car " + std::to_string(i));
        // The cars share one spot and all start hidden; showing two at once would put them inside
        // each other.
        car->at({0, 0.9, 0}).setActive(false);
        s.cars.push_back(car);
    }
    return s;
}

}  // namespace gen
