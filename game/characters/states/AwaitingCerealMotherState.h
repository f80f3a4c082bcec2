#pragma once
#include "game/characters/states/MotherState.h"

// She wants a bowl: the only state in which she takes one. She keeps the pose she had.
class AwaitingCerealMotherState : public MotherState {
public:
    static inline const std::string kPrompt = "给妈妈麦片";

    using MotherState::MotherState;
    void Enter() override;
    void Exit() override;

private:
    void OnInteractionOccurred(IInventoryItem* item);
};
