/*
 * Follows player settings from the stored value to what they change in the running game. Values go
 * in through the key-value store, GameSettings or clicks on the settings screen, and are read back
 * from the audio system, display, player movement and labels. SettingsFixture adds the shared
 * steps to PlayerFixture. Again() restarts the runtime and loads the scene anew, so objects found
 * before it have to be looked up again after it.
 */
#include "tests/game/PlayerFixture.h"

#include <functional>

#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/input/InputBindings.h"
#include "engine/scene/Assets.h"
#include "engine/storage/KeyValueStore.h"
#include "game/core/GameSettings.h"
#include "game/core/SaveManager.h"
#include "game/menus/SettingsMenu.h"

namespace {
class SettingsFixture : public PlayerFixture {
protected:
    // Clicks a UI object by name, as the pointer would; false when it is not there or took nothing.
    bool Click(const std::string& name) {
        // The active check makes a button on a closed screen count as not clicked, even when Find
        // returns it.
        engine::GameObject* go = rt().Find(name);
        return go && go->activeInHierarchy() && rt().ui().Click(go);
    }
    // Plays the part of leaving the game and starting it again: what was flushed to the store must
    // survive, while scene objects are new, hence the fresh lookup of `player`. An ASSERT in here
    // only returns from this helper, so callers wrap it in ASSERT_NO_FATAL_FAILURE to stop the
    // test too.
    void Again() {
        t->Restart();
        ASSERT_TRUE((*t)->scenes().LoadSceneNow("PlayerTest"));
        t->Frames(1);
        player = (*t)->FindObjectOfType<Player>();
        ASSERT_NE(player, nullptr);
    }
    // Makes raw mouse and gamepad input reach the actions through the bindings in the runtime's
    // assets. Like Again(), it needs ASSERT_NO_FATAL_FAILURE around the call.
    void UseShippedBindings() {
        engine::InputBindings bindings;
        std::vector<std::string> errors;
        ASSERT_TRUE(engine::InputBindings::Load(rt().assets(), bindings, errors));
        rt().actions().SetBindings(bindings);
    }
    // How far the view tilts when `move` is done and then let go, from a still view.
    float PitchFrom(const std::function<void()>& move, const std::function<void()>& letGo) {
        movement().cameraPitch = 0;
        // Zeroing the pitch is not enough: a mouse delta or delta velocity left from the previous
        // measurement would go on turning the view in this one.
        movement().currentMouseDelta = movement().currentMouseDeltaVelocity = glm::vec2(0);
        move();
        t->Seconds(0.5);
        letGo();
        // The view may still be turning when the input ends, so these frames let the rest of the
        // motion arrive before the pitch is read.
        t->Frames(30);
        return movement().cameraPitch;
    }
    // Returns the change in pitch, not the pitch itself, so two calls can be compared wherever the
    // view stood. The axis goes back to 0 or later frames would keep turning the view.
    float PitchAfterLookingUp() {
        float before = movement().cameraPitch;
        rt().actions().SetAxis("RotateVertical", 1);
        t->Frames(10);
        rt().actions().SetAxis("RotateVertical", 0);
        return movement().cameraPitch - before;
    }
};
}  // namespace

