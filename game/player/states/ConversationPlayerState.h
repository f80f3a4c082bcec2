#pragma once
#include "game/player/states/PlayerState.h"

// A dialogue is on screen: the interact action goes on to the next line.
class ConversationPlayerState : public PlayerState {
public:
    using PlayerState::PlayerState;
    void Enter() override;
    void Update() override;
    void Exit() override;

private:
    void OnDialogueEnded();
    engine::SubscriptionId subscription_ = 0;
};
