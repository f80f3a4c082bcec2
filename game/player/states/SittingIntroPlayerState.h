#pragma once
#include <glm/glm.hpp>

#include "game/core/InteractPrompt.h"
#include "game/player/states/SeatedPlayerState.h"

// The opening of the first evening: seated on the scripted seat, free to get up after a moment,
// which leads on to the talk with mother. It runs once per load of the player.
class SittingIntroPlayerState : public SeatedPlayerState {
public:
    static constexpr double kInputDelay = 3;

    using SeatedPlayerState::SeatedPlayerState;
    void Enter() override;
    void Update() override;
    void Exit() override;

private:
    engine::Sequence AcceptInputLater();
    engine::Sequence GetUp();

    glm::vec3 startingPos{0};
    const InteractPrompt exitTvPrompt = InteractPrompt("离开", true);
    bool readyToAcceptInput = false;
    bool exitingState = false;
};
