/*
 * Loads small JSON scenes through the engine's scene loader and checks the results: field values,
 * references, template instances, refusals and the switch from one scene to the next. A test
 * writes an assets folder with TempAssets, starts a TestRuntime on it and then asks for scenes by
 * name. Probe and Needy give the loader something to fill, the first with optional fields of many
 * kinds, the second with required references. Refusals are read from a LogCapture or an error
 * list, so the capture has to exist before the call that complains. The folder is declared before
 * the runtime and is therefore deleted after the runtime has gone.
 */
#include <gtest/gtest.h>

#include <fstream>

#include <nlohmann/json.hpp>

#include "engine/render/Light.h"
#include "engine/scene/Assets.h"
#include "engine/scene/Fields.h"
#include "engine/scene/Registry.h"
#include "tests/engine/TestRuntime.h"

namespace {
// Every kind of designer-set field, for the loader.
class Probe : public engine::Component {
public:
    // Shared by all instances and by all tests in the process, so a test that counts awakenings
    // has to reset it first.
    static inline int awakes = 0;
    // The initial values here differ from those that kGood gives object A, so a field the loader
    // passed over would show up in the checks.
    float speed = 1;
    int count = 0;
    bool flag = false;
    std::string label;
    glm::vec3 offset{0};
    glm::vec4 tint{1};
    engine::Handle<engine::GameObject> other;
    engine::Handle<engine::Light> lamp;
    std::vector<engine::Handle<engine::GameObject>> many;
    engine::AssetRef<engine::TemplateAsset> spawn;
    // Hands the visitor each member by its JSON key, so the loader can write into it directly. The
    // key is also what error messages quote, and a key in the JSON that is not visited here is
    // refused as unknown, as the "sped" case shows.
    void Fields(engine::FieldVisitor& v) override {
        v.Field("speed", speed);
        v.Field("count", count);
        v.Field("flag", flag);
        v.Field("label", label);
        v.Field("offset", offset);
        v.Field("tint", tint);
        v.Field("other", other);
        v.Field("lamp", lamp);
        v.Field("many", many);
        v.Field("spawn", spawn);
    }

protected:
    void Awake() override { ++awakes; }
};
// Ties the type to the text "Probe", which scenes and templates give as a component's "type".
REGISTER_COMPONENT(Probe);

// References it cannot work without.
class Needy : public engine::Component {
public:
    engine::Handle<engine::Light> lamp;
    engine::AssetRef<engine::TemplateAsset> spawn;
    // With engine::Required a reference left out of the scene refuses the whole scene with "lamp
    // is not set" or "spawn is not set". Probe has the same two kinds of reference without the
    // flag and loads without them.
    void Fields(engine::FieldVisitor& v) override {
        v.Field("lamp", lamp, engine::Required);
        v.Field("spawn", spawn, engine::Required);
    }
};
REGISTER_COMPONENT(Needy);

// A throwaway assets folder with a build list of the given scenes.
struct TempAssets {
    std::filesystem::path dir = TestRuntime::MakeTempDir();
    // The map is ordered by key, so the build list runs alphabetically whatever order the test
    // writes. Scenes "One" and "Two" get the indexes 0 and 1.
    explicit TempAssets(const std::map<std::string, std::string>& scenes,
                        const std::map<std::string, std::string>& templates = {}) {
        std::filesystem::create_directories(dir / "scenes");
        std::filesystem::create_directories(dir / "templates");
        std::string list;
        for (auto& [name, text] : scenes) {
            // The unnamed stream is closed at the end of the statement, so the text is on disk
            // before anything reads it.
            std::ofstream(dir / "scenes" / (name + ".json")) << text;
            // The comma goes before each entry but the first: for "Bad" and "Home" the list
            // becomes
            // {"name":"Bad","file":"scenes/Bad.json"},{"name":"Home","file":"scenes/Home.json"}.
            // Names go in unescaped, so they must be usable both in JSON text and as file names.
            list += std::string(list.empty() ? "" : ",") + "{\"name\":\"" + name + "\",\"file\":\"scenes/" + name + ".json\"}";
        }
        for (auto& [name, text] : templates) std::ofstream(dir / "templates" / (name + ".json")) << text;
        std::ofstream(dir / "build.json") << "{\"scenes\":[" << list << "]}";
    }
    ~TempAssets() { std::filesystem::remove_all(dir); }
};

// A refers to B, which stands later in the list, so references can only be resolved once the
// objects exist. The path "B/Lamp" is used twice, once for the Light on that object and once for
// the object itself. Three objects carry a Probe: A, Hidden and Keeper, with Hidden inactive.
const char* kGood = R"({"objects": [
  {"name": "A", "components": [{"type": "Probe", "speed": 2.5, "count": 3, "flag": true, "label": "hi",
     "offset": [1, 2, 3], "tint": "#FF000080", "other": "B", "lamp": "B/Lamp", "many": ["B", "B/Lamp"],
     "spawn": "Spawned"}]},
  {"name": "B", "children": [{"name": "Lamp", "components": [{"type": "Light", "enabled": false}]}]},
  {"name": "Hidden", "active": false, "components": [{"type": "Probe"}]},
  {"name": "Keeper", "components": [{"type": "Probe"}]}
]})";
// "Inner" is written without the root's name because a template's paths start below its own root,
// while scene paths start at the top-level objects.
const char* kSpawned = R"({"name": "Spawned", "components": [{"type": "Probe", "other": "Inner"}],
  "children": [{"name": "Inner"}]})";
}  // namespace

