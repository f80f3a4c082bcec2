#pragma once
#include <glm/glm.hpp>

#include "game/player/states/SeatedPlayerState.h"

// The second seated scene of the first evening: seated before the television while it plays.
class SittingSecondIntroPlayerState : public SeatedPlayerState {
public:
    using SeatedPlayerState::SeatedPlayerState;
    void Enter() override;
    void Update() override;
    void Exit() override;

private:
    glm::vec3 startingPos{0};
};
