#pragma once
#include <glm/glm.hpp>

#include "game/player/states/SeatedPlayerState.h"

// The second seated scene of the first evening: the television's advert breaks up, and a moment
// later mother asks for it to be made to work.
class SittingSecondIntroPlayerState : public SeatedPlayerState {
public:
    static constexpr double kMotherLineDelay = 3;

    using SeatedPlayerState::SeatedPlayerState;
    void Enter() override;
    void Update() override;
    void Exit() override;

private:
    engine::Sequence PlayCommercialThenMotherLine();

    glm::vec3 startingPos{0};
};
