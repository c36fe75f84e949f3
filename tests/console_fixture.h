#pragma once

// The console and the form engine on a virtual machine, started as the program starts them.

#include "console/keys.h"
#include "console/screen.h"
#include "console/windows.h"
#include "forms/forms.h"
#include "virtual/virtual_machine.h"

inline void Init_Console_On(pc::Virtual_Machine& machine) {
  pc::Install(machine);
  Start_Up_Form_Engine();
}
