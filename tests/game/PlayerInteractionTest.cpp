/*
 * Checks how the player finds something to interact with, what the prompt says and what a press
 * does. Each test places boxes ahead of the eye, runs a frame so the interactor looks, then reads
 * the prompt label or presses the action and runs another frame. The shipped bindings are loaded
 * because the label names the control bound for the device in use. Uses counted by the box and
 * events raised by the interactor are kept apart, since a box may be asked and still refuse.
 */
#include "tests/game/PlayerFixture.h"

#include "engine/input/InputBindings.h"
#include "engine/scene/Assets.h"
#include "engine/scene/Layers.h"

class Interaction : public PlayerFixture {
protected:
    void SetUp() override {
        Load();
        std::vector<std::string> errors;
        ASSERT_TRUE(engine::InputBindings::Load(engine::Assets(TestRuntime::GameAssets()), bindings, errors));
        rt().actions().SetBindings(bindings);
    }
    // Kept as a member so that a test can rebind a copy and return to the shipped set.
    engine::InputBindings bindings;
    int events = 0;
    // Counts only interactions that happen after it is called, so it comes before the press.
    void Listen() {
        player->playerInteractor->OnInteractionOccurred.Subscribe([this](IInteractable*) { ++events; });
    }
};

TEST_F(Interaction, PromptShowsWithinOneUnitOnly) {
    // One distance on either side of the limit of 1.
    for (float distance : {0.9f, 1.1f}) {
        SCOPED_TRACE(distance);
        auto* box = BoxAhead(distance);
        t->Frames(1);
        bool near = distance < 1;
        EXPECT_EQ(prompt().enabled(), near);
        if (near) {
            EXPECT_EQ(prompt().text, "<color=#00ff45>E</color> 拿起");
        }
        Press("GInteract");
        t->Frames(1);
        EXPECT_EQ(box->uses, near ? 1 : 0);
        // Removed at once, or this box would still stand in front of the next one.
        rt().DestroyImmediate(box->gameObject());
    }
}

TEST_F(Interaction, OtherLayersAreIgnoredAndACloserColliderOnTheMaskHides) {
    // A mask with only the bit of layer 8 set, so a box on the default layer is passed over.
    player->playerInteractor->interactableLayer = 1 << 8;
    auto* off = BoxAhead(0.5f, engine::Layers::kDefault);
    t->Frames(1);
    EXPECT_FALSE(prompt().enabled()) << "a collider outside the mask is ignored, even with an interactable";
    rt().DestroyImmediate(off->gameObject());
    auto* target = BoxAhead(0.8f, 8);
    engine::GameObject* blocker = rt().CreateObject("Blocker");
    blocker->setLayer(8);
    // The target's centre is 1.0 ahead, so the blocker's is at 0.5 with its near face at 0.35. It
    // is on the mask and is hit first, but has nothing to interact with, so the target behind it
    // stays out of reach.
    blocker->transform()->setPosition(target->transform()->position() - glm::vec3(0, 0, 0.5f));
    blocker->AddComponent<engine::BoxCollider>()->size = glm::vec3(0.3f);
    t->Frames(1);
    EXPECT_FALSE(prompt().enabled());
    Press("GInteract");
    t->Frames(1);
    EXPECT_TRUE(log.Contains("No IInteractable found for hit"));
    EXPECT_EQ(target->uses, 0);
}

TEST_F(Interaction, EmptyPromptIsNotAnnouncedButStillUsable) {
    Listen();
    auto* box = BoxAhead(0.5f);
    // An empty text keeps the label hidden, yet the box is still the current target and a press
    // goes through in full.
    box->prompt = "";
    t->Frames(1);
    EXPECT_FALSE(prompt().enabled());
    Press("GInteract");
    t->Frames(1);
    EXPECT_EQ(box->uses, 1);
    EXPECT_EQ(events, 1);
    EXPECT_TRUE(log.Contains("Processing interaction for Box"));
}

TEST_F(Interaction, RefusedInteractionRaisesNothing) {
    Listen();
    auto* box = BoxAhead(0.5f);
    box->accepts = false;
    t->Frames(1);
    Press("GInteract");
    t->Frames(1);
    // The box was asked once, but its refusal means the event is not raised.
    EXPECT_EQ(box->uses, 1);
    EXPECT_EQ(events, 0);
}

