/*
 * Turns the JSON car description into model files held in memory, as a map from relative path to
 * text. One unit-size tyre and rim are made first; then each car's parts are sorted into colour
 * groups for body and lamps. A showroom car is built a second time at full detail, with its lamps
 * and four placed wheels merged in. A Reader carries the path of the current entry for error
 * messages, and its first complaint throws, so the caller then gets no files at all.
 */
#include "CarModels.h"

#include <cmath>
#include <nlohmann/json.hpp>
#include <vector>

#include "Shapes.h"

namespace cargen {
using toolmodel::groupsText;

namespace {
using Json = nlohmann::ordered_json;

// Checked access to the keys of one JSON object. With where set to its path, a bad size in the
// first car's third part is reported as "cars[0] (NAME).parts[2].size: sizes must be above 0".
struct Reader {
    std::string where;
    [[noreturn]] void fail(const std::string& key, const std::string& why) const {
        throw DescriptionError(where + "." + key + ": " + why);
    }
    // The fallback covers only an absent key; a key that is there with another type, null
    // included, fails.
    double num(const Json& j, const char* key, double fallback, bool required = false) const {
        auto it = j.find(key);
        if (it == j.end()) {
            if (required) fail(key, "missing");
            return fallback;
        }
        if (!it->is_number()) fail(key, "expected a number");
        return it->get<double>();
    }
    // Has no fallback, so the key is required. The checks run left to right: the elements are
    // looked at only once the value is known to be an array of three.
    V3 vec(const Json& j, const char* key) const {
        auto it = j.find(key);
        if (it == j.end() || !it->is_array() || it->size() != 3 || !(*it)[0].is_number() || !(*it)[1].is_number() ||
            !(*it)[2].is_number())
            fail(key, "expected [x, y, z]");
        return {(*it)[0].get<double>(), (*it)[1].get<double>(), (*it)[2].get<double>()};
    }
    std::string str(const Json& j, const char* key) const {
        auto it = j.find(key);
        if (it == j.end() || !it->is_string()) fail(key, "expected a string");
        return it->get<std::string>();
    }
};

// The wheels, at unit size: 1 wide along x and 1 across, centred on the origin.
// The driven car's detail: about half the triangles of the showroom's.
constexpr ShellDetail kDriven{9, 24, 7, 12, 5};
// The tyre's 13 profile points give 352 triangles at 16 segments and 616 at 28, after the poles'
// flat ones are dropped.
constexpr int kDrivenTyreSegments = 16, kDrivenRimSegments = 12;
constexpr int kShowroomTyreSegments = 28, kShowroomRimSegments = 20;

// The profile runs from x 0.5 to -0.5 and starts and ends at radius 0, which closes the shape. Its
// largest radius, 0.5, makes the tyre 1 across.
Group tyre(const std::string& color, int segments) {
    Group g{color, {}, {}, {}};
    // Inner lip, sidewall, rounded tread, sidewall, inner lip.
    addLathe(g, {{0.5, 0}, {0.5, 0.3}, {0.5, 0.36}, {0.48, 0.44}, {0.42, 0.49}, {0.3, 0.5}, {0, 0.5}, {-0.3, 0.5},
                 {-0.42, 0.49}, {-0.48, 0.44}, {-0.5, 0.36}, {-0.5, 0.3}, {-0.5, 0}},
             segments);
    return g;
}

// The hub cap reaches x 0.52 and the spokes 0.51 (half of 1.02), both just past the tyre's side at
// 0.5, so they show in front of it.
Group rim(const std::string& color, int spokes, int segments) {
    Group g{color, {}, {}, {}};
    // A dished face on each side (seen from both sides of the car) with a hub cap.
    addLathe(g, {{0.52, 0}, {0.52, 0.07}, {0.47, 0.1}, {0.42, 0.12}, {0.42, 0.27}, {0.5, 0.3}, {0.5, 0.31}, {-0.5, 0.31},
                 {-0.5, 0.3}, {-0.42, 0.27}, {-0.42, 0.12}, {-0.47, 0.1}, {-0.52, 0.07}, {-0.52, 0}},
             segments);
    // Spokes stand out of the dish so the wheel's turn shows.
    for (int k = 0; k < spokes; ++k) {
        double a = 2 * 3.14159265358979323846 * k / spokes;
        addBox(g, {0, 0, 0}, {1.02, 0.07, 0.5}, a);
    }
    return g;
}

// Finds the group of this colour or adds an empty one. The reference points into the vector, so it
// holds only until another new colour is added.
Group& groupOf(std::vector<Group>& groups, const std::string& color) {
    for (Group& g : groups)
        if (g.color == color) return g;
    groups.push_back({color, {}, {}, {}});
    return groups.back();
}

// Scales about the origin first and moves afterwards, so a unit wheel keeps its centre exactly at
// by. Both scales must be non-zero, since the normals are divided by them.
void translate(Group& g, V3 by, double scaleX, double scaleYZ) {
    for (V3& p : g.positions) p = {by.x + p.x * scaleX, by.y + p.y * scaleYZ, by.z + p.z * scaleYZ};
    // Normals of a non-uniformly scaled shape: divide by the scale.
    for (V3& n : g.normals) {
        // With scales 0.3 and 0.7 the normal (0.6, 0.8, 0) becomes (2, 1.14, 0), then (0.87, 0.50,
        // 0) at unit length: a shape squashed along x faces more toward x.
        V3 m{n.x / scaleX, n.y / scaleYZ, n.z / scaleYZ};
        double l = std::sqrt(m.x * m.x + m.y * m.y + m.z * m.z);
        n = {m.x / l, m.y / l, m.z / l};
    }
}

void append(Group& into, const Group& from) {
    // The indices of from count its own points from 0, so they are shifted past the points already
    // here: index 2 appended after 100 points becomes 102. Take base before the insert, and never
    // pass the same group twice.
    const uint32_t base = (uint32_t)into.positions.size();
    into.positions.insert(into.positions.end(), from.positions.begin(), from.positions.end());
    into.normals.insert(into.normals.end(), from.normals.begin(), from.normals.end());
    for (uint32_t i : from.indices) into.indices.push_back(base + i);
}

// The car's body and lamps from its parts, each shell at the given detail.
void addParts(const Json& car, const Reader& r, const std::map<std::string, std::string>& palette,
              const ShellDetail& detail, std::vector<Group>& body, std::vector<Group>& lamps) {
    if (!car.contains("parts") || !car["parts"].is_array()) r.fail("parts", "expected a list of parts");
    int pi = 0;
    for (const Json& part : car["parts"]) {
        Reader pr{r.where + ".parts[" + std::to_string(pi++) + "]"};
        if (!part.is_object()) pr.fail("kind", "a part is an object");
        const std::string kind = part.value("kind", "");
        if (kind != "shell" && kind != "lamp" && kind != "box")
            pr.fail("kind", "\"" + kind + "\" is not a part kind (shell, lamp, box)");
        // A part without a color asks for "paint", so the car's colors must define it. A name that
        // is not in the palette stays as it is and fails the '#' check below.
        std::string color = part.value("color", "paint");
        if (auto c = palette.find(color); c != palette.end()) color = c->second;
        if (color.empty() || color[0] != '#') pr.fail("color", "\"" + color + "\" is neither a colour nor in the car's colors");
        std::vector<Group>& into = kind == "lamp" ? lamps : body;
        const bool mirror = part.value("mirror", false);
        for (int side = 0; side < (mirror ? 2 : 1); ++side) {
            V3 center = pr.vec(part, "center"), size = pr.vec(part, "size");
            // Moving the centre is a full mirror: boxes and shells are symmetric in x, and tilt,
            // rake and nose act only in y and z.
            if (side == 1) center.x = -center.x;
            // Besides being meaningless, a zero depth would make addShell divide by zero when it
            // applies the rake.
            if (size.x <= 0 || size.y <= 0 || size.z <= 0) pr.fail("size", "sizes must be above 0");
            Group& g = groupOf(into, color);
            if (kind == "box") {
                // A box takes only tilt, given in degrees; round, taper, rake and nose are read
                // for shells and lamps alone.
                addBox(g, center, size, pr.num(part, "tilt", 0) * 3.14159265358979323846 / 180);
                continue;
            }
            ShellSpec s;
            s.center = center;
            s.size = size;
            if (auto rd = part.find("round"); rd != part.end()) {
                if (!rd->is_array() || rd->size() != 2 || !(*rd)[0].is_number() || !(*rd)[1].is_number())
                    pr.fail("round", "expected [up and down, around]");
                s.roundY = (*rd)[0].get<double>();
                s.roundXZ = (*rd)[1].get<double>();
                if (s.roundY <= 0.02 || s.roundY > 2 || s.roundXZ <= 0.02 || s.roundXZ > 2)
                    pr.fail("round", "each between 0.02 and 2");
            }
            s.taperX = pr.num(part, "taperX", 0);
            s.taperZ = pr.num(part, "taperZ", 0);
            s.rake = pr.num(part, "rake", 0);
            s.nose = pr.num(part, "nose", 0);
            addShell(g, s, detail);
        }
    }
}
}  // namespace

std::map<std::string, std::string> buildCarModels(const std::string& text) {
    // The false turns off parse exceptions, so bad JSON comes back as a discarded value and can be
    // reported as a DescriptionError.
    Json doc = Json::parse(text, nullptr, false);
    if (doc.is_discarded()) throw DescriptionError("the car description is not valid JSON");
    if (!doc.is_object() || !doc.contains("cars") || !doc["cars"].is_array())
        throw DescriptionError("cars: expected a list of cars");
    std::map<std::string, std::string> files;
    // value returns a copy, which binding to the const reference keeps alive to the end of the
    // function.
    const Json& wheel = doc.value("wheel", Json::object());
    Reader wr{"wheel"};
    const std::string tyreColor = wheel.value("tyre", "#ffffff"), rimColor = wheel.value("rim", "#ffffff");
    // The cast drops any fraction before the range check, so 5.9 counts as 5.
    const int spokes = (int)wr.num(wheel, "spokes", 5);
    if (spokes < 3 || spokes > 12) wr.fail("spokes", "3 to 12 spokes");
    // These shared wheels are plain white; the description's tyre and rim colours go only into the
    // showroom models.
    files["Cars/Models/Tyre.json"] = groupsText({tyre("#ffffff", kDrivenTyreSegments)});
    files["Cars/Models/Rim.json"] = groupsText({rim("#ffffff", spokes, kDrivenRimSegments)});

    int index = 0;
    for (const Json& car : doc["cars"]) {
        Reader r{"cars[" + std::to_string(index++) + "]"};
        if (!car.is_object()) r.fail("name", "a car is an object");
        // The name becomes part of the file names, so a second car with the same name would
        // replace the first one's entries in the map.
        const std::string name = r.str(car, "name");
        r.where += " (" + name + ")";
        // Entries that are not strings are left out, and a part that uses such a name is then
        // refused by addParts.
        std::map<std::string, std::string> palette;
        if (auto p = car.find("colors"); p != car.end() && p->is_object())
            for (auto it = p->begin(); it != p->end(); ++it)
                if (it->is_string()) palette[it.key()] = it->get<std::string>();
        // The driven car is never seen closer than the chase camera's few hundred pixels; the
        // showroom's still car is, so it keeps every point.
        std::vector<Group> body, lamps;
        addParts(car, r, palette, kDriven, body, lamps);
        files["Cars/Models/" + name + ".json"] = groupsText(body);
        // A car without lamps still gets this file, with an empty list of groups.
        files["Cars/Models/" + name + " Lamps.json"] = groupsText(lamps);

        // The showroom turns a still car: body, lamps and wheels resting on the floor.
        if (car.value("showroom", false)) {
            if (!car.contains("wheels") || !car["wheels"].is_object()) r.fail("wheels", "expected the wheel placement");
            const Json& w = car["wheels"];
            Reader wr2{r.where + ".wheels"};
            double x = wr2.num(w, "x", 0, true), front = wr2.num(w, "front", 0, true), rear = wr2.num(w, "rear", 0, true);
            double radius = wr2.num(w, "radius", 0, true), width = wr2.num(w, "width", 0.3);
            std::vector<Group> all, showLamps;
            // The default detail gives a body-sized shell 704 triangles, against 336 in the driven
            // car (13 by 32 points against 9 by 24).
            addParts(car, r, palette, ShellDetail{}, all, showLamps);
            for (const Group& l : showLamps) append(groupOf(all, l.color), l);
            for (double sx : {-x, x})
                for (double z : {front, rear}) {
                    // Made anew for each corner, because translate changes the group in place.
                    Group t = tyre(tyreColor, kShowroomTyreSegments), rm = rim(rimColor, spokes, kShowroomRimSegments);
                    // A radius of 0.35 scales y and z by 0.7, so the tread at 0.5 lands at 0.35;
                    // with the centre raised by 0.35 too, the tyre touches the floor at y = 0.
                    translate(t, {sx, radius, z}, width, 2 * radius);
                    translate(rm, {sx, radius, z}, width, 2 * radius);
                    append(groupOf(all, tyreColor), t);
                    append(groupOf(all, rimColor), rm);
                }
            files["Cars/Models/" + name + " Showroom.json"] = groupsText(all);
        }
    }
    return files;
}

}  // namespace cargen
