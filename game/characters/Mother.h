#pragma once
#include <memory>
#include <optional>

#include "engine/core/Component.h"
#include "engine/scene/Fields.h"
#include "game/characters/MotherAnimationHandler.h"
#include "game/characters/MotherAudioController.h"
#include "game/characters/MotherFSMStateType.h"
#include "game/characters/MotherInteractableHandler.h"
#include "game/characters/MotherObjectHolder.h"
#include "game/characters/MotherPathController.h"
#include "game/characters/PlayerDetector.h"
#include "game/core/FSM.h"
#include "game/dialogue/Speaker.h"

// The mother's root: gathers her companions and runs her state machine, built on her first frame.
class Mother : public engine::Component {
public:
    using StateKey = MotherFSMStateType;

    // None until her first frame has run.
    std::unique_ptr<Patterns::FSM<MotherFSMStateType>> fsm;
    engine::Handle<MotherInteractableHandler> interactableHandler;
    engine::Handle<MotherAnimationHandler> animationHandler;
    engine::Handle<MotherObjectHolder> objectHolder;
    engine::Handle<Speaker> speaker;
    engine::Handle<PlayerDetector> playerDetector;
    engine::Handle<MotherPathController> pathController;
    engine::Handle<MotherAudioController> motherAudioController;

    // The current state's class, for logs and tests.
    std::string CurrentStateName() const;
    // None until her first frame has run.
    std::optional<StateKey> CurrentStateKey() const { return fsm ? fsm->CurrentKey() : std::nullopt; }

    // What the level scripts have her do. Her state machine exists from her first frame on;
    // a state asked for before then is ignored.
    void SetState(MotherFSMStateType state);
    // Stands at the spot, out of any seat.
    void AppearAt(const engine::Transform& spot);
    // Walks there on the navigation mesh; the path controller tells of the arrival.
    void WalkTo(const glm::vec3& target);
    // Stops walking and sits in the seat at that offset, facing as it faces.
    void SitIn(engine::Transform& seat, const glm::vec3& offset);

    void Fields(engine::FieldVisitor& v) override;
    void Validate(std::vector<std::string>& errors) const override;

protected:
    void Awake() override;
    void Start() override;
    void Update() override;
    void FixedUpdate() override;
};
