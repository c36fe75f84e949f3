#pragma once

// The screen renderer's codes for the terminal that terminfo describes: each optional way of
// saving bytes is taken only where the entry offers it.

#include "terminal_caps.h"
#include "terminal_renderer.h"

namespace tabrino {
inline namespace pc {

// Needs the terminfo entry loaded; PC attributes are shown at the given colour depth.
Renderer_Codes Read_Renderer_Codes(Colour_Depth depth);

}  // namespace pc
}  // namespace tabrino