TEST(Scenes, DesignerFieldsAndReferencesAreSet) {
    TempAssets a({{"Good", kGood}}, {{"Spawned", kSpawned}});
    TestRuntime t(a.dir);
    // Probes woken by earlier tests are still in the count.
    Probe::awakes = 0;
    ASSERT_TRUE(t->scenes().LoadSceneNow("Good"));
    auto* p = t.Must("A")->GetComponent<Probe>();
    EXPECT_FLOAT_EQ(p->speed, 2.5f);
    EXPECT_EQ(p->count, 3);
    EXPECT_TRUE(p->flag);
    EXPECT_EQ(p->label, "hi");
    EXPECT_EQ(p->offset, glm::vec3(1, 2, 3));
    // The last two digits of "#FF000080" are the alpha: hexadecimal 80 is 128, and 128 / 255 is
    // about 0.502.
    EXPECT_NEAR(p->tint.a, 128 / 255.0f, 1e-6);
    EXPECT_EQ(p->other.get(), t->Find("B"));
    ASSERT_TRUE(p->lamp);
    // The Light is disabled in the JSON, so this shows that the handle leads to that very
    // component.
    EXPECT_FALSE(p->lamp->enabled());
    EXPECT_EQ(p->many.size(), 2u);
    // A and Keeper wake. Hidden does not, and neither does the Probe in the Spawned template,
    // which is only referred to so far; had loading made an instance of it, the count would be 3.
    EXPECT_EQ(Probe::awakes, 2) << "the inactive object is not woken";

    // A template instantiated at run time resolves its paths from its own root.
    auto* go = t->Instantiate(*p->spawn, {5, 0, 0}, glm::quat(1, 0, 0, 0));
    ASSERT_NE(go, nullptr);
    // The expected object is looked up from the instance's own transform, so a match found
    // elsewhere in the scene would not pass.
    EXPECT_EQ(go->GetComponent<Probe>()->other.get(), go->transform()->Find("Inner")->gameObject());
    EXPECT_EQ(go->transform()->position(), glm::vec3(5, 0, 0));
}

