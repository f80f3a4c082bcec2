/*
 * Gives the player tests a loaded scene, shortcuts for input and a box to look at. Load() must
 * come first, because the other helpers reach through the runtime and player it sets up. Presses
 * and taps are only fed in here; a test has to run a frame before it can see their effect.
 */
#pragma once
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/input/InputActions.h"
#include "engine/physics/BoxCollider.h"
#include "engine/ui/Widgets.h"
#include "game/core/Interaction.h"
#include "game/dialogue/DialogueBoxController.h"
#include "game/player/Player.h"
#include "game/player/PlayerInteractor.h"
#include "game/player/PlayerMovement.h"
#include "tests/engine/TestRuntime.h"

// Something to look at: a box that offers a prompt and counts its uses.
class TestInteractable : public engine::Component, public IInteractable {
public:
    std::string prompt = "拿起";
    bool withKey = true;
    // The answer Interaction() gives. A refused attempt still adds to uses, so tests can tell
    // "asked and refused" from "never asked".
    bool accepts = true;
    int uses = 0;
    // Answers the interface with the component's own object; the qualified name keeps the call
    // from coming back to this method.
    engine::GameObject* gameObject() const override { return Component::gameObject(); }
    bool Interaction(engine::GameObject*) override {
        ++uses;
        return accepts;
    }
    InteractPrompt GetInteractionPrompt() override { return InteractPrompt(prompt, withKey); }
    InteractableType GetInteractableType() override { return InteractableType::NORMAL; }
    void ToggleInteractionPrompt(bool) override {}
};

// The player test scene: the player at the origin looking down +Z, mother at (0, 0, 3).
class PlayerFixture : public ::testing::Test {
protected:
    static std::filesystem::path Assets() { return std::filesystem::path(BONKEROO_TEST_DIR) / "fixtures/player"; }
    int fps = 60;
    std::unique_ptr<TestRuntime> t;
    engine::LogCapture log;
    Player* player = nullptr;

    void Load(int framesPerSecond = 60) {
        fps = framesPerSecond;
        // Destroys the old runtime before the new one is built; assignment alone would have both
        // alive for a moment. Pointers taken from the earlier scene are invalid from here on.
        t.reset();
        t = std::make_unique<TestRuntime>(Assets(), fps);
        ASSERT_TRUE((*t)->scenes().LoadSceneNow("PlayerTest"));
        t->Frames(1);
        player = (*t)->FindObjectOfType<Player>();
        ASSERT_NE(player, nullptr);
    }
    engine::Runtime& rt() { return t->rt(); }
    PlayerMovement& movement() { return *player->playerMovement; }
    engine::Label& prompt() { return *rt().Find("InteractText")->GetComponent<engine::Label>(); }
    void Press(const std::string& action) { rt().actions().Press(action); }
    void Tap() {
        // Press and release arrive with no frame between them, so one frame sees the complete tap.
        rt().input().FeedMouseButton(0, true);
        rt().input().FeedMouseButton(0, false);
    }
    // A box of `size` whose near face is `distance` in front of the player's eye.
    TestInteractable* BoxAhead(float distance, int layer = 0, glm::vec3 size = {0.4f, 0.4f, 0.4f}) {
        engine::GameObject* go = rt().CreateObject("Box");
        go->setLayer(layer);
        glm::vec3 eye = player->playerCamera->transform()->position();
        // The position is the box's centre, so half its depth is added: distance 0.5 with depth
        // 0.4 puts the centre at 0.7 and the near face at 0.5.
        go->transform()->setPosition(eye + glm::vec3(0, 0, distance + size.z / 2));
        go->AddComponent<engine::BoxCollider>()->size = size;
        return go->AddComponent<TestInteractable>();
    }
};
