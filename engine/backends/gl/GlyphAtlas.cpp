/*
 * Renders glyphs on demand and packs them into one single-channel texture, in rows called shelves.
 * Get looks in the cache first; on a miss it sets the font's size and style through Select,
 * renders the glyph, uploads its alpha at the pen and remembers the place. Clear empties cache and
 * texture together, since cached coordinates mean nothing once the pixels are gone. Init must
 * succeed before the other members are used, and the GL context must be current.
 */
#include "engine/backends/gl/GlyphAtlas.h"

#include <cstdlib>
#include <filesystem>
#include <vector>

#include "engine/core/Log.h"

namespace engine::gl {

namespace {
// Empty texels between neighbours, in both directions.
constexpr int kPad = 1;
}

std::string GlyphAtlas::FindFont() {
    // A variable that is unset, empty or names no existing file falls through to the usual places.
    if (const char* env = std::getenv("BONKEROO_FONT"); env && *env && std::filesystem::exists(env)) return env;
    const char* known = "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc";
    if (std::filesystem::exists(known)) return known;
    std::error_code ec;
    // The error code form does not throw on a missing or unreadable directory; an error ends the
    // search and yields an empty path.
    for (auto it = std::filesystem::recursive_directory_iterator("/usr/share/fonts", ec);
         !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec))
        if (it->path().filename() == "wqy-microhei.ttc") return it->path().string();
    return {};
}

bool GlyphAtlas::Init(std::string& error) {
    if (!TTF_WasInit() && TTF_Init() != 0) {
        error = std::string("SDL_ttf: ") + TTF_GetError();
        return false;
    }
    std::string path = FindFont();
    if (path.empty()) {
        error = "no CJK font: install fonts-wqy-microhei or set BONKEROO_FONT";
        return false;
    }
    // The 16 is only a starting size: Select sets the size asked for before measuring or
    // rendering.
    font_ = TTF_OpenFontIndex(path.c_str(), 16, 0);
    if (!font_) {
        error = path + ": " + TTF_GetError();
        return false;
    }
    glGenTextures(1, &texture_);
    glBindTexture(GL_TEXTURE_2D, texture_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, kSize, kSize, 0, GL_RED, GL_UNSIGNED_BYTE, nullptr);
    // Glyphs are laid out on whole pixels at the size they were rendered: nearest is exact, and
    // cheaper than a filter on software GL.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    Clear();
    return true;
}

GlyphAtlas::~GlyphAtlas() {
    if (font_) TTF_CloseFont(font_);
    if (texture_) glDeleteTextures(1, &texture_);
}

void GlyphAtlas::Clear() {
    glyphs_.clear();
    std::vector<unsigned char> zero(static_cast<size_t>(kSize) * kSize, 0);
    // A fully covered 4x4 block in the corner. The pen starts beyond it at x 5, on a shelf already
    // 4 high, so no glyph overwrites it.
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x) zero[static_cast<size_t>(y) * kSize + x] = 255;
    glBindTexture(GL_TEXTURE_2D, texture_);
    // Rows are one byte a texel with no padding; GL's default alignment of 4 could misread widths
    // that are not a multiple of 4.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, kSize, kSize, GL_RED, GL_UNSIGNED_BYTE, zero.data());
    penX_ = 4 + kPad;
    penY_ = 0;
    shelf_ = 4;
}

void GlyphAtlas::Select(int pixels, bool bold) {
    // The font is shared by all sizes and styles, so whoever measures or renders must come through
    // here; calls that change nothing are skipped.
    if (pixels != sizeNow_) TTF_SetFontSize(font_, pixels), sizeNow_ = pixels;
    if (bold != boldNow_) TTF_SetFontStyle(font_, bold ? TTF_STYLE_BOLD : TTF_STYLE_NORMAL), boldNow_ = bold;
}

int GlyphAtlas::Ascent(int pixels, bool bold) {
    Select(pixels, bold);
    return TTF_FontAscent(font_);
}

int GlyphAtlas::LineSkip(int pixels, bool bold) {
    Select(pixels, bold);
    return TTF_FontLineSkip(font_);
}

const Glyph& GlyphAtlas::Get(char32_t codepoint, int pixels, bool bold) {
    auto key = std::make_tuple(codepoint, pixels, bold);
    // Callers get a reference into the cache. A later Get may clear the atlas, so it must not be
    // kept across one.
    if (auto it = glyphs_.find(key); it != glyphs_.end()) return it->second;
    Select(pixels, bold);
    Glyph g;
    // A character the font lacks is drawn as a question mark but cached under its own code, so the
    // lookup is not repeated.
    char32_t cp = TTF_GlyphIsProvided32(font_, codepoint) ? codepoint : U'?';
    int minx, maxx, miny, maxy;
    if (TTF_GlyphMetrics32(font_, cp, &minx, &maxx, &miny, &maxy, &g.advance) != 0) g.advance = 0;
    // A space needs no bitmap: it takes no room in the atlas and only its advance counts.
    SDL_Surface* raw = cp == U' ' ? nullptr : TTF_RenderGlyph32_Blended(font_, cp, SDL_Color{255, 255, 255, 255});
    SDL_Surface* s = raw ? SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_ARGB8888, 0) : nullptr;
    if (raw) SDL_FreeSurface(raw);
    if (s && s->w > 0 && s->h > 0) {
        // A glyph that does not fit the row starts a new shelf below the tallest one so far: from
        // a first shelf 20 high, the next begins at y 21.
        if (penX_ + s->w + kPad > kSize) penX_ = 0, penY_ += shelf_ + kPad, shelf_ = 0;
        if (penY_ + s->h > kSize) {
            Clear();  // full: start over; this frame's earlier glyphs redraw next frame
            SDL_FreeSurface(s);
            return Get(codepoint, pixels, bold);
        }
        // Surface rows may be padded to `pitch` bytes, so alpha, the top byte of ARGB8888, is
        // copied into tightly packed rows for the upload.
        std::vector<unsigned char> alpha(static_cast<size_t>(s->w) * s->h);
        SDL_LockSurface(s);
        for (int y = 0; y < s->h; ++y) {
            auto* row = reinterpret_cast<const uint32_t*>(static_cast<const char*>(s->pixels) + y * s->pitch);
            for (int x = 0; x < s->w; ++x) alpha[static_cast<size_t>(y) * s->w + x] = static_cast<unsigned char>(row[x] >> 24);
        }
        SDL_UnlockSurface(s);
        glBindTexture(GL_TEXTURE_2D, texture_);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glTexSubImage2D(GL_TEXTURE_2D, 0, penX_, penY_, s->w, s->h, GL_RED, GL_UNSIGNED_BYTE, alpha.data());
        g.size = {s->w, s->h};
        g.uvMin = glm::vec2(penX_, penY_) / static_cast<float>(kSize);
        g.uvMax = glm::vec2(penX_ + s->w, penY_ + s->h) / static_cast<float>(kSize);
        penX_ += s->w + kPad;
        // The shelf grows to its tallest glyph, so the next one clears them all.
        shelf_ = std::max(shelf_, s->h);
    }
    if (s) SDL_FreeSurface(s);
    // Glyphs without a bitmap are cached too, so a failed render is not tried again until the
    // atlas is cleared.
    return glyphs_.emplace(key, g).first->second;
}

}  // namespace engine::gl
