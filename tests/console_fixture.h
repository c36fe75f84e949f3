#pragma once

// The console on a virtual machine, started as the program starts it: the display, the
// keyboard and the windows.

#include "console/keys.h"
#include "console/screen.h"
#include "console/windows.h"
#include "platform/virtual_machine.h"

inline void Init_Console_On(pc::Virtual_Machine& machine) {
  pc::Install(machine);
  Detect_Display();
  Init_Keys();
  Init_Windows();
}