TEST_F(SettingsFixture, ASavedValueOutOfRangeFallsBackOnItsOwnAndTheRestIsKept) {
    Load();
    struct Case {
        const char* key;
        float stored;
        const GameSettings::Number& setting;
        float read;
    };
    // Five of the six stored values lie outside their range and must read as that setting's
    // default, as 50 does for a sensitivity of 3.5. CROSSHAIR is the exception: 0.9 is in range,
    // so it is read back unrounded and still counts as on.
    const Case cases[] = {
        {"SENSITIVITY", 50, GameSettings::sensitivity, 3.5f}, {"VOLUME", -1, GameSettings::volume, 0.5f},
        {"SUBTITLE_SIZE", 9, GameSettings::subtitleSize, 1},  {"CROSSHAIR", 0.9f, GameSettings::crosshair, 0.9f},
        {"INVERT_LOOK", 3, GameSettings::invertLook, 0},     {"CAPTIONS", -0.5f, GameSettings::captions, 0},
    };
    // Written straight to the store, because the point is what happens when a bad value is already
    // saved, not when one is set through GameSettings.
    for (const Case& c : cases) rt().store().SetFloat(c.key, c.stored);
    rt().store().SetFloat("FULLSCREEN", 1);
    rt().store().SetString("WINDOW_SIZE", "huge");
    rt().store().SetString("LEVEL", "Mart_1");
    // The flush must come before the restart, which is what has to find these values again.
    rt().store().Flush();
    ASSERT_NO_FATAL_FAILURE(Again());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        EXPECT_FLOAT_EQ(GameSettings::Get(c.setting), c.read);
    }
    EXPECT_TRUE(GameSettings::On(GameSettings::crosshair));
    EXPECT_FLOAT_EQ(movement().mouseSensitivity, 3.5f) << "the default keeps the feel the game always had";
    EXPECT_EQ(GameSettings::WindowSize(), glm::ivec2(1280, 720));
    EXPECT_TRUE(GameSettings::On(GameSettings::fullscreen)) << "its neighbours' mistakes cost it nothing";
    EXPECT_EQ(SaveManager::LoadLevel(), "Mart_1");
}

TEST_F(SettingsFixture, SteppingSnapsToTheStepStaysInRangeAndFlipsSwitches) {
    Load();
    struct Case {
        const GameSettings::Number& setting;
        float start;
        int direction, times;
        float expected;
    };
    // Plain adding would give other results: 9.7 stepped up twice by 0.5 would be 10.2, then 10.7,
    // but the range ends it at 10. Volume 0.1 stepped down three times stops at 0. A switch flips
    // instead of stopping at its end, so invertLook stepped up twice goes 0, 1, 0.
    const Case cases[] = {
        {GameSettings::volume, 0.5f, 1, 3, 0.8f},       {GameSettings::volume, 0.9f, 1, 4, 1.0f},
        {GameSettings::volume, 0.1f, -1, 3, 0.0f},      {GameSettings::sensitivity, 3.5f, -1, 1, 3.0f},
        {GameSettings::sensitivity, 9.7f, 1, 2, 10.0f}, {GameSettings::subtitleSize, 1, 1, 1, 1.25f},
        {GameSettings::crosshair, 0, 1, 1, 1},          {GameSettings::crosshair, 1, -1, 1, 0},
        {GameSettings::invertLook, 0, 1, 2, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.setting.key + " from " + std::to_string(c.start));
        GameSettings::Set(c.setting, c.start);
        for (int i = 0; i < c.times; ++i) GameSettings::Step(c.setting, c.direction);
        EXPECT_NEAR(GameSettings::Get(c.setting), c.expected, 1e-5f);
        // A second store opened on the same file sees only what was written out, not what the
        // running store holds in memory. The fallback of -1 matches no expected value, so a
        // missing key fails.
        EXPECT_NEAR(engine::KeyValueStore(rt().store().file()).GetFloat(c.setting.key, -1), c.expected, 1e-5f)
            << "flushed at once";
    }
}

