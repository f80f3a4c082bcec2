/*
 * Drives on-screen touch controls with simulated fingers and checks what the game's actions and
 * axes read. The fixture lays out a stick, a look area and a button, binds them to named axes and
 * actions, and then each call of Frame feeds pointer events, takes the readings and steps the
 * runtime. A finger is known by its id, and the control it went down on stays its own until it
 * lifts, so the order of downs, moves and ups matters. A separate test checks how the safe area
 * shrinks a rectangle for different screen shapes.
 */
#include <gtest/gtest.h>

#include "engine/input/Input.h"
#include "engine/input/InputActions.h"
#include "engine/input/InputBindings.h"
#include "engine/ui/SafeArea.h"
#include "engine/ui/TouchButton.h"
#include "engine/ui/TouchFingers.h"
#include "engine/ui/TouchLookArea.h"
#include "engine/ui/TouchStick.h"
#include "engine/ui/UIRect.h"
#include "engine/ui/Widgets.h"
#include "tests/engine/TestRuntime.h"

// A phone's screen at the reference 1280x720: the move stick low on the left, the look area on
// the right half with the interact button on top of it.
class TouchFingers : public ::testing::Test {
protected:
    void SetUp() override {
        engine::GameObject* canvas = rt().CreateObject("Canvas");
        canvas->AddComponent<engine::Canvas>();
        // The two anchors are fractions of the canvas and the two offsets are pixels added to
        // them. Here that gives x 640 to 1280 over the full height.
        engine::GameObject* look = Place("Look Area", canvas, {0.5f, 0}, {1, 1}, {0, 0}, {0, 0});
        look->AddComponent<engine::TouchLookArea>()->control = "Look";
        // Anchored to the bottom left corner with y growing downwards, so -300 and -80 mean y 420
        // to 640, and x runs from 80 to 300. The middle is (190, 530), which the finger positions
        // in the tests are measured from.
        engine::GameObject* stick = Place("Move Stick", canvas, {0, 1}, {0, 1}, {80, -300}, {300, -80});
        stick->AddComponent<engine::Image>();
        auto* s = stick->AddComponent<engine::TouchStick>();
        s->control = "Move";
        s->radius = 100;
        // Covers x 1020 to 1140 and y 300 to 420, inside the look area. A press at its middle,
        // (1080, 360), must reach the button and not the area beneath.
        engine::GameObject* button = Place("Interact Button", canvas, {1, 0.5f}, {1, 0.5f}, {-260, -60}, {-140, 60});
        button->AddComponent<engine::Image>();
        button->AddComponent<engine::TouchButton>()->control = "Interact";

        engine::InputBindings b;
        engine::AxisSource lookX;
        lookX.kind = engine::AxisSource::Kind::Stick;
        lookX.stick = "Look";
        lookX.scale = 0.1f;
        // Copied from the look source to keep its stick kind, so the scale of 0.1 has to be set
        // back to 1 or a full push would read 0.1.
        engine::AxisSource moveY = lookX;
        moveY.stick = "Move";
        moveY.component = 1;
        moveY.scale = 1;
        b.axes["RotateHorizontal"] = {lookX};
        b.axes["Vertical"] = {moveY};
        engine::ActionSource interact;
        interact.kind = engine::ActionSource::Kind::TouchButton;
        interact.touchButton = "Interact";
        engine::ActionSource click;
        click.kind = engine::ActionSource::Kind::MouseButton;
        b.actions["GInteract"] = {interact};
        // Bound to a mouse button so the tests can show that a touch does not count as a click.
        b.actions["Attack"] = {click};
        rt().actions().SetBindings(b);
        t.Frames(1);
    }
    engine::GameObject* Place(const char* name, engine::GameObject* parent, glm::vec2 aMin, glm::vec2 aMax,
                              glm::vec2 oMin, glm::vec2 oMax) {
        engine::GameObject* go = rt().CreateObject(name);
        go->transform()->SetParent(parent->transform(), false);
        auto* r = go->AddComponent<engine::UIRect>();
        r->anchorMin = aMin, r->anchorMax = aMax, r->offsetMin = oMin, r->offsetMax = oMax;
        return go;
    }
    engine::Runtime& rt() { return t.rt(); }
    // A point in reference pixels as a fraction of the screen, the way fingers are reported.
    static glm::vec2 At(float x, float y) { return {x / 1280, y / 720}; }
    // One frame with `feed` fed before it, as the window backend does; the frame's readings.
    struct Reading {
        float look, walk;
        bool interact, attack, tap;
    };
    // The readings are taken after the feed and before the step, because drags and taps last for
    // one frame: after the step they would already be gone. A call without a feed therefore shows
    // what remains once the fingers are at rest. The initialisers follow the order of the fields
    // in Reading.
    Reading Frame(const std::function<void()>& feed = {}) {
        if (feed) feed();
        Reading r{rt().actions().GetAxis("RotateHorizontal"), rt().actions().GetAxis("Vertical"),
                  rt().actions().WasPressedThisFrame("GInteract"), rt().actions().WasPressedThisFrame("Attack"),
                  rt().input().GetPrimaryPressDown()};
        t.Frames(1);
        return r;
    }
    TestRuntime t;
};

