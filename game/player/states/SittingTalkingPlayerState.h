#pragma once
#include "game/player/states/SeatedPlayerState.h"

// Seated after the opening, looking about, until mother starts talking.
class SittingTalkingPlayerState : public SeatedPlayerState {
public:
    using SeatedPlayerState::SeatedPlayerState;
    void Enter() override;
    void Update() override;
    void Exit() override;

    float beginTalkingDelay = 5;

private:
    engine::Sequence EngageConversationWithMother(float delay);
};