TEST_F(Interaction, PromptTextFormsAsWritten) {
    struct Case {
        std::string text;
        bool withKey;
        std::string shown;
    };
    // The second text holds a backslash and an n as two characters, which the label must show as a
    // real line break. Without the key, the text appears with no coloured prefix.
    std::vector<Case> cases = {
        {"离开", true, "<color=#00ff45>E</color> 离开"},
        {"第一行\\n第二行", true, "<color=#00ff45>E</color> 第一行\n第二行"},
        {"只有字", false, "只有字"},
    };
    auto* box = BoxAhead(0.5f);
    for (auto& c : cases) {
        box->prompt = c.text;
        box->withKey = c.withKey;
        t->Frames(1);
        EXPECT_EQ(prompt().text, c.shown);
    }
    // Shown directly, an empty prompt leaves the label enabled with no text, unlike a box with an
    // empty text, which leaves it disabled.
    player->playerInteractor->ShowInteractionPrompt(InteractPrompt::empty());
    EXPECT_TRUE(prompt().enabled());
    EXPECT_EQ(prompt().text, "");
}

// The key label names the interact control of the device used last, as bound at that moment.
TEST_F(Interaction, TheKeyLabelNamesTheControlOfTheDeviceInUse) {
    using D = engine::InputDevice;
    using S = engine::ActionSource;
    auto key = [](engine::KeyCode k) {
        S s;
        s.kind = S::Kind::Key;
        s.key = k;
        return s;
    };
    // Only the kind is set; the default button is the left one, as the expected label shows.
    S leftButton;
    leftButton.kind = S::Kind::MouseButton;
    S padY;
    padY.kind = S::Kind::GamepadButton;
    padY.padButton = engine::GamepadButton::Y;
    struct Case {
        const char* what;
        D device;
        std::vector<S> interact;  // empty: the shipped bindings
        std::string label;
    };
    // A pad names its own button even when a key is bound as well, so Y wins over F. With no pad
    // button bound it falls back to the key, F.
    std::vector<Case> cases = {
        {"keyboard", D::KeyboardMouse, {}, "E"},
        {"gamepad", D::Gamepad, {}, "A"},
        {"touch", D::Touch, {}, "点击"},
        {"rebound key", D::KeyboardMouse, {key(engine::KeyCode::F)}, "F"},
        {"rebound pad button", D::Gamepad, {padY, key(engine::KeyCode::F)}, "Y"},
        {"a pad with no button bound names the key", D::Gamepad, {key(engine::KeyCode::F)}, "F"},
        {"a mouse button", D::KeyboardMouse, {leftButton}, "鼠标左键"},
    };
    auto* box = BoxAhead(0.5f);
    box->prompt = "离开";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Works on a copy, so a rebinding does not carry over and a case with an empty list gets
        // the shipped bindings back.
        engine::InputBindings b = bindings;
        // Replaces the action's whole list, so the shipped controls for it no longer count in this
        // case.
        if (!c.interact.empty()) b.actions["GInteract"] = c.interact;
        rt().actions().SetBindings(b);
        rt().input().FeedDevice(c.device);
        t->Frames(1);
        EXPECT_EQ(prompt().text, "<color=#00ff45>" + c.label + "</color> 离开");
    }
}

// A prompt shown once (seated, talking) follows the device too, without being asked again.
TEST_F(Interaction, AStandingPromptFollowsTheDevice) {
    // No box is placed, so the prompt comes only from the direct call below and any later change
    // to it must come from the device.
    player->fsm.SetCurrentState(PlayerStates::PlayerFSMStateType::FROZEN);
    player->playerInteractor->ShowInteractionPrompt(InteractPrompt("离开", true));
    t->Frames(1);
    EXPECT_EQ(prompt().text, "<color=#00ff45>E</color> 离开");
    rt().input().FeedDevice(engine::InputDevice::Gamepad);
    t->Frames(1);
    EXPECT_EQ(prompt().text, "<color=#00ff45>A</color> 离开");
    player->playerInteractor->ShowInteractionPrompt(InteractPrompt("只有字", false));
    rt().input().FeedDevice(engine::InputDevice::Touch);
    t->Frames(1);
    EXPECT_EQ(prompt().text, "只有字") << "a prompt without the key stays as it is";
}
