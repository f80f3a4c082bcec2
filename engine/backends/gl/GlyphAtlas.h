#pragma once
#include <map>
#include <string>
#include <tuple>

#include <SDL_ttf.h>
#include <epoxy/gl.h>
#include <glm/glm.hpp>

namespace engine::gl {

struct Glyph {
    glm::vec2 uvMin{0}, uvMax{0};
    glm::ivec2 size{0};  // pixels; the bitmap's top is the line's top, its baseline at Ascent()
    int advance = 0;
};

// Glyphs of the CJK font rendered by SDL_ttf on demand into one single-channel texture, which
// also holds a white corner for solid rectangles, so a whole canvas is one draw call.
class GlyphAtlas {
public:
    static constexpr int kSize = 2048;

    ~GlyphAtlas();
    // Finds the font: $BONKEROO_FONT, else the distribution's WenQuanYi Micro Hei.
    bool Init(std::string& error);
    static std::string FindFont();

    const Glyph& Get(char32_t codepoint, int pixels, bool bold);
    int Ascent(int pixels, bool bold);
    int LineSkip(int pixels, bool bold);
    GLuint texture() const { return texture_; }
    glm::vec2 whiteUV() const { return {1.0f / kSize, 1.0f / kSize}; }

private:
    void Select(int pixels, bool bold);
    void Clear();

    TTF_Font* font_ = nullptr;
    GLuint texture_ = 0;
    int sizeNow_ = -1;
    bool boldNow_ = false;
    int penX_ = 0, penY_ = 0, shelf_ = 0;
    std::map<std::tuple<char32_t, int, bool>, Glyph> glyphs_;
};

}  // namespace engine::gl
