/*
 * Checks that the pause menu stops the game and starts it again without side effects: time,
 * sounds, looking around and player input halt, and nothing done meanwhile leaks out afterwards.
 * The fixture loads the player scene with its bindings and finds the menu, which the tests open by
 * calling Pause() or by pressing the action. Game time stands still while paused, but frames still
 * run, so captions, pointer and button choice keep updating and can be checked frame by frame. The
 * last test repeats the mid-turn pause in a shipped level.
 */
#include "tests/game/PlayerFixture.h"

#include "engine/audio/AudioSource.h"
#include "engine/input/InputBindings.h"
#include "engine/scene/Assets.h"
#include "engine/ui/UIRect.h"
#include "game/menus/MenuButtonText.h"
#include "game/menus/PauseMenu.h"
#include "tests/game/StateChecks.h"

class PauseMenuFixture : public PlayerFixture {
protected:
    PauseMenu* menu = nullptr;
    void SetUp() override {
        Load();
        // The bindings come from the fixture's own assets, not from the shipped game. A failed
        // ASSERT in SetUp() skips the test body, so the tests may use the menu without checking it
        // again.
        engine::InputBindings bindings;
        std::vector<std::string> errors;
        ASSERT_TRUE(engine::InputBindings::Load(rt().assets(), bindings, errors));
        rt().actions().SetBindings(bindings);
        menu = rt().FindObjectOfType<PauseMenu>();
        ASSERT_NE(menu, nullptr);
    }
    // Passing true reaches inactive children too, so captions can be read while the panel is
    // hidden.
    engine::Label* Caption(engine::Button* b) { return b->gameObject()->GetComponentInChildren<engine::Label>(true); }
};

TEST_F(PauseMenuFixture, FirstFrameSetsTheCaptionsAndHidesThePanel) {
    EXPECT_FALSE(menu->pauseMenuUI->activeSelf());
    // Checked with ASSERT because the lines below follow these references.
    ASSERT_TRUE(menu->resumeButton && menu->menuButton && menu->pauseTitle);
    EXPECT_EQ(Caption(menu->resumeButton.get())->text, "返回游戏");
    EXPECT_EQ(Caption(menu->menuButton.get())->text, "主界面");
    EXPECT_EQ(menu->pauseTitle->text, "暂停");
}

TEST_F(PauseMenuFixture, PausingStopsTimeSoundsAndLookUntilResumed) {
    auto* music = rt().CreateObject("Music")->AddComponent<engine::AudioSource>();
    std::string error;
    music->clip.asset = rt().assets().Get<engine::AudioClip>("menu_music", error);
    music->Play();
    // Read before the press, since the frame that handles the press still advances game time by
    // 1/60 of a second. The two seconds after it must add nothing, so the clock ends at exactly
    // this value plus one frame.
    double before = rt().time.time;
    Press("Pause");
    t->Frames(1);
    EXPECT_TRUE(menu->paused);
    EXPECT_TRUE(menu->pauseMenuUI->activeSelf());
    EXPECT_EQ(music->state(), engine::AudioSource::State::Paused);
    EXPECT_FALSE(movement().mouseLook);
    EXPECT_TRUE(log.Contains("[ad kit] show white advert"));
    t->Seconds(2);
    EXPECT_NEAR(rt().time.time, before + 1.0 / 60, 1e-9) << "game time stands still";
    rt().actions().SetTouchButton("Pause", true);  // the touch button again keeps the menu open
    rt().actions().SetTouchButton("Pause", false);
    t->Frames(1);
    EXPECT_TRUE(menu->pauseMenuUI->activeSelf());
    // Time, music and mouse look are checked together after the click, because each was stopped
    // separately and each has to come back.
    rt().ui().Click(menu->resumeButton->gameObject());
    t->Frames(1);
    EXPECT_FALSE(menu->paused);
    EXPECT_FALSE(menu->pauseMenuUI->activeSelf());
    EXPECT_TRUE(music->isPlaying());
    EXPECT_TRUE(movement().mouseLook);
    EXPECT_FLOAT_EQ(rt().time.timeScale, 1);
    EXPECT_TRUE(log.Contains("[ad kit] show black advert"));
}

