#include "app/tabrino.h"

#include "app/label_form.h"
#include "app/label_settings.h"
#include "app/printing.h"
#include "console/keys.h"
#include "console/screen.h"
#include "console/windows.h"
#include "forms/forms.h"

namespace {

void Start_Up() {
  Start_Up_Form_Engine();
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
  pc::The_Machine().Clear_Screen();
  Move_Cursor(1, 24);
  Put_Text_Centred(12, 15, 0, "Bye!");
  pc::The_Machine().Exit(0);
}

}  // namespace

void Run_Tabrino() {
  Start_Up();
  Main_Loop();
  Shut_Down();
}