TEST_F(SettingsFixture, EveryRowOfTheScreenInThePauseMenuIsAppliedAtOnceAndKeptAfterARestart) {
    Load();
    ASSERT_NE(rt().Find("Crosshair"), nullptr);
    auto* crosshair = t->Must("Crosshair")->GetComponent<engine::Image>();
    auto* dialogue = DialogueBoxController::instance.get();
    ASSERT_TRUE(dialogue && dialogue->dialogueText);
    // Taken before any setting changes, because the subtitle size is a factor on the designed size
    // and the checks below multiply this number by 1.25.
    float designedText = dialogue->dialogueText->fontSize;
    float upright = PitchAfterLookingUp();
    EXPECT_FALSE(crosshair->enabled()) << "off by default";

    Press("Pause");
    t->Frames(1);
    EXPECT_FALSE(Click("VolumeMore")) << "the screen is closed until its button is pressed";
    ASSERT_TRUE(Click("SettingsButton"));
    // Each click is one step from the default: volume goes 0.5, 0.6, 0.7 with two clicks,
    // sensitivity 3.5 to 3.0, and subtitle size 1 to 1.25. The checks below read the audio system,
    // display and scene objects without running a frame, so a change that waited for the next
    // frame would fail.
    for (const char* button : {"VolumeMore", "VolumeMore", "SensitivityLess", "InvertLookMore", "FullscreenMore",
                               "WindowSizeMore", "SubtitleSizeMore", "CaptionsMore", "CrosshairMore"})
        EXPECT_TRUE(Click(button)) << button;
    EXPECT_EQ(t->Must("VolumeValue")->GetComponent<engine::Label>()->text, "70%");
    EXPECT_EQ(t->Must("CrosshairValue")->GetComponent<engine::Label>()->text, "开");

    EXPECT_FLOAT_EQ(rt().audio().masterVolume(), 0.7f);
    EXPECT_FLOAT_EQ(movement().mouseSensitivity, 3.0f);
    EXPECT_TRUE(rt().display.fullscreen);
    EXPECT_EQ(rt().display.windowSize, glm::ivec2(1600, 900));
    EXPECT_FLOAT_EQ(dialogue->dialogueText->fontSize, designedText * 1.25f);
    EXPECT_TRUE(crosshair->enabled());
    EXPECT_TRUE(GameSettings::On(GameSettings::captions));

    ASSERT_TRUE(Click("SettingsBack"));
    EXPECT_EQ(rt().Find("SettingsScreen"), nullptr) << "closed";
    ASSERT_TRUE(Click("ResumeButton"));
    float inverted = PitchAfterLookingUp();
    // The product is negative only when the two tilts have opposite signs, so a view that did not
    // move at all fails as well.
    EXPECT_LT(upright * inverted, 0) << "inverted look tilts the other way";

    ASSERT_NO_FATAL_FAILURE(Again());
    EXPECT_FLOAT_EQ(movement().mouseSensitivity, 3.0f);
    EXPECT_TRUE(movement().invertLook);
    EXPECT_TRUE(t->Must("Crosshair")->GetComponent<engine::Image>()->enabled());
    // Read through `instance` again because the restart made a new scene. Getting 1.25 times the
    // designed size, not 1.25 squared, shows that the factor is applied once.
    EXPECT_FLOAT_EQ(DialogueBoxController::instance->dialogueText->fontSize, designedText * 1.25f);
    EXPECT_FLOAT_EQ(rt().audio().masterVolume(), 0.7f);
}

// The same key is pressed twice: first it opens the pause menu, then, with the settings open on
// top, it may close only those. A ResumeButton that can still be found shows that the menu
// underneath stayed.
TEST_F(SettingsFixture, ThePauseKeyLeavesTheSettingsBeforeThePauseMenu) {
    Load();
    Press("Pause");
    t->Frames(1);
    ASSERT_TRUE(Click("SettingsButton"));
    auto* settings = rt().FindObjectOfType<SettingsMenu>();
    ASSERT_TRUE(settings && settings->isOpen());
    Press("Pause");
    t->Frames(1);
    EXPECT_FALSE(settings->isOpen());
    EXPECT_NE(rt().Find("ResumeButton"), nullptr) << "the pause menu stays";
}

