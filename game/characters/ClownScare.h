#pragma once
#include <cstdint>

// The kinds of jump scare the clown figure can do.
enum class ClownScare : int32_t {
    GOOFY_RUN_FORWARD = 0,
};