// Each case loads a good scene, asks for a faulty one, and then checks three things: the request
// is refused, the log tells the file and the reason, and the good scene is still the active one
// with its object in place.
TEST(Scenes, FaultyScenesAreRefusedWithWhereAndWhyAndTheGameStays) {
    struct Case {
        std::string text;
        const char* expected;
    };
    // Far deeper than the 64 levels the loader accepts. A parser that called itself once for each
    // bracket could run out of stack on it.
    const std::string deep = std::string(100000, '[') + std::string(100000, ']');
    // Expected texts are fragments found anywhere in a log message. The number cases differ in
    // where they fail: 1e39 is a valid double but above the largest float, about 3.4e38, so the
    // field refuses it; 1e999 does not fit a double either, so the parser refuses it. 4294967296
    // is 2 to the power 32, which would turn into 0 if it were cut to 32 bits, and so has to be
    // caught before narrowing.
    std::vector<Case> cases = {
        {R"({"objects": [{"name": "X", "components": [{"type": "Nope"}]}]})", "object \"X\": unknown component type \"Nope\""},
        {R"({"objects": [{"name": "X", "components": [{"type": "Probe", "sped": 1}]}]})", "unknown field \"sped\""},
        {R"({"objects": [{"name": "X", "components": [{"type": "Probe", "other": "Nowhere"}]}]})",
         "field \"other\": reference \"Nowhere\" points at nothing"},
        {R"({"objects": [{"name": "X", "components": [{"type": "Probe", "lamp": "X"}]}]})",
         "field \"lamp\": reference \"X\" has no Light"},
        {R"({"objects": [{"name": "X", "components": [{"type": "Probe", "speed": "fast"}]}]})",
         "field \"speed\": expected a number"},
        {R"({"objects": [{"name": "X", "children": [{"name": "Y", "components": [{"type": "Probe", "many": ["X", 3]}]}]}]})",
         "object \"X/Y\" component \"Probe\" field \"many\"[1]: expected the path of a scene object"},
        {R"({"objects": [{"name": "X", "components": [{"type": "Probe", "spawn": "../../etc/passwd"}]}]})", "is not a plain name"},
        {R"({"objects": [{"template": "Loop"}]})", "nested too deep"},
        {R"({"objects": [ {"name": "X", ]})", "malformed JSON"},
        {R"({"objects": [{"name": 5}]})", "\"name\" must be a text"},
        {R"({"objects": [{"name": "X", "components": [{"type": "AudioSource", "outputAudioMixerGroup": "Loud"}]}]})",
         "outputAudioMixerGroup \"Loud\" is none of Effects, Music, Ambience, Voice"},
        {R"({"objects": [{"name": "X", "components": [{"type": "Needy", "spawn": "Loop"}]}]})",
         "object \"X\" component \"Needy\": lamp is not set"},
        {R"({"objects": [{"name": "X", "children": [{"name": "Lamp", "components": [{"type": "Light"}]}],
             "components": [{"type": "Needy", "lamp": "X/Lamp"}]}]})",
         "object \"X\" component \"Needy\": spawn is not set"},
        {R"({"objects": [{"template": "Loop", "name": ["X"]}]})", "\"name\" must be a text"},
        {R"({"objects": [{"name": "X", "components": [{"type": "Probe", "junk": )" + deep + "}]}]}",
         "malformed JSON: nested deeper than 64 levels"},
        {R"({"objects": [{"template": "Deep"}]})", "templates/Deep.json: malformed JSON: nested deeper than 64 levels"},
        {R"({"objects": [{"name": "X", "components": [{"type": "Probe", "speed": 1e39}]}]})",
         "field \"speed\": number out of range"},
        {R"({"objects": [{"name": "X", "components": [{"type": "Probe", "speed": 1e999}]}]})", "malformed JSON"},
        {R"({"objects": [{"name": "X", "components": [{"type": "Probe", "count": 4294967296}]}]})",
         "field \"count\": whole number out of range"},
        {R"({"objects": [{"name": "X", "position": [-1e308, 0, 0]}]})",
         "field \"position\": expected a list of 3 numbers in range"},
        {R"({"objects": [{"name": "X", "components": [{"type": "Probe", "tint": [1, 1e300, 1]}]}]})",
         "field \"tint\": expected a colour"},
        {R"({"objects": [{"name": "X", "layer": 4294967296}]})", "unknown layer 4294967296"},
    };
    for (auto& c : cases) {
        // Cut to 120 characters because some cases hold 200000 brackets.
        SCOPED_TRACE(c.text.substr(0, 120));
        // Loop has itself as a child, so expanding it would never end without a depth limit. Deep
        // is well-formed JSON that breaks only the nesting limit, and it does so in a template
        // file instead of the scene.
        TempAssets a({{"Home", R"({"objects": [{"name": "HomeMarker"}]})"}, {"Bad", c.text}},
                     {{"Loop", R"({"name": "L", "children": [{"template": "Loop"}]})"},
                      {"Deep", R"({"name": "D", "junk": )" + deep + "}"}});
        TestRuntime t(a.dir);
        ASSERT_TRUE(t->scenes().LoadSceneNow("Home"));
        // Opened after Home has loaded, so the messages held come from the faulty scene.
        engine::LogCapture log;
        EXPECT_FALSE(t->scenes().LoadScene("Bad"));
        // An accepted scene is switched in at the end of a frame. Running one shows that the
        // refused scene was not queued after all.
        t.Frames(1);
        EXPECT_TRUE(log.Contains(c.expected)) << ::testing::PrintToString(log.Texts());
        EXPECT_TRUE(log.Contains("scenes/Bad.json")) << "the file is named";
        EXPECT_EQ(t->scenes().activeScene().name, "Home");
        EXPECT_NE(t->Find("HomeMarker"), nullptr);
    }
}

