/*
 * Drives the game through the SDL backend by putting events into SDL's own queue, then checks the
 * menus, input state and log. Helpers turn canvas positions into the window or touch coordinates
 * SDL would report, and nothing queued takes effect until a frame begins. A frame is BeginFrame,
 * Step and EndFrame in that order, and some tests stop between the first two to read the input
 * before the game acts on it. The fixture loads a game scene with a pause menu and skips when no
 * window can be created.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <memory>

#include <SDL.h>

#include "engine/backends/sdl/SdlPlatform.h"
#include "engine/core/Log.h"
#include "engine/input/InputActions.h"
#include "engine/input/InputBindings.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/UIRect.h"
#include "game/menus/MenuButtonText.h"
#include "game/menus/PauseMenu.h"
#include "tests/engine/TestRuntime.h"

// The last walk through the real window backend: what SDL reports reaches the game as a player's
// clicks, keys and the system taking the window away.
class WindowEvents : public ::testing::Test {
protected:
    static constexpr int kWidth = 640, kHeight = 360;

    void SetUp() override {
        // The final 0 keeps a value that is already set, so a developer can choose another driver
        // from outside.
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        setenv("SDL_AUDIODRIVER", "dummy", 0);
        engine::sdl::WindowOptions w;
        w.width = kWidth;
        w.height = kHeight;
        w.vsync = false;
        w.sound = false;
        std::string error;
        platform_ = engine::sdl::SdlPlatform::Create(t_.rt(), w, error);
        // Skipping here also keeps the test body from running, so the tests may use platform_
        // without checking it.
        if (!platform_) GTEST_SKIP() << "No GL context can start here (" << error << ")";
        engine::InputBindings bindings;
        std::vector<std::string> errors;
        ASSERT_TRUE(engine::InputBindings::Load(t_->assets(), bindings, errors));
        t_->actions().SetBindings(bindings);
        ASSERT_TRUE(t_->scenes().LoadSceneNow("Outside_3"));
        // Lets the scene run for two frames before the menu is looked up and events are sent.
        Frames(2);
        menu_ = t_->FindObjectOfType<PauseMenu>();
        ASSERT_NE(menu_, nullptr);
    }
    // The platform was created on the runtime in t_, so it is released first. After a skipped
    // setup the pointer is null and this does nothing.
    void TearDown() override { platform_.reset(); }

    void Frames(int n) {
        for (int i = 0; i < n; ++i) {
            platform_->BeginFrame(t_.rt());
            // A fixed step of a sixtieth of a second makes game time independent of how fast the
            // test runs.
            t_->Step(1.0 / 60);
            platform_->EndFrame(t_.rt());
        }
    }
    // Queues one event that is zeroed apart from its type and whatever fill sets. SDL copies the
    // event, so the local may go, and fill runs before this returns, so callers may capture their
    // locals by reference.
    void Push(Uint32 type, std::function<void(SDL_Event&)> fill = {}) {
        SDL_Event e{};
        e.type = type;
        if (fill) fill(e);
        SDL_PushEvent(&e);
    }
    void Window(Uint8 event) {
        Push(SDL_WINDOWEVENT, [event](SDL_Event& e) { e.window.event = event; });
    }
    // A left click at the middle of a UI object, in window pixels.
    void ClickOn(const char* name) {
        engine::ScreenRect r = engine::ComputeRect(t_->Find(name), t_->ui().canvasSize());
        // Scales the centre from canvas units to window pixels. On a canvas of 1280 by 720, for
        // example, the point (640, 360) would become (320, 180) in this 640 by 360 window.
        glm::vec2 at = (r.min + r.max) * 0.5f * glm::vec2(kWidth, kHeight) / t_->ui().canvasSize();
        for (Uint32 type : {SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP})
            Push(type, [at](SDL_Event& e) {
                e.button.button = SDL_BUTTON_LEFT;
                e.button.x = static_cast<int>(at.x);
                e.button.y = static_cast<int>(at.y);
            });
    }
    void PauseKey() {
        // Press and release are queued together and arrive in the same frame, so the game has to
        // notice a key that is already up again.
        for (Uint32 type : {SDL_KEYDOWN, SDL_KEYUP}) Push(type, [](SDL_Event& e) { e.key.keysym.sym = SDLK_ESCAPE; });
    }

    TestRuntime t_{TestRuntime::GameAssets()};
    engine::LogCapture log_;
    std::unique_ptr<engine::sdl::SdlPlatform> platform_;
    PauseMenu* menu_ = nullptr;
};

TEST_F(WindowEvents, AClickOnResumeGoesOnWithoutSwingingThePanAndTheKeyClosesTheMenuToo) {
    PauseKey();
    Frames(1);
    ASSERT_TRUE(menu_->paused);
    ClickOn("ResumeButton");
    // The extra frame gives a swing caused by the same click a chance to show in the log after the
    // game has resumed.
    Frames(2);
    EXPECT_FALSE(menu_->paused);
    EXPECT_FALSE(log_.Contains("Using equipped weapon")) << "the click was the button's";
    PauseKey();
    Frames(1);
    PauseKey();
    Frames(1);
    EXPECT_FALSE(menu_->paused) << "the pause key closes the menu again";
}

TEST_F(WindowEvents, LosingTheWindowOrGoingToTheBackgroundPausesAndComingBackLeavesItPaused) {
    struct Case {
        const char* what;
        std::function<void()> away, back;
    };
    // Both ways of losing the player must behave alike, so they share the steps below. Resuming at
    // the end of a case leaves the game unpaused for the next one.
    std::vector<Case> cases = {
        {"window focus", [this] { Window(SDL_WINDOWEVENT_FOCUS_LOST); },
         [this] { Window(SDL_WINDOWEVENT_FOCUS_GAINED); }},
        {"phone background", [this] { Push(SDL_APP_WILLENTERBACKGROUND); },
         [this] { Push(SDL_APP_DIDENTERFOREGROUND); }},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.what);
        c.away();
        Frames(1);
        EXPECT_TRUE(menu_->paused);
        EXPECT_FLOAT_EQ(t_->time.timeScale, 0);
        c.back();
        Frames(3);
        EXPECT_TRUE(menu_->paused) << "the player goes on when they choose to";
        ClickOn("ResumeButton");
        Frames(1);
        EXPECT_FALSE(menu_->paused);
    }
}

// Fingers as SDL reports them (fractions of the window), with the mouse events SDL makes up from
// the same touches, which must not count twice.
TEST_F(WindowEvents, TwoRealFingersWalkAndLookAtOnceAndTheMouseSdlMakesOfThemIsIgnored) {
    // Sends one touch event and the mouse event SDL would add for it. Positions and movement are
    // given in canvas units and divided by the canvas size, because SDL reports touches as
    // fractions of the window. Vertical movement is not passed on and stays 0.
    auto finger = [this](Uint32 type, SDL_FingerID id, glm::vec2 canvasPoint, glm::vec2 moved = {0, 0}) {
        glm::vec2 at = canvasPoint / t_->ui().canvasSize();
        Push(type, [&](SDL_Event& e) {
            e.tfinger.touchId = 1;
            e.tfinger.fingerId = id;
            e.tfinger.x = at.x;
            e.tfinger.y = at.y;
            e.tfinger.dx = moved.x / t_->ui().canvasSize().x;
        });
        Uint32 mouse = type == SDL_FINGERDOWN ? SDL_MOUSEBUTTONDOWN : type == SDL_FINGERUP ? SDL_MOUSEBUTTONUP : SDL_MOUSEMOTION;
        glm::vec2 px = at * glm::vec2(kWidth, kHeight);
        Push(mouse, [&](SDL_Event& e) {
            if (mouse == SDL_MOUSEMOTION) {
                // This id marks a mouse event as made from a touch, and it is what lets the
                // backend tell it from a real mouse.
                e.motion.which = SDL_TOUCH_MOUSEID;
                e.motion.x = static_cast<int>(px.x), e.motion.y = static_cast<int>(px.y);
                e.motion.state = SDL_BUTTON_LMASK;
            } else {
                e.button.which = SDL_TOUCH_MOUSEID;
                e.button.button = SDL_BUTTON_LEFT;
                e.button.x = static_cast<int>(px.x), e.button.y = static_cast<int>(px.y);
            }
        });
    };
    auto middle = [this](const char* name) {
        engine::ScreenRect r = engine::ComputeRect(t_.Must(name), t_->ui().canvasSize());
        return (r.min + r.max) * 0.5f;
    };
    // Three quarters of the way across the canvas, away from the stick, so that this finger turns
    // the view.
    glm::vec2 lookAt(t_->ui().canvasSize().x * 0.75f, 200);
    // The first touch wakes the phone's controls.
    finger(SDL_FINGERDOWN, 9, lookAt);
    finger(SDL_FINGERUP, 9, lookAt);
    Frames(2);
    EXPECT_EQ(t_->input().lastDevice(), engine::InputDevice::Touch);
    ASSERT_TRUE(t_.Must("Touch Controls")->activeSelf());

    glm::vec2 stick = middle("Move Stick");
    finger(SDL_FINGERDOWN, 1, stick);
    finger(SDL_FINGERDOWN, 2, lookAt);
    // Both fingers must be down for a frame before they move, so that each has been taken up by
    // its control.
    Frames(1);
    finger(SDL_FINGERMOTION, 1, stick - glm::vec2(0, 200));
    finger(SDL_FINGERMOTION, 2, lookAt + glm::vec2(40, 0), {40, 0});
    // The frame is run by hand from here so that the axes can be read after the events arrive and
    // before the game steps.
    ASSERT_TRUE(platform_->BeginFrame(t_.rt()));
    EXPECT_NEAR(t_->actions().GetAxis("Vertical"), 1.0f, 1e-3f) << "one finger walks";
    // The finger travelled 40 canvas units and the axis reads 4, a tenth for each unit.
    EXPECT_NEAR(t_->actions().GetAxis("RotateHorizontal"), 4.0f, 0.1f) << "the other looks, in the same frame";
    EXPECT_FALSE(t_->input().GetMouseButton(0)) << "the made-up mouse press is not a second press";
    EXPECT_EQ(t_->input().lastDevice(), engine::InputDevice::Touch) << "nor is the made-up mouse a switch to the mouse";
    t_->Step(1.0 / 60);
    platform_->EndFrame(t_.rt());
    // The second finger stays down, so this also shows that lifting one touch does not depend on
    // the other.
    finger(SDL_FINGERUP, 1, stick - glm::vec2(0, 200));
    ASSERT_TRUE(platform_->BeginFrame(t_.rt()));
    EXPECT_FLOAT_EQ(t_->actions().GetAxis("Vertical"), 0) << "the stick lets go with its finger";
    t_->Step(1.0 / 60);
    platform_->EndFrame(t_.rt());
    finger(SDL_FINGERUP, 2, lookAt + glm::vec2(40, 0));
    Frames(1);
    EXPECT_FALSE(log_.Contains("Using equipped weapon"));
}

// The real pointer: over a menu button it lights that button's caption (a child the pointer never
// hits itself), and a choice made with the pad holds while the pointer rests elsewhere.
TEST_F(WindowEvents, ThePointerOverAMenuButtonLightsItsCaptionAndThePadsChoiceHoldsWhileItRests) {
    // The event's mouse id stays 0, which is not the touch id, so this counts as a real pointer.
    auto moveTo = [this](glm::vec2 canvasPoint) {
        glm::vec2 at = canvasPoint * glm::vec2(kWidth, kHeight) / t_->ui().canvasSize();
        Push(SDL_MOUSEMOTION, [at](SDL_Event& e) {
            e.motion.x = static_cast<int>(at.x);
            e.motion.y = static_cast<int>(at.y);
        });
    };
    auto middle = [this](const char* name) {
        engine::ScreenRect r = engine::ComputeRect(t_.Must(name), t_->ui().canvasSize());
        return (r.min + r.max) * 0.5f;
    };
    // Reads the highlight from the caption's current colour. A missing caption or text counts as
    // unlit, so the lambda can be used on any selected object.
    auto lit = [this](engine::GameObject* button) {
        auto* caption = button->GetComponentInChildren<MenuButtonText>();
        return caption && caption->text && caption->text->color == caption->highlightColor;
    };
    PauseKey();
    Frames(2);
    engine::GameObject* resume = t_.Must("ResumeButton");
    moveTo(middle("ResumeButton"));
    Frames(2);
    EXPECT_TRUE(lit(resume));
    // A point near the canvas corner, away from the button, where the pointer then stays for the
    // rest of the test.
    moveTo({4, 4});
    Frames(2);
    EXPECT_FALSE(lit(resume));
    // The pad is fed straight into the input state, not through SDL's queue. No further mouse
    // event is sent, so the frames that follow test the choice against a pointer at rest.
    t_->input().FeedGamepadButton(engine::GamepadButton::DPadDown, true);
    t_->input().FeedGamepadButton(engine::GamepadButton::DPadDown, false);
    Frames(3);
    engine::GameObject* chosen = t_->ui().currentSelected();
    ASSERT_NE(chosen, nullptr);
    EXPECT_TRUE(lit(chosen)) << "the window reports the resting pointer every frame; the choice stays";
}
