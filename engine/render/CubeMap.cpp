/*
 * Builds cube maps from six image files or from a painted sky gradient, and looks up their colour
 * by direction on the CPU. The loader registered for .json files reads the description, picks one
 * of the two sources and reports bad content by throwing ContentError. Both paths end in setFaces,
 * which also refreshes the average colours and the version. The face order +x, -x, +y, -y, +z, -z
 * is shared by the loader, the averages, texelDirection and sample, so a change to one must be
 * made in all of them.
 */
#include "engine/render/CubeMap.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <fstream>
#include <glm/gtc/constants.hpp>
#include <nlohmann/json.hpp>

#include "engine/core/Reflect.h"
#include "engine/core/Resources.h"
#include "engine/render/GpuSlot.h"
#include "engine/render/ImageFile.h"

namespace sky {
namespace {
using json = nlohmann::json;
// Shared by all cube maps, so each new map and each change of faces gets a number not used before;
// atomic so that maps may be made on several threads.
std::atomic<uint64_t> gNextVersion{1};

glm::vec3 toVec(const Color& c) { return {c.r, c.g, c.b}; }

glm::vec3 averageOf(const RgbaImage& img) {
    // Summed in double because the totals grow large: a white 2048 face reaches about 1.07 billion
    // per channel, far past the point where a float can still count in ones.
    glm::dvec3 sum(0.0);
    size_t n = (size_t)img.width * img.height;
    for (size_t i = 0; i < n; ++i) sum += glm::dvec3(img.rgba[i * 4], img.rgba[i * 4 + 1], img.rgba[i * 4 + 2]);
    return n ? glm::vec3(sum / (double)n / 255.0) : glm::vec3(0.0f);
}

std::shared_ptr<Asset> loadCubeMap(const std::filesystem::path& file, const std::string& name) {
    std::ifstream in(file);
    // The last argument turns parse exceptions off. A file that is missing or malformed gives a
    // discarded document, which the next check reports along with a missing "cubeMap" object.
    json doc = json::parse(in, nullptr, false);
    if (doc.is_discarded() || !doc.contains("cubeMap") || !doc["cubeMap"].is_object())
        throw ContentError(file.string() + ": a cube map file is {\"cubeMap\": {...}}");
    const json& desc = doc["cubeMap"];
    LoadContext ctx;
    ctx.file = file.string();
    ctx.objectPath = "cubeMap";
    std::shared_ptr<CubeMap> cube;
    // When "faces" is present, the gradient keys are not read at all.
    if (auto faces = desc.find("faces"); faces != desc.end()) {
        static const char* keys[6] = {"+x", "-x", "+y", "-y", "+z", "-z"};
        std::array<RgbaImage, 6> images;
        for (int i = 0; i < 6; ++i) {
            if (!faces->contains(keys[i]) || !(*faces)[keys[i]].is_string())
                throw ContentError(file.string() + ": cube map face \"" + keys[i] + "\" missing");
            auto path = Resources::safeJoin(Resources::resourcesDir(), (*faces)[keys[i]].get<std::string>());
            // An empty path means the name was refused, so it is reported here before an attempt
            // to load it.
            if (path.empty()) throw ContentError(file.string() + ": bad face file name for \"" + keys[i] + "\"");
            std::string error;
            images[i] = loadImage(path, &error);
            if (images[i].empty()) throw ContentError(file.string() + ": " + error);
            // Face 0 is loaded first and sets the size that the other five must match.
            if (images[i].width != images[i].height || images[i].width != images[0].width)
                throw ContentError(file.string() + ": cube map faces must be square and of one size");
        }
        cube = std::make_shared<CubeMap>();
        cube->setFaces(std::move(images));
    } else {
        auto color = [&](const char* key, Color fallback) {
            Color c = fallback;
            if (auto it = desc.find(key); it != desc.end()) {
                ctx.fieldName = key;
                FieldCodec<Color>::load(c, *it, ctx);
            }
            return c;
        };
        int size = desc.value("size", 64);
        // Checked before any pixels are allocated: size 2048 already takes about 100 MB over six
        // RGBA faces.
        if (size < 4 || size > 2048) throw ContentError(file.string() + ": cube map size must be 4..2048");
        std::vector<CubeMap::Panel> panels;
        if (auto ps = desc.find("panels"); ps != desc.end() && ps->is_array())
            for (const json& p : *ps) {
                CubeMap::Panel panel;
                ctx.fieldName = "panels";
                // A panel without a direction or colour keeps the defaults of Panel, while a
                // missing angle becomes 20 degrees.
                if (auto d = p.find("direction"); d != p.end()) FieldCodec<glm::vec3>::load(panel.direction, *d, ctx);
                panel.angleDegrees = p.value("angle", 20.0f);
                if (auto c = p.find("color"); c != p.end()) FieldCodec<Color>::load(panel.color, *c, ctx);
                panels.push_back(panel);
            }
        cube = CubeMap::gradient(size, color("top", {0.35f, 0.5f, 0.8f, 1}), color("horizon", {0.8f, 0.85f, 0.9f, 1}),
                                 color("bottom", {0.3f, 0.3f, 0.3f, 1}), desc.value("exponent", 0.6f), panels);
    }
    cube->setName(name);
    return cube;
}

// The initialiser runs during static initialisation, so the loader is registered without an
// explicit call.
[[maybe_unused]] const bool gRegistered = [] {
    Resources::registerLoader(CubeMap::kAssetKind, {".json"}, loadCubeMap);
    return true;
}();
}  // namespace

CubeMap::CubeMap() : version_(gNextVersion++), gpu_(std::make_unique<GpuSlot>()) {}
CubeMap::~CubeMap() = default;

void CubeMap::setFaces(std::array<RgbaImage, 6> faces) {
    faces_ = std::move(faces);
    avgUp_ = averageOf(faces_[2]);
    avgDown_ = averageOf(faces_[3]);
    // The sides are the four faces other than 2 (+y) and 3 (-y), each weighted equally.
    avgSide_ = (averageOf(faces_[0]) + averageOf(faces_[1]) + averageOf(faces_[4]) + averageOf(faces_[5])) * 0.25f;
    // Taken after the faces and averages are in place; a holder of the old number can tell that
    // the content has changed.
    version_ = gNextVersion++;
}

glm::vec3 CubeMap::texelDirection(int face, float s, float t) {
    // Maps 0..1 across the face to -1..1, so s = t = 0.5 on face 0 gives (1, 0, 0). On the four
    // side faces t grows downwards, as image rows do.
    float sc = 2 * s - 1, tc = 2 * t - 1;
    switch (face) {
        case 0: return glm::normalize(glm::vec3(1, -tc, -sc));
        case 1: return glm::normalize(glm::vec3(-1, -tc, sc));
        case 2: return glm::normalize(glm::vec3(sc, 1, tc));
        case 3: return glm::normalize(glm::vec3(sc, -1, -tc));
        case 4: return glm::normalize(glm::vec3(sc, -tc, 1));
        default: return glm::normalize(glm::vec3(-sc, -tc, -1));
    }
}

glm::vec3 CubeMap::sample(const glm::vec3& d) const {
    if (faces_[0].empty()) return glm::vec3(0.0f);
    glm::vec3 a = glm::abs(d);
    int face;
    float sc, tc, ma;
    // The reverse of texelDirection: the longest axis picks the face, and ties go to x, then y.
    // The direction need not be unit length but must not be zero, since ma divides. For (2, 0, 1)
    // on 64-pixel faces it picks face 0, sc / ma is -0.5, and the texel is x 16, y 32.
    if (a.x >= a.y && a.x >= a.z) face = d.x > 0 ? 0 : 1, ma = a.x, sc = d.x > 0 ? -d.z : d.z, tc = -d.y;
    else if (a.y >= a.z) face = d.y > 0 ? 2 : 3, ma = a.y, sc = d.x, tc = d.y > 0 ? d.z : -d.z;
    else face = d.z > 0 ? 4 : 5, ma = a.z, sc = d.z > 0 ? d.x : -d.x, tc = -d.y;
    const RgbaImage& img = faces_[face];
    int n = img.width;
    // On the far edge sc / ma is 1, which gives n, one past the last column, so the clamp is
    // needed.
    int x = std::clamp((int)((sc / ma + 1) * 0.5f * n), 0, n - 1);
    int y = std::clamp((int)((tc / ma + 1) * 0.5f * n), 0, n - 1);
    const uint8_t* p = &img.rgba[((size_t)y * n + x) * 4];
    return glm::vec3(p[0], p[1], p[2]) / 255.0f;
}

std::shared_ptr<CubeMap> CubeMap::gradient(int size, Color top, Color horizon, Color bottom, float exponent,
                                           const std::vector<Panel>& panels) {
    std::array<RgbaImage, 6> faces;
    for (int f = 0; f < 6; ++f) {
        RgbaImage& img = faces[f];
        img.width = img.height = size;
        img.rgba.resize((size_t)size * size * 4);
        for (int y = 0; y < size; ++y)
            for (int x = 0; x < size; ++x) {
                // The half offset samples the centre of the texel, so the directions are symmetric
                // about the middle of the face.
                glm::vec3 d = texelDirection(f, (x + 0.5f) / size, (y + 0.5f) / size);
                // An exponent below 1 brings the top colour in sooner: at d.y 0.25 and exponent
                // 0.5 the mix is already half. The floor of 0.01 keeps the power at 0 on the
                // horizon, where an exponent of 0 would give 1.
                glm::vec3 c = d.y >= 0 ? glm::mix(toVec(horizon), toVec(top), std::pow(d.y, std::max(exponent, 0.01f)))
                                       : glm::mix(toVec(horizon), toVec(bottom), std::pow(-d.y, 0.35f));
                for (const Panel& p : panels) {
                    float cosAngle = std::cos(glm::radians(p.angleDegrees));
                    float along = glm::dot(d, glm::normalize(p.direction));
                    // The weight is 0 at the panel's angle and full 30% of the way in, measured in
                    // cosine. For 60 degrees it rises from 0.5 to 0.65, about 49 degrees from the
                    // centre. Panels are mixed in list order, so later ones cover earlier ones.
                    float w = glm::smoothstep(cosAngle, cosAngle + (1 - cosAngle) * 0.3f, along);
                    c = glm::mix(c, toVec(p.color), w);
                }
                uint8_t* px = &img.rgba[((size_t)y * size + x) * 4];
                for (int k = 0; k < 3; ++k) px[k] = (uint8_t)std::lround(std::clamp(c[k], 0.0f, 1.0f) * 255);
                px[3] = 255;
            }
    }
    auto cube = std::make_shared<CubeMap>();
    cube->setFaces(std::move(faces));
    return cube;
}

}  // namespace sky
