#pragma once
#include <cstdint>

// Keys of the mother's state machine.
enum class MotherFSMStateType : int32_t {
    SITTING = 0,
    AWAITING_CEREAL = 1,
    EATING_CEREAL = 2,
    STANDING = 3,
    WALK_TO_CHAIR = 4,
    EATING_BONKEROO = 5,
    SEIZURE = 6,
};
