/*
 * Turns one JSON recipe step into changes to the picture. Paint looks the step's "op" up in the
 * table from Ops and runs the matching function, which reads its settings through Step and draws
 * with Fill, Blocks, Brighten or Blend. Steps build on the pixels left by earlier ones, and random
 * draws come from the image's one generator, so adding or reordering draws alters the random
 * values of later steps too. Problems come back as text in the shared error string.
 */
#include "Paint.h"

#include <cmath>
#include <functional>
#include <map>

#include "Font.h"

namespace texgen {

namespace {
using json = nlohmann::json;

bool ParseColor(const std::string& text, Color& out) {
    if ((text.size() != 7 && text.size() != 9) || text[0] != '#') return false;
    // Channel i is the two digits from 1 + 2 * i, so in "#8a3b2a" channel 0 is 8a, 138 / 255 or
    // about 0.54. Where stoi finds no number it throws before `out` is assigned, leaving it as it
    // was.
    auto channel = [&](int i) { return static_cast<float>(std::stoi(text.substr(1 + 2 * i, 2), nullptr, 16)) / 255.0f; };
    try {
        out = {channel(0), channel(1), channel(2), text.size() == 9 ? channel(3) : 1.0f};
    } catch (const std::exception&) {
        return false;
    }
    return true;
}

// Reads settings from a step, with a fallback for an absent one. It holds only references, so it
// must not outlive the JSON and the error string. A value of the wrong type throws a json
// exception, which Paint catches.
struct Step {
    const json& j;
    std::string& error;
    float Number(const char* name, float fallback) const { return j.contains(name) ? j[name].get<float>() : fallback; }
    int Int(const char* name, int fallback) const { return static_cast<int>(std::lround(Number(name, static_cast<float>(fallback)))); }
    Color Colour(const char* name, const char* fallback) const {
        Color c;
        std::string text = j.contains(name) ? j[name].get<std::string>() : fallback;
        // A bad colour doesn't stop the step: it goes on with opaque black, and Paint fails
        // afterwards because the error is set.
        if (!ParseColor(text, c)) error = std::string("\"") + name + "\": \"" + text + "\" is not #rrggbb or #rrggbbaa";
        return c;
    }
};

Color Shade(Color c, float by) { return {c.r * by, c.g * by, c.b * by, c.a}; }

void Fill(Image& im, int x0, int y0, int w, int h, const Color& c) {
    for (int y = y0; y < y0 + h; ++y)
        for (int x = x0; x < x0 + w; ++x) im.Blend(x, y, c);
}

void Brighten(Image& im, int x, int y, float by) {
    Color& p = im.At(x, y);
    // Scaling keeps the hue and leaves black black. Results may pass 1 here; they are clamped only
    // when the PNG is written.
    p = Shade(p, 1 + by);
}

// Blocks (bricks, tiles, planks) each a little lighter or darker than the next.
void Blocks(Image& im, const Step& s, int cols, int rows, int gap, bool offsetRows, const char* colour,
            const char* gapColour) {
    Color c = s.Colour("color", colour), g = s.Colour(gapColour, "#000000");
    float vary = s.Number("vary", 0.1f);
    int n = im.size();
    for (int r = 0; r < rows; ++r) {
        // Multiplying before dividing spreads the remainder and leaves no holes: 64 pixels in 5
        // rows start at 0, 12, 25, 38 and 51.
        int y0 = r * n / rows, y1 = (r + 1) * n / rows;
        // With 64 pixels and 4 columns, odd rows move 8 to the right; their last brick spans 56 to
        // 72 and wraps round to the left edge.
        int shift = offsetRows && (r % 2) ? n / cols / 2 : 0;
        for (int k = 0; k < cols; ++k) {
            int x0 = k * n / cols + shift, x1 = (k + 1) * n / cols + shift;
            // One draw per block, for a factor between 1 - vary and 1 + vary.
            Color block = Shade(c, 1 + (im.Random() * 2 - 1) * vary);
            // The gap is drawn on a block's top and left only; the next block's gap closes the
            // other two sides, across the picture's edge as well when it tiles.
            for (int y = y0; y < y1; ++y)
                for (int x = x0; x < x1; ++x) im.Blend(x, y, (y - y0 < gap || x - x0 < gap) ? g : block);
        }
    }
}

using Op = std::function<void(Image&, const Step&)>;
const std::map<std::string, Op>& Ops() {
    static const std::map<std::string, Op> ops = {
        {"fill", [](Image& im, const Step& s) { Fill(im, 0, 0, im.size(), im.size(), s.Colour("color", "#808080")); }},
        {"noise",
         [](Image& im, const Step& s) {
             float amount = s.Number("amount", 0.1f);
             // A cell of 0 would keep the loops below from advancing.
             int cell = std::max(1, s.Int("cell", 1));
             for (int by = 0; by < im.size(); by += cell)
                 for (int bx = 0; bx < im.size(); bx += cell) {
                     float v = (im.Random() * 2 - 1) * amount;
                     for (int y = by; y < by + cell; ++y)
                         for (int x = bx; x < bx + cell; ++x) Brighten(im, x, y, v);
                 }
         }},
        {"streaks",
         [](Image& im, const Step& s) {
             float amount = s.Number("amount", 0.15f);
             int length = std::max(1, s.Int("length", 8));
             for (int x = 0; x < im.size(); ++x) {
                 float v = 0;
                 for (int y = 0; y < im.size(); ++y) {
                     // Row 0 always passes this test, so each column starts with its own draw.
                     if (y % length == 0) v = (im.Random() * 2 - 1) * amount;
                     Brighten(im, x, y, v);
                 }
             }
         }},
        {"bricks",
         [](Image& im, const Step& s) {
             Blocks(im, s, s.Int("cols", 4), s.Int("rows", 8), s.Int("mortar", 1), true, "#8a3b2a", "mortarColor");
         }},
        {"tiles",
         [](Image& im, const Step& s) {
             int n = s.Int("count", 4);
             Blocks(im, s, n, n, s.Int("grout", 1), false, "#e8e0c0", "groutColor");
         }},
        {"planks",
         [](Image& im, const Step& s) {
             // A single row makes the boards run the full height.
             Blocks(im, s, s.Int("count", 4), 1, s.Int("gap", 1), false, "#7a5030", "gapColor");
         }},
        {"stripes",
         [](Image& im, const Step& s) {
             int count = std::max(1, s.Int("count", 4)), width = s.Int("width", 2);
             bool across = s.j.value("across", false);
             Color c = s.Colour("color", "#ffffff");
             for (int k = 0; k < count; ++k) {
                 int at = k * im.size() / count;
                 if (across) Fill(im, 0, at, im.size(), width, c);
                 else Fill(im, at, 0, width, im.size(), c);
             }
         }},
        {"rect",
         [](Image& im, const Step& s) {
             Fill(im, s.Int("x", 0), s.Int("y", 0), s.Int("w", 1), s.Int("h", 1), s.Colour("color", "#ffffff"));
         }},
        {"ellipse",
         [](Image& im, const Step& s) {
             float cx = s.Number("x", 0), cy = s.Number("y", 0), rx = s.Number("rx", 4), ry = s.Number("ry", rx);
             Color c = s.Colour("color", "#ffffff");
             for (int y = static_cast<int>(cy - ry); y <= static_cast<int>(cy + ry); ++y)
                 for (int x = static_cast<int>(cx - rx); x <= static_cast<int>(cx + rx); ++x) {
                     // Tests pixel centres, hence the 0.5: with x 8 and rx 4, column 4 gives
                     // -0.875 and can be inside, column 12 gives 1.125 and is out.
                     float dx = (x + 0.5f - cx) / rx, dy = (y + 0.5f - cy) / ry;
                     if (dx * dx + dy * dy <= 1) im.Blend(x, y, c);
                 }
         }},
        {"text",
         [](Image& im, const Step& s) {
             std::string text = s.j.value("text", "");
             int scale = std::max(1, s.Int("scale", 1));
             int advance = (kGlyphWidth + 1) * scale;
             int x = s.Int("x", 0), y = s.Int("y", 0);
             // The last character's trailing space is left out of the width: two characters at
             // scale 1 are 2 * 6 - 1 = 11 wide, so x moves left by 5.
             if (s.j.value("center", false)) x -= (static_cast<int>(text.size()) * advance - scale) / 2;
             Color c = s.Colour("color", "#ffffff");
             for (char ch : text) {
                 if (const uint8_t* rows = Glyph(ch))
                     for (int r = 0; r < kGlyphHeight; ++r)
                         for (int b = 0; b < kGlyphWidth; ++b)
                             if (rows[r] & (0x10 >> b)) Fill(im, x + b * scale, y + r * scale, scale, scale, c);
                 // A character without a glyph still takes up its width, as a blank.
                 x += advance;
             }
         }},
        {"border",
         [](Image& im, const Step& s) {
             int w = s.Int("width", 1), n = im.size();
             Color c = s.Colour("color", "#000000");
             Fill(im, 0, 0, n, w, c);
             Fill(im, 0, n - w, n, w, c);
             // The sides fit between the top and bottom bands, so a translucent colour isn't
             // blended twice at the corners.
             Fill(im, 0, w, w, n - 2 * w, c);
             Fill(im, n - w, w, w, n - 2 * w, c);
         }},
    };
    return ops;
}
}  // namespace

// `error` must be empty on entry, since success is judged by its still being empty at the end. A
// step that fails midway leaves what it has already painted.
bool Paint(Image& image, const json& step, std::string& error) {
    if (!step.is_object() || !step.contains("op") || !step["op"].is_string()) {
        error = "a step without an \"op\"";
        return false;
    }
    std::string name = step["op"];
    auto it = Ops().find(name);
    if (it == Ops().end()) {
        error = "unknown op \"" + name + "\"";
        return false;
    }
    try {
        it->second(image, Step{step, error});
    } catch (const json::exception& e) {
        error = name + ": " + e.what();
    }
    if (!error.empty()) error = name + ": " + error;
    return error.empty();
}

}  // namespace texgen
