// What lines the roads of the map: toll booths at the town and highway entrances, the
// gift slots (and the car park whose roof holds one), the town's traffic and the HUD's gem
// counter. Read from the description's "roadside" block.
#include <cmath>

#include "Roam.h"

namespace roamgen {
namespace {

const std::string kM = "FreeRoam/Materials/";

Json paint(const std::string& color, double gloss = 0.3) {
    return {{"material", {{"shader", "Standard"}, {"color", color}, {"floats", {{"_Glossiness", gloss}}}}}};
}

// The booths' and the car park's paint, in vertex colour on one white material.
constexpr const char *kBoothWhite = "#e8e4da", *kStripe = "#d62d20", *kPostGrey = "#2b2f36", *kCarParkGrey = "#9a9a94";
// Built from kM, which must stay above it: strings at this level are initialised in the order they
// appear in the file.
const std::string kPainted = kM + "Painted";

// A plain search by exact name, used to avoid writing a shared model twice.
bool has(const Files& files, const std::string& name) {
    for (const auto& f : files)
        if (f.first == name) return true;
    return false;
}

// Reads a place as [x, y, z] or, for anything not three long, as [x, z] on the ground: [10, 20]
// becomes x = 10, y = 0, z = 20.
Vec point(const Json& a) {
    return a.size() == 3 ? Vec{a[0].get<double>(), a[1].get<double>(), a[2].get<double>()}
                         : Vec{a[0].get<double>(), 0, a[1].get<double>()};
}

// Two keys, each a time followed by the x, y and z angles. Only z changes, which swings a bar
// lying along x up or down.
Json rotationTrack(double from, double to, double seconds) {
    return {{"property", "rotation"},
            {"keys", Json::array({Json::array({0, 0, 0, from}), Json::array({seconds, 0, 0, to})})}};
}

// A booth across a road: a kiosk beside it, a canopy over it and a barrier whose boom
// lifts ("PollOpen") while the car is in the booth's long trigger and drops ("PollClose")
// once it has left. The boom is light: it never stops a car that beats it.
Json tollBooth(const Json& b, int index, Files& models) {
    Vec at = point(b.at("at"));
    double yaw = b.value("yaw", 0.0), w = b.value("width", 14.0), reach = b.value("reach", 60.0);
    // One id per booth, so that each TicketBooth moves its own barrier.
    const int barrierId = ids::kTollBarrier + index;
    // Shifted by half its length so that its end, not its middle, is on the barrier's origin. The
    // animation turns the barrier object, and the boom swings about that end like a hinge.
    Json boom = box("Boom", {w / 2, 0, 0}, {w, 0.22, 0.22}, kM + "Boom Stripe", 0, 0, false);
    Json barrier = {{"name", "Barrier"},
                    {"position", vec({-w / 2 + 0.4, 1.1, 0})},
                    {"components", Json::array({{{"type", "Animator"},
                                                 {"id", barrierId},
                                                 {"fields", {{"states", Json::array({
                                                                 {{"name", "PollClose"}, {"motion", {{"name", "PollClose"}, {"tracks", Json::array({rotationTrack(80, 0, 0.8)})}}}},
                                                                 {{"name", "PollOpen"}, {"motion", {{"name", "PollOpen"}, {"tracks", Json::array({rotationTrack(0, 80, 0.5)})}}}}})},
                                                             {"defaultState", "PollClose"}}}}})},
                    {"children", Json::array({boom})}};
    // What stands still is one mesh, the same for every booth of this width.
    Look look("FreeRoam/Models/Toll Booth " + std::to_string((int)std::round(w)), kPainted);
    // What add() returns for the kiosk is kept as children of the booth. The other parts are made
    // without a collider, and their results are not used.
    Json kids = Json::array();
    for (const Json& c : look.add(box("Kiosk", {w / 2 + 3, 1.5, 0}, {3, 3, 4}, ""), kBoothWhite)) kids.push_back(c);
    look.add(box("Kiosk Roof", {w / 2 + 3, 3.15, 0}, {3.6, 0.3, 4.6}, "", 0, 0, false), kStripe);
    look.add(box("Canopy", {1.5, 6.2, 0}, {w + 9, 0.4, 6}, "", 0, 0, false), kBoothWhite);
    look.add(shape("Cylinder", "Post", {-w / 2 - 0.6, 3.1, 0}, {0.5, 3.1, 0.5}, "", 0, 0, 0, false), kPostGrey);
    look.add(shape("Cylinder", "Barrier Stand", {-w / 2 + 0.4, 0.55, 0}, {0.5, 0.55, 0.5}, "", 0, 0, 0, false), kStripe);
    // The model's name holds the width in whole metres, and only the first booth of that name
    // writes it. Booths whose widths round to the same number share that model.
    if (!has(models, "FreeRoam/Models/Toll Booth " + std::to_string((int)std::round(w)))) look.write(models);
    kids.push_back(look.object("Booth"));
    kids.push_back(barrier);
    // The trigger is as wide as the road and reach metres long, centred on the booth: the default
    // 60 covers 30 m on either side. It turns with the booth's yaw. A height given in the position
    // is not used.
    return {{"name", "Toll Booth " + std::to_string(index + 1)},
            {"position", vec({at.x, 0, at.z})},
            {"rotation", Json::array({0.0, yaw, 0.0})},
            {"components", Json::array({{{"type", "BoxCollider"}, {"fields", {{"isTrigger", true}, {"size", Json::array({w, 5, reach})}, {"center", Json::array({0, 2.5, 0})}}}},
                                        {{"type", "TicketBooth"}, {"fields", {{"poll", ref(barrierId)}}}}})},
            {"children", kids}};
}

// A multi-storey car park with a ramp to its roof: the rooftop gift is up there.
Json carPark(const Json& c, Files& models) {
    Vec at = point(c.at("at"));
    double h = c.value("height", 6.0), size = c.value("size", 30.0);
    Look look("FreeRoam/Models/Car Park", kPainted);
    Json kids = Json::array();
    // Adds a piece to the common mesh and keeps what add() returns as separate children, so one
    // look can serve many parts.
    auto add = [&](const Json& piece, const char* color) {
        for (const Json& col : look.add(piece, color)) kids.push_back(col);
    };
    // A solid block from the ground to the roof's height. The edges below go round three sides
    // only, and the south side stays open for the ramp.
    add(box("Deck", {0, h / 2, 0}, {size, h, size}, ""), kCarParkGrey);
    add(box("Roof Edge N", {0, h + 0.4, size / 2 - 0.3}, {size, 0.8, 0.6}, ""), kStripe);
    add(box("Roof Edge E", {size / 2 - 0.3, h + 0.4, 0}, {0.6, 0.8, size}, ""), kStripe);
    add(box("Roof Edge W", {-size / 2 + 0.3, h + 0.4, 0}, {0.6, 0.8, size}, ""), kStripe);
    look.write(models);
    kids.push_back(look.object("Look"));
    // The ramp climbs toward +z and meets the deck's south edge.
    double len = h * 6, slope = std::atan2(h, len) * 180 / M_PI, run = std::hypot(len, h);
    // The ramp is six times as long as it is high, a slope of about 9.5 degrees. For a height of 6
    // and a size of 30 it covers z from -51 to -15, where the deck begins. The slab is 36.5 m
    // long, measured along the slope, and is lowered by half its thickness so that its upper face
    // meets the roof. The pitch is negative to raise the +z end.
    kids.push_back(box("Ramp", {0, h / 2 - 0.25, -size / 2 - len / 2}, {10, 0.5, run}, "Level/Materials/Ramp", 0, -slope));
    return group("Car Park", kids, {at.x, 0, at.z});
}

// Each slot is an empty object that marks a place; the gift itself is the template named here,
// made in buildRoadsideTemplates. Without slots the object is still made, with no children.
Json gifts(const Json& slots) {
    Json kids = Json::array();
    for (size_t i = 0; i < slots.size(); ++i) kids.push_back({{"name", "Slot " + std::to_string(i)}, {"position", vec(point(slots[i]))}});
    return {{"name", "Gift Boxes"},
            {"components", Json::array({{{"type", "GiftBOx"}, {"fields", {{"giftBox_", "FreeRoam/Gift Box"}}}}})},
            {"children", kids}};
}

Json traffic(const Json& t, const Json& town, uint64_t seed) {
    const int blocks = town.value("blocks", 5);
    const double block = town.value("block", 90.0), road = town.value("road", 14.0);
    // Roads lie round the blocks as well as between them, so there is one more road than blocks: 5
    // blocks of 90 m and 6 roads of 14 m make 534 m.
    const double span = blocks * block + (blocks + 1) * road;
    const Json& c = town.value("center", Json::array({-500, -450}));
    double x0 = c[0].get<double>() - span / 2 + road / 2, z0 = c[1].get<double>() - span / 2 + road / 2;
    Json templates = Json::array();
    // Numbered from 1, like the names buildRoadsideTemplates gives the four cars.
    for (int k = 1; k <= 4; ++k) templates.push_back("FreeRoam/Traffic Car " + std::to_string(k));
    // Cars keep a quarter of the road's width from its middle, which is the centre of a lane: 3.5
    // m on a 14 m road. The seed is cut to five digits so that it fits an int.
    return {{"name", "Traffic"},
            {"components", Json::array({{{"type", "TrafficManager"},
                                         {"fields", {{"carTemplates", templates},
                                                     {"cars", t.value("cars", 14)},
                                                     {"origin", Json::array({x0, z0})},
                                                     {"lines", blocks + 1},
                                                     {"spacing", block + road},
                                                     {"roadWidth", road},
                                                     {"laneOffset", road / 4},
                                                     {"cruiseSpeed", t.value("speed", 10.0)},
                                                     {"seed", (int)(seed % 100000)}}}}})}};
}

// A small saloon: body, cabin, four wheels on pivots (so they can spin about the axle).
Json trafficCar(int k, const std::string& body) {
    Json kids = Json::array({
        box("Body", {0, 0.72, 0}, {1.9, 0.62, 4.2}, kM + body, 0, 0, false),
        box("Cabin", {0, 1.3, -0.25}, {1.7, 0.58, 2.2}, kM + "Traffic Glass", 0, 0, false),
        box("Lights", {0, 0.8, 2.11}, {1.6, 0.16, 0.02}, kM + "Traffic Lights", 0, 0, false),
    });
    const double wx = 0.86, wz = 1.35, r = 0.35;
    const char* names[] = {"Wheel FL", "Wheel FR", "Wheel RL", "Wheel RR"};
    // Odd indexes are on the right and the first two in front, matching the names above. The pivot
    // is one radius up, so the tyre touches the ground.
    for (int i = 0; i < 4; ++i) {
        // The roll that lays the cylinder across the car is on the tyre, not on its pivot. The
        // pivot starts unturned and can spin about x.
        Json tyre = shape("Cylinder", "Tyre", {0, 0, 0}, {r * 2, 0.13, r * 2}, kM + "Tyre", 0, 0, 90, false);
        kids.push_back({{"name", names[i]}, {"position", vec({i % 2 ? wx : -wx, r, i < 2 ? wz : -wz})}, {"children", Json::array({tyre})}});
    }
    // Kinematic and without gravity, so the car is moved by its script and not by forces.
    // wheelRadius is the same r the tyres are drawn with, so the two cannot drift apart.
    return {{"template",
             {{"name", "Traffic Car " + std::to_string(k)},
              {"components", Json::array({{{"type", "Rigidbody"}, {"fields", {{"isKinematic", true}, {"useGravity", false}}}},
                                          {{"type", "BoxCollider"}, {"fields", {{"size", Json::array({1.9, 1.3, 4.2})}, {"center", Json::array({0, 0.95, 0})}}}},
                                          {{"type", "TrafficCar"}, {"fields", {{"wheelRadius", r}}}}})},
              {"children", kids}}}};
}

Json giftTemplate(int gems, Files& models) {
    // Stood on end so its local Z is up: the gift spins about Z. Box and ribbons are one mesh.
    Look look("FreeRoam/Models/Gift Box", kM + "Gift");
    // The ribbons are 1.16 across against the box's 1.1, so they stand out 0.03 on each side and
    // do not share a surface with it. The bow starts at 0.55 along z, right on the box's face.
    look.add(box("Box", {0, 0, 0}, {1.1, 1.1, 1.1}, "", 0, 0, false), "#c2185b");
    look.add(box("Ribbon X", {0, 0, 0}, {1.16, 0.24, 1.16}, "", 0, 0, false), "#ffd54f");
    look.add(box("Ribbon Y", {0, 0, 0}, {0.24, 1.16, 1.16}, "", 0, 0, false), "#ffd54f");
    look.add(box("Bow", {0, 0, 0.68}, {0.5, 0.5, 0.26}, "", 0, 0, false), "#ffd54f");
    look.write(models);
    Json kids = Json::array({look.object("Look")});
    return {{"template",
             {{"name", "Gift Box"},
              {"rotation", Json::array({-90.0, 0.0, 0.0})},
              {"components", Json::array({{{"type", "BoxCollider"}, {"fields", {{"isTrigger", true}, {"size", Json::array({1.8, 1.8, 1.8})}}}},
                                          {{"type", "RandomboxCollect"}, {"fields", {{"rewardCash", gems}, {"smooth", 90}}}}})},
              {"children", kids}}}};
}

}  // namespace

// Puts together the roadside group and adds the models it needs to the files passed in. The car
// park is made only if it is described. Gifts and traffic are made in any case, from empty lists
// or defaults.
Json buildRoadside(const Description& d, Files& models) {
    const Json& r = d.roadside;
    Json kids = Json::array();
    const Json& booths = r.value("tollBooths", Json::array());
    for (size_t i = 0; i < booths.size(); ++i) kids.push_back(tollBooth(booths[i], (int)i, models));
    if (r.contains("carPark")) kids.push_back(carPark(r["carPark"], models));
    kids.push_back(gifts(r.value("gifts", Json::array())));
    kids.push_back(traffic(r.value("traffic", Json::object()), d.world.value("town", Json::object()), d.seed));
    return group("Roadside", kids);
}

std::vector<std::pair<std::string, Json>> buildRoadsideTemplates(const Description& d, Files& models) {
    std::vector<std::pair<std::string, Json>> out;
    out.push_back({"FreeRoam/Gift Box", giftTemplate(d.roadside.value("giftGems", 5), models)});
    const char* bodies[] = {"Traffic Red", "Traffic Blue", "Traffic White", "Traffic Yellow"};
    // The file name and the car's own number both count from 1, as traffic() expects.
    for (int k = 0; k < 4; ++k) out.push_back({"FreeRoam/Traffic Car " + std::to_string(k + 1), trafficCar(k + 1, bodies[k])});
    const std::pair<const char*, Json> mats[] = {
        {"Painted", paint("#ffffff", 0.2)},      {"Boom Stripe", paint(kStripe, 0.4)},
        {"Gift", paint("#ffffff", 0.6)},         {"Traffic Red", paint("#b3261e", 0.7)},
        {"Traffic Blue", paint("#1f5fa8", 0.7)}, {"Traffic White", paint("#ecebe6", 0.7)},
        {"Traffic Yellow", paint("#e7b416", 0.7)}, {"Traffic Glass", paint("#26313b", 0.9)},
        {"Traffic Lights", paint("#fff3c4", 0.9)}, {"Tyre", paint("#1b1b1b", 0.1)},
    };
    // These materials are referred to by name from the pieces above, so a renamed entry has to be
    // renamed there too.
    for (const auto& [name, m] : mats) out.push_back({kM + name, m});
    return out;
}

// The label spans the panel less 56 units, which leaves 84 of the 140, and is moved right to clear
// the icon at 8 to 48. Its id lets the GemCounter component find the text.
Json gemCounter() {
    Json icon = uiImage("Gem Icon", "#ffffffff", rect(0, 0.5, 0, 0.5, 8, 0, 40, 40, 0, 0.5), 0, true, "Menu/Gem Icon");
    Json label = uiText("Gems", "0", 28, rect(0, 0, 1, 1, 24, 0, -56, 0), ids::kGemsText);
    // Component 1 is the Text that uiText puts after the rectangle. It is changed from centred to
    // left, so the number starts beside the icon however many digits it has.
    label["components"][1]["fields"]["alignment"] = "MiddleLeft";
    return {{"name", "Gem Counter"},
            {"components", Json::array({rect(0, 1, 0, 1, 20, -146, 140, 48, 0, 1),
                                        {{"type", "Image"}, {"fields", {{"color", "#1f2a38cc"}, {"raycastTarget", false}}}},
                                        {{"type", "GemCounter"}, {"fields", {{"gemsText", ref(ids::kGemsText)}}}}})},
            {"children", Json::array({icon, label})}};
}

}  // namespace roamgen
