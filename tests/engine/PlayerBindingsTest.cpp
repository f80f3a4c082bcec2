/*
 * Checks how a player's control changes are made, saved and read back. Rebind edits a copy of the
 * default bindings, Save writes the entries that differ from the defaults, and Load lays the file
 * over whatever defaults it is given. Further tests cover files that cannot be used, saves that
 * fail partway, and the walking axes read through Input and InputActions. The fixture supplies the
 * game's real defaults, a temporary directory and a log capture.
 */
#include <algorithm>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "FailingStoreFiles.h"
#include "TestRuntime.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/input/InputActions.h"
#include "engine/input/PlayerBindings.h"
#include "engine/input/Rebinding.h"

using namespace engine;
using nlohmann::json;

namespace engine {
// GoogleTest finds PrintTo through the namespace of the argument's type, so these overloads have
// to be in engine to turn up in failure messages.
void PrintTo(const ActionSource& s, std::ostream* os) {
    *os << "{kind " << static_cast<int>(s.kind) << " key " << KeyName(s.key) << " mouse " << s.mouseButton << " pad "
        << GamepadButtonName(s.padButton) << GamepadAxisName(s.padAxis) << "}";
}
void PrintTo(const BindingSlot& s, std::ostream* os) { *os << s.name << " " << s.direction << " " << static_cast<int>(s.device); }
}  // namespace engine

namespace {
class PlayerBindingsTest : public ::testing::Test {
protected:
    std::filesystem::path dir = TestRuntime::MakeTempDir();
    std::filesystem::path file = PlayerBindings::FileIn(dir);
    InputBindings defaults;
    LogCapture log;
    // The defaults come from the game's own assets through a runtime that lives only for this
    // call. The expected controls in the tests below therefore depend on what those assets bind.
    void SetUp() override {
        TestRuntime tr(TestRuntime::GameAssets());
        std::vector<std::string> errors;
        ASSERT_TRUE(InputBindings::Load(tr->assets(), defaults, errors));
    }
    void TearDown() override { std::filesystem::remove_all(dir); }

    // Sets the kind and the one field that goes with it, and leaves the others at their defaults.
    // The three helpers after it work the same way.
    static ActionSource Key(KeyCode k) {
        ActionSource s;
        s.kind = ActionSource::Kind::Key;
        s.key = k;
        return s;
    }
    static ActionSource Mouse(int button) {
        ActionSource s;
        s.kind = ActionSource::Kind::MouseButton;
        s.mouseButton = button;
        return s;
    }
    static ActionSource Pad(GamepadButton b) {
        ActionSource s;
        s.kind = ActionSource::Kind::GamepadButton;
        s.padButton = b;
        return s;
    }
    static ActionSource Trigger(GamepadAxis a) {
        ActionSource s;
        s.kind = ActionSource::Kind::GamepadAxis;
        s.padAxis = a;
        return s;
    }
    // The direction picks one side of an axis, 1 or -1. Plain actions use 0.
    static BindingSlot Keys(const char* name, int direction = 0) { return {name, direction, InputDevice::KeyboardMouse}; }
    static BindingSlot PadSlot(const char* name) { return {name, 0, InputDevice::Gamepad}; }
    // The slots handed to Rebind as possible holders of a control. Touch bindings are not among
    // them.
    static std::vector<BindingSlot> AllSlots() {
        return {Keys("GInteract"),  Keys("ChangeItem"),    Keys("Attack"),        Keys("Pause"),
                Keys("Vertical", 1), Keys("Vertical", -1), Keys("Horizontal", -1), Keys("Horizontal", 1),
                PadSlot("GInteract"), PadSlot("ChangeItem"), PadSlot("Attack"),   PadSlot("Pause")};
    }
};
}  // namespace

