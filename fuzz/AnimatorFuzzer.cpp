// Any animator file: read or refused, and every curve can be sampled anywhere in its state.
#include "engine/anim/AnimatorController.h"
#include "fuzz/FuzzRuntime.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    engine::AnimatorController controller;
    if (!fuzz::ReadAsset(data, size, controller)) return 0;
    for (auto& state : controller.states)
        for (auto& track : state.tracks)
            for (float t : {-1.0f, 0.0f, state.length * 0.5f, state.length, state.length * 2})
                (void)track.Evaluate(t);
    return 0;
}