TEST_F(SettingsFixture, StorySoundsAreCaptionedOnlyWithCaptionsOnAndForAWhile) {
    Load();
    engine::Label* caption = t->Must("SoundCaption")->GetComponent<engine::Label>();
    // Gives each clip its own speaker object and runs one frame after Play() so that the caption
    // can follow. The lambda returns nothing, as ASSERT_TRUE requires.
    auto play = [&](const char* clipName) {
        auto* source = rt().CreateObject(std::string("Speaker_") + clipName)->AddComponent<engine::AudioSource>();
        std::string error;
        source->clip.asset = rt().assets().Get<engine::AudioClip>(clipName, error);
        ASSERT_TRUE(source->clip) << error;
        source->Play();
        t->Frames(1);
    };
    ASSERT_NO_FATAL_FAILURE(play("scream"));
    EXPECT_EQ(caption->text, "") << "captions are off by default";
    GameSettings::Set(GameSettings::captions, 1);
    ASSERT_NO_FATAL_FAILURE(play("horn"));
    EXPECT_EQ(caption->text, "[喇叭声]");
    // The two waits bracket the caption's life: it is still up about one second after the horn and
    // gone about three seconds after it. The footstep in between must neither replace it nor keep
    // it up longer.
    t->Seconds(1);
    ASSERT_NO_FATAL_FAILURE(play("footstep_wood"));
    EXPECT_EQ(caption->text, "[喇叭声]") << "footsteps carry no caption";
    t->Seconds(2);
    EXPECT_EQ(caption->text, "");
}

TEST_F(SettingsFixture, MusicAndEffectsVolumesSetTheirCategories) {
    Load();
    GameSettings::Set(GameSettings::musicVolume, 0.3f);
    GameSettings::Set(GameSettings::effectsVolume, 0.6f);
    EXPECT_FLOAT_EQ(rt().audio().categoryVolume(engine::AudioCategory::MUSIC), 0.3f);
    // One effects setting drives three categories, so a sound in any of them follows the same
    // slider, while music has its own.
    for (auto c : {engine::AudioCategory::EFFECTS, engine::AudioCategory::AMBIENCE, engine::AudioCategory::VOICE})
        EXPECT_FLOAT_EQ(rt().audio().categoryVolume(c), 0.6f);
    EXPECT_FLOAT_EQ(rt().audio().masterVolume(), 0.5f) << "the master volume is its own";
}

TEST_F(SettingsFixture, TheMouseAndTheRightStickTurnTheViewEachByItsOwnSensitivity) {
    Load();
    ASSERT_NO_FATAL_FAILURE(UseShippedBindings());
    engine::Input& in = rt().input();
    // Gives the mouse a known starting point and a frame to take it in, so the first measured move
    // is 40 units and not a jump from wherever the pointer was.
    in.FeedMousePosition({400, 300});
    t->Frames(1);
    auto mouse = [&] {
        return PitchFrom([&] { in.FeedMousePosition(in.mousePosition() + glm::vec2(0, 40)); }, [] {});
    };
    // A stick has to be let go explicitly, as it is held for the whole half second. The mouse move
    // above is a single displacement, so its release does nothing.
    auto stick = [&] {
        return PitchFrom([&] { in.FeedGamepadAxis(engine::GamepadAxis::RightY, -0.6f); },
                         [&] { in.FeedGamepadAxis(engine::GamepadAxis::RightY, 0); });
    };
    // Both baselines are measured before any sensitivity is set, and the expectations below scale
    // them by the new value over 3.5.
    const float mouseAtDefault = mouse(), stickAtDefault = stick();
    ASSERT_GT(std::abs(mouseAtDefault), 1);
    ASSERT_GT(std::abs(stickAtDefault), 1);
    EXPECT_LT(mouseAtDefault * stickAtDefault, 0) << "the mouse moved down, the stick was pushed up";
    struct Case {
        float mouseSensitivity, padSensitivity;
    };
    // The first two cases double one device and leave the other at its baseline, which would
    // expose a shared sensitivity. The tolerance grows with the setting and comes to 7% of the
    // expected tilt: at 7 the expected value is 2 baselines and the margin 0.14.
    for (Case c : {Case{7, 3.5f}, Case{3.5f, 7}, Case{1, 10}}) {
        SCOPED_TRACE(std::to_string(c.mouseSensitivity) + " / " + std::to_string(c.padSensitivity));
        GameSettings::Set(GameSettings::sensitivity, c.mouseSensitivity);
        GameSettings::Set(GameSettings::padSensitivity, c.padSensitivity);
        EXPECT_NEAR(mouse(), mouseAtDefault * c.mouseSensitivity / 3.5f, 0.02f * std::abs(mouseAtDefault) * c.mouseSensitivity);
        EXPECT_NEAR(stick(), stickAtDefault * c.padSensitivity / 3.5f, 0.02f * std::abs(stickAtDefault) * c.padSensitivity);
    }
    // Asks for the gamepad's share of the axis alone, so mouse motion cannot affect the result.
    // The push of -0.6 used above does turn the view, while -0.1 must read as exactly 0.
    in.FeedGamepadAxis(engine::GamepadAxis::RightY, -0.1f);
    EXPECT_FLOAT_EQ(rt().actions().GetAxisFrom("RotateVertical", engine::InputDevice::Gamepad), 0)
        << "a resting stick's drift stays inside the dead zone";
}

