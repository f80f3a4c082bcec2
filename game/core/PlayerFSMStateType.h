#pragma once
#include <cstdint>

namespace PlayerStates {

// Keys of the player's state machine.
enum class PlayerFSMStateType : int32_t {
    IDLE = 0,
    MOVEMENT = 1,
    DEAD = 2,
    CONVERSATION = 3,
    TV = 4,
    SITTING_INTRO = 5,
    SITTING_TALKING = 6,
    SITTING_INTRO_TWO = 7,
    FROZEN = 8,
};

}  // namespace PlayerStates
