/*
 * Runs the game in an SDL window. Create brings up video, window, GL context and renderer in that
 * order, as each needs the one before, and the destructor lets go of the renderer first and video
 * last. Each frame, BeginFrame applies the display mode the runtime wants, drains SDL's events
 * into the input and UI, and works out the frame time; EndFrame then shows the picture. Mouse
 * positions go through ToCanvas, so the UI gets canvas units, while pads are kept by instance id
 * in a map shared by connection events and rumble.
 */
#include "engine/backends/sdl/SdlPlatform.h"

#include <algorithm>
#include <cstdlib>

#include <stb_image_write.h>

#include "engine/audio/AudioSystem.h"
#include "engine/backends/gl/UiDrawer.h"
#include "engine/backends/sdl/MixerAudio.h"
#include "engine/backends/sdl/SdlKeys.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/input/Input.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/TouchFingers.h"

namespace engine::sdl {

std::unique_ptr<SdlPlatform> SdlPlatform::Create(Runtime& rt, const WindowOptions& options, std::string& error) {
    // A variable set to an empty string counts as unset.
    auto set = [](const char* name) {
        const char* v = std::getenv(name);
        return v && *v;
    };
    const char* kNoDisplay = "no display found; run with --headless to play without a window";
    if (!set("SDL_VIDEODRIVER") && !set("DISPLAY") && !set("WAYLAND_DISPLAY")) {
        error = kNoDisplay;
        return nullptr;
    }
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        error = std::string("no display (") + SDL_GetError() + "); run with --headless to play without a window";
        return nullptr;
    }
    // SDL may settle for an invisible driver; only take one when it was asked for.
    std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
    if ((driver == "offscreen" || driver == "dummy" || driver == "evdev") && !set("SDL_VIDEODRIVER")) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        error = kNoDisplay;
        return nullptr;
    }
    // From here on an early return destroys p, and its destructor closes the video subsystem;
    // before this point that has to be done by hand.
    std::unique_ptr<SdlPlatform> p(new SdlPlatform(rt, options.fixedFrameTime));
    // Pads come and go as device events, the ones plugged in at start included.
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0)
        Log::Warning(std::string("No gamepads (") + SDL_GetError() + ")");
    // SDL reads these attributes when it creates the window and context, so they must be set
    // first. The version comes out as 3.0 for ES and 3.3 for desktop core.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, options.gles ? SDL_GL_CONTEXT_PROFILE_ES : SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, options.gles ? 0 : 3);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    // Depth lives in the scene's own target; the window only ever gets whole pictures and the UI.
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
    // With high DPI allowed, a 1280x720 window may have 2560x1440 pixels to draw on. The
    // renderer's size is therefore taken from SDL_GL_GetDrawableSize, and mouse scaling from
    // SDL_GetWindowSize.
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (options.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    p->window_ = SDL_CreateWindow("Bonkeroo", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, options.width,
                                  options.height, flags);
    if (!p->window_) {
        error = std::string("no window (") + SDL_GetError() + "); run with --headless to play without a window";
        return nullptr;
    }
    p->context_ = SDL_GL_CreateContext(p->window_);
    if (!p->context_) {
        error = std::string(options.gles ? "no OpenGL ES 3.0 context (" : "no OpenGL 3.3 context (") + SDL_GetError() +
                "); run with --headless to play without a window";
        return nullptr;
    }
    SDL_GL_SetSwapInterval(options.vsync ? 1 : 0);
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(p->window_, &w, &h);
    p->renderer_ = std::make_unique<gl::GlRenderer>();
    // The runtime gets to know the renderer only once Init has succeeded.
    if (!p->renderer_->Init({w, h}, error)) return nullptr;
    rt.AddSubsystem(p->renderer_.get());

    // Sound is optional: a failure goes to the log through its own string, leaves error alone and
    // keeps the backend the runtime already has.
    if (options.sound) {
        std::string why;
        if (auto audio = MixerAudio::Open(why)) rt.audio().SetBackend(std::move(audio));
        else Log::Warning("No sound device (" + why + "): playing silently");
    }
#ifdef __ANDROID__
    rt.input().FeedDevice(InputDevice::Touch);  // a phone is played by touch until a pad or keyboard says otherwise
#endif
    // Both sides start out equal, so the first FollowDisplayMode leaves the new window as it was
    // created.
    p->shown_ = {options.fullscreen, {options.width, options.height}};
    rt.display = p->shown_;
    // The first frame's time counts from here, which keeps the setup above out of it.
    p->lastTick_ = SDL_GetPerformanceCounter();
    return p;
}

