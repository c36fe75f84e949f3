#pragma once

// The console and the form engine on a virtual machine, started as the program starts them.

#include <tabrino/forms.h>
#include <tabrino/keys.h>
#include <tabrino/screen.h>
#include <tabrino/virtual_machine.h>
#include <tabrino/windows.h>

using namespace tabrino;

inline void Init_Console_On(pc::Virtual_Machine& machine) {
  pc::Install(machine);
  Start_Up_Form_Engine();
}
