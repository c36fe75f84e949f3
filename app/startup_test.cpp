/*
 * Runs the program's start-up and exit on a virtual machine with a fixed date and scripted keys,
 * then checks the screen cells, the cursor and the global Label_Settings. Keys are queued before
 * the run: the first closes the start-up key box and the next goes to the form. A run ends either
 * through the machine's exit or, when the keys run out, with Script_Exhausted, which leaves the
 * screen as it was while waiting. Two tests call Init_Labels directly to look at that step alone.
 */
#include <gtest/gtest.h>

#include <string>

#include <tabrino/app/label_settings.h>
#include <tabrino/app/pictures.h>
#include <tabrino/app/tabrino.h>
#include <tabrino/console.h>
#include <tabrino/cp437.h>
#include <tabrino/forms.h>
#include <tabrino/keys.h>
#include <tabrino/screen.h>
#include <tabrino/virtual_machine.h>
#include <tabrino/windows.h>

#include "app/program_test_run.h"
#include "forms/form_state.h"
#include "forms/form_test_screen.h"

using namespace tabrino;

namespace {

class Start_Up : public ::testing::Test {
 protected:
  void SetUp() override { machine.Set_Date({2026, 12, 22}); }
  std::string Ascii_Row(int row) const { return Cell_Chars(machine, row, 1, 80); }

