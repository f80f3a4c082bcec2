#pragma once
#include <vector>

#include <glm/glm.hpp>

#include "engine/backends/gl/GlyphAtlas.h"
#include "engine/ui/RichText.h"
#include "engine/ui/UIRect.h"

namespace engine::gl {

struct PlacedGlyph {
    glm::vec2 min, max;      // window pixels
    glm::vec2 uvMin, uvMax;
    glm::vec4 color;
};

// Lays styled runs out in a rectangle (window pixels): wrapped at spaces, or between any two
// characters where there are none (Chinese), lines centred vertically, aligned left (0),
// centre (1) or right (2). `scale` turns reference font sizes into pixels.
std::vector<PlacedGlyph> LayOutText(GlyphAtlas& atlas, const std::vector<StyledRun>& runs, const ScreenRect& rect,
                                    int alignment, float scale);

// Next code point of UTF-8 text; a broken sequence reads as U+FFFD and moves on one byte.
char32_t NextCodepoint(const std::string& s, size_t& i);

}  // namespace engine::gl