// The stick's middle is (190, 530); the look area starts at x 640.
TEST_F(TouchFingers, TwoFingersWalkAndLookAtOnceEachKeepingItsOwnControl) {
    Frame([&] { engine::FingerDown(rt(), 1, At(190, 530)); });
    EXPECT_EQ(rt().input().lastDevice(), engine::InputDevice::Touch);
    Reading both = Frame([&] {
        engine::FingerMove(rt(), 1, At(190, 450));
        engine::FingerDown(rt(), 2, At(900, 300));
    });
    EXPECT_NEAR(both.walk, 0.8f, 1e-4f) << "80 of the stick's 100 pixels up";
    EXPECT_TRUE(both.tap) << "a finger on the look area is also a tap in the game (an idle player walks)";
    // Two moves in one frame add up: 900 to 950 to 1000 makes 100 pixels. The 20 pixels downwards
    // do not show in the horizontal axis.
    Reading drag = Frame([&] {
        engine::FingerMove(rt(), 2, At(950, 300));
        engine::FingerMove(rt(), 2, At(1000, 320));
    });
    EXPECT_NEAR(drag.look, 10.0f, 1e-4f) << "100 pixels dragged this frame, times the binding's 0.1";
    EXPECT_NEAR(drag.walk, 0.8f, 1e-4f) << "the other finger still holds the stick";
    EXPECT_FALSE(drag.attack) << "looking about does not swing the pan";
    EXPECT_FLOAT_EQ(Frame().look, 0) << "a finger at rest turns nothing";

    // The look finger slides onto the stick and the button: it keeps looking, nothing else.
    Reading over = Frame([&] { engine::FingerMove(rt(), 2, At(200, 520)); });
    EXPECT_NEAR(over.walk, 0.8f, 1e-4f);
    // The finger goes from x 1000 to 200, so 800 pixels to the left times 0.1 is about -80.
    EXPECT_LT(over.look, -70.0f);
    Frame([&] { engine::FingerUp(rt(), 1, At(190, 450)); });
    EXPECT_FLOAT_EQ(Frame().walk, 0) << "the stick centres when its own finger lifts";

    // A third finger on the stick while the second still holds the look area gets the stick.
    Frame([&] { engine::FingerDown(rt(), 3, At(190, 630)); });
    // 630 is 100 pixels below the stick's middle, its full radius, and down reads as negative.
    EXPECT_NEAR(Frame().walk, -1.0f, 1e-4f);
    Frame([&] {
        engine::FingerUp(rt(), 2, At(200, 520));
        engine::FingerUp(rt(), 3, At(190, 630));
    });
}

TEST_F(TouchFingers, AControlHeldByOneFingerIgnoresTheNextAndTheMouseIsAPointerOfItsOwn) {
    // The finger lands 100 pixels above the middle, so the stick is fully pushed without any move.
    Frame([&] { engine::FingerDown(rt(), 1, At(190, 430)); });
    EXPECT_NEAR(Frame().walk, 1.0f, 1e-4f);
    // Had the stick listened to this finger as well, the reading would have swung to -1.
    Reading second = Frame([&] {
        engine::FingerDown(rt(), 2, At(190, 630));
        engine::FingerMove(rt(), 2, At(190, 640));
    });
    EXPECT_NEAR(second.walk, 1.0f, 1e-4f) << "the first finger keeps the stick";
    EXPECT_FALSE(second.tap) << "a finger on a control is the control's";
    Frame([&] { engine::FingerUp(rt(), 2, At(190, 640)); });
    EXPECT_NEAR(Frame().walk, 1.0f, 1e-4f) << "lifting the other finger lets go of nothing";

    // The interact button: pressed by a finger, then by the mouse, each on its own.
    Reading press = Frame([&] { engine::FingerDown(rt(), 4, At(1080, 360)); });
    EXPECT_TRUE(press.interact);
    Frame([&] { engine::FingerUp(rt(), 4, At(1080, 360)); });
    // The mouse position is given in reference pixels, while the fingers go through At to become
    // fractions of the screen.
    EXPECT_TRUE(Frame([&] { rt().ui().PrimaryDown({1080, 360}); }).interact);
    Frame([&] { rt().ui().PrimaryUp({1080, 360}); });
    EXPECT_NEAR(Frame().walk, 1.0f, 1e-4f) << "the mouse let go of its button, not the finger's stick";
    Frame([&] { engine::FingerUp(rt(), 1, At(190, 430)); });
    EXPECT_FLOAT_EQ(Frame().walk, 0);
}