// Runs each case on a fresh copy of the defaults, checks the slot that gained the control and the
// one that lost it, then saves and reloads the result.
TEST_F(PlayerBindingsTest, ARebindTakesTheControlFromWhoeverHadItAndSwapsWhenThatLeavesThemNothing) {
    using V = std::vector<ActionSource>;
    struct Case {
        const char* what;
        BindingSlot slot;
        ActionSource control;
        V expected;
        // Empty when no other slot had the control, or when the rebind was refused.
        std::optional<BindingSlot> takenFrom;
        V takenFromNow;
        // Controls of the slot that are to stay beside the new one. Left empty, the new control
        // replaces all the slot had.
        V kept = {};
    };
    // In the swapped case, Q is the only key of ChangeItem, so that slot receives the E which
    // GInteract gives up. Taking W from walking forward needs no swap, because the up arrow
    // remains. A control of a kind the slot does not accept changes nothing.
    const Case cases[] = {
        {"a free key", Keys("GInteract"), Key(KeyCode::F), V{Key(KeyCode::F)}, std::nullopt, {}},
        {"another action's only key: swapped", Keys("GInteract"), Key(KeyCode::Q), V{Key(KeyCode::Q)}, Keys("ChangeItem"),
         V{Key(KeyCode::E)}},
        {"a key for the mouse button's action", Keys("Attack"), Key(KeyCode::E), V{Key(KeyCode::E)}, Keys("GInteract"),
         V{Mouse(0)}},
        {"a walking key", Keys("GInteract"), Key(KeyCode::W), V{Key(KeyCode::W)}, Keys("Vertical", 1),
         V{Key(KeyCode::UpArrow)}},
        {"walking keys take keys only: no mouse button", Keys("Vertical", 1), Mouse(1),
         V{Key(KeyCode::W), Key(KeyCode::UpArrow)}, std::nullopt, {}},
        {"the other direction keeps its arrow", Keys("Horizontal", 1), Key(KeyCode::A), V{Key(KeyCode::A)},
         Keys("Horizontal", -1), V{Key(KeyCode::LeftArrow)}},
        {"a kept key stays beside the new one", Keys("Pause"), Key(KeyCode::P), V{Key(KeyCode::Escape), Key(KeyCode::P)},
         std::nullopt, {}, V{Key(KeyCode::Escape)}},
        {"a pad button from a row that has more", PadSlot("GInteract"), Pad(GamepadButton::Y), V{Pad(GamepadButton::Y)},
         PadSlot("ChangeItem"), V{Pad(GamepadButton::LeftShoulder), Pad(GamepadButton::RightShoulder)}},
        {"a trigger", PadSlot("GInteract"), Trigger(GamepadAxis::RightTrigger), V{Trigger(GamepadAxis::RightTrigger)},
         PadSlot("Attack"), V{Pad(GamepadButton::X)}},
        {"a key is not a pad control", PadSlot("Pause"), Key(KeyCode::P), V{Pad(GamepadButton::Start)}, std::nullopt, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        InputBindings b = defaults;
        Rebound r = Rebind(b, c.slot, c.control, AllSlots(), c.kept);
        EXPECT_EQ(SlotControls(b, c.slot), c.expected);
        EXPECT_EQ(r.takenFrom, c.takenFrom);
        if (c.takenFrom) {
            EXPECT_EQ(SlotControls(b, *c.takenFrom), c.takenFromNow);
        }
        for (const BindingSlot& other : AllSlots())
            for (const ActionSource& s : SlotControls(b, other))
                EXPECT_FALSE(other != c.slot && s == c.control) << other.name << " still has it";
        // The action holds one binding more than its keyboard and pad slots show, and that one has
        // to survive every rebind.
        EXPECT_EQ(b.actions["GInteract"].size() - SlotControls(b, Keys("GInteract")).size() -
                      SlotControls(b, PadSlot("GInteract")).size(),
                  1u)
            << "the touch button is never touched";

        // What is saved is what is read back, over the same defaults.
        ASSERT_TRUE(PlayerBindings::Save(defaults, b, file));
        InputBindings read = PlayerBindings::Load(defaults, file);
        // Actions and axes are both compared, because a case may change either: walking keys sit
        // in the axes, the other controls in the actions.
        EXPECT_EQ(read.actions, b.actions);
        EXPECT_EQ(read.axes, b.axes);
    }
}

TEST_F(PlayerBindingsTest, OnlyChangedEntriesAreWrittenSoLaterDefaultsStillReachTheRest) {
    InputBindings mine = defaults;
    Rebind(mine, Keys("GInteract"), Key(KeyCode::F), AllSlots());
    ASSERT_TRUE(PlayerBindings::Save(defaults, mine, file));
    std::ifstream in(file);
    json written = json::parse(in);
    // F was free, so no other slot had to give way and a single action differs from the defaults.
    EXPECT_EQ(written["actions"].size(), 1u) << written.dump();
    EXPECT_TRUE(written["actions"].contains("GInteract"));
    EXPECT_TRUE(written["axes"].empty());

    // Stands for defaults that changed after the player's file was written: ChangeItem is now on
    // R. The file says nothing about ChangeItem, so R must come through, while F still holds for
    // GInteract.
    InputBindings newer = defaults;
    Rebind(newer, Keys("ChangeItem"), Key(KeyCode::R), AllSlots());
    InputBindings read = PlayerBindings::Load(newer, file);
    EXPECT_EQ(SlotControls(read, Keys("GInteract")), std::vector{Key(KeyCode::F)});
    EXPECT_EQ(SlotControls(read, Keys("ChangeItem")), std::vector{Key(KeyCode::R)}) << "a default the player left alone";
    EXPECT_EQ(PlayerBindings::Load(defaults, dir / "none.json").actions, defaults.actions) << "no file, no change";
}

// Whatever is wrong with the file, Load returns the plain defaults, logs the reason and moves the
// file aside under a new name.
TEST_F(PlayerBindingsTest, AWrongOrDamagedFileCountsForNothingSaysWhyAndIsKeptBeside) {
    struct Case {
        const char* what;
        std::string text;
        const char* reason;
    };
    // One bad entry rejects the whole file: in the case with a good and a bad entry, even the
    // valid F for GInteract is dropped. The text that is too big is 2 << 20 spaces, or 2097152
    // bytes.
    const Case cases[] = {
        {"cut short", R"({"actions": {"GInteract": [{"key": "F"}])", "bindings.json: malformed JSON"},
        {"not an object", "[1, 2]", "bindings.json: document: must be an object"},
        {"a name the game never reads", R"({"actions": {"Jump": [{"key": "F"}]}})",
         "bindings.json: actions.Jump: the game reads no such name"},
        {"an unknown key", R"({"actions": {"GInteract": [{"key": "Ff"}]}})",
         "bindings.json: actions.GInteract[0]: unknown key \"Ff\""},
        {"one good entry and one bad", R"({"actions": {"GInteract": [{"key": "F"}], "Pause": 3}})",
         "bindings.json: actions.Pause: must be a list of bindings"},
        {"too big", std::string(2 << 20, ' '), "bindings.json: larger than"},
    };
    // Returns the contents of the files moved aside so far, in no particular order. They are read
    // in binary, so that they can be compared with the text that was written.
    auto setAside = [&] {
        std::vector<std::string> texts;
        for (const auto& entry : std::filesystem::directory_iterator(dir))
            if (entry.path().filename().string().starts_with("bindings.json.damaged-")) {
                std::ifstream in(entry.path(), std::ios::binary);
                texts.emplace_back(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
            }
        return texts;
    };
    // Counts across the cases, because the directory is not emptied between them. A name used
    // twice would leave fewer files than cases.
    size_t kept = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::ofstream(file, std::ios::trunc) << c.text;
        log.Clear();
        InputBindings read = PlayerBindings::Load(defaults, file);
        EXPECT_EQ(read.actions, defaults.actions);
        EXPECT_EQ(read.axes, defaults.axes);
        // The reason is matched only up to where the case's text ends, so the message may go on
        // with details such as the size limit.
        EXPECT_TRUE(log.Contains(std::string("Player bindings in ") + file.string() + " are not used (" + c.reason))
            << ::testing::PrintToString(log.Texts());
        EXPECT_TRUE(log.Contains("; kept as " + file.string() + ".damaged-"));
        EXPECT_TRUE(log.Contains("playing with the default bindings"));
        EXPECT_FALSE(std::filesystem::exists(file)) << "the next save starts a new file";
        const std::vector<std::string> texts = setAside();
        ASSERT_EQ(texts.size(), ++kept) << "each damaged file is kept, none overwritten";
        EXPECT_NE(std::find(texts.begin(), texts.end(), c.text), texts.end());
    }
    // The last case has already moved the file away, and removing a missing path is no error. A
    // directory then takes its place.
    std::filesystem::remove(file);
    std::filesystem::create_directory(file);
    log.Clear();
    EXPECT_EQ(PlayerBindings::Load(defaults, file).actions, defaults.actions);
    EXPECT_TRUE(log.Contains("bindings.json: not a file")) << ::testing::PrintToString(log.Texts());
    EXPECT_TRUE(std::filesystem::is_directory(file)) << "only a file is moved aside";
}

TEST_F(PlayerBindingsTest, AFailedSaveLeavesTheOldFileAsItWas) {
    InputBindings mine = defaults;
    Rebind(mine, Keys("GInteract"), Key(KeyCode::F), AllSlots());
    ASSERT_TRUE(PlayerBindings::Save(defaults, mine, file));
    // This change exists only in memory. The file still says F, which tells the old contents from
    // the new ones below.
    Rebind(mine, Keys("GInteract"), Key(KeyCode::G), AllSlots());
    // Creating, writing, syncing, closing or renaming the new file fails.
    for (int failAt = 1; failAt <= 5; ++failAt) {
        SCOPED_TRACE(failAt);
        auto files = std::make_shared<FailingStoreFiles>();
        files->failAt = failAt;
        log.Clear();
        EXPECT_FALSE(PlayerBindings::Save(defaults, mine, file, files));
        EXPECT_TRUE(log.Contains("Could not save the player bindings to " + file.string())) << ::testing::PrintToString(log.Texts());
        // Reading F back, and not G, shows that the failed save left the earlier file in place and
        // readable.
        EXPECT_EQ(SlotControls(PlayerBindings::Load(defaults, file), Keys("GInteract")), std::vector{Key(KeyCode::F)});
    }
}

TEST_F(PlayerBindingsTest, TheRuntimesOwnWalkingAxesFollowTheRebindings) {
    Input input;
    // Holds a pointer to the input, which is declared first and so outlives it.
    InputActions actions{&input};
    InputBindings mine = defaults;
    Rebind(mine, Keys("Vertical", 1), Key(KeyCode::I), AllSlots());
    actions.SetBindings(mine);
    struct Case {
        KeyCode key;
        float vertical;
    };
    for (Case c : {Case{KeyCode::I, 1}, Case{KeyCode::W, 0}, Case{KeyCode::UpArrow, 0}, Case{KeyCode::S, -1}}) {
        SCOPED_TRACE(KeyName(c.key));
        input.FeedKey(c.key, true);
        EXPECT_EQ(input.GetAxisRaw("Vertical"), c.vertical);
        EXPECT_EQ(actions.GetAxisRaw("Vertical"), c.vertical);
        input.FeedKey(c.key, false);
    }
}
