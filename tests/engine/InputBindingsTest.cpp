/*
 * Checks the path from a bindings document to the values a game reads. Documents go through
 * InputBindings::FromJson, or through Load from an assets folder, and either fill the bindings or
 * give a list of errors. Accepted bindings are handed to InputActions with SetBindings; the tests
 * then feed keys, mouse, touch and gamepad input and ask for presses and axis values. Presses and
 * mouse motion count for one frame, so those tests also have to end frames themselves.
 */
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "TestRuntime.h"
#include "engine/input/Input.h"
#include "engine/input/InputActions.h"
#include "engine/input/InputBindings.h"

using namespace engine;
using nlohmann::json;

namespace {

// A small document that is accepted as it stands, built afresh on each call so that a test can
// spoil its own copy. A missing name is an error, so an action or axis newly declared by the game
// needs an entry here too.
json Valid() {
    return json::parse(R"({
      "actions": {"GInteract": [{"key": "E"}], "ChangeItem": [{"key": "Q"}], "Attack": [{"mouseButton": 0}],
                  "AddDesktop": [{"touchButton": "AddDesktop"}], "Pause": [{"key": "Escape"}]},
      "axes": {"Horizontal": [{"positive": "D", "negative": "A"}], "Vertical": [{"stick": "Move", "axis": "y"}],
               "RotateHorizontal": [{"mouse": "x", "scale": 0.5}], "RotateVertical": [{"mouse": "y"}]}
    })");
}

}  // namespace

TEST(InputBindings, TheShippedFileHasEveryActionAndAxis) {
    TestRuntime tr(TestRuntime::GameAssets());
    InputBindings b;
    std::vector<std::string> errors;
    ASSERT_TRUE(InputBindings::Load(tr->assets(), b, errors)) << ::testing::PrintToString(errors);
    // Indexing with a name that has no entry yields an empty list, so a missing name and a name
    // without bindings fail the same check.
    for (auto& name : InputBindings::DeclaredActions()) EXPECT_FALSE(b.actions[name].empty()) << name;
    for (auto& name : InputBindings::DeclaredAxes()) EXPECT_FALSE(b.axes[name].empty()) << name;
}

// Each case spoils one thing in a valid document. Some values are picked for how they convert:
// 4294967297 is 2^32 + 1 and would become 1, a valid button, if it were narrowed to 32 bits before
// the range check, and 1e308 is a valid double that no float can hold. A dead zone of 1 would
// leave no stick travel to rescale.
TEST(InputBindings, ProblemsNameTheFileTheEntryAndWhatIsWrong) {
    struct Case {
        const char* what;
        std::function<void(json&)> spoil;
        // Only the beginning of the expected message, so the wording after it can change without
        // touching the table.
        std::string error;
    } cases[] = {
        {"missing action", [](json& j) { j["actions"].erase("Pause"); }, "input.json: actions.Pause: missing"},
        {"missing axis", [](json& j) { j["axes"].erase("RotateVertical"); }, "input.json: axes.RotateVertical: missing"},
        {"missing section", [](json& j) { j.erase("axes"); }, "input.json: axes: missing"},
        {"an action the game never reads", [](json& j) { j["actions"]["Jump"] = json::array(); },
         "input.json: actions.Jump: the game reads no such name"},
        {"an axis the game never reads", [](json& j) { j["axes"]["Strafe"] = json::array(); },
         "input.json: axes.Strafe: the game reads no such name"},
        {"unknown key", [](json& j) { j["actions"]["GInteract"][0]["key"] = "Ee"; },
         "input.json: actions.GInteract[0]: unknown key \"Ee\""},
        {"bad mouse button", [](json& j) { j["actions"]["Attack"][0]["mouseButton"] = 5; },
         "input.json: actions.Attack[0]: \"mouseButton\" must be 0 (left), 1 (right) or 2 (middle)"},
        {"mouse button beyond an int", [](json& j) { j["actions"]["Attack"][0]["mouseButton"] = 4294967297ull; },
         "input.json: actions.Attack[0]: \"mouseButton\" must be 0 (left), 1 (right) or 2 (middle)"},
        {"two sources in one binding", [](json& j) { j["actions"]["Pause"][0]["touchButton"] = "Pause"; },
         "input.json: actions.Pause[0]: a binding is an object with one of"},
        {"typo in a binding", [](json& j) { j["actions"]["Pause"][0] = {{"kee", "P"}}; },
         "input.json: actions.Pause[0]: unknown setting \"kee\""},
        {"not a list", [](json& j) { j["actions"]["ChangeItem"] = "Q"; },
         "input.json: actions.ChangeItem: must be a list of bindings"},
        {"bad mouse axis", [](json& j) { j["axes"]["RotateVertical"][0]["mouse"] = "z"; },
         "input.json: axes.RotateVertical[0]: the axis must be \"x\" or \"y\""},
        {"stick without axis", [](json& j) { j["axes"]["Vertical"][0].erase("axis"); },
         "input.json: axes.Vertical[0]: a stick binding needs \"axis\""},
        {"scale not a number", [](json& j) { j["axes"]["RotateHorizontal"][0]["scale"] = "fast"; },
         "input.json: axes.RotateHorizontal[0]: \"scale\" must be a number"},
        {"scale beyond any sensitivity", [](json& j) { j["axes"]["RotateHorizontal"][0]["scale"] = 1e308; },
         "input.json: axes.RotateHorizontal[0]: \"scale\" must be a number from -1000 to 1000"},
        {"axis without source", [](json& j) { j["axes"]["Horizontal"][0] = json::object(); },
         "input.json: axes.Horizontal[0]: a binding needs"},
        {"unknown section", [](json& j) { j["buttons"] = json::object(); },
         "input.json: document: unknown setting \"buttons\""},
        {"not an object", [](json& j) { j = json::array(); }, "input.json: document: must be an object"},
        {"unknown pad button", [](json& j) { j["actions"]["GInteract"][0] = {{"gamepadButton", "Z"}}; },
         "input.json: actions.GInteract[0]: \"gamepadButton\" must name a button"},
        {"unknown pad axis", [](json& j) { j["axes"]["Vertical"][0] = {{"gamepadAxis", "LeftZ"}}; },
         "input.json: axes.Vertical[0]: \"gamepadAxis\" must be LeftX"},
        {"trigger named as a button", [](json& j) { j["actions"]["Attack"][0] = {{"gamepadAxis", 7}}; },
         "input.json: actions.Attack[0]: \"gamepadAxis\" must be"},
        {"dead zone of the whole stick", [](json& j) { j["axes"]["Vertical"][0] = {{"gamepadAxis", "LeftY"}, {"deadZone", 1}}; },
         "input.json: axes.Vertical[0]: \"deadZone\" must be a number from 0"},
        {"per second as a word", [](json& j) { j["axes"]["RotateHorizontal"][0] = {{"gamepadAxis", "RightX"}, {"perSecond", "yes"}}; },
         "input.json: axes.RotateHorizontal[0]: \"perSecond\" must be true or false"},
    };
    for (auto& c : cases) {
        json doc = Valid();
        c.spoil(doc);
        InputBindings b;
        // A marker set beforehand: if a refused document cleared or replaced the bindings, this
        // entry would be gone.
        b.actions["kept"] = {};
        std::vector<std::string> errors;
        EXPECT_FALSE(InputBindings::FromJson(doc, "input.json", b, errors)) << c.what;
        // An assertion rather than an expectation, because errors[0] is read next and must exist.
        ASSERT_FALSE(errors.empty()) << c.what;
        // rfind with position 0 can match only at the very start, which makes this a "starts with"
        // test.
        EXPECT_EQ(errors[0].rfind(c.error, 0), 0u) << c.what << ": " << errors[0];
        EXPECT_TRUE(b.actions.count("kept")) << c.what << ": a refused file changes nothing";
    }
}

