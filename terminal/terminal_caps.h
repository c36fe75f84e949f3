#pragma once

// How a terminal shows the PC's screen: the display profile chosen from what terminfo offers,
// the PC attribute byte as terminal attributes, and the cursor's scan lines as a cursor look.
// Pure functions, so that every terminal type can be checked without one.

#include <cstdint>

namespace tabrino {
inline namespace pc {

// What terminfo says about the terminal.
struct Terminal_Capabilities {
  int Colours = 0;                 // max_colors; 0 or less when absent
  bool Has_Ansi_Colours = false;   // setaf and setab
  bool Has_Cursor_Styles = false;  // Ss and Se
  bool Has_Very_Visible = false;   // cvvis
  bool Has_Mouse = false;          // kmous or XM: xterm mouse reporting
  // In a window of GNU screen (STY set), whatever TERM says: screen 4.09 has no REP, and while
  // mouse reporting is on it holds a lone Esc back until the next key comes.
  bool Inside_Gnu_Screen = false;
};

enum class Colour_Depth : std::uint8_t { Sixteen, Eight, None };

enum class Cursor_Control : std::uint8_t {
  Styles,      // Ss chooses underline or block
  Visibility,  // cnorm for the underline, cvvis for the block
};

struct Display_Profile {
  Colour_Depth Depth = Colour_Depth::None;
  std::uint8_t Video_Mode = 7;  // 7 monochrome, 3 colour text
  Cursor_Control Cursor = Cursor_Control::Visibility;
  bool Mouse = false;
  bool Repeats = true;  // the entry's rep may be used
  bool operator==(const Display_Profile&) const = default;
};

Display_Profile Choose_Display_Profile(const Terminal_Capabilities& caps);

// A terminal colour number for the terminal's own default colour.
constexpr int Default_Colour = -1;

struct Terminal_Attributes {
  int Foreground = Default_Colour;  // ANSI colour 0 to 15
  int Background = Default_Colour;  // ANSI colour 0 to 7
  bool Bold = false;
  bool Underline = false;
  bool Reverse = false;
  bool Blink = false;
  bool Invisible = false;
  bool operator==(const Terminal_Attributes&) const = default;
};

// The ANSI number of a PC colour 0 to 15: the PC counts blue as 1 and red as 4, ANSI the
// other way round.
int Ansi_Colour(int pc_colour);

// Every colour as the PC shows it, light grey on black (07h) included, so that shadows look like
// shadows on a light terminal too. (Only the screen left at exit uses the terminal's own
// colours; the terminal back end sees to that.)
Terminal_Attributes Map_Attribute(std::uint8_t attribute, Colour_Depth depth);

enum class Cursor_Look : std::uint8_t { Hidden, Underline, Block };

// Scan lines as a VGA draws them: a start below the end (or bit 5 set) hides the cursor; a
// cursor that reaches into the upper half of the cell is a block.
Cursor_Look Cursor_Look_Of(std::uint8_t start_line, std::uint8_t end_line);

}  // namespace pc
}  // namespace tabrino
