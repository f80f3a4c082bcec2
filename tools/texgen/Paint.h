#pragma once
#include <string>

#include <nlohmann/json.hpp>

#include "Image.h"

namespace texgen {

// Applies one step of a recipe ({"op": NAME, ...}) to the picture; false with the reason when
// the step is not understood. The steps:
//   fill {color}                       the whole picture
//   noise {amount, cell}               brightness varied in blocks of `cell` pixels
//   streaks {amount, length}           wood grain: brightness varied in runs down the picture
//   bricks {rows, cols, mortar, color, mortarColor, vary}   courses offset by half a brick
//   tiles {count, grout, color, groutColor, vary}           a square grid
//   planks {count, gap, color, gapColor, vary}              boards side by side, running down
//   stripes {count, width, color, across}                   bands down (or across) the picture
//   rect {x, y, w, h, color}            pixels from the top left
//   ellipse {x, y, rx, ry, color}       centre and radii in pixels
//   text {text, x, y, scale, color, center}   the 5x7 font, `scale` pixels a font pixel
//   border {width, color}
// Colours are "#rrggbb" or "#rrggbbaa".
bool Paint(Image& image, const nlohmann::json& step, std::string& error);

}  // namespace texgen
