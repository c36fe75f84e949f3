/*
 * Turns a terminal's capabilities into a display profile, and PC attribute bytes and cursor scan
 * lines into terminal terms. The depth in the profile is what Map_Attribute takes to pick between
 * the colour and the monochrome mapping. No state is kept between calls.
 */
#include "terminal_caps.h"

namespace tabrino {
inline namespace pc {

namespace {
constexpr std::uint8_t Blink_Bit = 0x80;
constexpr std::uint8_t Bright_Bit = 0x08;
constexpr std::uint8_t Cursor_Off_Bit = 0x20;

Terminal_Attributes Map_Colour(std::uint8_t attribute, Colour_Depth depth) {
  Terminal_Attributes result;
  result.Blink = (attribute & Blink_Bit) != 0;
  int foreground = attribute & 0x0F;
  // Bit 7 is masked off because it means blink, so a background stays within 0 to 7.
  result.Background = Ansi_Colour((attribute >> 4) & 0x07);
  if (depth == Colour_Depth::Sixteen) {
    result.Foreground = Ansi_Colour(foreground);
  } else {
    // Eight colours leave no number for a bright foreground, so its bit becomes Bold: 0x1F gives
    // foreground 7, background 4 and Bold.
    result.Foreground = Ansi_Colour(foreground & 0x07);
    result.Bold = (foreground & Bright_Bit) != 0;
  }
  return result;
}

// As a monochrome adapter shows them: a lit background is reverse video, a dark foreground on
// black is nothing, foreground 1 on black is underlined.
Terminal_Attributes Map_Mono(std::uint8_t attribute) {
  Terminal_Attributes result;
  result.Blink = (attribute & Blink_Bit) != 0;
  result.Bold = (attribute & Bright_Bit) != 0;
  int foreground = attribute & 0x07;
  int background = (attribute >> 4) & 0x07;
  // Tested before the foreground, so 0x70 is reversed, not invisible, and 0x11 is reversed, not
  // underlined.
  if (background != 0) {
    result.Reverse = true;
  } else if (foreground == 0) {
    result.Invisible = true;
  } else if (foreground == 1) {
    result.Underline = true;
  }
  return result;
}
}  // namespace

Display_Profile Choose_Display_Profile(const Terminal_Capabilities& caps) {
  Display_Profile profile;
  // An absent count (0 or less) fails both tests and leaves the depth at None.
  if (caps.Has_Ansi_Colours && caps.Colours >= 16) {
    profile.Depth = Colour_Depth::Sixteen;
  } else if (caps.Has_Ansi_Colours && caps.Colours >= 8) {
    profile.Depth = Colour_Depth::Eight;
  }
  profile.Video_Mode = profile.Depth == Colour_Depth::None ? 7 : 3;
  profile.Cursor = caps.Has_Cursor_Styles ? Cursor_Control::Styles : Cursor_Control::Visibility;
  profile.Mouse = caps.Has_Mouse && !caps.Inside_Gnu_Screen;
  profile.Repeats = !caps.Inside_Gnu_Screen;
  return profile;
}

int Ansi_Colour(int pc_colour) {
  // Bits 1 and 3 stay while bits 0 and 2 change places: 6 (0110) becomes 3 (0011).
  int swapped = (pc_colour & 0x0A) | ((pc_colour & 0x01) << 2) | ((pc_colour & 0x04) >> 2);
  return swapped & 0x0F;
}

Terminal_Attributes Map_Attribute(std::uint8_t attribute, Colour_Depth depth) {
  return depth == Colour_Depth::None ? Map_Mono(attribute) : Map_Colour(attribute, depth);
}

Cursor_Look Cursor_Look_Of(std::uint8_t start_line, std::uint8_t end_line) {
  if ((start_line & Cursor_Off_Bit) != 0 || start_line > end_line) return Cursor_Look::Hidden;
  return start_line * 2 <= end_line + 1 ? Cursor_Look::Block : Cursor_Look::Underline;
}

}  // namespace pc
}  // namespace tabrino