SdlPlatform::~SdlPlatform() {
    // Pads have to be closed while the controller subsystem is still running.
    for (auto& [id, pad] : pads_) SDL_GameControllerClose(pad);
    if (SDL_WasInit(SDL_INIT_GAMECONTROLLER)) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    // The runtime was given a plain pointer, so it must drop the renderer before the reset below
    // frees it.
    rt_.RemoveSubsystem(renderer_.get());
    // Puts the base backend in the mixer's place, since the runtime is only referenced here and
    // can outlive this window.
    rt_.audio().SetBackend(std::make_unique<AudioBackend>());
    renderer_.reset();  // GL objects go while their context still exists
    if (context_) SDL_GL_DeleteContext(context_);
    if (window_) SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

// Scales each axis from window to canvas units. If a 1280x720 window had a 1920x1080 canvas, (640,
// 360) would become (960, 540). There is no offset, so relative motion can be converted the same
// way, and the max keeps an empty window from dividing by zero.
glm::vec2 SdlPlatform::ToCanvas(int x, int y) const {
    int ww = 1, wh = 1;
    SDL_GetWindowSize(window_, &ww, &wh);
    glm::vec2 canvas = gl::UiDrawer::CanvasSize({ww, wh});
    return glm::vec2(x, y) * canvas / glm::vec2(std::max(ww, 1), std::max(wh, 1));
}

// Changes only the wanted mode; the window follows in the next BeginFrame.
void SdlPlatform::ToggleFullscreen() { rt_.display.fullscreen = !rt_.display.fullscreen; }

// Compares the wanted mode with the last one applied, not with the window itself. Frames without a
// change make no window calls, and a window the player has dragged to another size keeps it until
// a new size is asked for.
void SdlPlatform::FollowDisplayMode() {
    const DisplayMode& wanted = rt_.display;
    if (wanted.windowSize != shown_.windowSize) {
        SDL_SetWindowSize(window_, wanted.windowSize.x, wanted.windowSize.y);
        SDL_SetWindowPosition(window_, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
    }
    if (wanted.fullscreen != shown_.fullscreen)
        SDL_SetWindowFullscreen(window_, wanted.fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
    shown_ = wanted;
}

namespace {
// Buttons outside this table become Count, and HandleGamepad passes that value on like the others.
GamepadButton PadButton(Uint8 b) {
    switch (b) {
        case SDL_CONTROLLER_BUTTON_A: return GamepadButton::A;
        case SDL_CONTROLLER_BUTTON_B: return GamepadButton::B;
        case SDL_CONTROLLER_BUTTON_X: return GamepadButton::X;
        case SDL_CONTROLLER_BUTTON_Y: return GamepadButton::Y;
        case SDL_CONTROLLER_BUTTON_BACK: return GamepadButton::Back;
        case SDL_CONTROLLER_BUTTON_START: return GamepadButton::Start;
        case SDL_CONTROLLER_BUTTON_LEFTSHOULDER: return GamepadButton::LeftShoulder;
        case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER: return GamepadButton::RightShoulder;
        case SDL_CONTROLLER_BUTTON_LEFTSTICK: return GamepadButton::LeftStick;
        case SDL_CONTROLLER_BUTTON_RIGHTSTICK: return GamepadButton::RightStick;
        case SDL_CONTROLLER_BUTTON_DPAD_UP: return GamepadButton::DPadUp;
        case SDL_CONTROLLER_BUTTON_DPAD_DOWN: return GamepadButton::DPadDown;
        case SDL_CONTROLLER_BUTTON_DPAD_LEFT: return GamepadButton::DPadLeft;
        case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: return GamepadButton::DPadRight;
        default: return GamepadButton::Count;
    }
}

GamepadAxis PadAxis(Uint8 a) {
    switch (a) {
        case SDL_CONTROLLER_AXIS_LEFTX: return GamepadAxis::LeftX;
        case SDL_CONTROLLER_AXIS_LEFTY: return GamepadAxis::LeftY;
        case SDL_CONTROLLER_AXIS_RIGHTX: return GamepadAxis::RightX;
        case SDL_CONTROLLER_AXIS_RIGHTY: return GamepadAxis::RightY;
        case SDL_CONTROLLER_AXIS_TRIGGERLEFT: return GamepadAxis::LeftTrigger;
        case SDL_CONTROLLER_AXIS_TRIGGERRIGHT: return GamepadAxis::RightTrigger;
        default: return GamepadAxis::Count;
    }
}
}  // namespace

void SdlPlatform::HandleGamepad(const SDL_Event& e) {
    Input& in = rt_.input();
    switch (e.type) {
        case SDL_CONTROLLERDEVICEADDED:
            if (SDL_GameController* pad = SDL_GameControllerOpen(e.cdevice.which)) {
                // The added event carries a device index, but later events carry an instance id,
                // so the map is keyed by the id.
                SDL_JoystickID id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad));
                // A pad may be announced twice. Opening it again only raises SDL's reference
                // count, so the duplicate is closed once and the input hears of one connection.
                if (pads_.emplace(id, pad).second) {
                    in.FeedGamepadConnected(true);
                    Log::Info(std::string("Gamepad connected: ") + (SDL_GameControllerName(pad) ? SDL_GameControllerName(pad) : "?"));
                } else {
                    SDL_GameControllerClose(pad);
                }
            }
            break;
        case SDL_CONTROLLERDEVICEREMOVED:
            // Only pads in the map are reported as gone, which keeps connects and disconnects
            // paired.
            if (auto it = pads_.find(e.cdevice.which); it != pads_.end()) {
                SDL_GameControllerClose(it->second);
                pads_.erase(it);
                in.FeedGamepadConnected(false);
                Log::Info("Gamepad disconnected");
            }
            break;
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP:
            in.FeedGamepadButton(PadButton(e.cbutton.button), e.type == SDL_CONTROLLERBUTTONDOWN);
            break;
        case SDL_CONTROLLERAXISMOTION: {
            bool trigger = e.caxis.axis == SDL_CONTROLLER_AXIS_TRIGGERLEFT || e.caxis.axis == SDL_CONTROLLER_AXIS_TRIGGERRIGHT;
            // Sticks range from -32768 to 32767, so a full push left gives slightly less than -1
            // and is clamped to -1. Triggers start at rest, so their lower bound is 0.
            float v = static_cast<float>(e.caxis.value) / 32767.0f;
            in.FeedGamepadAxis(PadAxis(e.caxis.axis), std::clamp(v, trigger ? 0.0f : -1.0f, 1.0f));
            break;
        }
        default: break;
    }
}

// x is the strength and y the duration in seconds: (0.5, 0.25) runs both motors of each connected
// pad at 32767 for 250 ms. Without a duration nothing is sent, so a rumble already playing goes
// on.
void SdlPlatform::PlayRumble() {
    glm::vec2 r = rt_.input().TakeRumble();
    if (r.y <= 0) return;
    auto strength = static_cast<Uint16>(std::clamp(r.x, 0.0f, 1.0f) * 65535);
    for (auto& [id, pad] : pads_) SDL_GameControllerRumble(pad, strength, strength, static_cast<Uint32>(r.y * 1000));
}

void SdlPlatform::HandleFinger(const SDL_TouchFingerEvent& f, Uint32 type) {
    // The mouse pretending to be a finger (when asked to) is the mouse's already.
    if (f.touchId == SDL_MOUSE_TOUCHID) return;
    // SDL gives finger positions as fractions of the window, 0 to 1, so they skip ToCanvas.
    glm::vec2 at(f.x, f.y);
    if (type == SDL_FINGERDOWN) FingerDown(rt_, f.fingerId, at);
    else if (type == SDL_FINGERMOTION) FingerMove(rt_, f.fingerId, at);
    else FingerUp(rt_, f.fingerId, at);
}

void SdlPlatform::HandleEvent(const SDL_Event& e) {
    Input& in = rt_.input();
    // Relies on SDL numbering its controller events consecutively.
    if (e.type >= SDL_CONTROLLERAXISMOTION && e.type <= SDL_CONTROLLERDEVICEREMAPPED) {
        HandleGamepad(e);
        return;
    }
    switch (e.type) {
        case SDL_QUIT: quit_ = true; break;
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            // Auto-repeat is dropped, so holding F11 toggles once and a held key counts as one
            // press.
            if (e.key.repeat) break;
            if (e.type == SDL_KEYDOWN && e.key.keysym.sym == SDLK_F11) ToggleFullscreen();
            KeyCode k = KeyFromSdl(e.key.keysym.sym);
            if (k != KeyCode::None) in.FeedKey(k, e.type == SDL_KEYDOWN);
            break;
        }
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP:
            HandleFinger(e.tfinger, e.type);
            break;
        case SDL_MOUSEMOTION:
            // SDL also reports each finger as the mouse; the finger events carry it already.
            if (e.motion.which == SDL_TOUCH_MOUSEID) break;
            // A locked pointer stays put on screen: only its motion counts.
            if (SDL_GetRelativeMouseMode()) mouse_ += ToCanvas(e.motion.xrel, e.motion.yrel);
            else mouse_ = ToCanvas(e.motion.x, e.motion.y);
            // From now on BeginFrame feeds mouse_ to the input every frame.
            mouseSeen_ = true;
            if (e.motion.state & SDL_BUTTON_LMASK) rt_.ui().PointerDrag(mouse_);
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            if (e.button.which == SDL_TOUCH_MOUSEID) break;
            mouse_ = ToCanvas(e.button.x, e.button.y);
            mouseSeen_ = true;
            // Left is 0, right is 1, and the remaining buttons, side buttons included, share 2.
            int button = e.button.button == SDL_BUTTON_LEFT ? 0 : e.button.button == SDL_BUTTON_RIGHT ? 1 : 2;
            bool down = e.type == SDL_MOUSEBUTTONDOWN;
            // A locked pointer is the player's view, never over the UI.
            if (button != 0 || SDL_GetRelativeMouseMode()) {
                in.FeedMouseButton(button, down);
                break;
            }
            // A release goes to both the UI and the input, so a press begun in the game and let go
            // over the UI does not stay held. A press reaches the game only when PrimaryDown
            // returns false.
            if (!down) {
                rt_.ui().PrimaryUp(mouse_);
                in.FeedMouseButton(0, false);
            } else if (!rt_.ui().PrimaryDown(mouse_)) {
                in.FeedMouseButton(0, true);
            }
            break;
        }
        case SDL_WINDOWEVENT:
            // Resizes need no case here, because BeginFrame asks for the sizes every frame.
            if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST || e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) {
                // Losing focus also frees a locked cursor, at the next BeginFrame.
                focused_ = e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED;
                Log::Info(focused_ ? "Window focused" : "Window lost focus");
                rt_.appEvents.Raise(focused_ ? AppEvent::FocusGained : AppEvent::FocusLost);
            }
            break;
        case SDL_APP_WILLENTERBACKGROUND: rt_.appEvents.Raise(AppEvent::EnteringBackground); break;
        case SDL_APP_DIDENTERFOREGROUND: rt_.appEvents.Raise(AppEvent::EnteredForeground); break;
        default: break;
    }
}

