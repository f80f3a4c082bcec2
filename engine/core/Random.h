#pragma once
#include <cstdint>
#include <random>

namespace engine {

// The one random source of a run; seeding it repeats a run exactly.
class Random {
public:
    explicit Random(uint64_t seed = 5489u) : gen_(seed) {}
    void Seed(uint64_t seed) { gen_.seed(seed); }

    // Whole-number range: upper end excluded (returns min when the range is empty).
    int Range(int min, int max) {
        if (max <= min) return min;
        return std::uniform_int_distribution<int>(min, max - 1)(gen_);
    }
    // Real range: both ends included.
    float Range(float min, float max) {
        if (max <= min) return min;
        double u = static_cast<double>(gen_()) / static_cast<double>(std::mt19937_64::max());
        return static_cast<float>(min + (max - min) * u);
    }
    float Value() { return Range(0.0f, 1.0f); }

private:
    std::mt19937_64 gen_;
};

}  // namespace engine
