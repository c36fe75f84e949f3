#pragma once

// The whole program run on the machine installed.

#include <gtest/gtest.h>

#include "app/tabrino.h"
#include "virtual/virtual_machine.h"

// Runs the program to its end; the exit code.
inline int Run_To_End() {
  try {
    Run_Tabrino();
  } catch (const pc::Program_Exit& exit) {
    return exit.Code;
  }
  ADD_FAILURE() << "the program must end through the machine's exit";
  return -1;
}