// "set" is keyed by object path inside the template, then component type, then field. Its
// references are scene paths: "B" here is the top-level object, not something below the template's
// root.
TEST(Scenes, AnInstanceSetsFieldsOfItsTemplatesComponentsWithScenePaths) {
    TempAssets a({{"Good", R"({"objects": [
        {"name": "B"},
        {"template": "Spawned", "name": "S", "set": {"Inner": {"Probe": {"speed": 4, "other": "B"}}}}]})"},
                  {"BadPath", R"({"objects": [{"template": "Spawned", "set": {"Nope": {"Probe": {}}}}]})"},
                  {"BadType", R"({"objects": [{"template": "Spawned", "set": {"Inner": {"Light": {}}}}]})"},
                  {"BadField", R"({"objects": [{"template": "Spawned", "set": {"Inner": {"Probe": {"sped": 1}}}}]})"},
                  {"NotInstance", R"({"objects": [{"name": "X", "set": {}}]})"}},
                 {{"Spawned", R"({"name": "Spawned", "children": [{"name": "Inner", "components": [{"type": "Probe"}]}]})"}});
    TestRuntime t(a.dir);
    ASSERT_TRUE(t->scenes().LoadSceneNow("Good"));
    // The instance's "name" replaces the template's, so the path starts with S and not with
    // Spawned.
    auto* p = t.Must("S/Inner")->GetComponent<Probe>();
    EXPECT_FLOAT_EQ(p->speed, 4);
    EXPECT_EQ(p->other.get(), t->Find("B"));
    struct Case {
        const char* scene;
        const char* expected;
    };
    for (auto c : std::vector<Case>{{"BadPath", "no object \"Nope\" in the template"},
                                    {"BadType", "no component \"Light\" there"},
                                    {"BadField", "unknown field \"sped\""},
                                    {"NotInstance", "\"set\" is for template instances"}}) {
        SCOPED_TRACE(c.scene);
        // A fresh list for each case, so a message from the case before cannot satisfy this one.
        std::vector<std::string> errors;
        EXPECT_FALSE(t->scenes().CheckScene(c.scene, errors));
        std::string all;
        for (auto& e : errors) all += e + "\n";
        EXPECT_NE(all.find(c.expected), std::string::npos) << all;
    }
}

