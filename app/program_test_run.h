#pragma once

// The whole program run on the machine installed, and where its form shows the cursor.

#include <gtest/gtest.h>

#include <iterator>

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

// The field the cursor is in, by the form's layout: Code, Date, Start Num, End Num, Column and
// the four text lines, each from its first cell for its width; 0 for none.
inline int Field_At_Cursor(const pc::Machine& machine) {
  struct Area {
    int Column, Row, Width;
  };
  constexpr Area Areas[] = {{24, 6, 16},  {60, 6, 8},   {24, 8, 4},   {24, 9, 4},  {60, 8, 2},
                            {24, 11, 30}, {24, 12, 30}, {24, 13, 30}, {24, 14, 30}};
  const int column = machine.Cursor().Column + 1, row = machine.Cursor().Row + 1;
  for (std::size_t index = 0; index < std::size(Areas); ++index) {
    const Area& area = Areas[index];
    if (row == area.Row && column >= area.Column && column < area.Column + area.Width) {
      return static_cast<int>(index + 1);
    }
  }
  return 0;
}
