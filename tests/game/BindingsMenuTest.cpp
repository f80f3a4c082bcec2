/*
 * Drives the control-settings screen through fed keyboard, mouse, pad and tap input and checks
 * what the cells show, which actions react and what is saved. The fixture loads the shipped
 * bindings, pauses the game and clicks through the settings, so each test begins with the bindings
 * screen open. A binding takes a fixed order: click or press a cell, run a frame, feed the new
 * control, run another frame. The tests then read the label, the action map, the log or the saved
 * JSON, which have to agree.
 */
#include "tests/game/PlayerFixture.h"

#include <fstream>

#include <nlohmann/json.hpp>

#include "engine/input/InputBindings.h"
#include "engine/input/PlayerBindings.h"
#include "game/menus/SettingsMenu.h"

namespace {
// All helpers act on the one runtime the base fixture owns, so a binding changed early in a test
// still holds for its later steps.
class BindingsMenuFixture : public PlayerFixture {
protected:
    BindingsMenu* screen = nullptr;
    void SetUp() override {
        Load();
        // The shipped bindings are read from the assets and installed before any menu opens,
        // because the tests compare cells with those defaults, such as "E" for GInteract.
        engine::InputBindings bindings;
        std::vector<std::string> errors;
        ASSERT_TRUE(engine::InputBindings::Load(rt().assets(), bindings, errors));
        rt().actions().SetBindings(bindings);
        Press("Pause");
        t->Frames(1);
        ASSERT_TRUE(Click("SettingsButton"));
        ASSERT_TRUE(Click("ControlsButton"));
        auto* settings = rt().FindObjectOfType<SettingsMenu>();
        ASSERT_TRUE(settings && settings->bindings());
        // The pointer belongs to the settings menu. Tests close and reopen the screen through it
        // rather than looking it up again.
        screen = settings->bindings();
        ASSERT_TRUE(screen->isOpen());
    }
    // Returns false for an object that is missing or inactive as well as for a click the UI
    // refuses, so ASSERT_TRUE(Click(...)) also proves the button could be reached.
    bool Click(const std::string& name) {
        engine::GameObject* go = rt().Find(name);
        return go && go->activeInHierarchy() && rt().ui().Click(go);
    }
    std::string Shown(const std::string& name) { return t->Must(name)->GetComponentInChildren<engine::Label>()->text; }
    // The wait has no flag here: it counts as running as long as an object named BindingsWait can
    // be found.
    bool Waiting() { return rt().Find("BindingsWait") != nullptr; }
    // Press and release are fed with no frame between them, so the key is no longer held when the
    // next frame runs. A test that needs a held key has to call FeedKey itself.
    void Key(engine::KeyCode k) {
        rt().input().FeedKey(k, true);
        rt().input().FeedKey(k, false);
    }
    void Pad(engine::GamepadButton b) {
        rt().input().FeedGamepadButton(b, true);
        rt().input().FeedGamepadButton(b, false);
    }
    // Whether `action` reacts to the key, in a frame of its own.
    bool KeyPresses(engine::KeyCode k, const char* action) {
        Key(k);
        bool pressed = rt().actions().WasPressedThisFrame(action);
        t->Frames(1);
        return pressed;
    }
    // Reads the file afresh on each call, so it shows what is on disk at that moment. A missing or
    // malformed file makes parse throw, which fails the test.
    nlohmann::json Saved() {
        std::ifstream in(engine::PlayerBindings::FileIn(rt().config().dataDir));
        return nlohmann::json::parse(in);
    }
};
}  // namespace

