/*
 * Turns styled text into positioned glyph quads for a rectangle. Runs are first decoded into one
 * flat list of code points with their pixel sizes and advances. A greedy pass then cuts that list
 * into index ranges, one per line, and each range is measured. Only then is the total height
 * known, so placing comes last and asks the atlas for each glyph again.
 */
#include "engine/backends/gl/TextLayout.h"

#include <algorithm>
#include <cmath>

namespace engine::gl {

char32_t NextCodepoint(const std::string& s, size_t& i) {
    auto byte = [&](size_t k) { return static_cast<unsigned char>(s[k]); };
    unsigned char c = byte(i);
    // The lead byte's high bits give the number of bytes to follow: 0xE4 >> 4 is 14, so two more;
    // a stray continuation byte such as 0x80 matches no case and gives -1.
    int extra = c < 0x80 ? 0 : (c >> 5) == 6 ? 1 : (c >> 4) == 14 ? 2 : (c >> 3) == 30 ? 3 : -1;
    ++i;
    if (extra == 0) return c;
    // Here i is already past the lead byte, so this also catches a sequence cut off by the end of
    // the string before anything is read beyond it.
    if (extra < 0 || i + extra > s.size()) return U'\uFFFD';
    --i;
    char32_t cp = c & (0x3F >> extra);
    for (int k = 1; k <= extra; ++k) {
        if ((byte(i + k) & 0xC0) != 0x80) {
            ++i;
            return U'\uFFFD';
        }
        cp = (cp << 6) | (byte(i + k) & 0x3F);
    }
    i += extra + 1;
    return cp;
}

namespace {
struct Item {
    char32_t cp;
    int px;
    bool bold;
    glm::vec4 color;
    int advance;
};
struct Line {
    size_t begin, end;  // items [begin, end)
    int width = 0, ascent = 0, skip = 0;
};

void Measure(GlyphAtlas& atlas, const std::vector<Item>& items, Line& line, int fallbackPx) {
    line.width = line.ascent = line.skip = 0;
    for (size_t k = line.begin; k < line.end; ++k) {
        line.width += items[k].advance;
        line.ascent = std::max(line.ascent, atlas.Ascent(items[k].px, items[k].bold));
        line.skip = std::max(line.skip, atlas.LineSkip(items[k].px, items[k].bold));
    }
    // A line without items, from a blank line or empty text, still takes the height of the largest
    // font size in use.
    if (line.skip == 0) line.ascent = atlas.Ascent(fallbackPx, false), line.skip = atlas.LineSkip(fallbackPx, false);
}
}  // namespace

std::vector<PlacedGlyph> LayOutText(GlyphAtlas& atlas, const std::vector<StyledRun>& runs, const ScreenRect& rect,
                                    int alignment, float scale) {
    std::vector<Item> items;
    int fallbackPx = 1;
    for (const StyledRun& r : runs) {
        int px = std::max(1, static_cast<int>(std::lround(r.style.size * scale)));
        fallbackPx = std::max(fallbackPx, px);
        for (size_t i = 0; i < r.text.size();) {
            char32_t cp = NextCodepoint(r.text, i);
            if (cp == U'\r') continue;
            int adv = cp == U'\n' ? 0 : atlas.Get(cp, px, r.style.bold).advance;
            items.push_back({cp, px, r.style.bold, r.style.color, adv});
        }
    }

    float maxWidth = rect.max.x - rect.min.x;
    std::vector<Line> lines;
    Line cur{0, 0};
    int width = 0;
    for (size_t k = 0; k < items.size(); ++k) {
        if (items[k].cp == U'\n') {
            cur.end = k;
            lines.push_back(cur);
            cur = {k + 1, k + 1};
            width = 0;
            continue;
        }
        // With a width of 60 and advances of 10, "aaa bbb" overflows at its last b: the cut falls
        // after the space, the first line is "aaa", and the next starts with the two b's already
        // passed, at width 20. A space never starts a wrap, and a line's first item stays even
        // when it is too wide.
        if (k > cur.begin && width + items[k].advance > maxWidth && items[k].cp != U' ') {
            size_t space = k;
            while (space > cur.begin && items[space - 1].cp != U' ') --space;
            size_t cut = space > cur.begin ? space : k;  // after the last space, or right here
            // The space at the cut belongs to neither line, so it does not count in the width used
            // for centring or right alignment.
            cur.end = cut > cur.begin && items[cut - 1].cp == U' ' ? cut - 1 : cut;
            lines.push_back(cur);
            cur = {cut, cut};
            width = 0;
            for (size_t j = cut; j < k; ++j) width += items[j].advance;
        }
        width += items[k].advance;
    }
    cur.end = items.size();
    lines.push_back(cur);

    int total = 0;
    for (Line& l : lines) Measure(atlas, items, l, fallbackPx), total += l.skip;

    std::vector<PlacedGlyph> out;
    float y = std::round(rect.min.y + (rect.max.y - rect.min.y - static_cast<float>(total)) * 0.5f);
    for (const Line& l : lines) {
        float x = rect.min.x;
        if (alignment == 1) x += (maxWidth - static_cast<float>(l.width)) * 0.5f;
        else if (alignment == 2) x += maxWidth - static_cast<float>(l.width);
        x = std::round(x);
        float baseline = y + static_cast<float>(l.ascent);
        for (size_t k = l.begin; k < l.end; ++k) {
            const Item& it = items[k];
            const Glyph& g = atlas.Get(it.cp, it.px, it.bold);
            if (g.size.x > 0) {
                // Each glyph is placed by its own font's ascent, so different sizes on a line
                // share one baseline.
                glm::vec2 min(x, baseline - static_cast<float>(atlas.Ascent(it.px, it.bold)));
                out.push_back({min, min + glm::vec2(g.size), g.uvMin, g.uvMax, it.color});
            }
            x += static_cast<float>(it.advance);
        }
        y += static_cast<float>(l.skip);
    }
    return out;
}

}  // namespace engine::gl
