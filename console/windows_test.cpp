/*
 * Fills the screen of a virtual machine with a known pattern, draws windows, message boxes and
 * prompt lines over it, and compares text memory with a copy taken beforehand. Pop-ups close
 * before they return, so Idle_Hook copies the screen and cursor into two globals while Get_Key
 * waits. With_Box builds the picture a message box should give, and Expect_Same names the first
 * cell that differs. The remaining tests cover a full window stack, short memory, cursor shapes,
 * the monochrome display, retrace-timed copying and coordinates beyond the screen.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include <tabrino/console.h>
#include <tabrino/cp437.h>
#include <tabrino/keys.h>
#include <tabrino/screen.h>
#include <tabrino/virtual_machine.h>
#include <tabrino/windows.h>

using namespace tabrino;

namespace {

// What the screen looked like while Get_Key waited inside a pop-up.
pc::Text_Memory seen_while_waiting;
pc::Cursor_State cursor_while_waiting;
// Takes no arguments, so what it sees goes into the globals above. It has to copy, because the
// pop-up restores the screen before the test gets control back.
void Look_While_Waiting() {
  seen_while_waiting = pc::The_Machine().Visible_Memory();
  cursor_while_waiting = pc::The_Machine().Cursor();
}

class Windows : public ::testing::Test {
 protected:
  void SetUp() override {
    // The console started as the program starts it, without the form engine above it.
    console.emplace(machine);
    // The console must exist by now: Init_Windows and the cursor calls work on the console in use.
    machine.Start_Console();
    Detect_Display();
    Init_Keys();
    Init_Windows();
    // Every cell different from its neighbours, so any misplaced copy shows.
    pc::Text_Memory& memory = machine.Visible_Memory();
    // Characters repeat every 90 cells and attributes every 251. The two periods share no factor,
    // so a pair comes back only after 22590 cells, and a copy that slips by a column or a row
    // cannot match by chance.
    for (std::size_t i = 0; i < memory.size(); ++i) {
      memory[i] = pc::Cp437_Cell(static_cast<std::uint8_t>('!' + i % 90),
                                 static_cast<std::uint8_t>(i % 251));
    }
    // The machine counts from 0, so this is column 5, row 7 to Move_Cursor and Read_Cursor. Tests
    // that expect 4, 6, 14, 0 rely on these two lines.
    machine.Set_Cursor_Position(4, 6);
    machine.Set_Cursor_Lines(14, 0);
    original = memory;
  }

  // Reports the first cell (column, row from 1) where the two differ.
  static void Expect_Same(const pc::Text_Memory& actual, const pc::Text_Memory& expected) {
    // Stops at the first difference, since one misplaced row would otherwise report dozens. Index
    // 85 is reported as cell 6,2.
    for (std::size_t i = 0; i < actual.size(); ++i) {
      if (actual[i] == expected[i]) continue;
      ADD_FAILURE() << "cell " << i % 80 + 1 << "," << i / 80 + 1 << ": char "
                    << int(pc::Cell_Char_Cp437(actual[i].Ch)) << " attr " << int(actual[i].Attr)
                    << ", expected char " << int(pc::Cell_Char_Cp437(expected[i].Ch)) << " attr "
                    << int(expected[i].Attr);
      return;
    }
  }
  // Column 0 is allowed and means column 80 of the row above, just as in linear text memory. The
  // longest prompt line case depends on this.
  static pc::Cell& At(pc::Text_Memory& memory, int column, int row) {
    return memory[(row - 1) * 80 + column - 1];
  }
  // Takes the machine's own values, counted from 0, while Move_Cursor counts from 1: a move to 80,
  // 25 is expected here as 79, 24.
  void Expect_Cursor(std::uint8_t column, std::uint8_t row, std::uint8_t start,
                     std::uint8_t end) const {
    pc::Cursor_State cursor = machine.Cursor();
    EXPECT_EQ(cursor.Column, column);
    EXPECT_EQ(cursor.Row, row);
    EXPECT_EQ(cursor.Start_Line, start);
    EXPECT_EQ(cursor.End_Line, end);
  }

  pc::Virtual_Machine machine;
  std::optional<Console> console;  // declared after its machine, so it goes first
  pc::Text_Memory original;
};

// The original screen with a single-framed message box and its shadow to the lower right.
pc::Text_Memory With_Box(pc::Text_Memory screen, int x1, int y1, const std::string& text,
                         std::uint8_t attribute) {
  // The frame adds one column on each side: 25 characters from column 27 end at column 53.
  int x2 = x1 + static_cast<int>(text.size()) + 1;
  int y2 = y1 + 2;
  auto at = [&](int column, int row) -> pc::Cell& { return screen[(row - 1) * 80 + column - 1]; };
  for (int column = x1; column <= x2; ++column) {
    at(column, y1) = pc::Cp437_Cell(0xC4, attribute);
    at(column, y2) = pc::Cp437_Cell(0xC4, attribute);
  }
  at(x1, y1) = pc::Cp437_Cell(0xDA, attribute);
  at(x2, y1) = pc::Cp437_Cell(0xBF, attribute);
  at(x1, y2) = pc::Cp437_Cell(0xC0, attribute);
  at(x2, y2) = pc::Cp437_Cell(0xD9, attribute);
  at(x1, y1 + 1) = pc::Cp437_Cell(0xB3, attribute);
  at(x2, y1 + 1) = pc::Cp437_Cell(0xB3, attribute);
  for (std::size_t i = 0; i < text.size(); ++i) {
    at(x1 + 1 + static_cast<int>(i), y1 + 1) =
        pc::Cp437_Cell(static_cast<std::uint8_t>(text[i]), attribute);
  }
  // A shadow changes only the attribute and leaves the characters beneath readable. It starts one
  // column and one row in from the box's upper left corner, and 0x07 is the shadow colour
  // Init_Windows sets, 7 on 0.
  for (int column = x1 + 1; column <= x2 + 1; ++column) at(column, y2 + 1).Attr = 0x07;
  for (int row = y1 + 1; row <= y2 + 1; ++row) at(x2 + 1, row).Attr = 0x07;
  return screen;
}

TEST_F(Windows, MessageBoxGeometryShadowAndExactRestore) {
  struct Case {
    std::int16_t Y;
    std::string Text;
    int Expected_X1;
  };
  // With x 0 the left edge is 39 less half the length, rounded down: 25 characters give 39 - 12 =
  // 27, 54 give 12, and one gives 39.
  const Case cases[] = {
      {.Y = 18, .Text = " PRESS A KEY TO CONTINUE ", .Expected_X1 = 27},
      {.Y = 10, .Text = std::string(54, 'm'), .Expected_X1 = 12},
      {.Y = 3, .Text = "x", .Expected_X1 = 39},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Text);
    Idle_Hook = Look_While_Waiting;
    // The key is queued beforehand, so the box finds it and returns instead of waiting for ever.
    machine.Push_Key('k');
    EXPECT_EQ(Message_Box(0, c.Y, 11, 1, 6, Text(c.Text)), 'k');
    // Foreground 11 on background 1 makes attribute 0x1B. Style 6 is a shadowed style and draws
    // the frame of style 1, hence the single lines.
    Expect_Same(seen_while_waiting, With_Box(original, c.Expected_X1, c.Y, c.Text, 0x1B));
    Expect_Same(machine.Visible_Memory(), original);
    Expect_Cursor(4, 6, 14, 0);
    EXPECT_EQ(Open_Window_Count(), 0);
    EXPECT_EQ(Window_Status(), 0);
  }
}

TEST_F(Windows, TheStartUpKeyBoxSpansColumns27To53) {
  Idle_Hook = Look_While_Waiting;
  machine.Push_Key(' ');
  Message_Box(0, 18, 11, 1, 6, " PRESS A KEY TO CONTINUE ");
  EXPECT_EQ(pc::Cell_Char_Cp437(At(seen_while_waiting, 27, 18).Ch), 0xDA);
  EXPECT_EQ(pc::Cell_Char_Cp437(At(seen_while_waiting, 53, 20).Ch), 0xD9);
  EXPECT_EQ(pc::Cell_Char_Cp437(At(seen_while_waiting, 28, 19).Ch), ' ');
  EXPECT_EQ(pc::Cell_Char_Cp437(At(seen_while_waiting, 29, 19).Ch), 'P');
  EXPECT_EQ(At(seen_while_waiting, 28, 21).Attr, 0x07);
  EXPECT_EQ(At(seen_while_waiting, 54, 21).Attr, 0x07);
  EXPECT_EQ(At(seen_while_waiting, 54, 19).Attr, 0x07);
  // The shadow is offset from the box, so the cell under its lower left corner and the one beside
  // its upper right corner keep their look.
  EXPECT_EQ(At(seen_while_waiting, 27, 21), At(original, 27, 21));
  EXPECT_EQ(At(seen_while_waiting, 54, 18), At(original, 54, 18));
}

TEST_F(Windows, ClosingBringsBackTheCursorPositionAndShape) {
  Open_Window(10, 5, 30, 9, 15, 1, 7);
  // The cursor was saved when the window opened, so whatever is done to it while the window is
  // open must be undone by closing.
  Move_Cursor(20, 7);
  Line_Cursor();
  Close_Window();
  Expect_Cursor(4, 6, 14, 0);
  Expect_Same(machine.Visible_Memory(), original);
}

// As in a second start-up in one process: a full stack from before is emptied.
TEST_F(Windows, InitWindowsEmptiesAFullStack) {
  // Runs once more than the stack has places, so the last window is refused with status 2.
  for (int i = 0; i <= Max_Windows; ++i) Open_Window(2, 2, 30, 8, 15, 1, 6);
  ASSERT_EQ(Window_Status(), 2);
  // Init_Windows drops the saved windows without putting their cells back, so the test cleans the
  // screen itself.
  machine.Visible_Memory() = original;
  Init_Windows();
  EXPECT_EQ(Open_Window_Count(), 0);
  EXPECT_EQ(Window_Status(), 0);
  EXPECT_EQ(Shadow_Colour(), 7);
  Close_Window();  // nothing left to put back
  Expect_Same(machine.Visible_Memory(), original);
  Open_Window(2, 2, 30, 8, 15, 1, 6);
  EXPECT_EQ(Window_Status(), 0);
  EXPECT_EQ(Open_Window_Count(), 1);
}

TEST_F(Windows, TheEleventhWindowIsDrawnButNotSaved) {
  // Ten nested windows within columns 2 to 58 and rows 2 to 18.
  for (int i = 0; i < Max_Windows; ++i) {
    // The last of the ten covers columns 29 to 57 and rows 11 to 17, and its shadow reaches column
    // 58 and row 18. The refused boxes below lie outside that area, so no closing window
    // overwrites them.
    Open_Window(static_cast<std::int16_t>(2 + 3 * i), static_cast<std::int16_t>(2 + i),
                static_cast<std::int16_t>(30 + 3 * i), static_cast<std::int16_t>(8 + i), 15, 1, 6);
    EXPECT_EQ(Window_Status(), 0) << "window " << i + 1;
  }
  Open_Window(60, 2, 78, 8, 14, 4, 2);
  EXPECT_EQ(Window_Status(), 2);
  EXPECT_EQ(Open_Window_Count(), Max_Windows);
  EXPECT_EQ(machine.Cell_At(60, 2), (pc::Cp437_Cell(0xC9, 0x4E)));

  // A message box that cannot save leaves the older windows alone.
  machine.Push_Key('k');
  EXPECT_EQ(Message_Box(0, 22, 0, 7, 1, " full "), 'k');  // columns 36 to 43
  EXPECT_EQ(Open_Window_Count(), Max_Windows);
  // The box was refused like the window before it, but a message box ends by setting the status to
  // 0.
  EXPECT_EQ(Window_Status(), 0);
  pc::Text_Memory drawn = machine.Visible_Memory();

  // The windows overlap, so the pattern returns only because they close in reverse order, each
  // putting back what the earlier ones had drawn.
  for (int i = 0; i < Max_Windows; ++i) Close_Window();
  EXPECT_EQ(Open_Window_Count(), 0);
  // Only the two refused boxes stay; every saved window put its cells back.
  pc::Text_Memory expected = original;
  auto keep_drawn = [&](int x1, int y1, int x2, int y2) {
    for (int row = y1; row <= y2; ++row) {
      for (int column = x1; column <= x2; ++column) {
        At(expected, column, row) = At(drawn, column, row);
      }
    }
  };
  keep_drawn(60, 2, 78, 8);
  keep_drawn(36, 22, 43, 24);
  Expect_Same(machine.Visible_Memory(), expected);

  Close_Window();  // on an empty stack: nothing
  EXPECT_EQ(Window_Status(), 0);
  Expect_Same(machine.Visible_Memory(), expected);
}

TEST_F(Windows, MemoryShortLeavesStatus3AndDrawsAllTheSame) {
  for (std::uint32_t free_bytes : {0u, 8u, 100u}) {
    SCOPED_TRACE(free_bytes);
    machine.Set_Largest_Free_Block(free_bytes);
    // Style 1 has no shadow, so the saved region is the box itself. The memory check counts two
    // bytes a cell.
    Open_Window(5, 5, 40, 15, 15, 1, 1);  // 36 x 11 cells, 792 bytes
    EXPECT_EQ(Window_Status(), 3);
    EXPECT_EQ(Open_Window_Count(), 0);
    EXPECT_EQ(pc::Cell_Char_Cp437(machine.Cell_At(5, 5).Ch), 0xDA);
  }
  machine.Set_Largest_Free_Block(4096);
  Open_Window(5, 5, 40, 15, 15, 1, 1);
  EXPECT_EQ(Window_Status(), 0);
  EXPECT_EQ(Open_Window_Count(), 1);
}

TEST_F(Windows, PromptLineCoversItsCellsAndPutsThemBack) {
  struct Case {
    std::int16_t X, Y;
    std::string Text;
    int Expected_X;
  };
  // With x 0 the line starts at 40 less half its length: 39 characters give 40 - 19 = 21. The 200
  // are cut to 80, which gives column 0, so the first character lands in column 80 of row 2.
  const Case cases[] = {
      {.X = 1, .Y = 25, .Text = std::string(80, 'q'), .Expected_X = 1},
      {.X = 0, .Y = 12, .Text = std::string(39, 'h'), .Expected_X = 21},
      {.X = 0, .Y = 3, .Text = std::string(200, 'c'), .Expected_X = 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Text.size());
    Idle_Hook = Look_While_Waiting;
    machine.Push_Key('y');
    EXPECT_EQ(Prompt_Line(c.X, c.Y, 0, 7, Text(c.Text)), 'y');
    pc::Text_Memory expected = original;
    int length = std::min<int>(static_cast<int>(c.Text.size()), 80);
    for (int i = 0; i < length; ++i) {
      At(expected, c.Expected_X + i, c.Y) =
          pc::Cp437_Cell(static_cast<std::uint8_t>(c.Text[0]), 0x70);
    }
    Expect_Same(seen_while_waiting, expected);
    Expect_Same(machine.Visible_Memory(), original);
    EXPECT_EQ(cursor_while_waiting.Start_Line, 14);  // the cursor is left alone
  }
}

TEST_F(Windows, CursorShapesOnColourAndMonochrome) {
  Hide_Cursor();
  Expect_Cursor(4, 6, 14, 0);
  Line_Cursor();
  Expect_Cursor(4, 6, 6, 7);
  Block_Cursor();
  Expect_Cursor(4, 6, 0, 7);
  machine.Set_Video_Mode(pc::Mono_Mode);
  Detect_Display();
  Line_Cursor();
  Expect_Cursor(4, 6, 12, 13);
  Block_Cursor();
  Expect_Cursor(4, 6, 0, 13);

  Move_Cursor(80, 25);
  Expect_Cursor(79, 24, 0, 13);
  // Column 81 is one past the machine's last column, and column 0 wraps to 255 in 8 bits.
  Move_Cursor(81, 1);  // off the screen: ignored
  Move_Cursor(0, 1);
  Expect_Cursor(79, 24, 0, 13);

  // Read_Cursor keeps only the low four bits of each line, so 0x26 reads as 6 and 0x37 as 7.
  machine.Set_Cursor_Lines(0x26, 0x37);
  std::uint8_t x, y, start, end;
  Read_Cursor(x, y, start, end);
  EXPECT_EQ(x, 80);
  EXPECT_EQ(y, 25);
  EXPECT_EQ(start, 6);
  EXPECT_EQ(end, 7);
}

TEST_F(Windows, MonochromeWindowsUseTheMonochromeMemory) {
  machine.Set_Video_Mode(pc::Mono_Mode);
  Detect_Display();
  // Taken again because the mode change switches to other text memory, which need not hold the
  // pattern from SetUp.
  original = machine.Visible_Memory();
  Open_Window(10, 10, 20, 12, 7, 0, 6);
  EXPECT_EQ(pc::Cell_Char_Cp437(machine.Cell_At(10, 10).Ch), 0xDA);
  Close_Window();
  Expect_Same(machine.Visible_Memory(), original);
}

TEST_F(Windows, RetraceTimedCopiesRestoreTheSame) {
  machine.Set_Adapter_Answers(false, false, false);
  Detect_Display();
  ASSERT_TRUE(Retrace_Wait());
  int reads_before = machine.Display_Status_Reads();
  Open_Window(10, 10, 30, 14, 15, 1, 6);
  Close_Window();
  Expect_Same(machine.Visible_Memory(), original);
  // The saved region is 22 columns by 6 rows with its shadow. It is copied once on opening and
  // once on closing, one cell at a time, so the status must be read more than 264 times.
  EXPECT_GT(machine.Display_Status_Reads() - reads_before, 2 * 22 * 6);
}

// Windows reaching past the screen's edges or beyond text memory touch only text memory and
// still restore what they covered.
TEST_F(Windows, OutOfScreenWindowsStayInsideMemory) {
  struct Box {
    std::int16_t X1, Y1, X2, Y2, Style;
  };
  // Style 219 casts its shadow to the lower left, so from column 1 the saved region begins at
  // column 0, the end of the row above.
  const Box boxes[] = {{70, 24, 90, 30, 6},   {0, 0, 10, 3, 6},  {1, 1, 10, 3, 6},
                       {1, 3, 20, 6, 219},    {1, 1, 80, 25, 6}, {200, 200, 250, 250, 7},
                       {60, 200, 120, 210, 1}};
  for (const Box& box : boxes) {
    SCOPED_TRACE(box.X1 * 1000 + box.Y1);
    Open_Window(box.X1, box.Y1, box.X2, box.Y2, 15, 1, box.Style);
    Close_Window();
    Expect_Same(machine.Visible_Memory(), original);
  }
  // Corners beyond 0 to 255 do not fit the region's 8-bit coordinates, so what they cover is
  // not saved; they still stay inside text memory.
  Open_Window(200, 200, 255, 255, 15, 1, 7);
  // Here -5 becomes 251 in 8 bits, and a bottom row of 2 above a top row of 251 makes a region of
  // no rows. A record is still pushed, so each of these windows needs its own closing.
  Open_Window(-5, -5, 3, 2, 15, 1, 1);
  Open_Window(-300, 10, -200, 12, 15, 1, 6);
  Close_Window();
  Close_Window();
  Close_Window();
  EXPECT_EQ(Open_Window_Count(), 0);

  // Those windows may have left cells behind, so the pattern is put back before the direct copies.
  machine.Visible_Memory() = original;
  pc::Cell buffer[6 * 256];
  // The region is 56 by 6 cells, 336 in all, and fits the buffer. Cells beyond text memory are
  // skipped in both directions.
  Save_Region(200, 250, 255, 255, buffer);
  Restore_Region(200, 250, 255, 255, buffer);
  Save_Region(10, 1, 9, 1, buffer);  // width 0: nothing
  Expect_Same(machine.Visible_Memory(), original);

  // Column 0 of row 1 lies before text memory: only the cells from column 1 are copied.
  pc::Cell line[4] = {pc::Cp437_Cell('w', 1), pc::Cp437_Cell('x', 2), pc::Cp437_Cell('y', 3),
                      pc::Cp437_Cell('z', 4)};
  // The row starts at linear cell -1, so the span skips one cell and copies three: line[1] to
  // line[3] go to memory cells 0 to 2.
  Restore_Region(0, 1, 3, 1, line);
  EXPECT_EQ(machine.Visible_Memory()[0], (pc::Cp437_Cell('x', 2)));
  EXPECT_EQ(machine.Visible_Memory()[2], (pc::Cp437_Cell('z', 4)));
  pc::Cell saved[4] = {};
  Save_Region(0, 1, 3, 1, saved);
  EXPECT_EQ(saved[1], (pc::Cp437_Cell('x', 2)));
  EXPECT_EQ(saved[3], (pc::Cp437_Cell('z', 4)));
}

}  // namespace
