// The label form through the whole program on the virtual machine: the key box, then the
// form with its help line, typing, moving, validation messages, F10 printing and Esc.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <tabrino/app/label_form.h>
#include <tabrino/app/label_settings.h>
#include <tabrino/app/tabrino.h>
#include <tabrino/console.h>
#include <tabrino/cp437.h>
#include <tabrino/forms.h>
#include <tabrino/keys.h>
#include <tabrino/screen.h>
#include <tabrino/virtual_machine.h>

#include "app/label_test_oracle.h"
#include "app/program_test_run.h"
#include "forms/form_state.h"
#include "forms/form_test_screen.h"

using namespace tabrino;

namespace {

// These texts repeat the form's own wording, so a change to the form's table must be made here as
// well.
const std::string Code_Help = "Enter a code to match your filing system.";
const std::string Text_Help = "Enter any text that you want printed.";

// A text centred in 57 columns: the left fill is half the rest, rounded down.
std::string Help_Line(const std::string& help) {
  // With a text of 32 characters, 25 columns remain: 12 go to the left and the odd one joins the
  // 12 on the right.
  std::size_t left = (57 - help.size()) / 2;
  return std::string(left, ' ') + help + std::string(57 - help.size() - left, ' ');
}

// Each test queues its whole script of keys and then runs the program once. Running out of keys is
// the normal way to stop while the form is still open, so the screen, the field records and
// Label_Settings can be examined as the user would have left them.
class Label_Form_Run : public ::testing::Test {
 protected:
  void SetUp() override {
    // A new form starts with today's date, so the machine's date is fixed to keep "12/22/26"
    // predictable.
    machine.Set_Date({2026, 12, 22});
    // Must be the first key queued: the start-up box would otherwise swallow the first key meant
    // for the form.
    machine.Push_Key(' ');  // closes the start-up key box
  }

  // In the typed texts "\r" is Enter, "\b" is Backspace and "\x1b" is Esc; keys without a
  // character go through Press.
  void Type(std::string_view text) { machine.Push_Text(text); }
  void Press(std::uint8_t scan_code) { machine.Push_Extended(scan_code); }

  // Runs the program until it waits for a key the script does not hold.
  void Run_Until_Waiting() { EXPECT_THROW(Run_Tabrino(), pc::Script_Exhausted); }

  // Takes the row first, unlike Cell_At, which takes the column first.
  std::string Chars(int row, int first, int count) const {
    return Cell_Chars(machine, row, first, static_cast<std::size_t>(count));
  }
  void Expect_Attribute(int row, int first, int count, std::uint8_t attribute) const {
    for (int column = first; column < first + count; ++column) {
      EXPECT_EQ(machine.Cell_At(column, row).Attr, attribute) << column << "," << row;
    }
  }
  int Current_Field() const { return Field_At_Cursor(machine); }
  std::string Help() const { return Chars(17, 12, 57); }
  // The machine counts columns and rows from 0 and the form from 1, hence the added ones; the pair
  // is column, then row.
  std::pair<int, int> Cursor() const {
    pc::Cursor_State c = machine.Cursor();
    return {c.Column + 1, c.Row + 1};
  }

