/*
 * Scans label markup once from left to right and cuts it into runs that each carry a complete
 * style. ApplyTag keeps the open tags in Stacks, and each stretch of text takes its style from the
 * base and the tops of those stacks, so closing a tag brings back the style around it. PlainText
 * uses the same parser and so drops just the tags that take effect.
 */
#include "engine/ui/RichText.h"

#include <charconv>
#include <optional>

namespace engine {

namespace {
std::optional<glm::vec4> ParseHexColor(std::string_view s) {
    if (s.size() != 7 && s.size() != 9) return std::nullopt;
    if (s[0] != '#') return std::nullopt;
    glm::vec4 c{1, 1, 1, 1};
    // Two digits per channel: 7 characters fill red, green and blue and leave alpha at 1, 9 fill
    // alpha too. #FF8000 gives 1, 128/255 and 0.
    for (size_t i = 0; i * 2 + 1 < s.size(); ++i) {
        unsigned v = 0;
        auto [p, ec] = std::from_chars(s.data() + 1 + i * 2, s.data() + 3 + i * 2, v, 16);
        // from_chars stops at the first character that is no digit, so the test of p rejects a
        // pair such as 4G.
        if (ec != std::errc() || p != s.data() + 3 + i * 2) return std::nullopt;
        c[static_cast<int>(i)] = static_cast<float>(v) / 255.0f;
    }
    return c;
}

std::optional<float> ParseSize(std::string_view s) {
    float v = 0;
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    // "28px" leaves p short of the end and fails, so that tag shows as text.
    if (ec != std::errc() || p != s.data() + s.size() || v <= 0 || v > 1000) return std::nullopt;
    return v;
}

struct Stacks {
    std::vector<glm::vec4> colors;
    std::vector<float> sizes;
    // Bold has no value to restore, so a count of open tags is enough.
    int bold = 0;
};

// Applies one tag's body (between '<' and '>'); false when it is not a tag we know.
bool ApplyTag(std::string_view tag, Stacks& s) {
    if (tag == "b") return ++s.bold, true;
    if (tag == "/b") return s.bold > 0 ? (--s.bold, true) : false;
    if (tag == "/color") return !s.colors.empty() ? (s.colors.pop_back(), true) : false;
    if (tag == "/size") return !s.sizes.empty() ? (s.sizes.pop_back(), true) : false;
    if (tag.starts_with("color=")) {
        auto c = ParseHexColor(tag.substr(6));
        if (c) s.colors.push_back(*c);
        return c.has_value();
    }
    if (tag.starts_with("size=")) {
        auto v = ParseSize(tag.substr(5));
        if (v) s.sizes.push_back(*v);
        return v.has_value();
    }
    return false;
}
}  // namespace

std::vector<StyledRun> ParseRichText(std::string_view markup, const TextStyle& base) {
    std::vector<StyledRun> runs;
    Stacks stacks;
    auto style = [&] {
        TextStyle t = base;
        // The alphas multiply, so colored text fades with its label: 0.5 in the tag on a base of
        // 0.5 gives 0.25.
        if (!stacks.colors.empty()) t.color = glm::vec4(glm::vec3(stacks.colors.back()), stacks.colors.back().a * base.color.a);
        if (!stacks.sizes.empty()) t.size = stacks.sizes.back();
        t.bold = base.bold || stacks.bold > 0;
        return t;
    };
    auto append = [&](std::string_view text) {
        if (text.empty()) return;
        TextStyle t = style();
        // Joining equal styles keeps a lone '<' or an unknown tag from splitting a run.
        if (!runs.empty() && runs.back().style == t) runs.back().text += text;
        else runs.push_back({std::string(text), t});
    };
    size_t i = 0;
    while (i < markup.size()) {
        size_t open = markup.find('<', i);
        if (open == std::string_view::npos) {
            append(markup.substr(i));
            break;
        }
        append(markup.substr(i, open - i));
        size_t close = markup.find('>', open + 1);
        size_t nextOpen = markup.find('<', open + 1);
        // In "a < b <b>c" another '<' comes before the first '>', so the first '<' is text and the
        // scan resumes right after it.
        if (close == std::string_view::npos || (nextOpen != std::string_view::npos && nextOpen < close)) {
            append(markup.substr(open, 1));  // a lone '<'
            i = open + 1;
            continue;
        }
        if (!ApplyTag(markup.substr(open + 1, close - open - 1), stacks)) append(markup.substr(open, close - open + 1));
        i = close + 1;
    }
    return runs;
}

std::string PlainText(std::string_view markup) {
    std::string out;
    for (auto& r : ParseRichText(markup, TextStyle{})) out += r.text;
    return out;
}

}  // namespace engine
