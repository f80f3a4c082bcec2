/*
 * Attaches a virtual pad to a running window backend and follows it through one session: absent,
 * plugged in, pressed, rumbling and pulled out. Pad state travels as SDL events through BeginFrame
 * into the input and the actions, and the press checks sit between BeginFrame and Step. The stages
 * depend on their order, since the button and stick are still held when the pad is detached.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include <SDL.h>

#include "engine/backends/sdl/SdlPlatform.h"
#include "engine/input/Input.h"
#include "engine/input/InputActions.h"
#include "engine/input/InputBindings.h"
#include "engine/scene/SceneManager.h"
#include "tests/engine/TestRuntime.h"

// A pad made with SDL's virtual joystick, seen through the real window backend.
TEST(GamepadWindow, APadPluggedInMidRunDrivesTheActionsRumblesAndLetsGoWhenPulledOut) {
    // The final 0 keeps a video driver already chosen in the environment; the joystick setting
    // below passes 1 and overrides.
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    // The offscreen window never has the focus, and SDL drops pad input without it.
    setenv("SDL_JOYSTICK_ALLOW_BACKGROUND_EVENTS", "1", 1);
    TestRuntime t(TestRuntime::GameAssets());
    engine::InputBindings bindings;
    std::vector<std::string> errors;
    ASSERT_TRUE(engine::InputBindings::Load(t->assets(), bindings, errors));
    t->actions().SetBindings(bindings);
    engine::sdl::WindowOptions w;
    w.width = 320;
    w.height = 180;
    w.vsync = false;
    w.sound = false;
    std::string error;
    auto platform = engine::sdl::SdlPlatform::Create(t.rt(), w, error);
    if (!platform) GTEST_SKIP() << "No window can start here (" << error << ")";
    // A failed ASSERT in here leaves only the lambda, so Step is skipped but the test goes on.
    auto frame = [&] {
        ASSERT_TRUE(platform->BeginFrame(t.rt()));
        t->Step(1.0 / 60);
    };
    frame();
    EXPECT_FALSE(t->input().gamepadConnected());

    int rumbles = 0;
    SDL_VirtualJoystickDesc pad{};
    pad.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    pad.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
    pad.naxes = SDL_CONTROLLER_AXIS_MAX;
    pad.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
    // One bit per control: with 6 axes the axis mask is (1 << 6) - 1 = 63.
    pad.button_mask = (1u << SDL_CONTROLLER_BUTTON_MAX) - 1;
    pad.axis_mask = (1u << SDL_CONTROLLER_AXIS_MAX) - 1;
    pad.name = "Test pad";
    // SDL hands this pointer back to the Rumble callback, so the counter has to outlive the
    // attached pad.
    pad.userdata = &rumbles;
    pad.Rumble = [](void* count, Uint16, Uint16) {
        ++*static_cast<int*>(count);
        return 0;
    };
    int index = SDL_JoystickAttachVirtualEx(&pad);
    ASSERT_GE(index, 0) << SDL_GetError();
    SDL_JoystickID id = SDL_JoystickGetDeviceInstanceID(index);
    ASSERT_TRUE(platform->BeginFrame(t.rt()));
    EXPECT_TRUE(t->input().gamepadConnected());
    t->Step(1.0 / 60);

    // SDL finds a joystick by instance id only once it has been opened.
    SDL_Joystick* stick = SDL_JoystickFromInstanceID(id);
    ASSERT_NE(stick, nullptr) << "the backend opened it";
    SDL_JoystickSetVirtualButton(stick, SDL_CONTROLLER_BUTTON_A, 1);
    // SDL's vertical axis grows downwards, so forward is negative here and becomes +1 in the
    // action.
    SDL_JoystickSetVirtualAxis(stick, SDL_CONTROLLER_AXIS_LEFTY, -32767);
    // The virtual pad reports its new state when SDL next updates joysticks, then as events.
    SDL_JoystickUpdate();
    ASSERT_TRUE(platform->BeginFrame(t.rt()));
    EXPECT_TRUE(t->input().GetGamepadButtonDown(engine::GamepadButton::A));
    EXPECT_TRUE(t->actions().WasPressedThisFrame("GInteract")) << "A interacts";
    EXPECT_NEAR(t->actions().GetAxis("Vertical"), 1.0f, 1e-3f) << "the left stick pushed forward walks forward";
    EXPECT_EQ(t->input().lastDevice(), engine::InputDevice::Gamepad);
    t->Step(1.0 / 60);

    t->input().Rumble(0.7f, 0.3f);
    frame();
    EXPECT_EQ(rumbles, 1);

    SDL_JoystickDetachVirtual(index);
    frame();
    EXPECT_FALSE(t->input().gamepadConnected());
    EXPECT_FALSE(t->input().GetGamepadButton(engine::GamepadButton::A)) << "a pad pulled out lets go";
    EXPECT_EQ(t->actions().GetAxis("Vertical"), 0);
    platform.reset();
}
