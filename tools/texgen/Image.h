#pragma once
#include <cstdint>
#include <random>
#include <string>
#include <vector>

namespace texgen {

struct Color {
    float r = 0, g = 0, b = 0, a = 1;  // 0..1
};

// A square RGBA picture being painted, row 0 at the top; painting wraps at the edges so that
// textures tile without a seam.
class Image {
public:
    Image(int size, uint32_t seed) : size_(size), pixels_(static_cast<size_t>(size) * size), random_(seed) {}
    int size() const { return size_; }
    Color& At(int x, int y);
    // Paints `c` over the pixel by its alpha.
    void Blend(int x, int y, const Color& c);
    // A uniform random number in [0, 1) from the recipe's seed: the same recipe, the same picture.
    float Random() { return std::uniform_real_distribution<float>(0, 1)(random_); }
    bool WritePng(const std::string& file) const;

private:
    int size_;
    std::vector<Color> pixels_;
    std::mt19937 random_;
};

}  // namespace texgen
