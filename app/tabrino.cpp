/*
 * Runs the program from start-up to exit: the form's answer chooses between printing labels and
 * quitting, and after printing the form comes back unless Quit is set.
 */
#include <tabrino/app/label_form.h>
#include <tabrino/app/label_settings.h>
#include <tabrino/app/printing.h>
#include <tabrino/app/tabrino.h>
#include <tabrino/forms.h>
#include <tabrino/keys.h>
#include <tabrino/pc.h>
#include <tabrino/screen.h>
#include <tabrino/windows.h>

namespace tabrino {

namespace {

void Start_Up() {
  Start_Up_Form_Engine();
  // A failed open does not stop start-up; it is reported when the first line is printed.
  Open_Printer_Channel();
  Init_Labels();
  Hide_Cursor();
}

void Main_Loop() {
  do {
    if (Label_Form()) {
      Print_Labels();
    } else {
      Label_Settings.Quit = true;
    }
  } while (!Label_Settings.Quit);
}

[[noreturn]] void Shut_Down() {
  Line_Cursor();
  pc::The_Display().Clear_Screen();
  Move_Cursor(1, 24);
  Put_Text_Centred(12, 15, 0, "Bye!");
  pc::The_Devices().Exit(0);
}

}  // namespace

void Run_Tabrino() {
  Start_Up();
  Main_Loop();
  Shut_Down();
}

}  // namespace tabrino
