#include <benchmark/benchmark.h>

#include "engine/audio/Reverb.h"

namespace {

// The room's reverb runs on the sound thread for every sample the device plays: one device
// buffer (1024 frames, 23 ms of sound) per iteration.
void BM_ReverbOneDeviceBuffer(benchmark::State& state) {
    engine::Reverb reverb;
    reverb.Set(0.7f, 0.35f);
    float left = 0, right = 0, in = 0;
    for (auto _ : state) {
        for (int f = 0; f < 1024; ++f) {
            in = f == 0 ? 0.5f : in * 0.99f;
            reverb.Run(in, left, right);
        }
        benchmark::DoNotOptimize(left + right);
    }
    state.SetItemsProcessed(state.iterations() * 1024);
}
BENCHMARK(BM_ReverbOneDeviceBuffer);

}  // namespace