  // The machine is declared first because the console is built on it; members are destroyed in
  // reverse order, so it also outlives the console.
  pc::Virtual_Machine machine;
  Console console{machine};
  Form_Context engine;
};

TEST_F(Start_Up, EscapeOnTheFirstFormLeavesByeOnAClearedScreen) {
  // The cursor is put on the cell whose attribute is set next; the cleared screen is expected in
  // that colour, 9Eh less the blink bit 80h.
  machine.Set_Cursor_Position(0, 0);
  machine.Visible_Memory()[0].Attr = 0x9E;  // console attribute 1Eh after the blink bit goes
  machine.Push_Key(27);                     // closes the key box
  machine.Push_Key(27);                     // leaves the form
  EXPECT_EQ(Run_To_End(), 0);
  for (int row = 1; row <= 25; ++row) {
    std::string expected(80, ' ');
    // String index 37 is screen column 38, so the text covers columns 38 to 41, whose attributes
    // are checked below: foreground 15 on background 0 is 0Fh.
    if (row == 12) expected.replace(37, 4, "Bye!");
    EXPECT_EQ(Ascii_Row(row), expected) << "row " << row;
  }
  EXPECT_EQ(machine.Cell_At(1, 1).Attr, 0x1E);
  EXPECT_EQ(machine.Cell_At(38, 12).Attr, 0x0F);
  EXPECT_EQ(machine.Cell_At(41, 12).Attr, 0x0F);
  pc::Cursor_State cursor = machine.Cursor();
  // The machine counts cells from 0, so the program's Move_Cursor(1, 24) reads back as column 0,
  // row 23.
  EXPECT_EQ(cursor.Column, 0);
  EXPECT_EQ(cursor.Row, 23);
  EXPECT_EQ(cursor.Start_Line, 6);
  EXPECT_EQ(cursor.End_Line, 7);
  EXPECT_TRUE(machine.Printer_Opened());
  EXPECT_EQ(machine.Printed(), "");
}

TEST_F(Start_Up, DefaultsComeFromTheDisplayAndTheSystemDate) {
  struct Case {
    std::uint8_t Mode;
    bool Is_Mono;
    std::uint8_t Help_Fg, Help_Bg, Line_Start, Line_End;
  };
  for (Case c : {Case{3, false, 11, 1, 6, 7}, Case{7, true, 0, 7, 12, 13}}) {
    SCOPED_TRACE("video mode " + std::to_string(c.Mode));
    pc::Virtual_Machine fresh;
    Console fresh_console(fresh);
    Form_Context fresh_form;
    // The mode and the date must be set before the run, since start-up takes its defaults from
    // them.
    fresh.Set_Video_Mode(c.Mode);
    fresh.Set_Date({2026, 12, 22});
    fresh.Push_Key('x');
    fresh.Push_Key(27);
    try {
      Run_Tabrino();
    } catch (const pc::Program_Exit& exit) {
      EXPECT_EQ(exit.Code, 0);
    }
    const Label_Settings_Record& s = Label_Settings;
    EXPECT_EQ(Is_Colour_Display(), !c.Is_Mono);
    EXPECT_EQ(s.Help_Fg, c.Help_Fg);
    EXPECT_EQ(s.Help_Bg, c.Help_Bg);
    // 126 years of 365 days and 31 leap days give 46021 for 1 January 2026, and 355 more reach 22
    // December.
    EXPECT_EQ(s.Date, 46376) << "22 December 2026, counted in days after 1 January 1900";
    EXPECT_EQ(s.Start_Num, 1);
    EXPECT_EQ(s.End_Num, 9999);
    EXPECT_EQ(s.Column, 1);
    EXPECT_TRUE(s.Code.Empty());
    EXPECT_EQ(fresh.Cursor().Start_Line, c.Line_Start);
    EXPECT_EQ(fresh.Cursor().End_Line, c.Line_End);
    EXPECT_EQ(fresh.Keys_Left(), 0u) << "the key that closes the start-up box is consumed";
    EXPECT_EQ(The_Form().Last_Key, 27) << "and does not reach the form";
  }
}

// What an earlier run of the record left is gone: every value starts afresh.
TEST_F(Start_Up, InitLabelsGivesEveryValueItsDefaultWhateverTheRecordHeld) {
  Label_Settings_Record& s = Label_Settings;
  s.Code = "OLD";
  s.Date = 1;
  s.Start_Num = 5;
  s.End_Num = 7;
  for (auto& line : s.Text_Line) line = "old text";
  s.Column = 50;
  // Left set, this would end the main loop after the first pass, even when that pass printed
  // labels.
  s.Quit = true;
  // Init_Labels shows the key box and waits in it, so without a queued key the call would not
  // return.
  machine.Push_Key('x');
  Init_Labels();
  EXPECT_TRUE(s.Code.Empty());
  EXPECT_EQ(s.Date, 46376);
  EXPECT_EQ(s.Start_Num, 1);
  EXPECT_EQ(s.End_Num, 9999);
  for (const auto& line : s.Text_Line) EXPECT_TRUE(line.Empty());
  EXPECT_EQ(s.Column, 1);
  EXPECT_FALSE(s.Quit);
  EXPECT_EQ(s.Help_Fg, 11);
  EXPECT_EQ(s.Help_Bg, 1);
}

TEST_F(Start_Up, KeyBoxWaitsOverTheTitleInTheHelpColours) {
  // With no key to give, the program is caught waiting in the start-up box.
  EXPECT_THROW(Run_Tabrino(), pc::Script_Exhausted);
  // Index 27 is column 28: the 25 characters fill the box from just inside its left edge at column
  // 27 to just before its right edge at 53.
  EXPECT_EQ(Ascii_Row(19).substr(27, 25), " PRESS A KEY TO CONTINUE ");
  EXPECT_EQ(pc::Cell_Char_Cp437(machine.Cell_At(27, 18).Ch), 0xDA);
  EXPECT_EQ(pc::Cell_Char_Cp437(machine.Cell_At(53, 20).Ch), 0xD9);
  // Help colours 11 on 1 make the attribute 1 * 16 + 11 = 1Bh.
  EXPECT_EQ(machine.Cell_At(28, 19).Attr, 0x1B);
  EXPECT_EQ(machine.Cell_At(54, 21).Attr, 0x07);
  EXPECT_EQ(machine.Cell_At(28, 21).Attr, 0x07);
  EXPECT_EQ(machine.Cell_At(27, 21).Attr, 0x0F) << "the shadow starts one column right";
  // The form engine's start-up hid the cursor before the title.
  EXPECT_EQ(machine.Cursor().Start_Line, 14);
  EXPECT_EQ(machine.Cursor().End_Line, 0);
}

TEST_F(Start_Up, ClosingTheKeyBoxPutsTheTitleBackCellForCell) {
  // The start-up steps are called one by one so that the title can be copied before the key box
  // covers it.
  machine.Start_Console();
  Detect_Display();
  Show_Title_Screen();
  const pc::Text_Memory title = machine.Visible_Memory();
  const pc::Cursor_State cursor = machine.Cursor();

  // Keys and windows are set up before Init_Labels, which opens a window and reads a key.
  Init_Keys();
  Init_Windows();
  machine.Push_Extended(68);  // F10, as any key
  Init_Labels();

  EXPECT_EQ(machine.Visible_Memory(), title);
  EXPECT_EQ(machine.Cursor().Column, cursor.Column);
  EXPECT_EQ(machine.Cursor().Row, cursor.Row);
  EXPECT_EQ(Open_Window_Count(), 0);
  EXPECT_EQ(machine.Keys_Left(), 0u);
}

}  // namespace
