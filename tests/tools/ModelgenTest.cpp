/*
 * Runs the model tool as a separate process and judges it by its exit status, its messages and the
 * glTF file it leaves, mostly by reading that file back through engine::LoadModel. The fixture
 * gives a test a temporary directory where its recipes and results lie side by side. Small recipes
 * written here have answers known in advance for joints, clips, winding, normals and texture
 * coordinates. The recipes under assets/models are compared with the models the build has made, so
 * a build that is missing or out of date fails here too. Faulty recipes must give status 1, a
 * message naming the file and the field, and no model.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/render/ModelAsset.h"
#include "tests/engine/TestRuntime.h"
#include "tests/tools/ModelRecipes.h"

namespace {

const std::filesystem::path kRecipes = std::filesystem::path(BONKEROO_TEST_DIR) / "../assets/models";
// The build's textures sit beside its models.
const std::filesystem::path kBuiltTextures = std::filesystem::path(BONKEROO_BUILT_MODELS).parent_path() / "textures";

// Swaps the last two characters for ".R", so "Arm.L" gives "Arm.R". The ending is not looked at,
// so this is meant only for joints marked as mirrored, whose names are at least two characters
// long.
std::string Twin(const std::string& name) { return name.substr(0, name.size() - 2) + ".R"; }

// gtest constructs a new fixture object for each TEST_F, so no test sees another's files. The
// destructor also runs when an ASSERT leaves the test body early, and the directory goes with it.
class Modelgen : public ::testing::Test {
protected:
    std::filesystem::path dir = TestRuntime::MakeTempDir();
    ~Modelgen() override { std::filesystem::remove_all(dir); }
    // The stream is a temporary that is flushed and closed at the end of its statement, so the
    // tool finds the whole text when it opens the returned path. Writing the same name again
    // replaces the old text.
    std::filesystem::path Write(const std::string& name, const std::string& text) {
        std::ofstream(dir / name) << text;
        return dir / name;
    }
};

}  // namespace

TEST_F(Modelgen, ASmallBodyComesBackWithItsJointsPartsAndClips) {
    std::string messages;
    ASSERT_EQ(RunModelgen(Write("waver.json", kWaverRecipe), dir / "waver.gltf", messages), 0) << messages;
    engine::ModelAsset m;
    std::string error;
    ASSERT_TRUE(engine::LoadModel((dir / "waver.gltf").string(), "waver", m, error)) << error;

    // The recipe lists three joints; the fourth is the twin that "mirror" makes of Arm.L.
    ASSERT_EQ(m.joints.size(), 4u);
    const std::pair<const char*, const char*> joints[] = {{"Hips", ""}, {"Arm.L", "Hips"}, {"Arm.R", "Hips"}, {"Lid", "Hips"}};
    for (auto [name, parent] : joints) {
        int j = m.JointIndex(name);
        ASSERT_GE(j, 0) << name;
        const engine::ModelJoint& joint = m.joints[static_cast<size_t>(j)];
        // A root has a negative parent, which must not be used as an index, so it is compared as
        // an empty name.
        EXPECT_EQ(joint.parent < 0 ? "" : m.joints[static_cast<size_t>(joint.parent)].name, parent) << name;
    }
    // Back in the game's frame: the left arm hangs at -x, as the recipe put it.
    EXPECT_NEAR(m.joints[static_cast<size_t>(m.JointIndex("Arm.L"))].translation.x, -0.2f, 1e-6f);
    EXPECT_NEAR(m.joints[static_cast<size_t>(m.JointIndex("Lid"))].scale.y, 0.1f, 1e-6f);

    ASSERT_EQ(m.clips.size(), 2u);
    EXPECT_EQ(m.clips[0].name, "Wave");
    // The recipe's last Wave key is at 0.5, yet the clip must read back as 1; likewise Blink ends
    // its keys at 1 and must read back as 2.
    EXPECT_FLOAT_EQ(m.clips[0].length, 1) << "the last key, held, makes the clip as long as the recipe says";
    EXPECT_EQ(m.clips[0].channels.size(), 2u) << "the mirrored track waves the other arm";
    EXPECT_EQ(m.clips[1].name, "Blink");
    EXPECT_FLOAT_EQ(m.clips[1].length, 2);

    // Two materials, each colour baked into its triangles; nothing is drawn from the wrong side.
    int red = 0, blue = 0;
    // Pure red has a red component of 1 and pure blue has 0, so any cut between the two sorts the
    // corners.
    for (const engine::ModelVertex& v : m.vertices) (v.color.r > 0.5f ? red : blue)++;
    EXPECT_GT(red, 0);
    EXPECT_GT(blue, 0);
    EXPECT_EQ(m.vertices.size() % 3, 0u);
    // Vertices come as a plain list with no index, three in a row to a triangle, which is why the
    // count must divide by three first.
    for (size_t i = 0; i < m.vertices.size(); i += 3) {
        const engine::ModelVertex *a = &m.vertices[i], *b = a + 1, *c = a + 2;
        // Mirroring positions and normals across x without also swapping two corners reverses this
        // cross product against the normal, so a positive dot product shows that mirror and
        // winding were handled together.
        glm::vec3 facing = glm::cross(b->position - a->position, c->position - a->position);
        EXPECT_GT(glm::dot(facing, a->normal), 0) << "triangle " << i / 3;
    }
}

TEST_F(Modelgen, ATexturedMaterialTravelsInTheModelAndEachShapeWearsItTheRightWayRound) {
    // A picture whose left half is dark and right half light, as painted (left to right).
    std::ofstream(dir / "halves.json") << R"({"size": 8, "seed": 1, "steps": [
        {"op": "fill", "color": "#ffffff"}, {"op": "rect", "x": 0, "y": 0, "w": 4, "h": 8, "color": "#000000"}]})";
    // The picture must exist before the model tool runs. No texture directory is passed to
    // RunModelgen below, so the tool looks for halves.png beside the recipe.
    std::string command = std::string("\"") + BONKEROO_TEXGEN + "\" \"" + (dir / "halves.json").string() + "\" \"" +
                          (dir / "halves.png").string() + "\"";
    ASSERT_EQ(std::system(command.c_str()), 0);
    std::string messages;
    // The shapes stand at heights 0, 2 and 4 so that the loop below can tell them apart by
    // position alone.
    auto recipe = Write("printed.json", R"({
      "materials": [{"name": "plain", "color": "#FF0000"}, {"name": "printed", "texture": "halves"}],
      "joints": [{"name": "Hips"}],
      "parts": [{"shape": "box", "joint": "Hips", "material": "printed"},
                {"shape": "sphere", "joint": "Hips", "material": "printed", "position": [0, 2, 0], "uv": [2, 1]},
                {"shape": "box", "joint": "Hips", "material": "plain", "position": [0, 4, 0]}]})");
    ASSERT_EQ(RunModelgen(recipe, dir / "printed.gltf", messages), 0) << messages;
    engine::ModelAsset m;
    std::string error;
    ASSERT_TRUE(engine::LoadModel((dir / "printed.gltf").string(), "printed", m, error)) << error;
    ASSERT_EQ(m.images.size(), 1u);
    EXPECT_EQ(m.images[0].width, 8);
    EXPECT_EQ(m.images[0].rgba[0], 0) << "the picture's top-left texel, dark";
    ASSERT_EQ(m.surfaces.size(), 2u) << "one run of triangles for the picture, one for the plain colour";

    // Seen from in front (+z, the viewer's right at -x), the box's front shows the picture's left
    // half on the viewer's left; the sphere's front is the middle of the picture, twice round.
    const engine::ModelSurface* printed = m.surfaces[0].image == 0 ? &m.surfaces[0] : &m.surfaces[1];
    // Counts the corners that were really compared; without it the loop would pass if its filters
    // matched nothing.
    int checked = 0;
    for (uint32_t i = printed->first; i < printed->first + printed->count; ++i) {
        const engine::ModelVertex& v = m.vertices[i];
        // Only the textured box and the sphere at height 2 are in this surface, so a height below
        // 1 means the box.
        bool box = v.position.y < 1;
        if (box && v.normal.z > 0.9f) {
            // The box reaches from -0.5 to 0.5: at x = 0.5, the viewer's left, u is 0, and at x =
            // -0.5 it is 1. Likewise the top edge at y = 0.5 has v = 0.
            EXPECT_NEAR(v.uv.x, 0.5f - v.position.x, 1e-5f) << "box front at x " << v.position.x;
            EXPECT_NEAR(v.uv.y, 0.5f - v.position.y, 1e-5f) << "v runs down from the picture's top";
            ++checked;
        }
        // Picks the corners on the sphere's front line, facing the viewer. With "uv": [2, 1] u
        // runs from 0 to 2 round the ball, so halfway is 1.
        if (!box && std::abs(v.position.x) < 1e-4f && v.position.z > 0.45f) {
            EXPECT_NEAR(v.uv.x, 1.0f, 1e-4f) << "the front is halfway round, twice over";
            ++checked;
        }
    }
    EXPECT_GT(checked, 4);
}

// Both balls have the same shape and differ only in "smooth", so any difference in their normals
// comes from that field.
TEST_F(Modelgen, ASmoothPartShadesRoundAndAFlatOneShowsItsFaces) {
    // Two squashed balls, a head's shape: the smooth one across x = -1, the flat one across x = 1.
    const char* recipe = R"({"materials": [{"name": "skin"}], "joints": [{"name": "Head"}], "parts": [
        {"shape": "sphere", "joint": "Head", "material": "skin", "segments": 10, "smooth": true,
         "position": [-1, 0, 0], "scale": [0.18, 0.23, 0.21]},
        {"shape": "sphere", "joint": "Head", "material": "skin", "segments": 10, "position": [1, 0, 0], "scale": [0.18, 0.23, 0.21]}]})";
    std::string messages;
    ASSERT_EQ(RunModelgen(Write("heads.json", recipe), dir / "heads.gltf", messages), 0) << messages;
    engine::ModelAsset m;
    std::string error;
    ASSERT_TRUE(engine::LoadModel((dir / "heads.gltf").string(), "heads", m, error)) << error;
    int smoothCorners = 0, flatCorners = 0;
    for (size_t i = 0; i < m.vertices.size(); i += 3) {
        const engine::ModelVertex* t = &m.vertices[i];
        // The face's own normal, worked out from the corners rather than taken from the file.
        glm::vec3 face = glm::normalize(glm::cross(t[1].position - t[0].position, t[2].position - t[0].position));
        // The balls lie a whole unit to either side of x = 0 and are far smaller than that, so one
        // corner decides for the whole triangle.
        bool smooth = t[0].position.x < 0;
        for (int k = 0; k < 3; ++k) {
            // Round a squashed ball the true normal at a point is its position divided by the squares of the radii.
            glm::vec3 p = t[k].position - glm::vec3(smooth ? -1 : 1, 0, 0);
            // The radii are half the recipe's scales, as the unscaled ball is one unit across:
            // 0.18, 0.23 and 0.21 give 0.09, 0.115 and 0.105.
            glm::vec3 round = glm::normalize(p / (glm::vec3(0.09f, 0.115f, 0.105f) * glm::vec3(0.09f, 0.115f, 0.105f)));
            if (smooth) {
                // A mean of flat faces only comes near the true curve, so up to 20 degrees is
                // allowed, a cosine of about 0.94.
                EXPECT_GT(glm::dot(t[k].normal, round), std::cos(glm::radians(20.0f))) << "corner " << i + k;
                ++smoothCorners;
            } else {
                // A cosine of 0.9999 leaves less than one degree, room for rounding only.
                EXPECT_GT(glm::dot(t[k].normal, face), 0.9999f) << "corner " << i + k;
                ++flatCorners;
            }
        }
    }
    // Smoothing may change normals but must not add or drop triangles.
    EXPECT_EQ(smoothCorners, flatCorners);
    EXPECT_GT(smoothCorners, 0);
}

// The output names differ between the runs and from the build's, so the bytes must not depend on
// where the model is written, nor on anything else that changes from run to run.
TEST_F(Modelgen, EveryRecipeBuildsToTheSameBytesEachTime) {
    int recipes = 0;
    for (auto& entry : std::filesystem::directory_iterator(kRecipes)) {
        if (entry.path().extension() != ".json") continue;
        ++recipes;
        SCOPED_TRACE(entry.path().filename().string());
        std::string messages;
        // ASSERT stops at the first recipe that fails to build, as there would be no file to
        // compare.
        ASSERT_EQ(RunModelgen(entry.path(), dir / "first.gltf", messages, kBuiltTextures), 0) << messages;
        ASSERT_EQ(RunModelgen(entry.path(), dir / "second.gltf", messages, kBuiltTextures), 0) << messages;
        std::string first = ReadBytes(dir / "first.gltf");
        // ReadBytes gives an empty string for a file it cannot open, so two missing files would
        // otherwise count as equal.
        EXPECT_FALSE(first.empty());
        EXPECT_EQ(first, ReadBytes(dir / "second.gltf"));
        auto built = std::filesystem::path(BONKEROO_BUILT_MODELS) / (entry.path().stem().string() + ".gltf");
        EXPECT_EQ(first, ReadBytes(built)) << "the build's copy differs from a fresh one";
    }
    // A directory without recipes would skip the loop and pass without testing anything.
    EXPECT_GT(recipes, 0);
}

// Does not run the tool: it reads each recipe as plain JSON and compares it with the model the
// build made from it.
TEST_F(Modelgen, EveryRecipesJointsAndClipsSurviveTheTrip) {
    for (auto& entry : std::filesystem::directory_iterator(kRecipes)) {
        if (entry.path().extension() != ".json") continue;
        std::string name = entry.path().stem().string();
        SCOPED_TRACE(name);
        nlohmann::json recipe = nlohmann::json::parse(ReadBytes(entry.path()));
        engine::ModelAsset m;
        std::string error;
        ASSERT_TRUE(engine::LoadModel((std::filesystem::path(BONKEROO_BUILT_MODELS) / (name + ".gltf")).string(), name, m,
                                      error))
            << error;
        // The engine has its own limit on joints, separate from the 255 at which the writer gives
        // up.
        EXPECT_LE(m.joints.size(), static_cast<size_t>(engine::ModelAsset::kMaxJoints));
        // The default empty array lets a recipe leave "joints" out.
        for (auto& j : recipe.value("joints", nlohmann::json::array())) {
            std::string joint = j["name"];
            EXPECT_GE(m.JointIndex(joint), 0) << joint;
            // A mirrored joint appears once in the recipe but must be found under both names in
            // the model.
            if (j.value("mirror", false)) EXPECT_GE(m.JointIndex(Twin(joint)), 0) << Twin(joint);
        }
        ASSERT_EQ(m.clips.size(), recipe.value("clips", nlohmann::json::array()).size());
        // If "clips" is absent, operator[] on this non-const object adds a null, and looping over
        // null does nothing.
        for (auto& c : recipe["clips"]) {
            const engine::ModelClip* clip = m.Clip(c["name"]);
            ASSERT_NE(clip, nullptr) << c["name"];
            EXPECT_NEAR(clip->length, c["length"].get<float>(), 1e-5f) << c["name"];
        }
    }
}

TEST_F(Modelgen, AFaultyRecipeIsRefusedNamingTheFileAndTheField) {
    // The members have no braces round them, so a case can wrap them and add the one mistake it is
    // about.
    const std::string body = R"("materials": [{"name": "red"}], "joints": [{"name": "Hips"}, {"name": "Arm.L", "parent": "Hips"}])";
    const std::string box = R"({"shape": "box", "joint": "Hips", "material": "red"})";
    const struct {
        // `says` needs to be only a part of the message, so the wording after the field's name can
        // change without breaking a case.
        std::string recipe, says;
    } cases[] = {
        {R"({"materials": [], "joints": [], "parts": []})", "joints: a model needs at least one joint"},
        {"{" + body + R"(, "parts": [], "colour": 1})", "colour: unknown field"},
        {"{" + body + R"(, "parts": [{"shape": "cube", "joint": "Hips", "material": "red"}]})", "parts[0].shape: \"cube\""},
        {"{" + body + R"(, "parts": [{"shape": "box", "joint": "Hip", "material": "red"}]})", "parts[0].joint: no joint \"Hip\""},
        {"{" + body + R"(, "parts": [{"shape": "box", "joint": "Hips", "material": "green"}]})", "parts[0].material: no material"},
        {"{" + body + R"(, "parts": [{"shape": "lathe", "joint": "Hips", "material": "red"}]})", "parts[0].points"},
        {"{" + body + R"(, "parts": [{"shape": "box", "joint": "Hips", "material": "red", "segments": 2}]})", "parts[0].segments"},
        {R"({"materials": [{"name": "red", "color": "#GG0000"}], "joints": [{"name": "Hips"}], "parts": []})", "materials[0].color"},
        {R"({"materials": [], "joints": [{"name": "Hips"}, {"name": "Arm", "parent": "Hips", "mirror": true}], "parts": []})",
         "joints[1].mirror"},
        {R"({"materials": [], "joints": [{"name": "Hips"}, {"name": "Tail"}], "parts": []})", "joints[1].parent"},
        {R"({"materials": [], "joints": [{"name": "Hips"}, {"name": "Hips", "parent": "Hips"}], "parts": []})",
         "joints[1].name: \"Hips\" is taken"},
        {"{" + body + ", \"parts\": [" + box + R"(], "clips": [{"name": "Wave", "length": 1, "tracks": [
            {"joint": "Arm.L", "path": "rotation", "keys": [[0, 0, 0, 0], [1.5, 0, 0, 90]]}]}]})",
         "clips[0].tracks[0].keys: a key at 1.5"},
        {"{" + body + ", \"parts\": [" + box + R"(], "clips": [{"name": "Wave", "length": 1, "tracks": [
            {"joint": "Arm.L", "path": "rotation", "keys": [[0.5, 0, 0, 0], [0.2, 0, 0, 90]]}]}]})",
         "clips[0].tracks[0].keys: keys must be in time order"},
        {"{" + body + ", \"parts\": [" + box + R"(], "clips": [{"name": "Wave", "length": 1, "tracks": [
            {"joint": "Arm.L", "path": "twist", "keys": [[0, 0, 0, 0]]}]}]})",
         "clips[0].tracks[0].path: \"twist\""},
        {"{" + body + ", \"parts\": [" + box + R"(], "clips": [{"name": "Wave", "tracks": []}]})", "clips[0].length: is missing"},
        {"{" + body + ", \"parts\": [" + box + R"(], "clips": [{"name": "Wave", "length": 1, "base": "Sit", "tracks": []}]})",
         "clips[0].base: no earlier clip \"Sit\""},
        {R"({"include": "nobody", "parts": []})", "include:"},
        {"{" + body + R"(, "parts": [], "remove": ["bun"]})", "remove:"},
        {"{" + body + R"(, "parts": []})", "the recipe makes no triangles"},
        {"{" + body + R"(, "parts": [{"shape": "box", "joint": "Hips", "material": "red", "uv": [0, 1]}]})", "parts[0].uv"},
        {R"({"materials": [{"name": "red", "texture": "nowhere"}], "joints": [{"name": "Hips"}], "parts": [)" + box + "]}",
         "texture \"nowhere\": no picture"},
        {"{ not json", "is not JSON"},
    };
    // Uses EXPECT throughout, so one failing case does not hide the rest, and the trace prints the
    // recipe at fault.
    for (auto& c : cases) {
        SCOPED_TRACE(c.recipe);
        auto recipe = Write("faulty.json", c.recipe);
        std::string messages;
        EXPECT_EQ(RunModelgen(recipe, dir / "faulty.gltf", messages), 1);
        EXPECT_NE(messages.find(recipe.string()), std::string::npos) << messages;
        EXPECT_NE(messages.find(c.says), std::string::npos) << messages;
        // The cases share one output name, so a model left by an earlier case would make the later
        // ones fail here as well.
        EXPECT_FALSE(std::filesystem::exists(dir / "faulty.gltf"));
    }
}
