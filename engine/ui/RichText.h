#pragma once
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

namespace engine {

struct TextStyle {
    glm::vec4 color{1, 1, 1, 1};
    bool bold = false;
    float size = 28;
    bool operator==(const TextStyle&) const = default;
};

struct StyledRun {
    std::string text;
    TextStyle style;
};

// Turns the game's label markup into runs of styled text: <color=#RRGGBB> (or #RRGGBBAA),
// <b>, <size=N> and their closing tags, nested. A tag that is not one of these, a closing tag
// with nothing open, or a '<' without its '>' is kept as plain text; a tag left open lasts to
// the end.
std::vector<StyledRun> ParseRichText(std::string_view markup, const TextStyle& base);

// The text without its markup, as the player reads it.
std::string PlainText(std::string_view markup);

}  // namespace engine