  // The order of these members matters: the console is built on the machine, so the machine must
  // be constructed before it and destroyed after it.
  Watching_Machine machine;
  Console console{machine};
  Form_Context engine;
};

TEST_F(Label_Form_Run, FormFollowsTheKeyBoxWithItsFieldsAndTheHelpOfCode) {
  Run_Until_Waiting();
  EXPECT_EQ(Current_Field(), 1);
  EXPECT_EQ(Chars(6, 24, 16), std::string(16, ' '));
  Expect_Attribute(6, 24, 16, 0x4F);  // bright white on red
  EXPECT_EQ(Chars(6, 60, 8), "12/22/26");
  Expect_Attribute(6, 60, 8, 0x1B);  // light cyan on blue
  // Numbers stand at the left of their mask, with blanks filling the remaining cells.
  EXPECT_EQ(Chars(8, 24, 4), "1   ");
  EXPECT_EQ(Chars(9, 24, 4), "9999");
  EXPECT_EQ(Chars(8, 60, 2), "1 ");
  for (int row = 11; row <= 14; ++row) {
    EXPECT_EQ(Chars(row, 24, 30), std::string(30, ' '));
    Expect_Attribute(row, 24, 30, 0x1B);
  }
  EXPECT_EQ(Help(), Help_Line(Code_Help));
  Expect_Attribute(17, 12, 57, 0x1B);
  EXPECT_EQ(Chars(6, 18, 5), "Code:") << "the form picture lies beneath";
  EXPECT_EQ(Cursor(), std::make_pair(24, 6));
  EXPECT_EQ(machine.Cursor().Start_Line, 6);
  EXPECT_EQ(machine.Cursor().End_Line, 7);
}

TEST_F(Label_Form_Run, MonochromeColours) {
  // The mode is set before the program runs because start-up chooses the colours and pictures from
  // the display it finds.
  machine.Set_Video_Mode(7);
  Run_Until_Waiting();
  Expect_Attribute(6, 24, 16, 0x0F);  // bright white on black
  Expect_Attribute(6, 60, 8, 0x70);   // black on light grey
  Expect_Attribute(17, 12, 57, 0x70);
  EXPECT_EQ(machine.Cursor().Start_Line, 12);
}

TEST_F(Label_Form_Run, MovingBetweenFieldsChangesTheHelpLine) {
  struct Case {
    const char* Name;
    std::vector<std::uint8_t> Scans;  // extended keys; 0 stands for Enter, 1 for Tab
    Field_ID Ends_In;
    std::string Help;
  };
  // Enter follows the fields in number order, so eight of them lead from field 1 to field 9. Tab
  // and Shift-Tab swap the two fields that share a row, and a field alone on its row links to
  // itself, which is why End Num and the text lines stay where they are.
  const std::vector<Case> cases = {
      {"Up in Code goes to the fourth text line", {scan::Up}, 9, Text_Help},
      {"Enter walks to the fourth text line", {0, 0, 0, 0, 0, 0, 0, 0}, 9, Text_Help},
      {"Down in the fourth text line goes to Code",
       {0, 0, 0, 0, 0, 0, 0, 0, scan::Down},
       1,
       Code_Help},
      {"Tab in Code goes to Date", {1}, 2, "Enter a date in format MM/DD/YY."},
      {"Tab twice comes back to Code", {1, 1}, 1, Code_Help},
      {"Shift-Tab in Code goes to Date", {scan::Shift_Tab}, 2, "Enter a date in format MM/DD/YY."},
      {"Tab in Start Num goes to Column", {0, 0, 1}, 5, "Enter the column to start printing."},
      {"Shift-Tab in Column goes to Start Num",
       {0, 0, 1, scan::Shift_Tab},
       3,
       "Enter the number of the first label."},
      {"Tab in End Num stays", {0, 0, 0, 1}, 4, "Enter the number of the last label."},
      {"Tab in a text line stays", {0, 0, 0, 0, 0, 0, 1}, 7, Text_Help},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    // Each case has its own machine, console and form context, so neither keys nor field records
    // carry over from the case before.
    pc::Virtual_Machine fresh;
    Console fresh_console(fresh);
    Form_Context fresh_form;
    fresh.Push_Key(' ');
    for (std::uint8_t code : c.Scans) {
      if (code == 0) {
        fresh.Push_Key(keys::Enter);
      } else if (code == 1) {
        fresh.Push_Key(keys::Tab);
      } else {
        fresh.Push_Extended(code);
      }
    }
    EXPECT_THROW(Run_Tabrino(), pc::Script_Exhausted);
    EXPECT_EQ(Field_At_Cursor(fresh), c.Ends_In);
    std::string help;
    // Columns 12 to 68 are the 57 cells of the help line; comparing them all shows that no part of
    // an earlier, longer text is left behind.
    for (int column = 12; column <= 68; ++column)
      help += static_cast<char>(pc::Cell_Char_Cp437(fresh.Cell_At(column, 17).Ch));
    EXPECT_EQ(help, Help_Line(c.Help));
    const Field_Record& field = Field_Of(c.Ends_In);
    // The cursor is compared with Cursor_X and not with the field's first column, because a field
    // that already holds a value is entered with the cursor after its text.
    EXPECT_EQ(fresh.Cursor().Column + 1, field.Cursor_X);
    EXPECT_EQ(fresh.Cursor().Row + 1, field.Y);
  }
}

TEST_F(Label_Form_Run, CodeInCapitalsTextAsTyped) {
  // The first Enter stores the code and the next four pass Date, Start Num, End Num and Column, so
  // the greeting goes into field 6, the first text line.
  Type("ab-1\r\r\r\r\r");
  Type("Hello, World\r");
  Run_Until_Waiting();
  EXPECT_EQ(Label_Settings.Code, "AB-1");
  EXPECT_EQ(Chars(6, 24, 5), "AB-1 ");
  EXPECT_EQ(Label_Settings.Text_Line[0], "Hello, World");
  EXPECT_EQ(Chars(11, 24, 12), "Hello, World");
}

TEST_F(Label_Form_Run, EmptiedNumbersStoreZeroAndShowEmpty) {
  // Three ways of emptying a field are used in turn: Alt-D clears it at once, Backspace removes
  // the single digit of Start Num, and Home with four Dels removes 9999 digit by digit. The Enter
  // after each one stores the value and moves on.
  Press(scan::Down);
  Press(scan::Alt_D);  // Date
  Type("\r");
  Type("\b\r");  // Start Num: 1 goes
  Press(71);     // End Num: Home, and Del four times
  for (int i = 0; i < 4; ++i) Press(83);
  Type("\r");
  Press(scan::Alt_D);  // Column
  Type("\r");
  Run_Until_Waiting();
  EXPECT_EQ(Label_Settings.Date, 0);
  EXPECT_EQ(Label_Settings.Start_Num, 0);
  EXPECT_EQ(Label_Settings.End_Num, 0);
  EXPECT_EQ(Label_Settings.Column, 0);
  // An empty date still shows the slashes of its mask, while the number fields show nothing but
  // blanks.
  EXPECT_EQ(Chars(6, 60, 8), "  /  /  ");
  EXPECT_EQ(Chars(8, 24, 4), "    ");
  EXPECT_EQ(Chars(9, 24, 4), "    ");
  EXPECT_EQ(Chars(8, 60, 2), "  ");
  EXPECT_EQ(Current_Field(), 6);
}

TEST_F(Label_Form_Run, PointInColumnIsDroppedAndInStartNumJudgedOnLeaving) {
  Type("\r\r\r\r");  // to Column
  // The 2 replaces the default 1, because the first character typed in a field erases its old
  // value. The point is then dropped and the 5 fills the second position, giving 25.
  Type("2.5");
  Run_Until_Waiting();
  EXPECT_EQ(Chars(8, 60, 2), "25");
  EXPECT_TRUE(machine.Sounds().empty()) << "no beep for the point";
}

TEST_F(Label_Form_Run, RefusedValuesGetTheirMessages) {
  struct Case {
    const char* Name;
    // Also gives the field number less one, since every Enter moves on by one field from Code: two
    // Enters lead to field 3.
    int Enters;  // to the field
    std::string Typed;
    std::string Message;
  };
  // These values can all be typed and are judged only when Enter tries to leave the field. Column
  // 51 is the first value above the limit of 50, and 133191 fails because there is no month 13.
  const std::vector<Case> cases = {
      {"a point in Start Num", 2, "1.5", " Invalid number - Press any key then make correction! "},
      {"a negative Start Num", 2, "-5", " Valid range: 0 to 9999 - Press any key & correct. "},
      {"a negative End Num", 3, "-1", " Valid range: 0 to 9999 - Press any key & correct. "},
      {"Column 51", 4, "51", " Valid range: 0 to 50 - Press any key & correct. "},
      {"Column 99", 4, "99", " Valid range: 0 to 50 - Press any key & correct. "},
      {"a date that is none", 1, "133191",
       " Error:  Format is MM/DD/YY  - Press a key & correct. "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    Watching_Machine fresh;
    Console fresh_console(fresh);
    Form_Context fresh_form;
    fresh.Push_Key(' ');
    for (int i = 0; i < c.Enters; ++i) fresh.Push_Key(keys::Enter);
    fresh.Push_Text(c.Typed);
    fresh.Push_Key(keys::Enter);
    fresh.Push_Key('x');  // closes the message
    EXPECT_THROW(Run_Tabrino(), pc::Script_Exhausted);
    ASSERT_GE(fresh.Looks.size(), 2u);
    // The last look still shows the message, as it was taken when the key that closes it was read.
    const Watching_Machine::Look& look = fresh.Looks.back();
    EXPECT_EQ(Watching_Machine::Chars(look, 11, Message_Column(c.Message), c.Message.size() + 2),
              Message_Row(c.Message))
        << "the message centred in its box on row 11";
    EXPECT_EQ(Field_At_Cursor(fresh), c.Enters + 1) << "the cursor stays";
    // The refused text is kept for correction, and the key that closed the message was not added
    // to it.
    EXPECT_EQ(Field_Of(static_cast<Field_ID>(c.Enters + 1)).Value_Text, c.Typed);
  }
}

TEST_F(Label_Form_Run, EscAtTheColumnMessageRestoresTheValue) {
  // Column 5 is stored; back in the field, End keeps the text for typing "1" after it.
  Type("\r\r\r\r5\r");
  Press(scan::Up);
  // Being the first key in the field, End also prevents the erase that a typed character would
  // cause. The 1 is therefore added to make 51, which is refused; without End it would replace the
  // 5 and be accepted.
  Press(79);  // End
  Type("1\r");
  // An Esc read by the message closes only the message. Had it reached the form, the program would
  // have exited instead of waiting for another key.
  Type("\x1b");  // at the message
  Run_Until_Waiting();
  EXPECT_EQ(Field_Of(5).Value_Text, "5");
  EXPECT_EQ(Chars(8, 60, 2), "5 ");
  EXPECT_EQ(Label_Settings.Column, 5);
  EXPECT_EQ(Current_Field(), 5);
  EXPECT_EQ(Cursor(), std::make_pair(61, 8));
  // The box has gone: rows 10 to 13 are as at the first key of the form.
  const Watching_Machine::Look& first = machine.Looks.at(1);
  for (int row = 10; row <= 13; ++row) {
    EXPECT_EQ(Chars(row, 1, 80), Watching_Machine::Chars(first, row, 1, 80)) << "row " << row;
  }
}

TEST_F(Label_Form_Run, FinishOnARefusedFieldPrintsNothingAndBeepsOnceMore) {
  Type("\r\r\r\r77");
  Press(scan::F10);
  Type("x");  // closes the message
  Run_Until_Waiting();
  EXPECT_EQ(machine.Printed(), "");
  // A beep is recorded as three sounds, so two of them make six.
  EXPECT_EQ(machine.Sounds().size(), 6u) << "two beeps: the message's and the refused key's";
  EXPECT_EQ(Current_Field(), 5);
  // The x was read by the message box and not by the form, so the form's last key is still F10.
  EXPECT_EQ(The_Form().Last_Key, keys::F10);
}

TEST_F(Label_Form_Run, FinishPrintsAndTheFormComesBackWithTheValues) {
  Type("ab");
  Type("\r031591\r");   // date
  Type("7\r");          // Start Num
  Type("8\r");          // End Num
  Type("3\r");          // Column
  Type("HELLO\r\r\r");  // text lines 1 to 3
  Type("last");
  // No Enter follows "last": F10 itself stores the field it is pressed in before the form ends.
  Press(scan::F10);
  Run_Until_Waiting();

  // The expected labels are computed from these stored settings, so the settings are checked one
  // by one first; a wrongly stored value would otherwise change both sides and go unnoticed.
  Label_Settings_Record expected = Label_Settings;
  EXPECT_EQ(expected.Code, "AB");
  EXPECT_EQ(expected.Date, Date_Text_To_Day("03/15/91", 1));
  EXPECT_EQ(expected.Start_Num, 7);
  EXPECT_EQ(expected.End_Num, 8);
  EXPECT_EQ(expected.Column, 3);
  EXPECT_EQ(expected.Text_Line[0], "HELLO");
  EXPECT_EQ(expected.Text_Line[3], "last");
  EXPECT_EQ(machine.Printed(), Expected_Labels(expected));
  // The form came back in Code with the values entered.
  EXPECT_EQ(Current_Field(), 1);
  EXPECT_EQ(Help(), Help_Line(Code_Help));
  // The form opens again on the same record, and the start-up defaults are not applied a second
  // time.
  EXPECT_EQ(Chars(6, 24, 3), "AB ");
  EXPECT_EQ(Chars(6, 60, 8), "03/15/91");
  EXPECT_EQ(Chars(8, 24, 4), "7   ");
  EXPECT_EQ(Chars(9, 24, 4), "8   ");
  EXPECT_EQ(Chars(8, 60, 2), "3 ");
  EXPECT_EQ(Chars(14, 24, 5), "last ");
  EXPECT_EQ(Cursor(), std::make_pair(26, 6));
}

TEST_F(Label_Form_Run, EscLeavesWhateverTheFieldHolds) {
  Type("\r\r\r\r77");
  Type("\x1b");
  // Esc skips the range check that Enter and F10 make, so the 77 brings up no message and the exit
  // code is 0.
  EXPECT_EQ(Run_To_End(), 0);
  EXPECT_EQ(Label_Settings.Column, 0) << "the first key's erase stored the empty field, 77 never";
  EXPECT_EQ(machine.Row_Text(12).substr(37, 4), "Bye!");
  EXPECT_EQ(machine.Printed(), "");
}

TEST_F(Label_Form_Run, AltEWithYesEmptiesEverything) {
  Type("ab\r");
  Press(scan::Alt_E);
  // The y answers the question Alt-E asks and is not typed into a field.
  Type("y");
  Press(scan::F10);  // nothing to print with empty text lines
  Run_Until_Waiting();
  const Label_Settings_Record& s = Label_Settings;
  EXPECT_TRUE(s.Code.Empty());
  EXPECT_EQ(s.Date, 0);
  EXPECT_EQ(s.Start_Num, 0);
  EXPECT_EQ(s.End_Num, 0);
  EXPECT_EQ(s.Column, 0);
  EXPECT_EQ(machine.Printed(), "");
  EXPECT_EQ(Current_Field(), 1);
  EXPECT_EQ(Chars(6, 60, 8), "  /  /  ");
}

TEST_F(Label_Form_Run, MouseButtonsOnTheForm) {
  machine.Set_Mouse_Driver(true, true);
  // Each key read polls the mouse first: the key box's key and "ab" come from the keyboard,
  // then the left button is Tab (Code stored on leaving it), and the right one Esc.
  Type("ab");
  // One mouse state is used up by each key read, so the three leading zeros let the three keyboard
  // keys through before the first button press.
  for (int buttons : {0, 0, 0, 1, 0, 2, 0})
    machine.Push_Mouse_Cell(39, 12, static_cast<std::uint16_t>(buttons));
  EXPECT_EQ(Run_To_End(), 0);
  // The right button ends the form as Esc does but keeps its own key code, so code that looks only
  // for Esc would miss it.
  EXPECT_EQ(The_Form().Last_Key, keys::Right_Button);
  EXPECT_EQ(Label_Settings.Code, "AB");
}

}  // namespace
