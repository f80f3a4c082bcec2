#pragma once
#include "game/characters/Mother.h"
#include "game/characters/MotherFSMStateType.h"
#include "game/core/FSM.h"

// Base of the mother's states: each holds the mother it belongs to. Built after her machine.
class MotherState : public Patterns::State<MotherFSMStateType> {
public:
    MotherState(Mother& mother, MotherFSMStateType id) : State(*mother.fsm, id), _mother(mother) {}

protected:
    // Every state but the awaiting one starts by taking her prompt away.
    void ClearPrompt() {
        if (_mother.interactableHandler) _mother.interactableHandler->SetCurrentPrompt(InteractPrompt::empty());
    }
    MotherAnimationHandler* Animation() const { return _mother.animationHandler.get(); }

    Mother& _mother;
};
