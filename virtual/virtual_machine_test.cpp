/*
 * Unit tests for a simulated text-mode PC. Each case builds a fresh machine, sets its state or
 * queues keys, then reads back cells, cursor, return codes or captured output. Program termination
 * surfaces as a Program_Exit exception, so the machine can still be inspected afterwards.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include <tabrino/cp437.h>
#include <tabrino/virtual_machine.h>

using namespace tabrino;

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
  // Set_Cursor_Position and Cursor count from 0 while Cell_At counts from 1, so the caret written
  // at (4, 2) is read at (5, 3).
  EXPECT_EQ(pc::Cell_Char_Cp437(machine.Cell_At(5, 3).Ch), '^');
  EXPECT_EQ(pc::Cell_Char_Cp437(machine.Cell_At(6, 3).Ch), 'C');
  EXPECT_EQ(machine.Cursor().Column, 0);
  EXPECT_EQ(machine.Cursor().Row, 3);
}

TEST(Virtual_Machine, ScanCodeThreeAfterZeroIsNotCtrlBreak) {
  pc::Virtual_Machine machine;
  // Queues two reads, 0 and then 3; the 3 must arrive as plain data instead of throwing.
  machine.Push_Extended(3);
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
  // Text modes 0, 3 and 7 are kept; graphics modes 4 and 0x13 fall back to 3.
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
  // Must precede Start_Console, which picks up this attribute. Cells are row-major, 80 per row;
  // 0x9E without blink bit 0x80 is 0x1E.
  machine.Visible_Memory()[5 * 80 + 10].Attr = 0x9E;
  machine.Start_Console();
  EXPECT_EQ(machine.Console_Attribute(), 0x1E);
  machine.Clear_Screen();
  EXPECT_EQ(machine.Cell_At(80, 25), (pc::Cp437_Cell(0x20, 0x1E)));
  EXPECT_EQ(machine.Cursor().Column, 0);
  EXPECT_EQ(machine.Cursor().Row, 0);
}

TEST(Virtual_Machine, RowsBeyondTextMemoryAreCut) {
  // Zero font rows means 25, and 250 is capped at 204.
  for (auto [font_rows, expected] : {std::pair{0, 25}, {43, 43}, {204, 204}, {250, 204}}) {
    pc::Virtual_Machine machine;
    machine.Set_Font_Rows(static_cast<std::uint8_t>(font_rows));
    EXPECT_EQ(machine.Reported_Rows(), expected) << font_rows << " rows";
    machine.Set_Cursor_Position(79, static_cast<std::uint8_t>(expected - 1));
    machine.Clear_Screen();
    // From column 78 the two characters fill the row's last cells, forcing the scroll.
    machine.Set_Cursor_Position(78, static_cast<std::uint8_t>(expected - 1));
    machine.Push_Key(3);
    EXPECT_THROW(machine.Read_Key(), pc::Program_Exit);  // "^C" scrolls the last row up
    std::string text = machine.To_String();
    // Newlines only separate rows, so 25 rows give 24.
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), expected - 1) << font_rows << " rows";
  }
}

TEST(Virtual_Machine, PrinterWriteBeforeOpenHasNoHandle) {
  pc::Virtual_Machine machine;
  // Status 6 means nothing was printed; 0 is success.
  EXPECT_EQ(machine.Write_Printer("x"), 6);
  EXPECT_EQ(machine.Printed(), "");
  EXPECT_EQ(machine.Open_Printer(), 0);
  EXPECT_EQ(machine.Write_Printer("x"), 0);
  EXPECT_EQ(machine.Printed(), "x");
}

}  // namespace
