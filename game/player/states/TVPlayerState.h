#pragma once
#include <glm/glm.hpp>

#include "game/core/InteractPrompt.h"
#include "game/player/states/SeatedPlayerState.h"

// Watching television: no walking, no looking; the interact action gets the player up.
class TVPlayerState : public SeatedPlayerState {
public:
    using SeatedPlayerState::SeatedPlayerState;
    void Enter() override;
    void Update() override;
    void Exit() override;

private:
    glm::vec3 startingPos{0};
    const InteractPrompt exitTvPrompt = InteractPrompt("离开", true);
};
