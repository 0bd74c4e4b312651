/*
 * Loads model files into one merged mesh. A file holds either groups, which are raw triangle
 * lists, or parts, which place primitives and other models by position, rotation and scale.
 * Included models are loaded through Resources and their geometry is copied in, so the finished
 * Model keeps no link to them. A shared LoadContext tracks the current group or part and field for
 * error messages.
 */
#include "engine/render/Model.h"

#include <cmath>
#include <fstream>
#include <glm/gtc/matrix_transform.hpp>
#include <nlohmann/json.hpp>
#include <set>

#include "engine/core/Reflect.h"
#include "engine/core/Resources.h"
#include "engine/core/Transform.h"
#include "engine/render/Primitives.h"

namespace sky {
namespace {
using json = nlohmann::json;

// Models may include models; a chain that comes back to itself is broken content.
std::set<std::string>& loading() {
    // Holds the names of models whose load is still in progress, not those already loaded.
    static std::set<std::string> s;
    return s;
}

// Generated geometry: groups of triangles, each in one colour, as flat number lists
// (positions and normals three a vertex, indices three a triangle).
void loadGroups(Mesh& mesh, const json& groups, LoadContext& ctx) {
    if (!groups.is_array()) ctx.fail("\"groups\" is a list");
    int index = 0;
    for (const json& g : groups) {
        ctx.objectPath = "group " + std::to_string(index++);
        // Cleared so that an error about this group doesn't name the previous group's last field.
        ctx.fieldName.clear();
        if (!g.is_object()) ctx.fail("a group is an object");
        Color tint = Color::white();
        if (auto c = g.find("color"); c != g.end()) {
            ctx.fieldName = "color";
            FieldCodec<Color>::load(tint, *c, ctx);
        }
        // Sets ctx.fieldName as a side effect and leaves it there, which is why the size checks
        // below set it again before each test.
        auto numbers = [&](const char* key, bool required) {
            ctx.fieldName = key;
            std::vector<float> v;
            auto it = g.find(key);
            if (it == g.end()) {
                if (required) ctx.fail("missing");
                return v;
            }
            if (!it->is_array()) ctx.fail("expected a list of numbers");
            v.reserve(it->size());
            for (const json& x : *it) {
                if (!x.is_number()) ctx.fail("expected a list of numbers");
                v.push_back(x.get<float>());
            }
            return v;
        };
        std::vector<float> pos = numbers("positions", true), nrm = numbers("normals", true), idx = numbers("indices", true);
        ctx.fieldName = "positions";
        if (pos.size() % 3 != 0) ctx.fail("three numbers a vertex");
        ctx.fieldName = "normals";
        if (nrm.size() != pos.size()) ctx.fail("one normal a vertex");
        ctx.fieldName = "indices";
        if (idx.size() % 3 != 0) ctx.fail("three indices a triangle");
        // Indices in a group count from its own first vertex. If the mesh already has 4 vertices,
        // the group's index 2 is stored as 6.
        const uint32_t base = (uint32_t)mesh.vertices.size(), count = (uint32_t)(pos.size() / 3);
        for (uint32_t i = 0; i < count; ++i) {
            Vertex v;
            v.position = {pos[3 * i], pos[3 * i + 1], pos[3 * i + 2]};
            // The tiny upward nudge turns a zero normal into (0, 1, 0), where normalising it alone
            // would divide by zero. It is too small to matter for a normal of ordinary length.
            v.normal = glm::normalize(glm::vec3(nrm[3 * i], nrm[3 * i + 1], nrm[3 * i + 2]) + glm::vec3(0, 1e-9f, 0));
            v.color = {tint.r, tint.g, tint.b, tint.a};
            mesh.vertices.push_back(v);
        }
        for (float f : idx) {
            // Indices were read as floats, so fractions are rejected as well as values outside 0
            // to count - 1. The check comes before the cast to unsigned.
            if (f < 0 || f >= (float)count || f != std::floor(f)) ctx.fail("index out of range");
            mesh.indices.push_back(base + (uint32_t)f);
        }
    }
}

std::shared_ptr<Asset> loadModel(const std::filesystem::path& file, const std::string& name) {
    // insert reports false if the name is already in the set: when A includes B and B includes A,
    // the second load of A stops here.
    if (!loading().insert(name).second) throw ContentError(file.string() + ": model \"" + name + "\" includes itself");
    // Removes the name on return and on exceptions alike, so a failed load can be tried again. It
    // is created after the check above, so a refused inner load doesn't erase the outer load's
    // entry.
    struct Guard {
        std::string n;
        ~Guard() { loading().erase(n); }
    } guard{name};
    std::ifstream in(file);
    json doc = json::parse(in, nullptr, false);
    LoadContext ctx;
    ctx.file = file.string();
    auto mesh = std::make_shared<Mesh>(name);
    // Groups take precedence: if a file has both lists, its parts are not read.
    if (!doc.is_discarded() && doc.contains("model") && doc["model"].is_object() && doc["model"].contains("groups")) {
        loadGroups(*mesh, doc["model"]["groups"], ctx);
        // loadGroups writes the vectors directly, so the bounds and flags must be computed here.
        // The parts path gets this from append.
        mesh->changed();
        return std::make_shared<Model>(mesh, name);
    }
    if (doc.is_discarded() || !doc.contains("model") || !doc["model"].contains("parts") || !doc["model"]["parts"].is_array())
        throw ContentError(file.string() + ": a model file is {\"model\": {\"parts\": [...]}} or {\"model\": {\"groups\": [...]}}");
    int index = 0;
    for (const json& part : doc["model"]["parts"]) {
        ctx.objectPath = "part " + std::to_string(index++);
        if (!part.is_object()) ctx.fail("a part is an object");
        glm::vec3 pos(0.0f), scale(1.0f);
        // The quaternion constructor takes w first, so this is no rotation.
        glm::quat rot(1, 0, 0, 0);
        Color tint = Color::white();
        // Reads the whole placement before any geometry is added, so the order of keys in the file
        // doesn't matter. "mesh" and "model" are let through here and handled below.
        for (auto it = part.begin(); it != part.end(); ++it) {
            ctx.fieldName = it.key();
            if (it.key() == "position") FieldCodec<glm::vec3>::load(pos, *it, ctx);
            else if (it.key() == "rotation") FieldCodec<glm::quat>::load(rot, *it, ctx);
            else if (it.key() == "scale") FieldCodec<glm::vec3>::load(scale, *it, ctx);
            else if (it.key() == "color") FieldCodec<Color>::load(tint, *it, ctx);
            else if (it.key() != "mesh" && it.key() != "model") ctx.fail("unknown part key");
        }
        // Applied right to left: scale, then rotation, then translation. With scale 2 and position
        // (5, 0, 0), the point (1, 0, 0) lands at (7, 0, 0).
        glm::mat4 m = glm::translate(glm::mat4(1.0f), pos) * glm::mat4_cast(rot) * glm::scale(glm::mat4(1.0f), scale);
        glm::vec4 t(tint.r, tint.g, tint.b, tint.a);
        if (auto p = part.find("mesh"); p != part.end()) {
            ctx.fieldName = "mesh";
            // A value that isn't a string becomes nullopt and so gets the same error as an unknown
            // name.
            auto type = p->is_string() ? Primitives::parse(p->get<std::string>()) : std::nullopt;
            if (!type) ctx.fail("unknown primitive (Box, Plane, Sphere, Cylinder, Capsule, Wedge)");
            mesh->append(*Primitives::get(*type), m, t);
        } else if (auto q = part.find("model"); q != part.end()) {
            ctx.fieldName = "model";
            if (!q->is_string()) ctx.fail("expected a model name");
            // This can re-enter loadModel for the included file, which is the case the loading()
            // set guards.
            auto sub = Resources::load<Model>(q->get<std::string>());
            if (!sub) ctx.fail("no model named \"" + q->get<std::string>() + "\"");
            // Tints multiply through nesting: a part at 0.5 red inside a model placed with 0.5 red
            // ends at 0.25.
            mesh->append(*sub->mesh(), m, t);
        } else {
            ctx.fail("a part needs \"mesh\" or \"model\"");
        }
    }
    return std::make_shared<Model>(mesh, name);
}

// Registers the loader during static initialisation, before any explicit setup code runs.
[[maybe_unused]] const bool gRegistered = [] {
    Resources::registerLoader(Model::kAssetKind, {".json"}, loadModel);
    return true;
}();
}  // namespace

Model::Model(std::shared_ptr<const Mesh> mesh, std::string name) : mesh_(std::move(mesh)) { setName(std::move(name)); }

}  // namespace sky
