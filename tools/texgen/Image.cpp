/*
 * Blends colours into a picture and saves it as PNG; Blend reaches pixels through At, so painting
 * past one edge lands on the opposite one.
 */
#include "Image.h"

#include <algorithm>
#include <cmath>

#include <stb_image_write.h>

namespace texgen {

Color& Image::At(int x, int y) {
    // A negative's remainder is negative, hence the second step: with size 64, -1 stays -1, then
    // becomes 63.
    x = ((x % size_) + size_) % size_;
    y = ((y % size_) + size_) % size_;
    return pixels_[static_cast<size_t>(y) * size_ + x];
}

void Image::Blend(int x, int y, const Color& c) {
    Color& p = At(x, y);
    p.r += (c.r - p.r) * c.a;
    p.g += (c.g - p.g) * c.a;
    p.b += (c.b - p.b) * c.a;
}

bool Image::WritePng(const std::string& file) const {
    std::vector<uint8_t> bytes;
    bytes.reserve(pixels_.size() * 4);
    auto byte = [](float v) { return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255)); };
    for (const Color& c : pixels_) bytes.insert(bytes.end(), {byte(c.r), byte(c.g), byte(c.b), 255});
    return stbi_write_png(file.c_str(), size_, size_, 4, bytes.data(), size_ * 4) != 0;
}

}  // namespace texgen
