/*
 * Tests mesh geometry: the built-in primitives, appending and bounds, the facts a mesh reports
 * about its colours and normals, and models assembled from parts or raw vertex groups. Two
 * measures carry most of the geometric checks. The signed volume tells whether a closed shape is
 * wound outward as a whole, and the count of triangles facing against their normals finds single
 * ones that are turned round. Model tests write JSON through the engine fixture and load it back,
 * and broken documents must raise a ContentError whose text leads to the faulty part or group.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <glm/gtc/constants.hpp>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/Resources.h"
#include "engine/core/Serialization.h"
#include "engine/render/Model.h"
#include "engine/render/Primitives.h"
#include "support/TestSupport.h"

namespace {
using sky::Mesh;
using sky::PrimitiveType;

// Signed volume by the divergence theorem: positive when every triangle winds so that
// its geometric normal points out of the shape.
double signedVolume(const Mesh& m) {
    // Each triangle spans a tetrahedron with the origin, whose signed volume is a . (b x c) / 6.
    // For a closed mesh the parts outside the shape cancel, so the sum does not depend on where
    // the shape sits; for an open one it does.
    double v = 0;
    for (size_t i = 0; i + 2 < m.indices.size(); i += 3) {
        // Double precision keeps rounding small when the positive and negative terms of a shape
        // far from the origin cancel.
        glm::dvec3 a = m.vertices[m.indices[i]].position, b = m.vertices[m.indices[i + 1]].position,
                   c = m.vertices[m.indices[i + 2]].position;
        v += glm::dot(a, glm::cross(b, c)) / 6.0;
    }
    return v;
}

// Every triangle's face normal agrees with its vertex normals.
int trianglesFacingAgainstNormals(const Mesh& m) {
    int bad = 0;
    for (size_t i = 0; i + 2 < m.indices.size(); i += 3) {
        const auto &a = m.vertices[m.indices[i]], &b = m.vertices[m.indices[i + 1]], &c = m.vertices[m.indices[i + 2]];
        // The cross product follows the winding: swapping two corners reverses it. Its length is
        // not normalised because only the sign of the dot product is used.
        glm::vec3 face = glm::cross(b.position - a.position, c.position - a.position);
        // Zero counts as bad too, so a triangle without area is reported. The three normals are
        // summed, not averaged, since a positive factor cannot change the sign.
        if (glm::dot(face, a.normal + b.normal + c.normal) <= 0) ++bad;
    }
    return bad;
}

struct Shape {
    PrimitiveType type;
    double volume;     // of the ideal shape; tessellation makes round ones a little smaller
    // A fraction of the volume, not an absolute amount: 0.03 on the sphere's 0.524 allows about
    // 0.016.
    double tolerance;
    glm::vec3 size;    // bounds
};
}  // namespace

TEST(Primitives, ClosedShapesFaceOutwardWithTheirVolumeAndSize) {
    const double pi = glm::pi<double>();
    // The volumes follow from the sizes. The sphere has radius 0.5, so 4/3 * pi * 0.125 = pi / 6;
    // the cylinder has radius 0.5 and height 1, so pi / 4. The capsule is 2 high: that cylinder
    // plus two half spheres, about 1.309. The wedge is half a box.
    const Shape shapes[] = {
        {PrimitiveType::Box, 1.0, 1e-6, {1, 1, 1}},
        {PrimitiveType::Wedge, 0.5, 1e-6, {1, 1, 1}},
        {PrimitiveType::Sphere, pi / 6, 0.03, {1, 1, 1}},
        {PrimitiveType::Cylinder, pi / 4, 0.03, {1, 1, 1}},
        {PrimitiveType::Capsule, pi / 4 + pi / 6, 0.04, {1, 2, 1}},
    };
    for (const Shape& s : shapes) {
        SCOPED_TRACE(sky::Primitives::name(s.type));
        auto mesh = sky::Primitives::get(s.type);
        // The winding is checked against the normals first, then the volume shows that both point
        // outward; if both were inverted, the first check alone would pass.
        EXPECT_EQ(trianglesFacingAgainstNormals(*mesh), 0);
        EXPECT_NEAR(signedVolume(*mesh), s.volume, s.volume * s.tolerance);
        glm::vec3 size = mesh->bounds().max - mesh->bounds().min;
        EXPECT_NEAR(size.x, s.size.x, 1e-4);
        EXPECT_NEAR(size.y, s.size.y, 1e-4);
        EXPECT_NEAR(size.z, s.size.z, 1e-4);
        for (const auto& v : mesh->vertices) EXPECT_NEAR(glm::length(v.normal), 1.0f, 1e-4f);
    }
}

TEST(Primitives, PlaneFacesUpAndWedgeRisesTowardPlusZ) {
    auto plane = sky::Primitives::get(PrimitiveType::Plane);
    EXPECT_EQ(trianglesFacingAgainstNormals(*plane), 0);
    for (const auto& v : plane->vertices) EXPECT_EQ(v.normal, glm::vec3(0, 1, 0));
    // The slope's normal leans toward -Z: a car driving along +Z climbs it.
    auto wedge = sky::Primitives::get(PrimitiveType::Wedge);
    // Without this flag the loop would also pass on a wedge that has no upward-leaning vertex at
    // all.
    bool slopeFound = false;
    for (const auto& v : wedge->vertices)
        if (v.normal.y > 0.5f) {
            slopeFound = true;
            EXPECT_LT(v.normal.z, 0.0f);
        }
    EXPECT_TRUE(slopeFound);
}

TEST(Primitives, NamesParseInAnyCase) {
    EXPECT_EQ(sky::Primitives::parse("Box"), PrimitiveType::Box);
    // Besides the enum's own names there are aliases, and an unknown word gives an empty optional,
    // not an exception.
    EXPECT_EQ(sky::Primitives::parse("cube"), PrimitiveType::Box);
    EXPECT_EQ(sky::Primitives::parse("RAMP"), PrimitiveType::Wedge);
    EXPECT_FALSE(sky::Primitives::parse("teapot").has_value());
}

TEST(Mesh, AppendPlacesTintsAndKeepsMirroredPartsOutward) {
    Mesh m;
    const Mesh& box = *sky::Primitives::get(PrimitiveType::Box);
    m.append(box, glm::translate(glm::mat4(1.0f), glm::vec3(10, 0, 0)), glm::vec4(1, 0, 0, 1));
    // A negative scale on one axis turns the winding inside out, so append has to turn it back.
    // Otherwise this part would count as -2 and the total would be -1, not 3.
    m.append(box, glm::scale(glm::mat4(1.0f), glm::vec3(-2, 1, 1)));  // mirrored and stretched
    EXPECT_NEAR(signedVolume(m), 1.0 + 2.0, 1e-4);
    EXPECT_EQ(trianglesFacingAgainstNormals(m), 0);
    // The first box, centred at 10, reaches 10.5. The second is stretched to a half width of 1,
    // which gives the minimum of -1.
    EXPECT_NEAR(m.bounds().max.x, 10.5f, 1e-5f);
    EXPECT_NEAR(m.bounds().min.x, -1.0f, 1e-5f);
    EXPECT_EQ(m.vertices.front().color, glm::vec4(1, 0, 0, 1));
}

TEST(Mesh, TransformedBoundsHoldTheRotatedBox) {
    sky::Bounds b{{-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}};
    // Turned 45 degrees about Y, the unit box reaches half its diagonal along X, sqrt(0.5) or
    // about 0.707. Y is untouched by the turn, so the lowest point is 5 - 0.5 = 4.5.
    glm::mat4 m = glm::rotate(glm::translate(glm::mat4(1.0f), glm::vec3(0, 5, 0)), glm::radians(45.0f), glm::vec3(0, 1, 0));
    sky::Bounds t = b.transformed(m);
    EXPECT_NEAR(t.max.x, std::sqrt(0.5f), 1e-5f);
    EXPECT_NEAR(t.min.y, 4.5f, 1e-5f);
}


// What the renderer may leave out of a pixel's inputs: wrongly promised, a tinted part
// would draw white or a rounded shell faceted.
TEST(Mesh, CornersSharingColourOrNormalAreFoundAgainAfterEachChange) {
    // References to the shared primitives; the edits below are made on meshes of the test's own.
    const Mesh& box = *sky::Primitives::get(PrimitiveType::Box);
    const Mesh& sphere = *sky::Primitives::get(PrimitiveType::Sphere);
    EXPECT_TRUE(box.whiteVertices());
    EXPECT_TRUE(box.faceNormals());
    EXPECT_TRUE(box.faceColors());
    EXPECT_FALSE(sphere.faceNormals()) << "smooth normals vary over a triangle";

    Mesh parts;  // two boxes in two tints: each triangle one colour, the mesh not white
    parts.append(box, glm::mat4(1.0f), glm::vec4(1, 0, 0, 1));
    parts.append(box, glm::translate(glm::mat4(1.0f), glm::vec3(2, 0, 0)), glm::vec4(0, 0, 1, 1));
    EXPECT_FALSE(parts.whiteVertices());
    EXPECT_TRUE(parts.faceColors());
    EXPECT_TRUE(parts.faceNormals());

    parts.vertices[parts.indices[0]].color = glm::vec4(0, 1, 0, 1);  // one corner of one triangle
    // The vertex was written directly, past any method of the mesh, so changed() has to follow
    // before the colour and normal questions are asked again.
    parts.changed();
    EXPECT_FALSE(parts.faceColors());

    Mesh broken = box;
    // An index beyond the vertex array must yield the cautious answer, false, for both questions.
    broken.indices.back() = 999;
    broken.changed();
    EXPECT_FALSE(broken.faceNormals());
    EXPECT_FALSE(broken.faceColors());
}
TEST(Model, PartsMergeIntoOneMeshAndBrokenFilesNameTheProblem) {
    skytest::EngineFixture engine;
    // A cylinder 0.2 thick and 2 high, centred on its origin, so placing it at y = 1 stands it on
    // the ground.
    engine.writeResource("Props/Post", {{"model", {{"parts", {{{"mesh", "Cylinder"}, {"scale", {0.2, 2, 0.2}}}}}}}});
    engine.writeResource("Props/Gate", {{"model", {{"parts", {
        {{"model", "Props/Post"}, {"position", {-2, 1, 0}}},
        {{"model", "Props/Post"}, {"position", {2, 1, 0}}},
        {{"mesh", "Box"}, {"position", {0, 2.1, 0}}, {"scale", {4.4, 0.2, 0.2}}, {"color", "#ff0000"}}}}}}});
    auto gate = sky::Resources::load<sky::Model>("Props/Gate");
    ASSERT_TRUE(gate);
    const auto& cyl = *sky::Primitives::get(PrimitiveType::Cylinder);
    const auto& box = *sky::Primitives::get(PrimitiveType::Box);
    // Nested models are flattened: the gate holds the vertices of both posts and the bar in one
    // mesh.
    EXPECT_EQ(gate->mesh()->vertices.size(), 2 * cyl.vertices.size() + box.vertices.size());
    // The bar sets both limits: half of 4.4 is 2.2, past the posts' 2.1, and its top is 2.1 + 0.1
    // = 2.2, above the posts' 2.
    EXPECT_NEAR(gate->mesh()->bounds().max.x, 2.2f, 1e-4f);
    EXPECT_NEAR(gate->mesh()->bounds().max.y, 2.2f, 1e-4f);

    engine.writeResource("Bad/Shape", {{"model", {{"parts", {{{"mesh", "Teapot"}}}}}}});
    try {
        sky::Resources::load<sky::Model>("Bad/Shape");
        FAIL() << "expected a content error";
    } catch (const sky::ContentError& e) {
        EXPECT_NE(std::string(e.what()).find("Shape.json"), std::string::npos) << e.what();
        // Parts are numbered from zero in the message.
        EXPECT_NE(std::string(e.what()).find("part 0"), std::string::npos) << e.what();
    }
    // A model that lists itself as a part must end in an error, not in endless recursion.
    engine.writeResource("Bad/Loop", {{"model", {{"parts", {{{"model", "Bad/Loop"}}}}}}});
    EXPECT_THROW(sky::Resources::load<sky::Model>("Bad/Loop"), sky::ContentError);
}

TEST(Model, GeneratedGroupsLoadAndBrokenGroupsNameTheProblem) {
    skytest::EngineFixture engine;
    // Numbers come in threes, one triple a vertex. The index order 0, 2, 1 matters: (0,0,1) x
    // (1,0,0) = (0,1,0), which agrees with the normals, while 0, 1, 2 would face down.
    engine.writeResource("Gen/Tri", {{"model", {{"groups", {{{"color", "#ff0000"},
                                                             {"positions", {0, 0, 0, 1, 0, 0, 0, 0, 1}},
                                                             {"normals", {0, 1, 0, 0, 1, 0, 0, 1, 0}},
                                                             {"indices", {0, 2, 1}}}}}}}});
    auto tri = sky::Resources::load<sky::Model>("Gen/Tri");
    ASSERT_TRUE(tri);
    ASSERT_EQ(tri->mesh()->vertices.size(), 3u);
    // The group's colour is spread to its vertices.
    EXPECT_FLOAT_EQ(tri->mesh()->vertices[1].color.r, 1.0f);
    EXPECT_FLOAT_EQ(tri->mesh()->vertices[1].color.g, 0.0f);
    EXPECT_EQ(trianglesFacingAgainstNormals(*tri->mesh()), 0);

    // Each case breaks one rule, and says is a piece of the message expected for it. In the first,
    // index 3 refers past the only vertex; in the second, two numbers cannot form a vertex. Empty
    // index lists are spelled json::array() because plain braces would make a null.
    struct Case {
        const char* name;
        nlohmann::json group;
        const char* says;
    } cases[] = {
        {"Gen/OutOfRange", {{"positions", {0, 0, 0}}, {"normals", {0, 1, 0}}, {"indices", {0, 0, 3}}}, "index out of range"},
        {"Gen/Uneven", {{"positions", {0, 0}}, {"normals", {0, 1}}, {"indices", nlohmann::json::array()}}, "three numbers a vertex"},
        {"Gen/NoNormals", {{"positions", {0, 0, 0}}, {"indices", nlohmann::json::array()}}, "normals"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine.writeResource(c.name, {{"model", {{"groups", {c.group}}}}});
        try {
            sky::Resources::load<sky::Model>(c.name);
            ADD_FAILURE() << "expected a content error";
        } catch (const sky::ContentError& e) {
            // The group's position is wanted as well as the reason, so that a file with many
            // groups can be searched.
            EXPECT_NE(std::string(e.what()).find("group 0"), std::string::npos) << e.what();
            EXPECT_NE(std::string(e.what()).find(c.says), std::string::npos) << e.what();
        }
    }
}

// The car generator's shells, wheels and boxes are closed and wound outward, so back-face
// culling shows their outsides and shadows fall from them.
TEST(Model, GeneratedCarModelsAreClosedAndFaceOutward) {
    skytest::EngineFixture engine;
    // Set after the fixture exists, so that loads read the project's real assets and not the
    // fixture's own folder.
    sky::Resources::setAssetsDir(SKYWAY_ASSETS_DIR);
    for (std::string name : {"Cars/Models/Car0", "Cars/Models/Car2 Lamps", "Cars/Models/Car5", "Cars/Models/Tyre",
                             "Cars/Models/Rim", "Cars/Models/Car4 Showroom"}) {
        SCOPED_TRACE(name);
        auto model = sky::Resources::load<sky::Model>(name);
        ASSERT_TRUE(model);
        // The volume is a sum over the whole mesh, so a small inverted part could hide behind a
        // large correct one; the count of triangles below looks at each by itself.
        EXPECT_GT(signedVolume(*model->mesh()), 0.0);
        EXPECT_EQ(trianglesFacingAgainstNormals(*model->mesh()), 0);
    }
}
