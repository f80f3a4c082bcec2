#pragma once
#include <cstdint>

namespace texgen {

// A 5 by 7 pixel font for printed labels: capitals, digits and a little punctuation. Each glyph
// is seven rows, top first, the five low bits of each row its pixels (bit 4 leftmost). Null
// for a character it lacks (lower case is drawn as capitals).
const uint8_t* Glyph(char c);

constexpr int kGlyphWidth = 5, kGlyphHeight = 7;

}  // namespace texgen