TEST(Scenes, NamesOutsideTheBuildListAreRefused) {
    // The map type is spelled out because nested braces around a single pair of texts can be read
    // in more than one way.
    TempAssets a(std::map<std::string, std::string>{{"Home", R"({"objects": []})"}});
    TestRuntime t(a.dir);
    ASSERT_TRUE(t->scenes().LoadSceneNow("Home"));
    engine::LogCapture log;
    // A scene is asked for by its name in the build list, not by a path. "../scenes/Home" is
    // refused although such a file exists.
    for (std::string name : {"Nope", "../scenes/Home", "/etc/passwd", ""}) EXPECT_FALSE(t->scenes().LoadScene(name));
    // The list holds one scene, so index 7 is past its end.
    EXPECT_FALSE(t->scenes().LoadScene(7));
    EXPECT_TRUE(log.Contains("\"Nope\" is not in the build list"));
    EXPECT_EQ(t->scenes().activeScene().name, "Home");
}

TEST(Scenes, BuildListFilesOutsideTheAssetsAreRefused) {
    // The third path starts inside the folder and climbs out of it, the fourth has an empty part
    // in the middle, and the last names nothing.
    for (std::string file : {"/etc/passwd", "../scenes/Home.json", "scenes/../../x.json", "scenes//Home.json", ""}) {
        SCOPED_TRACE(file);
        TempAssets a(std::map<std::string, std::string>{{"Home", R"({"objects": []})"}});
        // Replaces the list TempAssets wrote. The extra pair of braces makes "scenes" an array
        // holding one object, and dump() takes care of the escaping.
        std::ofstream(a.dir / "build.json") << nlohmann::json{{"scenes", {{{"name", "Home"}, {"file", file}}}}}.dump();
        // Opened before the runtime is built, so complaints made during its start are held too.
        engine::LogCapture log;
        TestRuntime t(a.dir);
        EXPECT_TRUE(t->scenes().buildList().empty());
        EXPECT_TRUE(log.Contains("Build list: \"" + file + "\" is not a path inside the assets folders"))
            << ::testing::PrintToString(log.Texts());
    }
}

TEST(Scenes, LoadReplacesTheSceneButKeepsSurvivorsAndNotifies) {
    TempAssets a({{"One", kGood}, {"Two", R"({"objects": [{"name": "Fresh"}]})"}}, {{"Spawned", kSpawned}});
    TestRuntime t(a.dir);
    ASSERT_TRUE(t->scenes().LoadSceneNow("One"));
    engine::GameObject* keeper = t->Find("Keeper");
    t->DontDestroyOnLoad(keeper);
    // A handle turns false once its object is destroyed, whereas a plain pointer could not be
    // asked after the switch.
    engine::Handle<engine::GameObject> a1(t->Find("A"));
    std::vector<std::string> loaded;
    // Subscribed after "One" has loaded, so the list holds only what the second load announces.
    t->scenes().sceneLoaded.Subscribe([&](engine::Scene s, engine::LoadSceneMode) { loaded.push_back(s.name); });
    ASSERT_TRUE(t->scenes().LoadScene("Two"));
    EXPECT_TRUE(a1) << "the switch happens at the end of the frame";
    t.Frames(1);
    EXPECT_FALSE(a1);
    // Scene "Two" has no Keeper, and the pointer is unchanged: the object was carried over, not
    // made anew.
    EXPECT_EQ(t->Find("Keeper"), keeper);
    EXPECT_NE(t->Find("Fresh"), nullptr);
    EXPECT_EQ(loaded, std::vector<std::string>{"Two"});
    EXPECT_EQ(t->scenes().activeScene().buildIndex, 1);
}
