#include "tests/game/PlayerFixture.h"

#include <functional>

#include "engine/physics/BoxCollider.h"
#include "engine/scene/Layers.h"
#include "game/player/Footsteps.h"
#include "game/player/PlayerInput.h"
#include "engine/ui/UIRect.h"
#include "game/world/FloorSurface.h"
#include "tests/engine/TestRuntime.h"
#include "tests/game/StateChecks.h"

class PlayerStatesFixture : public PlayerFixture {
protected:
    void SetUp() override { Load(); }
};

TEST_F(PlayerStatesFixture, IdleLooksButDoesNotWalkUntilTheFirstTap) {
    rt().actions().SetAxis("Vertical", 1);
    rt().actions().SetAxis("RotateHorizontal", 1);
    t->Seconds(0.5);
    EXPECT_STATE(player, IDLE);
    EXPECT_NEAR(player->transform()->position().z, 0, 1e-4);
    EXPECT_GT(player->transform()->eulerAngles().y, 1) << "but it turns";
    Tap();
    t->Frames(1);
    EXPECT_STATE(player, MOVEMENT);
}

// Nothing but a click, a tap or the pad's A gets an idle player walking, so a hint says so, in
// the words of the device in use, and only while idle.
TEST_F(PlayerStatesFixture, AHintToClickShowsWhileIdleAndGoesOnceThePlayerWalks) {
    engine::GameObject* hint = rt().Find("IdleHint");
    ASSERT_NE(hint, nullptr);
    engine::Label* label = hint->GetComponent<engine::Label>();
    for (auto [device, text] : std::vector<std::pair<engine::InputDevice, std::string>>{
             {engine::InputDevice::Touch, "点击开始移动"},
             {engine::InputDevice::Gamepad, "按 A 开始移动"},
             {engine::InputDevice::KeyboardMouse, "单击鼠标开始移动"}}) {
        rt().input().FeedDevice(device);
        t->Frames(1);
        EXPECT_TRUE(label->enabled());
        EXPECT_EQ(label->text, text);
    }
    Tap();
    t->Frames(1);
    EXPECT_FALSE(label->enabled());
    for (auto key : {PlayerStates::PlayerFSMStateType::FROZEN, PlayerStates::PlayerFSMStateType::DEAD}) {
        player->fsm.SetCurrentState(key);
        t->Frames(1);
        EXPECT_FALSE(label->enabled()) << player->CurrentStateName();
    }
    player->fsm.SetCurrentState(PlayerStates::PlayerFSMStateType::IDLE);
    t->Frames(1);
    EXPECT_TRUE(label->enabled()) << "idle again, after a conversation say";
}

// Footsteps follow walking whichever way the player walks: keys, the pad's stick, the phone's.
TEST_F(PlayerStatesFixture, EveryWayOfWalkingSoundsFootsteps) {
    struct Way {
        const char* name;
        std::function<void(bool)> hold;
    };
    Tap();
    t->Frames(1);
    for (const Way& way : {Way{"W", [&](bool on) { rt().input().FeedKey(engine::KeyCode::W, on); }},
                           Way{"pad", [&](bool on) { rt().input().FeedGamepadAxis(engine::GamepadAxis::LeftY, on ? -1 : 0); }},
                           Way{"touch stick", [&](bool on) { rt().actions().SetTouchStick("Move", {0, on ? 0.3f : 0}); }}}) {
        SCOPED_TRACE(way.name);
        way.hold(true);
        t->Frames(2);
        EXPECT_TRUE(player->footsteps->playFootsteps);
        way.hold(false);
        t->Frames(2);
        EXPECT_FALSE(player->footsteps->playFootsteps);
    }
}

TEST_F(PlayerStatesFixture, DyingTwiceRaisesTwiceAndTheFootstepsStopOnLeavingMovement) {
    int deaths = 0;
    player->OnPlayerDead.Subscribe([&] { ++deaths; });
    Tap();
    t->Frames(1);
    rt().input().FeedKey(engine::KeyCode::W, true);  // the runtime's own axes drive the footsteps
    t->Frames(2);
    EXPECT_TRUE(player->footsteps->playFootsteps);
    player->fsm.SetCurrentState(PlayerStates::PlayerFSMStateType::DEAD);
    EXPECT_FALSE(player->footsteps->playFootsteps);
    EXPECT_TRUE(player->isDead);
    player->fsm.SetCurrentState(PlayerStates::PlayerFSMStateType::DEAD);
    EXPECT_EQ(deaths, 2);
}

