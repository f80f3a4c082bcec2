#pragma once
#include "engine/core/Component.h"
#include "engine/input/InputActions.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/TouchButton.h"
#include "engine/ui/Widgets.h"
#include "game/player/Inventory.h"
#include "game/player/Player.h"

// The one way the game reaches the input-action layer. Persistent; also keeps the touch buttons
// in step with what the player can do, and on screen only while the player plays by touch.
class PlayerInput : public engine::Component {
public:
    static inline engine::Handle<PlayerInput> Instance;

    engine::Handle<engine::TouchButton> interactButton;
    engine::Handle<engine::TouchButton> changeItemButton;
    engine::Handle<Inventory> inventory;
    engine::Handle<engine::Label> interactText;
    // The phone's on-screen controls as a whole ("Touch Controls"), and those of them that sit
    // where the dialogue box opens ("Walk Controls"); they also stand down while the player sits.
    engine::Handle<engine::GameObject> touchControls;
    engine::Handle<engine::GameObject> walkControls;
    engine::Handle<::Player> playerCharacter;

    static PlayerInput* ins() { return Instance.get(); }
    // The first player of the action layer, or none while the layer is not ready.
    engine::InputActions* Player() const;

    // Scenes without the player's on-screen controls.
    static bool IsIdleScene(int buildIndex);

protected:
    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    void RefreshSceneReferences();
    void UpdateTouchButtons();
    static bool DialogueBoxShown();
    bool PlayerSeated() const;
    void OnSceneLoaded(engine::Scene, engine::LoadSceneMode) { RefreshSceneReferences(); }
    engine::SubscriptionId sceneLoaded_ = 0;
};
