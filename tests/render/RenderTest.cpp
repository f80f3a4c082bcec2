/*
 * Draws a fixture room through the real window backend and judges it by the pixels read back. A
 * drawing test changes objects, lights, effects or display settings, calls Frame to advance one
 * tick and copy the picture, then compares colours, pixel counts or mean brightness, often over
 * regions given as fractions of the frame. Input tests push SDL events instead and let BeginFrame
 * carry them to the input, the actions and the UI. A derived fixture repeats the room under OpenGL
 * ES, and the scene size arithmetic is tested without a window.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>

#include <SDL.h>

#include "engine/backends/gl/GlRenderer.h"
#include "engine/backends/sdl/SdlPlatform.h"
#include "engine/input/Input.h"
#include "engine/input/InputActions.h"
#include "engine/ui/UIRect.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/ScreenEffects.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/render/VideoPlayer.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Widgets.h"
#include "tests/engine/TestRuntime.h"

namespace {

// One frame as tightly packed bytes, three to a pixel, with row 0 at the top of the picture.
// Channel values stay in 0..255 throughout.
struct Pixels {
    std::vector<uint8_t> rgb;
    glm::ivec2 size;
    glm::vec3 At(int x, int y) const {
        // No bounds check, so x and y must lie inside size. In a frame 640 wide, pixel (2, 1)
        // starts at byte (640 + 2) * 3 = 1926.
        const uint8_t* p = &rgb[(static_cast<size_t>(y) * size.x + x) * 3];
        return {p[0], p[1], p[2]};
    }
    float MeanLuminance() const {
        double sum = 0;
        // The weights add up to 1, so the mean also lies in 0..255. It is exactly 0 only when
        // every byte is 0, which the cover tests rely on.
        for (size_t i = 0; i < rgb.size(); i += 3) sum += 0.2126 * rgb[i] + 0.7152 * rgb[i + 1] + 0.0722 * rgb[i + 2];
        return static_cast<float>(sum / (rgb.size() / 3));
    }
    // Pixels inside [min, max) (fractions of the frame) matching `pred`.
    template <class F>
    int Count(glm::vec2 min, glm::vec2 max, F pred) const {
        // The fractions are cut down to whole pixels and the far edge is left out, so a region
        // thinner than a pixel can count nothing.
        int n = 0;
        for (int y = static_cast<int>(min.y * size.y); y < static_cast<int>(max.y * size.y); ++y)
            for (int x = static_cast<int>(min.x * size.x); x < static_cast<int>(max.x * size.x); ++x) n += pred(At(x, y));
        return n;
    }
    // The mean of r + g + b over the pixels inside [min, max).
    double Brightness(glm::vec2 min, glm::vec2 max) const {
        double sum = 0;
        // The predicate accepts every pixel, so Count returns the size of the region while the
        // lambda adds up the colours. The result runs from 0 to 765.
        int n = Count(min, max, [&](glm::vec3 c) {
            sum += c.r + c.g + c.b;
            return true;
        });
        // An empty region gives 0 instead of a division by zero.
        return sum / std::max(n, 1);
    }
};

// The fixture room drawn through the real window backend with SDL's offscreen driver.
class Render : public ::testing::Test {
protected:
    void SetUp() override {
        // Both drivers are named before the window is created, and the 0 lets a driver already set
        // in the environment win.
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        setenv("SDL_AUDIODRIVER", "dummy", 0);
        tr_ = std::make_unique<TestRuntime>(std::filesystem::path(BONKEROO_TEST_DIR) / "fixtures/render");
        engine::sdl::WindowOptions w;
        w.width = 640;
        w.height = 360;
        w.vsync = false;
        w.sound = false;
        w.gles = gles_;
        std::string error;
        platform_ = engine::sdl::SdlPlatform::Create(tr_->rt(), w, error);
        // Skipping here also skips the test body, but TearDown still runs; resetting an empty
        // platform_ does no harm.
        if (!platform_) GTEST_SKIP() << "No GL context can start here (" << error << "); drawing is not tested";
        ASSERT_TRUE(tr_->rt().scenes().LoadSceneNow("Room"));
    }
    void TearDown() override {
        // The platform was created on the runtime, so it is let go first.
        platform_.reset();
        tr_.reset();
    }
    engine::Runtime& rt() { return tr_->rt(); }
    // Each call moves the game on by 1/60 second, so calls whose picture is dropped still matter
    // to tests that wait for something. The pixels are read after Step and before EndFrame, so
    // they show what the caller changed just before.
    Pixels Frame() {
        platform_->BeginFrame(rt());
        rt().Step(1.0 / 60);
        Pixels p;
        p.size = platform_->renderer().size();
        EXPECT_TRUE(platform_->renderer().ReadPixels(p.rgb));
        platform_->EndFrame(rt());
        return p;
    }
    void SetLights(bool on) {
        for (auto* l : rt().FindObjectsOfType<engine::Light>()) l->setEnabled(on);
    }
    // Only the alpha changes; the cover keeps its colour.
    void SetCoverAlpha(float a) { rt().Find("Cover Canvas/Cover")->GetComponent<engine::Image>()->color.a = a; }

    std::unique_ptr<TestRuntime> tr_;
    std::unique_ptr<engine::sdl::SdlPlatform> platform_;
    bool gles_ = false;
};

// The same room through an OpenGL ES 3.0 context, as a phone would draw it.
class RenderEs : public Render {
protected:
    // Set in the constructor because SetUp reads it when it creates the window.
    RenderEs() { gles_ = true; }
};

int GreenPixels(const Pixels& p, glm::vec2 min, glm::vec2 max) {
    // Green must beat twice red and twice blue by more than 10. (0, 100, 0) counts, (60, 100, 60)
    // does not, and the margin keeps out nearly black pixels such as (0, 8, 0).
    return p.Count(min, max, [](glm::vec3 c) { return c.g > 2 * c.r + 10 && c.g > 2 * c.b + 10; });
}

TEST_F(Render, LightsOutIsReallyDarkAndLightsOnAgainRestoresTheRoom) {
    float lit = Frame().MeanLuminance();
    SetLights(false);
    float dark = Frame().MeanLuminance();
    SetLights(true);
    float again = Frame().MeanLuminance();
    // A floor under the lit frame, so the ratio below cannot pass on a room that was black from
    // the start.
    EXPECT_GT(lit, 40.0f);
    EXPECT_LT(dark, lit * 0.25f);
    EXPECT_NEAR(again, lit, 0.5f) << "the same room, under a film grain that moves";
}

TEST_F(Render, TheFadeCoverCoversTheWholeScreen) {
    // minMid bounds the sum of the middle pixel's channels from below, and maxMid bounds its
    // brightest channel from above. At alpha 1 both are 0, so the pixel must be pure black.
    struct Case {
        float alpha;
        float minMid, maxMid;
    } cases[] = {{1, 0, 0}, {0.5f, 1, 200}, {0, 1, 255}};
    for (auto& c : cases) {
        SCOPED_TRACE(c.alpha);
        SetCoverAlpha(c.alpha);
        Pixels p = Frame();
        glm::vec3 mid = p.At(p.size.x / 2, p.size.y / 2);
        EXPECT_GE(mid.r + mid.g + mid.b, c.minMid);
        EXPECT_LE(std::max({mid.r, mid.g, mid.b}), c.maxMid);
        if (c.alpha == 1) {
            EXPECT_EQ(p.MeanLuminance(), 0.0f) << "the cover leaves no part of the frame uncovered";
        }
    }
}

TEST_F(Render, AFadeOverTheWholeWindowLooksAsIfBlendedOverTheSceneAndTheUiBelowIt) {
    rt().renderSettings().grain = 0;  // two frames to compare, pixel for pixel
    engine::GameObject* cover = rt().Find("Cover Canvas/Cover");
    // The added rect gives the cover an adjustable edge: an offset of 0 spans the window, and 4
    // makes it fall just short on the left.
    auto* inset = cover->AddComponent<engine::UIRect>();
    struct Case {
        glm::vec4 color;
    } cases[] = {{{0, 0, 0, 0.3f}}, {{0, 0, 0, 0.75f}}, {{0.6f, 0.1f, 0.1f, 0.5f}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.color.r << " " << c.color.a);
        cover->GetComponent<engine::Image>()->color = c.color;
        inset->offsetMin = {0, 0};
        Pixels whole = Frame();
        // Four reference pixels short of the left edge: a quad like any other, blended.
        inset->offsetMin = {4, 0};
        Pixels blended = Frame();
        // The columns start at a twentieth of the width, 32 of 640. That skips the strip the inset
        // leaves bare, 4 reference pixels or 2 window pixels wide.
        int differ = 0, maxDiff = 0;
        for (int y = 0; y < whole.size.y; ++y)
            for (int x = whole.size.x / 20; x < whole.size.x; ++x) {
                glm::vec3 d = glm::abs(whole.At(x, y) - blended.At(x, y));
                int m = static_cast<int>(std::max({d.r, d.g, d.b}));
                maxDiff = std::max(maxDiff, m);
                // A difference of up to 2 in a channel passes as rounding between the two ways of
                // drawing.
                differ += m > 2;
            }
        EXPECT_EQ(differ, 0) << "largest difference " << maxDiff;
        glm::vec3 prompt = whole.At(whole.size.x / 2, static_cast<int>(whole.size.y * 0.85f));
        EXPECT_GT(prompt.r + prompt.g + prompt.b, 0) << "the frame is not simply black";
    }
}

TEST_F(Render, PromptShowsChineseTextAndAGreenKeyLabel) {
    Pixels p = Frame();
    glm::vec2 min{0.3f, 0.8f}, max{0.7f, 0.9f};
    int green = p.Count(min, max, [](glm::vec3 c) { return c.g > 180 && c.r < 90 && c.b < 90; });
    int white = p.Count(min, max, [](glm::vec3 c) { return c.r > 200 && c.g > 200 && c.b > 200; });
    EXPECT_GT(green, 30);
    EXPECT_GT(white, 60) << "the Chinese glyphs are drawn";
    // With the text gone the green must vanish too, which shows that it came from the label and
    // not from the room behind.
    rt().Find("Canvas/Prompt")->GetComponent<engine::Label>()->text = "";
    Pixels empty = Frame();
    EXPECT_EQ(empty.Count(min, max, [](glm::vec3 c) { return c.g > 180 && c.r < 90 && c.b < 90; }), 0);
}

TEST_F(Render, MouseAndKeysReachTheInputAndTheButtons) {
    int clicks = 0;
    auto* button = rt().Find("Canvas/Panel")->GetComponent<engine::Button>();
    button->onClick.Subscribe(button, [&] { ++clicks; });
    auto push = [](Uint32 type, int x, int y) {
        SDL_Event e{};
        e.type = type;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.x = x;
        e.button.y = y;
        e.button.windowID = 0;
        SDL_PushEvent(&e);
    };
    // The panel covers 2%..30% across and 2%..12% down; the window is 640 by 360.
    push(SDL_MOUSEBUTTONDOWN, 60, 20);
    // (60, 20) is about 9% across and 6% down, so inside the panel. Press and release wait in the
    // queue together, and a single BeginFrame has to turn them into one click.
    push(SDL_MOUSEBUTTONUP, 60, 20);
    SDL_Event key{};
    key.type = SDL_KEYDOWN;
    key.key.keysym.sym = SDLK_e;
    SDL_PushEvent(&key);
    ASSERT_TRUE(platform_->BeginFrame(rt()));
    EXPECT_EQ(clicks, 1);
    EXPECT_TRUE(rt().input().GetKeyDown(engine::KeyCode::E));
    // The canvas is 720 high over 360 window rows, so window x 60 reads as 120.
    EXPECT_NEAR(rt().input().mousePosition().x, 60 * 2.0f, 0.01f) << "in reference canvas pixels";
    EXPECT_EQ(rt().ui().hovered(), rt().Find("Canvas/Panel"));
    push(SDL_MOUSEBUTTONDOWN, 60, 20);
    push(SDL_MOUSEBUTTONUP, 600, 300);  // released elsewhere: no click
    platform_->BeginFrame(rt());
    EXPECT_EQ(clicks, 1);
}

TEST_F(Render, TouchControlsAnswerTheMouse) {
    engine::InputBindings bindings;
    engine::AxisSource stick;
    stick.kind = engine::AxisSource::Kind::Stick;
    stick.stick = "Move";
    bindings.axes["Horizontal"] = {stick};
    // The list above took its own copy of the source, so changing the component here affects only
    // the vertical axis.
    stick.component = 1;
    bindings.axes["Vertical"] = {stick};
    rt().actions().SetBindings(bindings);
    auto mouse = [](Uint32 type, int x, int y) {
        SDL_Event e{};
        e.type = type;
        // SDL_Event is a union, so only the member that matches the event type is filled in.
        if (type == SDL_MOUSEMOTION) {
            e.motion.x = x, e.motion.y = y, e.motion.state = SDL_BUTTON_LMASK;
        } else {
            e.button.button = SDL_BUTTON_LEFT, e.button.x = x, e.button.y = y;
        }
        SDL_PushEvent(&e);
    };
    // The stick's middle is at (144, 512) on the canvas, (72, 256) in the 640 by 360 window;
    // its reach of 80 canvas pixels is 40 window pixels.
    auto* knob = rt().Find("Canvas/Stick/Knob")->GetComponent<engine::UIRect>();
    mouse(SDL_MOUSEBUTTONDOWN, 72, 256);
    // The drag is 100 right and 20 up, about 102 pixels long and well past the 40 pixel reach.
    // Held at the rim it becomes 100 / 102 = 0.98 across and 20 / 102 = 0.196 up, and the knob
    // moves 0.98 * 80 = 78.4 canvas pixels from its rest at -30.
    mouse(SDL_MOUSEMOTION, 72 + 100, 256 - 20);
    platform_->BeginFrame(rt());
    EXPECT_NEAR(rt().actions().GetAxis("Horizontal"), 0.98f, 0.01f) << "held at the rim, however far the drag";
    EXPECT_NEAR(rt().actions().GetAxis("Vertical"), 0.196f, 0.01f) << "up is positive";
    EXPECT_NEAR(knob->offsetMin.x, -30 + 78.4f, 0.5f);
    mouse(SDL_MOUSEBUTTONUP, 172, 236);
    platform_->BeginFrame(rt());
    // Letting go brings the axis to exactly 0 and the knob back to its resting offset, with no
    // drift left over.
    EXPECT_EQ(rt().actions().GetAxis("Horizontal"), 0);
    EXPECT_EQ(knob->offsetMin, glm::vec2(-30, -30));

    mouse(SDL_MOUSEBUTTONDOWN, 576, 280);
    platform_->BeginFrame(rt());
    EXPECT_TRUE(rt().actions().touchButtonHeld("Attack"));
    mouse(SDL_MOUSEBUTTONUP, 300, 100);
    platform_->BeginFrame(rt());
    EXPECT_FALSE(rt().actions().touchButtonHeld("Attack")) << "released even off the button";
}

TEST_F(Render, AResizedWindowIsDrawnWholeWithTheUiScaledToItsHeight) {
    // The current GL context belongs to the platform's window, which makes this the way to reach
    // it.
    SDL_SetWindowSize(SDL_GL_GetCurrentWindow(), 400, 300);
    SetCoverAlpha(1);
    Pixels p = Frame();
    EXPECT_EQ(p.size, glm::ivec2(400, 300));
    EXPECT_EQ(p.MeanLuminance(), 0.0f);
    SetCoverAlpha(0);
    // The panel keeps its place in the 720-high canvas: 2% in and down, whatever the shape.
    glm::ivec2 at(static_cast<int>(300 * 1280 / 720.0f * 0.05f), static_cast<int>(300 * 0.05f));
    // The point works out as (26, 15) in the 400 by 300 window. The same pixel is read with and
    // without the panel, so only the panel can account for the change.
    float withPanel = Frame().At(at.x, at.y).r;
    rt().Find("Canvas/Panel")->SetActive(false);
    float without = Frame().At(at.x, at.y).r;
    EXPECT_LT(withPanel, without * 0.5f) << "the dark panel is there";
}

TEST_F(Render, ScreenshotIsAPngOfTheFrame) {
    Frame();
    auto file = tr_->dataDir() / "shot.png";
    ASSERT_TRUE(platform_->Screenshot(file.string()));
    std::ifstream in(file, std::ios::binary);
    char header[24] = {};
    in.read(header, sizeof header);
    // A PNG file starts with one non-text byte followed by these three letters.
    EXPECT_EQ(std::string(header + 1, 3), "PNG");
    auto be32 = [&](int at) {
        // Going through uint8_t stops a negative char from spreading its sign bit. 640 is stored
        // as 0, 0, 2, 128, and that last byte would be negative where char is signed.
        return (static_cast<uint8_t>(header[at]) << 24) | (static_cast<uint8_t>(header[at + 1]) << 16) |
               (static_cast<uint8_t>(header[at + 2]) << 8) | static_cast<uint8_t>(header[at + 3]);
    };
    // PNG keeps the width at byte 16 and the height at byte 20, most significant byte first.
    EXPECT_EQ(be32(16), 640);
    EXPECT_EQ(be32(20), 360);
}

TEST_F(Render, TheTelevisionPlaysPausesAndStopsItsPicture) {
    // Counts the pixels whose three channel differences add up to more than 60, so that faint
    // changes such as film grain are left out.
    auto changed = [](const Pixels& a, const Pixels& b) {
        int n = 0;
        for (size_t i = 0; i < a.rgb.size(); i += 3)
            n += std::abs(a.rgb[i] - b.rgb[i]) + std::abs(a.rgb[i + 1] - b.rgb[i + 1]) + std::abs(a.rgb[i + 2] - b.rgb[i + 2]) > 60;
        return n;
    };
    auto* video = rt().Find("TV/Screen")->GetComponent<engine::VideoPlayer>();
    Pixels off = Frame();
    for (const char* clip : {"bars", "advert", "static"}) {
        SCOPED_TRACE(clip);
        video->clip = clip;
        video->Play();
        EXPECT_GT(changed(off, Frame()), 500) << "the screen lights up";
        video->Stop();
    }
    // The clip is still "static", the last one from the loop.
    video->Play();
    // Two frames are dropped before the next comparison to give the snow time to move. The paused
    // check below waits just as long and expects no change.
    Pixels a = Frame();
    Frame();
    Frame();
    EXPECT_GT(changed(a, Frame()), 100) << "snow moves while playing";
    video->Pause();
    Pixels c = Frame();
    Frame();
    Frame();
    EXPECT_EQ(changed(c, Frame()), 0) << "and holds still while paused";
    EXPECT_GT(video->time(), 0);
    video->Stop();
    EXPECT_EQ(changed(off, Frame()), 0) << "stopped, the screen is dark again";
}

TEST(SceneResolution, TheSceneIsDrawnAtMostTheLinesAskedInTheWindowsShape) {
    // The width follows the window's shape, rounded to the nearest pixel: 240 lines of 1280 by 720
    // give 426.7, so 427. A window with fewer lines than asked keeps its own size, 0 lines count
    // as 1, and an empty window still yields 1 by 1.
    struct Case {
        glm::ivec2 window;
        int lines;
        glm::ivec2 scene;
    } cases[] = {{{1280, 720}, 480, {853, 480}}, {{2340, 1080}, 480, {1040, 480}}, {{1920, 1080}, 480, {853, 480}},
                 {{1280, 720}, 240, {427, 240}},  {{2340, 1080}, 360, {780, 360}},  {{640, 360}, 480, {640, 360}},
                 {{400, 480}, 480, {400, 480}},   {{0, 0}, 480, {1, 1}},            {{1280, 720}, 0, {2, 1}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.window.x << "x" << c.window.y << " at " << c.lines);
        EXPECT_EQ(engine::gl::GlRenderer::SceneSizeFor(c.window, c.lines), c.scene);
    }
}

TEST_F(Render, TheSceneIsScaledUpInEvenBlocksWhileTheUiStaysSharp) {
    SDL_SetWindowSize(SDL_GL_GetCurrentWindow(), 1280, 960);
    rt().display.sceneLines = 480;
    Pixels p = Frame();
    ASSERT_EQ(platform_->renderer().sceneSize(), glm::ivec2(640, 480));
    // Two window pixels to a scene pixel each way: pairs of columns match in the 3D picture...
    auto unevenPairs = [&](glm::vec2 min, glm::vec2 max) {
        // Masking the start with ~1 puts x on an even column, so both pixels of a pair fall in the
        // same two-pixel block. From an odd column each pair would straddle two blocks and the
        // picture would look uneven.
        int pairs = 0, uneven = 0;
        for (int y = static_cast<int>(min.y * p.size.y); y < static_cast<int>(max.y * p.size.y); ++y)
            for (int x = static_cast<int>(min.x * p.size.x) & ~1; x < static_cast<int>(max.x * p.size.x); x += 2, ++pairs)
                uneven += p.At(x, y) != p.At(x + 1, y);
        return static_cast<float>(uneven) / static_cast<float>(std::max(pairs, 1));
    };
    EXPECT_LT(unevenPairs({0.3f, 0.3f}, {0.7f, 0.6f}), 0.01f);
    // ...but the prompt's glyphs have edges between them.
    EXPECT_GT(unevenPairs({0.3f, 0.8f}, {0.7f, 0.9f}), 0.02f);
}

TEST_F(Render, AScareFlashesAndShakesTheFrameAndIsGoneWithinASecond) {
    Pixels before = Frame();
    engine::ScreenEffect red;
    red.flashColor = {1, 0, 0};
    red.flash = 1;
    red.shake = 1;
    red.seconds = 0.5f;
    rt().screenEffects().Play(red);
    Pixels hit = Frame();
    glm::vec3 mid = hit.At(hit.size.x / 2, hit.size.y / 2);
    EXPECT_GT(mid.r, 180);
    EXPECT_LT(mid.g + mid.b, 40);
    for (int i = 0; i < 10; ++i) Frame();
    Pixels shaking = Frame();
    int moved = 0;
    // Only the green byte is compared, and changes of up to 30 are ignored.
    for (size_t i = 0; i < before.rgb.size(); i += 3) moved += std::abs(before.rgb[i + 1] - shaking.rgb[i + 1]) > 30;
    EXPECT_GT(moved, 500) << "a third of a second in, the flash is gone but the view still jolts";
    // By the last frame 43 ticks have passed since the effect began, about 0.72 seconds, which is
    // beyond its half second.
    for (int i = 0; i < 30; ++i) Frame();
    EXPECT_NEAR(Frame().MeanLuminance(), before.MeanLuminance(), 0.5f);
}

TEST_F(Render, ASurfaceShowsTheTextureItsMaterialNames) {
    auto* wall = rt().Find("Back Wall")->GetComponent<engine::MeshRenderer>();
    // White does not pass the green test, so the count starts from 0 and any green must come from
    // the texture.
    wall->color = glm::vec4(1);
    glm::vec2 min{0.3f, 0.15f}, max{0.7f, 0.4f};
    EXPECT_EQ(GreenPixels(Frame(), min, max), 0);
    wall->texture = "exit_sign";
    wall->tile = 0;
    EXPECT_GT(GreenPixels(Frame(), min, max), 2000) << "the sign's green covers the wall once";
    wall->texture = "no_such_texture";
    EXPECT_EQ(GreenPixels(Frame(), min, max), 0) << "an unknown texture leaves the plain colour";
}

TEST_F(Render, TheMainLightShadowsTheFloorUnderTheTableAndNothingElseChanges) {
    auto* light = rt().Find("Ceiling Light")->GetComponent<engine::Light>();
    // Taken before shadows are switched on, as the reference for both regions and for the frame at
    // the end.
    Pixels open = Frame();
    light->shadows = true;
    Pixels shadowed = Frame();
    // The table stands between the bulb and the floor: the floor beneath it darkens; the
    // floor near the camera, with nothing over it, stays as it was.
    glm::vec2 underMin{0.44f, 0.6f}, underMax{0.55f, 0.65f}, nearMin{0.2f, 0.92f}, nearMax{0.4f, 0.98f};
    // The floor under the table must lose at least a fifth of its brightness, while the near strip
    // may shift by only 4 on the 0..765 scale.
    EXPECT_LT(shadowed.Brightness(underMin, underMax), open.Brightness(underMin, underMax) * 0.8);
    EXPECT_NEAR(shadowed.Brightness(nearMin, nearMax), open.Brightness(nearMin, nearMax), 4.0);
    light->shadows = false;
    EXPECT_NEAR(Frame().MeanLuminance(), open.MeanLuminance(), 0.5f);
}

TEST_F(Render, APersonUnderTheMainLightThrowsAShadowOnTheFloor) {
    // The stand-in stands to the left of the table, beside the bulb: her shadow falls further
    // left on the floor, where nothing else throws one.
    rt().Find("Ceiling Light")->GetComponent<engine::Light>()->shadows = true;
    engine::GameObject* her = rt().FindObjectOfType<engine::SkinnedMeshRenderer>(true)->gameObject();
    auto floorLeftOfHer = [](const Pixels& p) { return p.Brightness({0.2f, 0.6f}, {0.3f, 0.64f}); };
    // Every pairing of her presence with shadows on or off. Comparing rows that differ only in
    // shadows leaves out any change her body itself makes to that part of the picture. The loop
    // writes each reading back into its row.
    struct Case {
        bool person, shadows;
        double floor = 0;
    } cases[] = {{false, true}, {false, false}, {true, true}, {true, false}};
    for (Case& c : cases) {
        her->SetActive(c.person);
        rt().display.shadows = c.shadows;
        Frame();  // she is posed in the frame after she appears
        c.floor = floorLeftOfHer(Frame());
    }
    EXPECT_NEAR(cases[0].floor, cases[1].floor, 2.0) << "nothing else shadows that floor";
    EXPECT_LT(cases[2].floor, cases[3].floor * 0.8) << "no shadow of hers on the floor";
    // Seen again after she walked off, the floor is lit again: her shadow went with her.
    her->transform()->setPosition({-1.5f, 0, -2.5f});
    rt().display.shadows = true;
    Frame();
    EXPECT_NEAR(floorLeftOfHer(Frame()), cases[0].floor, 2.0);
}

TEST_F(Render, ThePlayersQualityAndBrightnessTakeEffectOnTheNextFrame) {
    struct Case {
        int lines;
        glm::ivec2 scene;
    } sizes[] = {{240, {427, 240}}, {120, {213, 120}}, {480, {640, 360}}};
    // Asking for 480 lines in a 360-line window gives the window's own 640 by 360. As the last
    // entry it also leaves the scene at full size for the comparisons below.
    for (const Case& c : sizes) {
        rt().display.sceneLines = c.lines;
        Frame();
        EXPECT_EQ(platform_->renderer().sceneSize(), c.scene) << c.lines << " lines";
    }

    rt().Find("Ceiling Light")->GetComponent<engine::Light>()->shadows = true;
    Pixels shadowed = Frame();
    // The light keeps its own shadows flag on; the display setting alone has to switch the shadow
    // off.
    rt().display.shadows = false;
    Pixels plain = Frame();
    glm::vec2 underMin{0.44f, 0.6f}, underMax{0.55f, 0.65f};
    auto mean = [&](const Pixels& p) { return p.Brightness(underMin, underMax); };
    EXPECT_GT(mean(plain), mean(shadowed) * 1.25) << "no shadow under the table with shadows off";

    // Shadows stay off from here on, so the three luminance readings differ only in gamma. Above 1
    // brightens the picture and below 1 darkens it.
    float normal = plain.MeanLuminance();
    rt().display.gamma = 1.6f;
    float brighter = Frame().MeanLuminance();
    rt().display.gamma = 0.6f;
    float darker = Frame().MeanLuminance();
    EXPECT_GT(brighter, normal + 10);
    EXPECT_LT(darker, normal - 10);
}

TEST_F(RenderEs, TheRoomDrawsUnderAnEsContextWithTexturesPicturesAndUi) {
    // Without this a desktop context would let the rest pass and prove nothing about ES. The
    // version below is major times ten plus minor, so 30 means 3.0.
    ASSERT_FALSE(epoxy_is_desktop_gl());
    EXPECT_GE(epoxy_gl_version(), 30);
    Pixels lit = Frame();
    EXPECT_GT(lit.MeanLuminance(), 40.0f);
    glm::vec2 min{0.3f, 0.8f}, max{0.7f, 0.9f};
    EXPECT_GT(GreenPixels(lit, min, max), 30) << "the prompt's key label";
    auto* video = rt().Find("TV/Screen")->GetComponent<engine::VideoPlayer>();
    video->clip = "bars";
    video->Play();
    Pixels bars = Frame();
    int changed = 0;
    // Compares the red byte alone, which is enough to tell the colour bars from the dark screen.
    for (size_t i = 0; i < lit.rgb.size(); i += 3) changed += std::abs(lit.rgb[i] - bars.rgb[i]) > 60;
    EXPECT_GT(changed, 500) << "the television's program compiled too";
    auto* wall = rt().Find("Back Wall")->GetComponent<engine::MeshRenderer>();
    wall->color = glm::vec4(1);
    wall->texture = "exit_sign";
    wall->tile = 0;
    // Same wall region and threshold as in the desktop texture test, so both kinds of context are
    // held to the same result.
    EXPECT_GT(GreenPixels(Frame(), {0.3f, 0.15f}, {0.7f, 0.4f}), 2000);
}

}  // namespace
