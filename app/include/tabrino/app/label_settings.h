#pragma once

#include <array>
#include <cstdint>

#include <tabrino/dates.h>
#include <tabrino/short_string.h>

namespace tabrino {

// The format of the label form's date and of the date on each label.
inline constexpr Date_Format Label_Date_Format = Date_Format_Of(Date_Layout::Mm_Dd_Yy);

// The application's one record of state, for the whole run: the values the label form binds,
// the help colours chosen for the display kind, and whether the user asked to leave. The
// display kind itself stays with the console (Is_Colour_Display); the printer channel's state
// stays with printing. Its initial values are the defaults Init_Labels gives, but for the date
// (today's) and the help colours on a monochrome display.
struct Label_Settings_Record {
  std::uint8_t Help_Fg = 11;
  std::uint8_t Help_Bg = 1;
  Short_String<16> Code;
  Day_Number Date = 0;
  std::int16_t Start_Num = 1;
  std::int16_t End_Num = 9999;
  std::array<Short_String<30>, 4> Text_Line;
  std::uint8_t Column = 1;
  bool Quit = false;
};

extern Label_Settings_Record Label_Settings;

// Gives Label_Settings its defaults, draws the title picture and waits for a key in the
// start-up box.
void Init_Labels();

}  // namespace tabrino
