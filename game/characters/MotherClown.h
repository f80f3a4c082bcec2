/*
 * Ties a state machine to the components its states act on: frame calls go straight to the
 * machine, and the states use the public handles to move, animate and voice the clown. Other
 * components can force a change by setting a state on the machine, as the hit handler does for
 * death.
 */
#pragma once
#include <memory>

#include "engine/core/Component.h"
#include "engine/scene/Fields.h"
#include "game/characters/ClownAnimationHandler.h"
#include "game/characters/MotherClownAudioController.h"
#include "game/characters/MotherClownStateType.h"
#include "game/characters/MotherPathController.h"
#include "game/characters/PlayerDetector.h"
#include "game/core/FSM.h"
#include "game/world/Hittable.h"

// The mother-clown's root: stares, chases laughing, kills on touch, dies to the pan.
class MotherClown : public engine::Component {
public:
    using StateKey = MotherClownStateType;

    // Held by value, so it exists before Awake, but without states until then.
    Patterns::FSM<MotherClownStateType> fsm;
    engine::Handle<ClownAnimationHandler> animationHandler;
    engine::Handle<PlayerDetector> playerDetector;
    engine::Handle<MotherPathController> pathController;
    engine::Handle<MotherClownAudioController> audioController;
    engine::Handle<Hittable> hittable;
    // Cleared when DeathState is entered.
    bool killsYouUponTouch = true;

    std::string CurrentStateName() const;
    std::optional<StateKey> CurrentStateKey() const { return fsm.CurrentKey(); }

    void Fields(engine::FieldVisitor& v) override;
    void Validate(std::vector<std::string>& errors) const override;

protected:
    void Awake() override;
    void Update() override { fsm.Update(); }
    void FixedUpdate() override { fsm.FixedUpdate(); }
};
