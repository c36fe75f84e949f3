/*
 * Checks how a pc::Virtual_Machine ends a program, reports an error and starts its console. Each
 * machine is built inside the test or loop pass that uses it, so no state carries over. Ending a
 * program shows up as a thrown pc::Program_Exit, which the tests catch or expect.
 */
#include "platform/virtual_machine.h"

#include <gtest/gtest.h>

namespace {

TEST(Virtual_Machine, CtrlBreakWritesCaretCAndExitsWith255) {
  pc::Virtual_Machine machine;
  machine.Set_Cursor_Position(4, 2);
  machine.Push_Key(3);
  try {
    machine.Read_Key();
    FAIL() << "Ctrl-Break must end the program";
  } catch (const pc::Program_Exit& exit) {
    EXPECT_EQ(exit.Code, 255);
  }
  // Cell_At counts from 1 and the cursor from 0, so the cursor set at (4, 2) stands on cell (5,
  // 3).
  EXPECT_EQ(machine.Cell_At(5, 3).Ch, '^');
  EXPECT_EQ(machine.Cell_At(6, 3).Ch, 'C');
  EXPECT_EQ(machine.Read_Cursor().Column, 0);
  EXPECT_EQ(machine.Read_Cursor().Row, 3);
}

TEST(Virtual_Machine, ScanCodeThreeAfterZeroIsNotCtrlBreak) {
  pc::Virtual_Machine machine;
  machine.Push_Extended(3);
  // An extended key takes two reads, 0 and then its scan code; the 3 must come back as data.
  EXPECT_EQ(machine.Read_Key(), 0);
  EXPECT_EQ(machine.Read_Key(), 3);
}

TEST(Virtual_Machine, RunTimeErrorReportsOnStandardOutput) {
  pc::Virtual_Machine machine;
  EXPECT_THROW(machine.Run_Time_Error(159, pc::Printer_Write_Location), pc::Program_Exit);
  EXPECT_EQ(machine.Standard_Output(), "Runtime error 159 at 0001:0001.\n");
}

TEST(Virtual_Machine, StartConsoleSwitchesGraphicsModesToColourText) {
  struct Case {
    std::uint8_t Mode, Expected;
  };
  for (Case c : {Case{0, 0}, Case{3, 3}, Case{7, 7}, Case{4, 3}, Case{0x13, 3}}) {
    pc::Virtual_Machine machine;
    machine.Set_Video_Mode(c.Mode);
    machine.Start_Console();
    EXPECT_EQ(machine.Video_Mode(), c.Expected) << "mode " << int(c.Mode);
  }
}

TEST(Virtual_Machine, ConsoleAttributeIsUnderCursorWithoutBlink) {
  pc::Virtual_Machine machine;
  machine.Set_Cursor_Position(10, 5);
  machine.Visible_Memory()[5 * 80 + 10].Attr = 0x9E;
  machine.Start_Console();
  // 0x9E is 0x1E with bit 7 set; starting the console drops that bit alone.
  EXPECT_EQ(machine.Console_Attribute(), 0x1E);
  machine.Clear_Screen();
  EXPECT_EQ(machine.Cell_At(80, 25), (pc::Cell{0x20, 0x1E}));
  EXPECT_EQ(machine.Read_Cursor().Column, 0);
  EXPECT_EQ(machine.Read_Cursor().Row, 0);
}

}  // namespace