TEST_F(PlayerStatesFixture, FootstepsStartOnTheNextFrameAndAreSpacedByClipPlusPause) {
    Footsteps& steps = *player->footsteps;
    t->Must("Player")->transform()->setPosition({0, 0, 0});
    steps.StartFootsteps();
    t->Frames(1);
    int playing = 0;
    for (auto& s : steps.sfxOutside) playing += s->isPlaying();
    EXPECT_EQ(playing, 1);
    float timer = steps.footstepTimer;
    EXPECT_GT(timer, Footsteps::footstepDelay);
    steps.StartFootsteps();  // already running: the timer is kept
    EXPECT_FLOAT_EQ(steps.footstepTimer, timer);
    steps.StopAll();
    steps.StartFootsteps();
    EXPECT_FLOAT_EQ(steps.footstepTimer, 0) << "stopping and starting restarts the spacing";
}

// The floor under the player picks the footsteps: wood, tile, and the street's for a floor that
// says nothing or says asphalt. An area laid on a floor (a trigger, like a kitchen's tiles) wins
// over the floor; a trigger that says nothing is looked through.
TEST_F(PlayerStatesFixture, FootstepsSoundOfTheFloorUnderThePlayer) {
    Footsteps& steps = *player->footsteps;
    ASSERT_FALSE(steps.sfxWood.empty());
    ASSERT_FALSE(steps.sfxTile.empty());
    struct Case {
        const char* floor;    // nullptr: a floor without a FloorSurface
        const char* overlay;  // a trigger slab on it: "" says nothing, nullptr none at all
        const std::vector<engine::Handle<engine::AudioSource>>* expected;
    } cases[] = {{"wood", nullptr, &steps.sfxWood},    {"tile", nullptr, &steps.sfxTile},
                 {"asphalt", nullptr, &steps.sfxOutside}, {nullptr, nullptr, &steps.sfxOutside},
                 {"wood", "tile", &steps.sfxTile},     {"wood", "", &steps.sfxWood}};
    float x = 100;
    for (auto& c : cases) {
        SCOPED_TRACE(testing::Message() << (c.floor ? c.floor : "none") << " under " << (c.overlay ? c.overlay : "-"));
        x += 20;
        engine::GameObject* floor = rt().CreateObject("Test Floor");
        floor->transform()->setPosition({x, 49.5f, 0});
        floor->AddComponent<engine::BoxCollider>()->size = {4, 0.2f, 4};
        if (c.floor) floor->AddComponent<FloorSurface>()->surface = c.floor;
        if (c.overlay) {
            engine::GameObject* area = rt().CreateObject("Test Area");
            area->setLayer(engine::Layers::kIgnoreRaycast);
            area->transform()->setPosition({x, 49.62f, 0});
            auto* box = area->AddComponent<engine::BoxCollider>();
            box->size = {3, 0.04f, 3};
            box->isTrigger = true;
            if (*c.overlay) area->AddComponent<FloorSurface>()->surface = c.overlay;
        }
        t->Must("Player")->transform()->setPosition({x, 50, 0});
        t->Frames(1);
        EXPECT_EQ(&steps.GetFootstepSfx(), c.expected);
        steps.StopAll();
        steps.StartFootsteps();
        t->Frames(1);
        int playing = 0;
        for (auto& s : *c.expected) playing += s->isPlaying();
        EXPECT_EQ(playing, 1);
    }
}

TEST_F(PlayerStatesFixture, PlayerInputIsPersistentAndDrivesTheTouchButtons) {
    PlayerInput* input = PlayerInput::ins();
    ASSERT_NE(input, nullptr);
    ASSERT_TRUE(input->interactButton);
    engine::GameObject* button = input->interactButton->gameObject();
    t->Frames(1);
    EXPECT_FALSE(button->activeSelf()) << "hidden while no prompt shows";
    player->playerInteractor->ShowInteractionPrompt(InteractPrompt("x", false));
    t->Frames(1);
    EXPECT_TRUE(button->activeSelf());
    rt().scenes().LoadScene("PlayerTest");
    t->Frames(2);
    EXPECT_EQ(PlayerInput::ins(), input) << "the newcomer removed itself";
    EXPECT_EQ(rt().FindObjectsOfType<PlayerInput>().size(), 1u);
}

