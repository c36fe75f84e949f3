#pragma once

// The whole program run on the machine installed.

#include <gtest/gtest.h>

#include <tabrino/app/tabrino.h>
#include <tabrino/virtual_machine.h>

using namespace tabrino;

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