bool SdlPlatform::BeginFrame(Runtime&) {
    FollowDisplayMode();
    int ww = 1, wh = 1;
    SDL_GetWindowSize(window_, &ww, &wh);
    // Set before the events are drained, so that clicks meet the UI at its current size.
    rt_.ui().SetCanvasSize(gl::UiDrawer::CanvasSize({ww, wh}));
    // Settled before polling too, as the mouse events are read differently in relative mode.
    bool locked = rt_.input().cursorLocked() && focused_;
    if (locked != static_cast<bool>(SDL_GetRelativeMouseMode())) SDL_SetRelativeMouseMode(locked ? SDL_TRUE : SDL_FALSE);
    SDL_Event e;
    while (SDL_PollEvent(&e)) HandleEvent(e);
    PlayRumble();
    // Until a real pointer shows up, a play script may be driving the pointer: leave it be.
    if (mouseSeen_) {
        // A locked pointer still feeds its position, but hovers over nothing.
        rt_.input().FeedMousePosition(mouse_);
        if (!locked) rt_.ui().Hover(rt_.ui().HitTest(mouse_, rt_.ui().canvasSize()));
    }
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(window_, &w, &h);
    // Comes after the events, so a resize among them already counts for this frame.
    renderer_->Resize({w, h});

    Uint64 now = SDL_GetPerformanceCounter();
    double dt = static_cast<double>(now - lastTick_) / static_cast<double>(SDL_GetPerformanceFrequency());
    lastTick_ = now;
    // A fixed time replaces the clock entirely; otherwise a stall of 2.5 s counts as 0.1 s.
    frameTime_ = fixedFrameTime_ > 0 ? fixedFrameTime_ : std::clamp(dt, 0.0, kLongestFrame);
    // Read last, so a quit event drained above is reported by this same call.
    return !quit_;
}

void SdlPlatform::EndFrame(Runtime&) {
    // With vsync on this can wait for the display, and the wait becomes part of the next measured
    // frame.
    SDL_GL_SwapWindow(window_);
}

bool SdlPlatform::Screenshot(const std::string& file) {
    std::vector<uint8_t> rgb;
    if (!renderer_->ReadPixels(rgb)) return false;
    glm::ivec2 size = renderer_->size();
    // Rows are packed RGB without padding, so a picture 1280 wide has a stride of 3840 bytes.
    if (!stbi_write_png(file.c_str(), size.x, size.y, 3, rgb.data(), size.x * 3)) {
        Log::Error("Cannot write the screenshot " + file);
        return false;
    }
    Log::Info("Screenshot " + file);
    return true;
}

}  // namespace engine::sdl