// A phone's controls show while the player plays by touch, and none of them lies on the dialogue
// box while it is open, at a desktop's shape or a phone's; the interact button (next line) stays.
TEST_F(PlayerStatesFixture, TouchControlsShowForTouchOnlyAndNeverOverTheDialogueBox) {
    PlayerInput* input = PlayerInput::ins();
    ASSERT_TRUE(input && input->touchControls && input->walkControls);
    engine::GameObject* controls = input->touchControls.get();
    t->Frames(1);
    EXPECT_FALSE(controls->activeSelf()) << "the desktop starts on the keyboard and mouse";
    for (auto [device, shown] : std::vector<std::pair<engine::InputDevice, bool>>{
             {engine::InputDevice::Touch, true},
             {engine::InputDevice::Gamepad, false},
             {engine::InputDevice::Touch, true},
             {engine::InputDevice::KeyboardMouse, false},
             {engine::InputDevice::Touch, true}}) {
        rt().input().FeedDevice(device);
        t->Frames(1);
        EXPECT_EQ(controls->activeSelf(), shown) << static_cast<int>(device);
    }
    EXPECT_TRUE(input->walkControls->activeSelf());
    DialogueBoxController* dialogue = DialogueBoxController::instance.get();
    ASSERT_NE(dialogue, nullptr);
    dialogue->ShowDialogueBox();
    player->playerInteractor->ShowInteractionPrompt(InteractPrompt::empty());
    t->Frames(1);
    EXPECT_TRUE(input->interactButton->gameObject()->activeInHierarchy()) << "the next line is a tap away";
    engine::GameObject* panel = nullptr;
    for (engine::Transform* child : dialogue->dialogueBox->gameObject()->transform()->children())
        if (child->gameObject()->name() == "Panel") panel = child->gameObject();
    ASSERT_NE(panel, nullptr);
    for (glm::vec2 canvas : {glm::vec2(1280, 720), glm::vec2(1560, 720)}) {
        engine::ScreenRect box = engine::ComputeRect(panel, canvas);
        for (auto* image : rt().FindObjectsOfType<engine::Image>()) {
            if (!image->gameObject()->transform()->IsChildOf(controls->transform())) continue;
            engine::ScreenRect r = engine::ComputeRect(image->gameObject(), canvas);
            bool overlaps = r.min.x < box.max.x && r.max.x > box.min.x && r.min.y < box.max.y && r.max.y > box.min.y;
            EXPECT_FALSE(overlaps) << image->gameObject()->name() << " at " << canvas.x << "x" << canvas.y;
        }
    }
    dialogue->HideDialogueBox();
    t->Frames(1);
    EXPECT_TRUE(input->walkControls->activeSelf());
}

// Sitting, the player can only get up (the interact button): no stick or run button shows.
TEST_F(PlayerStatesFixture, WalkControlsStandDownWhileThePlayerSits) {
    PlayerInput* input = PlayerInput::ins();
    ASSERT_TRUE(input && input->walkControls);
    rt().input().FeedDevice(engine::InputDevice::Touch);
    using PlayerStates::PlayerFSMStateType;
    for (auto [key, shown] : std::vector<std::pair<PlayerFSMStateType, bool>>{
             {PlayerFSMStateType::SITTING_INTRO, false},
             {PlayerFSMStateType::IDLE, true},
             {PlayerFSMStateType::TV, false},
             {PlayerFSMStateType::MOVEMENT, true},
             {PlayerFSMStateType::SITTING_INTRO_TWO, false},
             {PlayerFSMStateType::SITTING_TALKING, false},
             {PlayerFSMStateType::IDLE, true}}) {
        player->fsm.SetCurrentState(key);
        t->Frames(1);
        EXPECT_EQ(input->walkControls->activeSelf(), shown) << player->CurrentStateName();
    }
}

// A scene offers controls when a player in it is free to walk, look or get up at some moment of its
// first seconds (a conversation only pages its lines); menus and screens have no player, and the bus
// ride holds the player frozen until the driver's line, which cannot be skipped, ends it.
TEST(PlayerInputScenes, IdleScenesAreTheOnesWithoutControls) {
    TestRuntime t{TestRuntime::GameAssets()};
    const auto& scenes = t->scenes().buildList();
    ASSERT_GE(scenes.size(), 10u);
    for (size_t i = 0; i < scenes.size(); ++i) {
        const std::string name = scenes[i].name;
        SCOPED_TRACE(name);
        ASSERT_TRUE(t->scenes().LoadSceneNow(name));
        bool controls = false;
        for (int frame = 0; frame < 5 * 60 && t->scenes().activeScene().name == name && !controls; ++frame) {
            t.Frames(1);
            Player* player = t->FindObjectOfType<Player>();
            controls = player && player->CurrentStateKey() && !IN_STATE(player, FROZEN) && !IN_STATE(player, DEAD) &&
                       !IN_STATE(player, CONVERSATION);
        }
        EXPECT_EQ(PlayerInput::IsIdleScene(static_cast<int>(i)), !controls);
    }
}
