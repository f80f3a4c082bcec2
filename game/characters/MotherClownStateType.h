#pragma once
#include <cstdint>

// Keys of the mother-clown's state machine.
enum class MotherClownStateType : int32_t {
    STARING = 0,
    CHASING = 1,
    DEATH = 2,
};