TEST_F(PauseMenuFixture, CaptionsHighlightOnlyWhileTheirButtonCanBePressed) {
    menu->Pause();
    t->Frames(1);
    auto* caption = menu->resumeButton->gameObject()->GetComponentInChildren<MenuButtonText>();
    t->Frames(1);  // the captions start with the panel shown
    // The pointer is over the button; the caption is its child.
    rt().ui().Hover(menu->resumeButton->gameObject());
    t->Frames(1);
    EXPECT_EQ(caption->text->color, caption->highlightColor);
    // The pointer is still over the button and no frame runs before the check, so Resume() itself
    // must reset the colour.
    menu->Resume();
    EXPECT_EQ(caption->text->color, caption->defaultColor) << "reset on resume";
    menu->Pause();
    // The pointer has not moved, so the change to the disabled colour has to follow the flag
    // alone.
    menu->resumeButton->interactable = false;
    t->Frames(1);
    EXPECT_EQ(caption->text->color, caption->disabledColor);
    // Leaving and coming back makes the pointer enter the button afresh while it is disabled,
    // which must not light it.
    rt().ui().Hover(nullptr);
    rt().ui().Hover(menu->resumeButton->gameObject());
    t->Frames(1);
    EXPECT_EQ(caption->text->color, caption->disabledColor) << "no highlight while not interactable";
    // No new pointer movement happens here: the caption has to remember that the pointer is over
    // its button and light up as soon as the flag returns.
    menu->resumeButton->interactable = true;
    t->Frames(1);
    EXPECT_EQ(caption->text->color, caption->highlightColor) << "lit again once it can be pressed";
}

TEST_F(PauseMenuFixture, TheButtonChosenWithThePadOrKeysIsLitUntilThePointerMovesOntoAnother) {
    menu->Pause();
    t->Frames(1);
    // Finds a caption by the button it is associated with, and gives null when there is none,
    // which the callers check with ASSERT_NE.
    auto captionOf = [&](engine::GameObject* button) -> MenuButtonText* {
        for (MenuButtonText* c : rt().FindObjectsOfType<MenuButtonText>())
            if (c->associatedButton && c->associatedButton->gameObject() == button) return c;
        return nullptr;
    };
    // Takes the pointer off every button, so the highlight that follows can only come from
    // navigation.
    rt().ui().Hover(nullptr);
    ASSERT_TRUE(rt().ui().Navigate({0, 1}, rt().ui().canvasSize()));
    t->Frames(1);
    MenuButtonText* lit = captionOf(rt().ui().currentSelected());
    ASSERT_NE(lit, nullptr);
    // Which button the navigation picks is not assumed. Whatever was lit, this takes one of resume
    // and menu that is not it.
    engine::Button* otherButton =
        lit->associatedButton.get() == menu->resumeButton.get() ? menu->menuButton.get() : menu->resumeButton.get();
    MenuButtonText* other = captionOf(otherButton->gameObject());
    ASSERT_NE(other, nullptr);
    EXPECT_EQ(lit->text->color, lit->highlightColor) << "the chosen button shows it";
    EXPECT_EQ(other->text->color, other->defaultColor);
    rt().ui().Hover(nullptr);  // the window reports a resting pointer every frame
    t->Frames(1);
    EXPECT_EQ(lit->text->color, lit->highlightColor) << "a pointer resting elsewhere leaves the choice";
    rt().ui().Hover(otherButton->gameObject());
    t->Frames(1);
    EXPECT_EQ(other->text->color, other->highlightColor) << "the pointer moved onto another button";
    EXPECT_EQ(lit->text->color, lit->defaultColor);
    // The pointer also cancels the selection, so the pad's choice and the pointer's do not stay
    // lit together.
    EXPECT_EQ(rt().ui().currentSelected(), nullptr);
}

TEST_F(PauseMenuFixture, LeavingForTheMenuRestoresTimeAndLoadsItAtOnce) {
    menu->Pause();
    // Without a transition controller there is no fade to wait for, so the main menu is active
    // after a single frame.
    menu->transitionController = nullptr;
    menu->QuitGame();
    // Checked before any frame runs: QuitGame() itself must restore the time scale, or the next
    // scene would start frozen.
    EXPECT_FLOAT_EQ(rt().time.timeScale, 1);
    t->Frames(1);
    EXPECT_EQ(rt().scenes().activeScene().name, "MainMenu");
}