TEST_F(BindingsMenuFixture, AKeyPressedForACellIsBoundUsedAndSavedAtOnce) {
    EXPECT_EQ(Shown("GInteractKeys"), "E");
    ASSERT_TRUE(Click("GInteractKeys"));
    EXPECT_TRUE(Waiting());
    // This frame separates the click from the key, so the key arrives at a wait that is already
    // running.
    t->Frames(1);
    Key(engine::KeyCode::F);
    t->Frames(1);
    EXPECT_FALSE(Waiting());
    EXPECT_EQ(Shown("GInteractKeys"), "F");
    EXPECT_TRUE(log.Contains("Binding GInteract keys: F"));
    EXPECT_TRUE(KeyPresses(engine::KeyCode::F, "GInteract"));
    EXPECT_FALSE(KeyPresses(engine::KeyCode::E, "GInteract"));
    EXPECT_EQ(Saved()["actions"]["GInteract"][0], nlohmann::json({{"key", "F"}}));
    EXPECT_FALSE(Saved()["actions"].contains("Attack")) << "only what changed";
}

TEST_F(BindingsMenuFixture, EscapeAndBCallTheWaitOffAreNeverBoundAndLeaveOnlyTheWait) {
    struct Case {
        const char* what;
        const char* cell;
        std::function<void()> press;
    };
    // The cases cross the devices: Escape and B both end the wait on key cells and pad cells
    // alike, and a tap does so where neither exists. Each case leaves the screen open, which the
    // next one relies on for its click.
    const Case cases[] = {
        {"Escape on a key cell", "AttackKeys", [&] { Key(engine::KeyCode::Escape); }},
        {"B on a key cell", "AttackKeys", [&] { Pad(engine::GamepadButton::B); }},
        {"B on a pad cell", "AttackPad", [&] { Pad(engine::GamepadButton::B); }},
        {"Escape on a pad cell", "PausePad", [&] { Key(engine::KeyCode::Escape); }},
        {"a tap, on a phone", "GInteractKeys", [&] { rt().input().FeedTap(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string before = Shown(c.cell);
        ASSERT_TRUE(Click(c.cell));
        t->Frames(1);
        c.press();
        t->Frames(1);
        EXPECT_FALSE(Waiting());
        EXPECT_EQ(Shown(c.cell), before);
        EXPECT_TRUE(screen->isOpen()) << "the press that calls the wait off closes nothing else";
        EXPECT_TRUE(rt().FindObjectOfType<SettingsMenu>()->isOpen());
    }
    // One log line for each of the five cases, so none of them ended the wait in another way.
    EXPECT_EQ(log.Count("called off"), 5);
    // Not waiting, the pause key and B each leave one screen.
    Press("Pause");
    t->Frames(1);
    EXPECT_FALSE(screen->isOpen());
    EXPECT_TRUE(rt().FindObjectOfType<SettingsMenu>()->isOpen());
    ASSERT_TRUE(Click("ControlsButton"));
    Pad(engine::GamepadButton::B);
    t->Frames(1);
    EXPECT_FALSE(screen->isOpen());
    EXPECT_TRUE(rt().FindObjectOfType<SettingsMenu>()->isOpen());
    Pad(engine::GamepadButton::B);
    t->Frames(1);
    EXPECT_FALSE(rt().FindObjectOfType<SettingsMenu>()->isOpen());
}

TEST_F(BindingsMenuFixture, WalkingTakesKeysOnlyAndTheWaitGoesOnPastAMouseButton) {
    ASSERT_TRUE(Click("ForwardKeys"));
    t->Frames(1);
    rt().input().FeedMouseButton(1, true);
    rt().input().FeedMouseButton(1, false);
    t->Frames(1);
    EXPECT_TRUE(Waiting()) << "a mouse button cannot walk";
    Key(engine::KeyCode::I);
    t->Frames(1);
    EXPECT_FALSE(Waiting());
    EXPECT_EQ(Shown("ForwardKeys"), "I");
    // The key is held down here because an axis reads held keys: Key() would release it at once
    // and the axis would be back at 0. It is let go at the end of the test.
    rt().input().FeedKey(engine::KeyCode::I, true);
    EXPECT_EQ(rt().actions().GetAxisRaw("Vertical"), 1);
    EXPECT_EQ(rt().input().GetAxisRaw("Vertical"), 1) << "footsteps hear the new key too";
    rt().input().FeedKey(engine::KeyCode::I, false);
}

// The two rows swap. GInteract has E and ChangeItem has Q, so giving Q to GInteract hands E to
// ChangeItem and no action is left without a key.
TEST_F(BindingsMenuFixture, AControlTakenFromAnotherRowIsShownAndThatRowGetsTheOldOne) {
    ASSERT_TRUE(Click("GInteractKeys"));
    t->Frames(1);
    Key(engine::KeyCode::Q);
    t->Frames(1);
    EXPECT_EQ(Shown("GInteractKeys"), "Q");
    EXPECT_EQ(Shown("ChangeItemKeys"), "E");
    const std::string notice = t->Must("BindingsNotice")->GetComponent<engine::Label>()->text;
    // The notice says in Chinese what the key was used for before (switching items), and the next
    // check what that row was changed to (E).
    EXPECT_NE(notice.find("原本用于：切换物品"), std::string::npos) << notice;
    EXPECT_NE(notice.find("那一项改为：E"), std::string::npos) << notice;
    EXPECT_TRUE(KeyPresses(engine::KeyCode::E, "ChangeItem"));
    EXPECT_FALSE(KeyPresses(engine::KeyCode::Q, "ChangeItem"));
}

TEST_F(BindingsMenuFixture, PauseKeepsEscapeBesideItsNewKeyAndResetGoesBackToTheShippedBindings) {
    ASSERT_TRUE(Click("PauseKeys"));
    t->Frames(1);
    Key(engine::KeyCode::P);
    t->Frames(1);
    EXPECT_EQ(Shown("PauseKeys"), "Esc / P");
    EXPECT_TRUE(KeyPresses(engine::KeyCode::Escape, "Pause")) << "Escape always gets the player out";
    EXPECT_FALSE(screen->isOpen()) << "out of this screen, here";
    // The Escape press above closed the screen, so it has to be opened again before another cell
    // can be clicked.
    ASSERT_TRUE(Click("ControlsButton"));
    ASSERT_TRUE(Click("AttackPad"));
    t->Frames(1);
    Pad(engine::GamepadButton::Y);
    t->Frames(1);
    // The one new button replaces both shipped ones, X and RT, whereas Pause above kept Escape
    // beside its new key.
    EXPECT_EQ(Shown("AttackPad"), "Y");
    EXPECT_EQ(Shown("ChangeItemPad"), "LB / RB");

    // No frame runs between the click and the checks, so the reset must update labels and file
    // within the click itself.
    ASSERT_TRUE(Click("BindingsReset"));
    EXPECT_EQ(Shown("PauseKeys"), "Esc");
    EXPECT_EQ(Shown("AttackPad"), "X / RT");
    EXPECT_TRUE(Saved()["actions"].empty());
    EXPECT_TRUE(log.Contains("Bindings reset to the defaults"));
}

TEST_F(BindingsMenuFixture, OnAPadTheCellIsChosenAndPressedWithTheDpadAndABindsAsAnyButton) {
    rt().ui().SetSelectedGameObject(t->Must("GInteractPad"));
    Pad(engine::GamepadButton::A);
    t->Frames(1);
    EXPECT_TRUE(Waiting());
    Pad(engine::GamepadButton::DPadDown);
    t->Frames(1);
    EXPECT_FALSE(Waiting()) << "the d-pad is a button to bind while a cell waits";
    EXPECT_EQ(Shown("GInteractPad"), "D-pad ↓");
    EXPECT_EQ(rt().ui().currentSelected(), t->Must("GInteractPad")) << "the press did not move the choice";
    // Two A presses in a row: the first chooses the cell and starts the wait, the second is the
    // button being bound. Were the second also taken as a choice, the wait would be running again
    // afterwards.
    Pad(engine::GamepadButton::A);
    t->Frames(1);
    ASSERT_TRUE(Waiting());
    Pad(engine::GamepadButton::A);
    t->Frames(1);
    EXPECT_FALSE(Waiting()) << "A binds, and is not taken as choosing the cell again";
    EXPECT_EQ(Shown("GInteractPad"), "A");
}
