#pragma once
#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/render/Camera.h"
#include "game/core/FSM.h"
#include "game/core/PlayerFSMStateType.h"

class PlayerMovement;
class PlayerInteractor;
class PlayerSeatHandler;
class PlayerDialogueHandler;
class Footsteps;
class Inventory;

// The player character's root: ties its parts together and runs its state machine.
class Player : public engine::Component {
public:
    using StateKey = PlayerStates::PlayerFSMStateType;

    Patterns::FSM<StateKey> fsm;
    engine::Handle<PlayerMovement> playerMovement;
    engine::Handle<PlayerInteractor> playerInteractor;
    engine::Handle<PlayerSeatHandler> playerSeatHandler;
    engine::Handle<PlayerDialogueHandler> playerDialogueHandler;
    engine::Handle<Footsteps> footsteps;
    engine::Handle<Inventory> inventory;
    engine::Handle<engine::Camera> playerCamera;
    engine::Event<> OnPlayerDead;
    engine::Handle<engine::AudioSource> sfxEaten;
    bool isDead = false;

    void SetMouseLook(bool value);
    void EnableMouseLook();
    // While paused the states take no input: no walking, using, switching items, getting up or
    // skipping lines behind the pause menu.
    void PauseInput(bool paused) { inputPaused_ = paused; }
    bool inputPaused() const { return inputPaused_; }

    // The current state's class, for logs and the play-script runner.
    std::string CurrentStateName() const;
    std::optional<StateKey> CurrentStateKey() const { return fsm.CurrentKey(); }

    void Fields(engine::FieldVisitor& v) override;

protected:
    void Awake() override;
    void Update() override;
    void FixedUpdate() override;

private:
    bool inputPaused_ = false;
};