TEST_F(SettingsFixture, QualityAndBrightnessReachTheRendererAtOnceAndABadSavedOneFallsBackAlone) {
    Load();
    const GameSettings::Quality& initial = GameSettings::QualityNow();
    EXPECT_EQ(rt().display.sceneLines, initial.sceneLines) << "the default quality is the renderer's own default";
    EXPECT_EQ(rt().display.shadows, initial.shadows);
    // A display mode nobody has configured must match too, so the picture does not change when the
    // default quality is applied.
    EXPECT_EQ(engine::DisplayMode{}.sceneLines, initial.sceneLines);
    Press("Pause");
    t->Frames(1);
    ASSERT_TRUE(Click("SettingsButton"));
    ASSERT_NE(rt().Find("BrightnessMark"), nullptr);
    auto* mark = t->Must("BrightnessMark")->GetComponent<engine::Image>();
    const float markAtDefault = mark->color.r;
    EXPECT_GT(markAtDefault, 0.0f);
    EXPECT_LT(markAtDefault, 0.06f) << "barely visible on black at the neutral brightness";

    ASSERT_TRUE(Click("QualityLess"));
    EXPECT_EQ(t->Must("QualityValue")->GetComponent<engine::Label>()->text, "低");
    EXPECT_FALSE(rt().display.shadows);
    for (int i = 0; i < 3; ++i) ASSERT_TRUE(Click("QualityMore"));
    EXPECT_EQ(t->Must("QualityValue")->GetComponent<engine::Label>()->text, "最高");
    EXPECT_EQ(rt().display.sceneLines, 480);
    EXPECT_TRUE(rt().display.shadows);
    ASSERT_TRUE(Click("BrightnessMore"));
    ASSERT_TRUE(Click("BrightnessMore"));
    EXPECT_FLOAT_EQ(rt().display.gamma, 1.2f);
    EXPECT_EQ(t->Must("BrightnessValue")->GetComponent<engine::Label>()->text, "1.2");
    EXPECT_GT(mark->color.r, markAtDefault * 1.3f) << "the mark brightens with the picture";

    // The game puts the saved wishes into the runtime as it starts.
    ASSERT_NO_FATAL_FAILURE(Again());
    GameSettings::ApplyDisplay();
    EXPECT_EQ(rt().display.sceneLines, 480);
    EXPECT_FLOAT_EQ(rt().display.gamma, 1.2f);

    // These replace the good choices of 480 lines and gamma 1.2 saved above, so the checks below
    // can pass only if each bad value gives way to its default and not to the earlier choice.
    rt().store().SetFloat("QUALITY", 7);
    rt().store().SetFloat("BRIGHTNESS", -3);
    rt().store().SetString("LEVEL", "Mart_1");
    rt().store().Flush();
    ASSERT_NO_FATAL_FAILURE(Again());
    GameSettings::ApplyDisplay();
    EXPECT_EQ(rt().display.sceneLines, initial.sceneLines);
    EXPECT_FLOAT_EQ(rt().display.gamma, 1);
    EXPECT_EQ(rt().store().GetString("LEVEL", ""), "Mart_1") << "the saved level is kept";
}
