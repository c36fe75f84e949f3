/*
 * Resets the shared label settings to defaults that suit the display, dates them today and puts up
 * the title screen with a key prompt.
 */
#include <tabrino/app/label_settings.h>
#include <tabrino/app/pictures.h>
#include <tabrino/screen.h>
#include <tabrino/windows.h>

namespace tabrino {

Label_Settings_Record Label_Settings;

namespace {
constexpr std::int16_t Key_Box_Row = 18;
constexpr std::int16_t Single_Frame_With_Shadow = 6;
}  // namespace

void Init_Labels() {
  Label_Settings_Record& s = Label_Settings;
  s = Label_Settings_Record{};
  if (!Is_Colour_Display()) {
    s.Help_Fg = 0;
    s.Help_Bg = 7;
  }
  s.Date = Today_Day();
  Show_Title_Screen();
  // Drawn after the title, whose picture would otherwise overwrite the box.
  Message_Box(0, Key_Box_Row, s.Help_Fg, s.Help_Bg, Single_Frame_With_Shadow,
              " PRESS A KEY TO CONTINUE ");
}

}  // namespace tabrino