TEST_F(PauseMenuFixture, EveryScreenOfThePauseMenuLiesAboveTheFadeCoverAndTakesThePointer) {
    menu->Pause();
    t->Frames(1);
    // The middle of the object's rectangle on the canvas: corners (100, 40) and (300, 80) give
    // (200, 60).
    auto centre = [&](const char* name) {
        engine::ScreenRect r = engine::ComputeRect(rt().Find(name), rt().ui().canvasSize());
        return (r.min + r.max) * 0.5f;
    };
    // An object is drawn in the order of the canvas it sits under, so two objects are compared
    // through their nearest canvas up the hierarchy.
    auto order = [&](const char* name) { return t->Must(name)->GetComponentInParent<engine::Canvas>()->sortOrder; };
    int cover = order("Persistent/Transition/Canvas/Cover");
    EXPECT_GT(order("ResumeButton"), cover) << "a pause during a fade is not hidden by it";
    // Order alone does not prove a button can be pressed; the hit test shows that nothing else
    // takes the pointer at its centre.
    EXPECT_EQ(rt().ui().HitTest(centre("ResumeButton")), rt().Find("ResumeButton"));
    rt().ui().Click(rt().Find("SettingsButton"));
    // The settings screen must lie above the pause menu, which puts it above the fade cover as
    // well.
    EXPECT_GT(order("SettingsBack"), order("ResumeButton"));
    EXPECT_EQ(rt().ui().HitTest(centre("SettingsBack")), rt().Find("SettingsBack"));
}

TEST_F(PauseMenuFixture, BehindThePauseMenuNoPressReachesThePlayer) {
    // Half a unit is within reach, so zero uses below are due to the pause and not to the
    // distance.
    TestInteractable* box = BoxAhead(0.5f);
    t->Frames(1);
    menu->Pause();
    Press("GInteract");
    Tap();
    t->Frames(1);
    EXPECT_EQ(box->uses, 0);
    EXPECT_STATE(player, IDLE) << "no walking starts";
    menu->Resume();
    Press("GInteract");
    t->Frames(1);
    // One use, not two: the press made while paused is dropped rather than saved up for later.
    EXPECT_EQ(box->uses, 1) << "and every press counts again once the game goes on";
}

TEST_F(PauseMenuFixture, PausedMidTurnTheViewStaysPutAndGoesOnFromRest) {
    rt().actions().SetAxis("RotateVertical", 2);
    t->Frames(5);
    // The axis is released but no frame runs before the pause, so any turning still under way
    // would show up only after Resume().
    rt().actions().SetAxis("RotateVertical", 0);
    float pitch = movement().cameraPitch;
    ASSERT_LT(std::abs(pitch), 60);
    menu->Pause();
    t->Seconds(1);
    EXPECT_FLOAT_EQ(movement().cameraPitch, pitch);
    menu->Resume();
    // Several frames, so that a leftover turn spread over time would also be noticed.
    t->Frames(10);
    EXPECT_FLOAT_EQ(movement().cameraPitch, pitch) << "no turn left over from before the pause";
}

// The first walk as the game ships it: a player turning the view presses the pause key twice.
TEST(PauseMenuInALevel, PausedMidTurnTheViewComesBackWhereItWas) {
    TestRuntime t(TestRuntime::GameAssets());
    ASSERT_TRUE(t->scenes().LoadSceneNow("Outside_1"));
    t.Frames(2);
    auto* player = t->FindObjectOfType<Player>();
    auto* menu = t->FindObjectOfType<PauseMenu>();
    ASSERT_TRUE(player && menu);
    t->actions().SetAxis("RotateVertical", 1);
    t.Frames(4);
    t->actions().SetAxis("RotateVertical", 0);
    // Goes through the action both times instead of calling Pause() and Resume(), so a second
    // press of it must close the menu, unlike the touch button.
    t->actions().Press("Pause");
    t.Frames(1);
    ASSERT_TRUE(menu->paused);
    // Read after the pausing frame, because the view may still have turned during it.
    float pitch = player->playerMovement->cameraPitch;
    ASSERT_LT(std::abs(pitch), 45);
    t.Seconds(2);
    EXPECT_FLOAT_EQ(player->playerMovement->cameraPitch, pitch);
    t->actions().Press("Pause");
    t.Frames(1);
    ASSERT_FALSE(menu->paused);
    t.Frames(30);
    EXPECT_NEAR(player->playerMovement->cameraPitch, pitch, 1e-3);
}