TEST(InputBindings, EveryProblemIsListedNotJustTheFirst) {
    // One fault in each section, a missing action and an unknown key. Exactly two errors means
    // that reading goes on after the first and reports neither of them twice.
    json doc = Valid();
    doc["actions"].erase("Attack");
    doc["axes"]["Horizontal"][0]["positive"] = "Nope";
    InputBindings b;
    std::vector<std::string> errors;
    EXPECT_FALSE(InputBindings::FromJson(doc, "input.json", b, errors));
    EXPECT_EQ(errors.size(), 2u) << ::testing::PrintToString(errors);
}

TEST(InputBindings, UnreadableFilesAreReported) {
    auto dir = TestRuntime::MakeTempDir();
    // The JSON breaks off after the colon. The temporary stream is closed at the end of this
    // statement, so the text is on disk before the runtime looks for it.
    std::ofstream(dir / "input.json") << "{ \"actions\": ";
    TestRuntime tr(dir);
    InputBindings b;
    std::vector<std::string> errors;
    EXPECT_FALSE(InputBindings::Load(tr->assets(), b, errors));
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("input.json: malformed JSON"), std::string::npos) << errors[0];
    std::filesystem::remove_all(dir);
}

// Binds a bare Input and InputActions without a runtime, so the tests decide what is fed and when
// a frame ends.
class BoundActions : public ::testing::Test {
protected:
    Input input;
    // Holds a pointer to input, which therefore has to be declared first: it is then built before
    // actions and destroyed after it.
    InputActions actions{&input};
    void SetUp() override {
        InputBindings b;
        std::vector<std::string> errors;
        json doc = Valid();
        // GInteract and Horizontal get a second source each, so the tests can reach one action by
        // key or touch and add a stick to a pair of keys.
        doc["actions"]["GInteract"].push_back({{"touchButton", "Interact"}});
        doc["axes"]["Horizontal"].push_back({{"stick", "Move"}, {"axis", "x"}});
        ASSERT_TRUE(InputBindings::FromJson(doc, "input.json", b, errors));
        actions.SetBindings(b);
    }
    // Both objects need the call, because presses enter through either: keys and mouse buttons
    // through input, touch buttons and script presses through actions.
    void EndFrame() {
        input.EndFrame();
        actions.EndFrame();
    }
};