TEST_F(TouchFingers, ATapOnNothingIsATapInTheGameNeverTheLeftButton) {
    // (400, 100) lies left of the look area and above the stick, so no control takes the finger.
    Reading r = Frame([&] { engine::FingerDown(rt(), 7, At(400, 100)); });
    EXPECT_TRUE(r.tap);
    EXPECT_FALSE(r.attack);
    EXPECT_FALSE(rt().input().GetMouseButton(0));
    Frame([&] { engine::FingerUp(rt(), 7, At(400, 100)); });
    EXPECT_FALSE(Frame().tap) << "a tap lasts one frame";
}

TEST(SafeAreaInsets, OnlyPhoneShapesGiveUpTheirSidesAndBottom) {
    TestRuntime t;
    engine::GameObject* go = t->CreateObject("Touch Controls");
    go->AddComponent<engine::UIRect>();
    auto* safe = go->AddComponent<engine::SafeArea>();
    safe->side = 60;
    safe->bottom = 20;
    struct Case {
        const char* shape;
        glm::vec2 canvas;
        float left, right, bottom;
    };
    // The canvas is 720 high in each case, so only the width tells the shapes apart. 1280 and 960
    // keep the whole canvas; 1440 and 1560 lose 60 on each side and 20 at the bottom, so 1560
    // gives 60 to 1500 and 720 gives 700. The top edge stays at 0.
    for (const Case& c : std::vector<Case>{{"16:9 desktop", {1280, 720}, 0, 1280, 720},
                                           {"4:3 tablet", {960, 720}, 0, 960, 720},
                                           {"2340x1080 phone", {1560, 720}, 60, 1500, 700},
                                           {"2:1 phone", {1440, 720}, 60, 1380, 700}}) {
        SCOPED_TRACE(c.shape);
        engine::ScreenRect r = engine::ComputeRect(go, c.canvas);
        EXPECT_FLOAT_EQ(r.min.x, c.left);
        EXPECT_FLOAT_EQ(r.max.x, c.right);
        EXPECT_FLOAT_EQ(r.min.y, 0);
        EXPECT_FLOAT_EQ(r.max.y, c.bottom);
    }
}

// Menus on a phone: a tap on a button clicks it, a finger that slides off before lifting does not.
TEST_F(TouchFingers, ATapOnAMenuButtonClicksItOnce) {
    // Centred on the canvas, it covers x 540 to 740 and y 330 to 390. Lifting at (650, 362) is
    // still inside after a small slip and clicks; (640, 100) is well above it and does not.
    engine::GameObject* go = Place("Button", rt().Find("Canvas"), {0.5f, 0.5f}, {0.5f, 0.5f}, {-100, -30}, {100, 30});
    go->AddComponent<engine::Image>();
    int clicks = 0;
    go->AddComponent<engine::Button>()->onClick.Subscribe([&] { ++clicks; });
    t.Frames(1);
    Frame([&] { engine::FingerDown(rt(), 1, At(640, 360)); });
    Reading up = Frame([&] { engine::FingerUp(rt(), 1, At(650, 362)); });
    EXPECT_EQ(clicks, 1);
    EXPECT_FALSE(up.tap);
    Frame([&] { engine::FingerDown(rt(), 2, At(640, 360)); });
    Frame([&] { engine::FingerMove(rt(), 2, At(640, 100)); });
    Frame([&] { engine::FingerUp(rt(), 2, At(640, 100)); });
    EXPECT_EQ(clicks, 1) << "slid off first";
}
