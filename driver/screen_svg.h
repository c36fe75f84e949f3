#pragma once

// The text screen of a display as an SVG picture: each cell its character and its colours, as
// the PC shows them, and the cursor.

#include <string>

#include <tabrino/pc.h>

namespace tabrino {

// Picture geometry, in SVG user units (pixels).
constexpr int Svg_Cell_Width = 10;
constexpr int Svg_Cell_Height = 20;

// The first `rows` rows of the screen the display shows.
std::string Screen_As_Svg(const pc::Pc_Display& display, int rows);

}  // namespace tabrino