TEST_F(BoundActions, PressesCountInTheirOwnFrameOnly) {
    struct Case {
        const char* what;
        std::function<void()> press;
        const char* action;
    } cases[] = {
        {"key", [&] { input.FeedKey(KeyCode::E, true); }, "GInteract"},
        {"mouse button", [&] { input.FeedMouseButton(0, true); }, "Attack"},
        {"touch button", [&] { actions.SetTouchButton("Interact", true); }, "GInteract"},
        {"script", [&] { actions.Press("Pause"); }, "Pause"},
    };
    for (auto& c : cases) {
        c.press();
        EXPECT_TRUE(actions.WasPressedThisFrame(c.action)) << c.what;
        // Guards against a press that counts for every action; no case touches the key bound to
        // ChangeItem.
        EXPECT_FALSE(actions.WasPressedThisFrame("ChangeItem")) << c.what;
        EndFrame();
        EXPECT_FALSE(actions.WasPressedThisFrame(c.action)) << c.what << ": held is not pressed again";
        // Everything is released whichever source the case used. GInteract is tested by key and
        // again by touch, so a key E left down could blur the later case. The second EndFrame
        // closes the frame of the release.
        input.FeedKey(KeyCode::E, false);
        input.FeedMouseButton(0, false);
        actions.SetTouchButton("Interact", false);
        EndFrame();
    }
}

// Follows one running sum: D gives 1, A takes it back to 0, and D with the stick's 0.5 would be
// 1.5 but is held at 1. With D released the stick alone gives 0.5, and the script's 0.25 makes
// 0.75. These fractions are exact in binary, so plain equality works.
TEST_F(BoundActions, AxesAddKeysSticksMouseAndScriptFeeding) {
    input.FeedKey(KeyCode::D, true);
    EXPECT_EQ(actions.GetAxisRaw("Horizontal"), 1);
    input.FeedKey(KeyCode::A, true);
    EXPECT_EQ(actions.GetAxisRaw("Horizontal"), 0);
    input.FeedKey(KeyCode::A, false);
    actions.SetTouchStick("Move", {0.5f, -0.25f});
    EXPECT_EQ(actions.GetAxisRaw("Horizontal"), 1) << "key and stick together stay within 1";
    EXPECT_EQ(actions.GetAxisRaw("Vertical"), -0.25f);
    input.FeedKey(KeyCode::D, false);
    EXPECT_EQ(actions.GetAxisRaw("Horizontal"), 0.5f);
    actions.SetAxis("Horizontal", 0.25f);
    EXPECT_EQ(actions.GetAxis("Horizontal"), 0.75f);

    input.FeedMousePosition({100, 100});  // where the pointer starts is not a move
    EXPECT_EQ(actions.GetAxis("RotateHorizontal"), 0);
    input.FeedMousePosition({130, 90});
    EXPECT_FLOAT_EQ(actions.GetAxis("RotateHorizontal"), 15);  // 30 units at scale 0.5, not limited
    // The pointer went from y 100 to 90; this binding sets no scale, so the motion comes through
    // unchanged.
    EXPECT_FLOAT_EQ(actions.GetAxis("RotateVertical"), -10);
    EndFrame();
    EXPECT_EQ(actions.GetAxis("RotateHorizontal"), 0) << "motion lasts one frame";
}

TEST(GamepadBindings, TheDeadZoneIsIgnoredTheRestIsRescaledAndLookTurnsPerSecond) {
    TestRuntime t(TestRuntime::GameAssets());
    InputBindings b;
    std::vector<std::string> errors;
    ASSERT_TRUE(InputBindings::Load(t->assets(), b, errors));
    t->actions().SetBindings(b);
    struct Case {
        float stick;
        float walk;
    };
    // Shipped: a 0.2 dead zone on the left stick, whose y points down.
    const Case cases[] = {{0.1f, 0}, {-0.2f, 0}, {-0.6f, 0.5f}, {-1, 1}, {1, -1}};
    // Values inside the dead zone, its edge included, give 0, and the rest is stretched to reach
    // 1: for -0.6 that is (0.6 - 0.2) / (1 - 0.2) = 0.5, with the sign turned because up is
    // negative on the stick.
    for (const Case& c : cases) {
        t->input().FeedGamepadAxis(engine::GamepadAxis::LeftY, c.stick);
        EXPECT_NEAR(t->actions().GetAxis("Vertical"), c.walk, 1e-5f) << c.stick;
    }
    // The stick stays fully to the right for both readings, so only the frame time differs between
    // them.
    t->input().FeedGamepadAxis(engine::GamepadAxis::RightX, 1);
    t->input().SetFrameTime(1.0f / 60);
    float at60 = t->actions().GetAxis("RotateHorizontal");
    t->input().SetFrameTime(1.0f / 30);
    EXPECT_NEAR(t->actions().GetAxis("RotateHorizontal"), 2 * at60, 1e-5f) << "a frame twice as long turns twice as far";
    // Without this, an axis stuck at 0 would pass the comparison above, as twice 0 is 0.
    EXPECT_GT(at60, 0);
}
