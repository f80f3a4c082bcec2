/*
 * Checks how a mesh name turns into drawable parts, which renderers the runtime lists as enabled,
 * and which way the triangles of the built-in shapes face. The renderer tests run on the render
 * fixtures without a window, and the geometry test works on bare vertex lists.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/backends/gl/ShapeGeometry.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/SceneManager.h"
#include "tests/engine/TestRuntime.h"

namespace {

std::filesystem::path RenderFixtures() { return std::filesystem::path(BONKEROO_TEST_DIR) / "fixtures/render"; }

TEST(MeshRenderer, NamesAShapeOrAComposedProp) {
    TestRuntime tr(RenderFixtures());
    auto* go = tr->CreateObject("Thing");
    auto* r = go->AddComponent<engine::MeshRenderer>();
    r->mesh = "sphere";
    ASSERT_EQ(r->parts().size(), 1u);
    EXPECT_EQ(r->parts()[0].shape, engine::MeshShape::Sphere);

    // The same renderer is renamed after its parts were read, so parts() has to follow the new
    // name.
    r->mesh = "table";
    r->color = {0.5f, 1, 1, 1};
    ASSERT_EQ(r->parts().size(), 5u);
    EXPECT_EQ(r->parts()[0].shape, engine::MeshShape::Box);
    // Colours multiply per channel: 0x6B is 107, so red is 0.5 * 107 / 255, about 0.21.
    EXPECT_NEAR(r->parts()[0].color.r, 0.5f * 0x6B / 255.0f, 1e-4f) << "the renderer's colour tints the prop's";
    // glm matrices are indexed by column, so [3][1] is the height of the part's translation.
    EXPECT_NEAR(r->parts()[0].local[3][1], 0.75f, 1e-5f);
}

TEST(MeshRenderer, AnUnknownMeshIsReportedAndDrawsNothing) {
    TestRuntime tr(RenderFixtures());
    engine::LogCapture log;
    auto* r = tr->CreateObject("Ghost")->AddComponent<engine::MeshRenderer>();
    r->mesh = "wardrobe";
    std::vector<std::string> errors;
    r->Validate(errors);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("mesh \"wardrobe\" is not a shape"), std::string::npos) << errors[0];
    EXPECT_TRUE(r->parts().empty());
    EXPECT_EQ(log.Count("Ghost: mesh \"wardrobe\""), 1);
    r->parts();
    EXPECT_EQ(log.Count("Ghost: mesh \"wardrobe\""), 1) << "reported once, not every frame";
}

TEST(MeshRenderer, OnlyEnabledRenderersOfActiveObjectsAreDrawn) {
    TestRuntime tr(RenderFixtures());
    ASSERT_TRUE(tr->scenes().LoadSceneNow("Room"));
    auto enabled = [&tr] {
        size_t n = 0;
        // Null entries add nothing to the count.
        for (engine::MeshRenderer* r : tr->instances().Enabled<engine::MeshRenderer>()) n += r != nullptr;
        return n;
    };
    size_t all = enabled();
    EXPECT_EQ(all, 11u);
    tr->Find("Table")->SetActive(false);
    tr->Find("Lamp")->GetComponent<engine::MeshRenderer>()->setEnabled(false);
    // One is lost through its object and one through the component's own switch: 11 - 2 = 9.
    EXPECT_EQ(enabled(), all - 2);
    tr.rt().Destroy(tr->Find("Floor"));
    // A frame runs before the recount so that the destruction has taken effect.
    tr.Frames(1);
    EXPECT_EQ(enabled(), all - 3);
}

// Every triangle of a closed shape faces away from its middle, so back-face culling keeps
// the outside; planes and quads face the way their conventions say.
TEST(ShapeGeometry, TrianglesFaceOutwards) {
    using engine::MeshShape;
    for (MeshShape s : {MeshShape::Box, MeshShape::Cylinder, MeshShape::Sphere, MeshShape::Plane, MeshShape::Quad}) {
        SCOPED_TRACE(static_cast<int>(s));
        auto v = engine::gl::BuildShape(s);
        ASSERT_FALSE(v.empty());
        ASSERT_EQ(v.size() % 3, 0u);
        for (size_t i = 0; i < v.size(); i += 3) {
            // The cross product of two edges gives the side the winding faces. For shapes around
            // the origin, the triangle's own centre serves as the outward direction.
            glm::vec3 n = glm::cross(v[i + 1].position - v[i].position, v[i + 2].position - v[i].position);
            glm::vec3 centre = (v[i].position + v[i + 1].position + v[i + 2].position) / 3.0f;
            glm::vec3 outward = s == MeshShape::Plane ? glm::vec3(0, 1, 0) : s == MeshShape::Quad ? glm::vec3(0, 0, -1) : centre;
            EXPECT_GT(glm::dot(n, outward), 0) << "triangle " << i / 3;
            EXPECT_NEAR(glm::length(v[i].normal), 1, 1e-5f);
        }
    }
}

}  // namespace
