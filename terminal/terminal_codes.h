#pragma once

// The screen renderer's codes for the terminal that terminfo describes: each optional way of
// saving bytes is taken only where the entry offers it.

#include "terminal_caps.h"
#include "terminal_renderer.h"

namespace tabrino {
inline namespace pc {

// Needs the terminfo entry loaded. PC attributes are shown at the profile's colour depth, and
// characters go out in the character set of the named locale (null: the program's, LC_CTYPE
// as setlocale left it).
Renderer_Codes Read_Renderer_Codes(const Display_Profile& profile, const char* locale_name);
// A terminal that may repeat, in the program's locale.
Renderer_Codes Read_Renderer_Codes(Colour_Depth depth);

}  // namespace pc
}  // namespace tabrino
