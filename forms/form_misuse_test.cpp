// Bad input to the forms engine: each misuse ends the program with its error line on row 25, a
// field past the screen is drawn and typed into as far as the screen goes, and none of it writes
// past the screen, outside a caller's variable or into a machine that is gone.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "forms/form_state.h"
#include "forms/form_test_fixture.h"

namespace {

using Form_Misuse = Form_Engine;

// The expected line for an ID outside 1 to the number of fields.
std::string Id_Error(int id) {
  return "Error 4 : Field ID: " + std::to_string(id) + " out of range";
}
// These texts are compared with the screen character by character, so they must follow the
// engine's wording exactly.
const std::string No_Table_Line = "Error 14 : call Create_Tables or Create_Fields first";
const std::string No_Fields_Line =
    "Error 3 : Field operation not allowed before before Create_Fields";

// Variables the bindings below refer to; they outlive every case.
Short_String<16> text_variable;
std::uint8_t byte_variable;
std::uint16_t word_variable;
std::int16_t int_variable;
std::int32_t long_variable;
Real real_variable;
Day_Number date_variable;
bool yes_no_variable;

// A call reduced to its field ID, so that one loop can put many operations through the same
// misuse. The name tells in a failure which of them it was.
struct Field_Operation {
  std::string Name;
  std::function<void(Field_ID)> Call;
};

// The list is built at the first call and shared afterwards. The other arguments are harmless
// constants, so the ID and the state of the table decide the outcome. An operation added here is
// put through the checks below without further code.
const std::vector<Field_Operation>& Field_Operations() {
  static const std::vector<Field_Operation> operations = {
      {"Add_Field", [](Field_ID id) { Add_Field(id, 1, 1, 1, 1, 1, 1); }},
      {"Apply_Default_Rules", [](Field_ID id) { Apply_Default_Rules(id); }},
      {"Set_Field_Options", [](Field_ID id) { Set_Field_Options(id, 0, {}, {}); }},
      {"Bind_Text_Field", [](Field_ID id) { Bind_Text_Field(id, text_variable, ""); }},
      {"Bind_Byte_Field", [](Field_ID id) { Bind_Byte_Field(id, byte_variable, "", 0, 0); }},
      {"Bind_Word_Field", [](Field_ID id) { Bind_Word_Field(id, word_variable, "", 0, 0); }},
      {"Bind_Int_Field", [](Field_ID id) { Bind_Int_Field(id, int_variable, "", 0, 0); }},
      {"Bind_Long_Field", [](Field_ID id) { Bind_Long_Field(id, long_variable, "", 0, 0); }},
      {"Bind_Real_Field", [](Field_ID id) { Bind_Real_Field(id, real_variable, 2, "", 0, 0); }},
      {"Bind_Date_Field", [](Field_ID id) { Bind_Date_Field(id, date_variable, 1, "", 0, 0); }},
      {"Bind_Yes_No_Field", [](Field_ID id) { Bind_Yes_No_Field(id, yes_no_variable, ""); }},
      {"Check_Field_ID", [](Field_ID id) { Check_Field_ID(id); }},
  };
  return operations;
}

class Form_Misuse_Lines : public Form_Engine {
 protected:
  // The action ends the program with code 10 and the line, in black on grey, on row 25.
  void Expect_Fatal(const std::function<void()>& action, const std::string& line) {
    // Each action needs a fresh start, since a table left by the action before it would change
    // which error comes first.
    Restart();
    machine.Push_Key(' ');
    EXPECT_EQ(Exit_Code(action), 10);
    // One more column than the line is read and must be blank, so a longer message that merely
    // begins with the expected text fails.
    EXPECT_EQ(Row_Chars(25, 1, static_cast<int>(line.size()) + 1), line + " ");
    Expect_Attribute(25, 1, static_cast<int>(line.size()), 0x70);
  }
};

// The order of the checks decides which line appears. ID 1 is used with no table and with no
// fields, where the missing table or fields must be reported rather than the ID.
TEST_F(Form_Misuse_Lines, EveryFieldOperationChecksTheTableThenTheFieldsThenTheID) {
  for (const Field_Operation& operation : Field_Operations()) {
    SCOPED_TRACE(operation.Name);
    Expect_Fatal([&] { operation.Call(1); }, No_Table_Line);
    Expect_Fatal(
        [&] {
          Create_Tables(1);
          operation.Call(1);
        },
        No_Fields_Line);
    // With three fields, 0 and 4 are the nearest wrong IDs on either side and 255 is the largest
    // that fits the type.
    for (int id : {0, 4, 16, 255}) {
      SCOPED_TRACE(id);
      Expect_Fatal(
          [&] {
            Create_Fields(3);
            operation.Call(static_cast<Field_ID>(id));
          },
          Id_Error(id));
    }
    Expect_Fatal(
        [&] {
          // ID 1 was valid until the fields were disposed of; after that the engine must answer as
          // if none had been created.
          Create_Fields(3);
          Dispose_fields();
          operation.Call(1);
        },
        No_Fields_Line);
  }
}

// The cells of text memory after the screen's last one, to tell that nothing reached them.
std::vector<pc::Cell> Cells_Past_The_Screen(const Driver_Machine& machine) {
  // The screen is 25 rows, so this copies the two rows of cells that follow it. A copy taken
  // before a test's calls can be compared with one taken after them.
  const auto& memory = machine.Visible_Memory();
  return {memory.begin() + 25 * pc::Columns, memory.begin() + 27 * pc::Columns};
}
// Ranges of different length count as different, because std::equal is given both ends.
bool Same_Cells(const std::vector<pc::Cell>& a, const std::vector<pc::Cell>& b) {
  return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                    [](pc::Cell x, pc::Cell y) { return x.Ch == y.Ch && x.Attr == y.Attr; });
}

// A mask is cut to 80 characters, and a field whose mask runs past the screen's last cell is no
// error, whichever call comes second: it is drawn as far as the screen goes.
TEST_F(Form_Misuse, AFieldThatRunsPastTheScreenIsDrawnAsFarAsTheScreenGoes) {
  // Some of the cases below capture this by reference, so it must live as long as they do.
  const std::string ten(10, '#');
  struct Case {
    std::string Name;
    std::function<void()> Define;
    int X, Y;
    std::size_t Mask_Length;
    std::string Shown;  // from column X to the end of row Y
  };
  // The visible width is 81 minus the column: from column 72 that is 9 cells, so a mask of 10
  // loses one. The record still keeps the mask and the count of positions in full; the screen's
  // end limits just the drawing.
  const std::vector<Case> cases = {
      {"bound, then placed at column 72 of the last row",
       [&] {
         Create_Fields(2);
         Bind_Int_Field(2, int_variable, Text(ten), 0, 0);
         Add_Field(2, 1, 1, 1, 1, 72, 25);
       },
       72, 25, 10, std::string(9, ' ')},
      {"placed at column 72 of the last row, then bound",
       [&] {
         Create_Fields(3);
         Add_Field(3, 1, 1, 1, 1, 72, 25);
         Bind_Text_Field(3, text_variable, Text(ten));
       },
       72, 25, 10, std::string(9, ' ')},
      {"a real's default mask of 13 positions from column 70",
       [] {
         Create_Fields(1);
         Add_Field(1, 1, 1, 1, 1, 70, 25);
         Bind_Real_Field(1, real_variable, 0, "", 0, 0);
       },
       70, 25, 13, std::string(11, ' ')},
      {"a long's default mask of 11 positions from column 78",
       [] {
         Create_Fields(1);
         Add_Field(1, 1, 1, 1, 1, 78, 25);
         Bind_Long_Field(1, long_variable, "", 0, 0);
       },
       78, 25, 11, std::string(3, ' ')},
      {"a second binding with a longer mask",
       [&] {
         // The first mask fits exactly, from column 71 to 80, and the second adds the one
         // character that goes past the end.
         Create_Fields(1);
         Add_Field(1, 1, 1, 1, 1, 71, 25);
         Bind_Word_Field(1, word_variable, Text(ten), 0, 0);
         Bind_Word_Field(1, word_variable, Text(ten + "#"), 0, 0);
       },
       71, 25, 11, std::string(10, ' ')},
      {"a mask of 81 characters at 1,1 keeps 80",
       [] {
         Create_Fields(1);
         Add_Field(1, 1, 1, 1, 1, 1, 1);
         Bind_Text_Field(1, text_variable, Text(std::string(81, '*')));
       },
       1, 1, 80, std::string(80, ' ')},
      {"a mask of 255 characters on the last row keeps 80",
       [] {
         Create_Fields(1);
         Add_Field(1, 1, 1, 1, 1, 1, 25);
         Bind_Date_Field(1, date_variable, 2, Text(std::string(255, '#')), 0, 0);
       },
       1, 25, 80, std::string(80, ' ')},
      {"a field moved to the last cell after a fitting binding",
       [] {
         // The field moves after it was bound, and in column 80 just the first of its two
         // positions is visible. It shows the N of a false value.
         Create_Fields(1);
         Bind_Yes_No_Field(1, yes_no_variable, "");
         Add_Field(1, 1, 1, 1, 1, 80, 25);
         Bind_Yes_No_Field(1, yes_no_variable, "&&");
       },
       80, 25, 2, "N"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    Restart();
    // The variables are shared between cases and tests. With zeros and an empty text the numbers,
    // the date and the text show blank, which the expected rows rely on.
    int_variable = 0;
    text_variable.Clear();
    real_variable = 0;
    long_variable = 0;
    word_variable = 0;
    date_variable = 0;
    yes_no_variable = false;
    // Taken after the restart and before the case's calls, so that a difference later can come
    // from nothing but the case.
    const std::vector<pc::Cell> beyond = Cells_Past_The_Screen(machine);
    // Exit_Code gives -1 when the action returns normally, so this says that no fatal error ended
    // it.
    EXPECT_EQ(Exit_Code([&] {
                c.Define();
                Show_All_Fields();
              }),
              -1);
    // Each case works on the last field it creates, so the field count is also its ID.
    const Field_Record& field = Field_Of(Active_Form_Table().Field_Count);
    EXPECT_EQ(field.Mask.Length(), c.Mask_Length);
    EXPECT_EQ(field.Input_Positions, c.Mask_Length) << "every character of these masks is one";
    EXPECT_EQ(Row_Chars(c.Y, c.X, 80), c.Shown);
    Expect_Attribute(c.Y, c.X, 81 - c.X, 0x71);
    // The cell to the left must keep the screen's normal attribute, which shows that the drawing
    // began at X and not before.
    if (c.X > 1) {
      EXPECT_EQ(machine.Cell_At(c.X - 1, c.Y).Attr, 0x07);
    }
    // The one case above the last row fills its row from column 1 to 80, and the next row must be
    // untouched.
    if (c.Y < 25) {
      EXPECT_EQ(machine.Cell_At(1, c.Y + 1).Attr, 0x07) << "it went on a row";
    }
    EXPECT_TRUE(Same_Cells(Cells_Past_The_Screen(machine), beyond))
        << "a cell past the screen was written";
  }
}

// The positions of a field past the screen's last cell take nothing: typing stops there as in a
// full field, the cursor stays on the screen, and the value is what the screen shows.
TEST_F(Form_Misuse, PositionsPastTheScreenAreRefusedAsInAFullField) {
  // The machine records three events for a beep, and the count of events below is divided by this.
  constexpr std::size_t Beep_Events = 3;  // tone on, wait, tone off
  struct Case {
    std::string Name;
    std::uint16_t Rules;
    std::string Typed;
    std::string Shown;  // columns 72 to 80 of row 25
    std::string Stored;
    std::size_t Beeps;
    Key_Code Last_Key;
  };
  const Case cases[] = {
      {"left to right: the tenth character beeps", 0, "ABCDEFGHIJ", "ABCDEFGHI", "ABCDEFGHI", 1,
       keys::F10},
      {"full up to the screen, it advances through its down link of 0", Advance_When_Full_Flag,
       "ABCDEFGHIJ", "ABCDEFGHI", "ABCDEFGHI", 0, 'I'},
      {"right to left: the characters end in column 80", Right_To_Left_Flag, "ABC", "      ABC",
       "ABC", 0, keys::F10},
      {"right to left: the tenth character beeps", Right_To_Left_Flag, "ABCDEFGHIJ", "ABCDEFGHI",
       "ABCDEFGHI", 1, keys::F10},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    Restart();
    const std::vector<pc::Cell> beyond = Cells_Past_The_Screen(machine);
    Short_String<16> typed;
    Create_Fields(1);
    Add_Field(1, 0, 0, 0, 0, 72, 25);
    Bind_Text_Field(1, typed, Text(std::string(10, '*')));
    // The options come after the binding and replace the defaults, so each case runs with exactly
    // the rules it names.
    Set_Field_Options(1, c.Rules, No_Restriction, No_Restriction);
    machine.Push_Text(c.Typed);
    machine.Push_Extended(scan::F10);
    // Sounds are cleared just before the run, so that what is counted comes from the typing.
    machine.Clear_Sounds();
    EXPECT_EQ(Exit_Code([] { Run_Form(1); }), -1);
    EXPECT_EQ(std::string(typed.View()), c.Stored);
    EXPECT_EQ(Row_Chars(25, 72, 80), c.Shown);
    EXPECT_EQ(machine.Sounds().size() / Beep_Events, c.Beeps);
    EXPECT_EQ(The_Form().Last_Key, c.Last_Key);
    // The machine counts columns and rows from 0: 79 is the screen's column 80, and 24 is row 25.
    EXPECT_LE(machine.Cursor().Column, 79) << "the cursor left the screen";
    EXPECT_EQ(machine.Cursor().Row, 24);
    EXPECT_TRUE(Same_Cells(Cells_Past_The_Screen(machine), beyond))
        << "a cell past the screen was written";
  }
}

// Above the last row a field may run past column 80 onto the next row, as the screen's cells run.
TEST_F(Form_Misuse, AFieldMayRunOntoTheNextRowAboveTheLast) {
  // Ten positions from column 75 take six cells of row 5 and four of row 6, so column 5 of row 6
  // is the first that must stay as it was.
  Create_Fields(1);
  Add_Field(1, 0, 0, 0, 0, 75, 5);
  Bind_Text_Field(1, text_variable, Text(std::string(10, '*')));
  Show_All_Fields();
  Expect_Attribute(5, 75, 6, 0x71);
  Expect_Attribute(6, 1, 4, 0x71);
  EXPECT_EQ(machine.Cell_At(5, 6).Attr, 0x07);
}

// The three hooks free the records while the engine is in the middle of handling a key or a change
// of field.
void Dispose_On_Leave(Field_ID&, Refresh_Code&) {
  Dispose_fields();
}
void Dispose_On_Key(Key_Code&, Field_ID&, Refresh_Code&) {
  Dispose_fields();
}
// Entering field 1 passes without effect; the fields go when the form moves on to field 2, after
// the loop has worked with them for a while.
void Dispose_On_Enter(Field_ID&, Refresh_Code&) {
  if (Active_Form_Table().Current_Field == 2) Dispose_fields();
}

// The records go while the loop still works on them: the next step that reaches a field
// finds none, instead of reading freed records.
TEST_F(Form_Misuse_Lines, FieldsDisposedByAHookUnderTheRunningFormAreFatal) {
  const std::vector<std::pair<std::string, std::function<void(Form_Table&)>>> hooks = {
      {"leave hook", [](Form_Table& table) { table.Leave_Hook = Dispose_On_Leave; }},
      {"key hook", [](Form_Table& table) { table.Key_Hook = Dispose_On_Key; }},
      {"enter hook", [](Form_Table& table) { table.Enter_Hook = Dispose_On_Enter; }},
  };
  for (const auto& hook : hooks) {
    SCOPED_TRACE(hook.first);
    const auto& install = hook.second;
    Expect_Fatal(
        [&] {
          Create_Fields(2);
          // The two fields link to each other in every direction, so a Tab leads from either one
          // to the other.
          Add_Field(1, 2, 2, 2, 2, 1, 1);
          Add_Field(2, 1, 1, 1, 1, 1, 2);
          Bind_Int_Field(1, int_variable, "###", 0, 0);
          Bind_Int_Field(2, int_variable, "###", 0, 0);
          install(Active_Form_Table());
          // Expect_Fatal has already pushed a blank, which comes before these keys and which a #
          // position refuses. The Tabs make the form leave one field and enter the other. Should a
          // hook do no harm, F10 ends the form normally and the check of the exit code fails.
          machine.Push_Text("\t\t");
          machine.Push_Extended(scan::F10);
          Run_Form(1);
        },
        No_Fields_Line);
  }
}

TEST_F(Form_Misuse, AFieldThatEndsInColumn80IsDrawnInItsRowAlone) {
  struct Case {
    std::uint8_t X;
    std::string Mask;
  };
  const Case cases[] = {
      {71, std::string(10, '#')}, {80, "&"}, {1, std::string(80, '*')}, {75, "(##)#"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Mask);
    Restart();
    // The first cell after the screen's last one, copied before anything is drawn.
    const pc::Cell beyond = machine.Visible_Memory()[25 * pc::Columns];
    Create_Fields(1);
    Add_Field(1, 0, 0, 0, 0, c.X, 25);
    // The shared text is still empty here: the tests that type text bind a local variable instead.
    Bind_Text_Field(1, text_variable, Text(c.Mask));
    Show_All_Fields();
    const int width = static_cast<int>(c.Mask.size());
    // An empty text shows the mask's literals and blanks in its input positions.
    std::string shown = c.Mask;
    // This builds the expected row from the mask itself: (##)# becomes the two brackets with
    // blanks in and after them.
    for (char& ch : shown) {
      if (Is_Mask_Char(static_cast<std::uint8_t>(ch))) ch = ' ';
    }
    EXPECT_EQ(Row_Chars(25, c.X, c.X + width - 1), shown);
    Expect_Attribute(25, c.X, width, 0x71);
    if (c.X > 1) {
      EXPECT_EQ(machine.Cell_At(c.X - 1, 25).Attr, 0x07);
    }
    const pc::Cell after = machine.Visible_Memory()[25 * pc::Columns];
    // Character and attribute are compared one by one, so a failure tells which of them was
    // overwritten.
    EXPECT_EQ(pc::Cell_Char_Cp437(after.Ch), pc::Cell_Char_Cp437(beyond.Ch));
    EXPECT_EQ(after.Attr, beyond.Attr);
  }
}

// A text variable of small capacity beside bytes that must stay as they are.
struct Guarded_Text {
  Short_String<4> Text;
  // The guard has to stay declared after the text, so that a write past the text's end lands in
  // it.
  std::array<char, 8> Guard{'G', 'G', 'G', 'G', 'G', 'G', 'G', 'G'};
};

// The field has ten positions and the variable holds four characters. The field takes and shows
// what is typed, and the cut happens when the value is stored: ABCDE is shown whole and stored as
// ABCD.
TEST_F(Form_Misuse, AVariableSmallerThanItsFieldKeepsWhatFitsAndNothingBeyond) {
  struct Case {
    std::string Typed;
    std::string Stored;
  };
  const Case cases[] = {{"ABCDEFGHIJ", "ABCD"}, {"ABCDE", "ABCD"}, {"ABCD", "ABCD"}, {"AB", "AB"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Typed);
    Restart();
    // A new variable for each case, so the guard starts intact and the text empty.
    Guarded_Text variable;
    Create_Fields(1);
    Add_Field(1, 0, 0, 0, 0, 1, 1);
    Bind_Text_Field(1, variable.Text, Repeat_Char(10, '!'));
    machine.Push_Text(c.Typed);
    machine.Push_Extended(scan::F10);
    Run_Form(1);
    EXPECT_EQ(std::string(variable.Text.View()), c.Stored);
    EXPECT_EQ(std::string(variable.Guard.begin(), variable.Guard.end()), "GGGGGGGG");
    // The typed text is padded to the ten positions of the field, since the untouched ones show
    // blanks.
    EXPECT_EQ(Row_Chars(1, 1, 10), c.Typed + std::string(10 - c.Typed.size(), ' '))
        << "the field showed all that was typed";
  }
}

// Unlike the operations in the list above, these do not end the program on a wrong ID. They must
// return normally and leave the machine as it was, whether there is no table, no fields or too few
// of them.
TEST_F(Form_Misuse, OperationsThatTrustTheirIDStayInsideTheRecords) {
  const std::vector<Field_Operation> operations = {
      {"Place_Cursor", [](Field_ID id) { Place_Cursor(id); }},
      {"Draw_Field_Active", [](Field_ID id) { Draw_Field_Active(id); }},
      {"Draw_Field_Inactive", [](Field_ID id) { Draw_Field_Inactive(id); }},
      {"Load_Field_Text", [](Field_ID id) { EXPECT_TRUE(Load_Field_Text(id).Empty()); }},
      {"Store_Field", [](Field_ID id) { Store_Field(id); }},
      {"Validate_Field",
       [](Field_ID id) {
         // The status starts at 9, a value the check does not expect, so a 0 afterwards proves
         // that the call set it.
         std::uint8_t status = 9;
         Validate_Field(id, status);
         EXPECT_EQ(status, 0);
       }},
      {"Clear_Field", [](Field_ID id) { Clear_Field(id); }},
  };
  const std::vector<std::pair<std::string, std::function<void()>>> states = {
      {"no table", [] {}},
      {"no fields", [] { Create_Tables(1); }},
      {"three fields", [] { Create_Fields(3); }},
  };
  for (const auto& [state, make] : states) {
    for (const Field_Operation& operation : operations) {
      for (int id : {4, 16, 255}) {
        SCOPED_TRACE(state + ", " + operation.Name + ", ID " + std::to_string(id));
        Restart();
        make();
        // Taken after the state is made, so that the comparison covers the operation alone.
        const std::string before = machine.To_String();
        EXPECT_EQ(Exit_Code([&] { operation.Call(static_cast<Field_ID>(id)); }), -1);
        EXPECT_EQ(machine.To_String(), before);
      }
    }
  }
}

// Hooks that name a field beyond the table leave the cursor where it was.
Field_ID hook_target = 0;
// A plain function cannot carry the target with it, so both hooks read it from hook_target, which
// the test sets before the form runs.
void Key_Hook_To_Target(Key_Code&, Field_ID& field, Refresh_Code&) {
  field = hook_target;
}
void Leave_Hook_To_Target(Field_ID& field, Refresh_Code&) {
  field = hook_target;
}

TEST_F(Form_Misuse, HooksThatNameAFieldBeyondTheTableAreIgnored) {
  // With two fields, 3 is the first ID beyond the table.
  for (Field_ID target : {Field_ID{3}, Field_ID{16}, Field_ID{255}}) {
    for (bool key_hook : {true, false}) {
      SCOPED_TRACE(std::to_string(target) + (key_hook ? " from the key hook" : " on leaving"));
      Restart();
      std::int16_t first = 0, second = 0;
      Create_Fields(2);
      Add_Field(1, 2, 2, 2, 2, 1, 1);
      Add_Field(2, 1, 1, 1, 1, 1, 2);
      Bind_Int_Field(1, first, "###", 0, 0);
      Bind_Int_Field(2, second, "###", 0, 0);
      Form_Table& table = Active_Form_Table();
      hook_target = target;
      if (key_hook) {
        table.Key_Hook = Key_Hook_To_Target;
      } else {
        table.Leave_Hook = Leave_Hook_To_Target;
      }
      // If the hook's target is ignored, 7 goes into field 1, Tab leads to field 2, 8 goes there
      // and F10 ends the form. A target that was followed would leave the 8 out of the second
      // variable.
      machine.Push_Text("7\t8");
      machine.Push_Extended(scan::F10);
      Run_Form(1);
      EXPECT_EQ(first, 7);
      EXPECT_EQ(second, 8) << "Tab still went to field 2";
    }
  }
}

// Without a machine (before the start-up, or after a session ended) every engine call ends
// the program with the machine's own message.
std::vector<std::pair<std::string, std::function<void()>>> Engine_Calls() {
  // The calls take valid arguments, so the missing machine is what must stop them, ahead of any
  // complaint about tables or fields.
  return {
      {"Start_Up_Form_Engine", [] { Start_Up_Form_Engine(); }},
      {"Create_Fields", [] { Create_Fields(1); }},
      {"Create_Tables", [] { Create_Tables(1); }},
      {"Dispose_fields", [] { Dispose_fields(); }},
      {"Set_Default_Rules", [] { Set_Default_Rules(1); }},
      {"Add_Field", [] { Add_Field(1, 1, 1, 1, 1, 1, 1); }},
      {"Run_Form", [] { Run_Form(1); }},
  };
}

// The death tests use this as a pattern to be found somewhere in the error output, so it need not
// be the whole message.
constexpr const char* No_Machine_Message = "called before a machine was installed";

// Installing a machine and taking it out again leaves the process without one, which is the state
// before start-up.
void Without_Any_Machine() {
  pc::Virtual_Machine machine;
  pc::Install(machine);
  pc::Uninstall(machine);
}

TEST(Form_Misuse_DeathTest, EngineCallsBeforeTheStartUpEndWithTheMachineMessage) {
  // In this style the test program is started again for each death check, so the child does not
  // inherit a half-used process. The statement runs in the child, and the parent's state stays as
  // it is.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  for (const auto& [name, call] : Engine_Calls()) {
    SCOPED_TRACE(name);
    EXPECT_DEATH(
        {
          Without_Any_Machine();
          call();
        },
        No_Machine_Message);
  }
}

// The inner block ends the session, and with it the machine it owns, before the call is made. The
// field bound inside shows that earlier good use changes nothing: the message is the same as
// before start-up.
TEST(Form_Misuse_DeathTest, EngineCallsAfterTheSessionEndWithTheMachineMessage) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  for (const auto& [name, call] : Engine_Calls()) {
    SCOPED_TRACE(name);
    EXPECT_DEATH(
        {
          {
            Form_Session session(std::make_unique<pc::Virtual_Machine>());
            Create_Fields(1);
            Bind_Int_Field(1, int_variable, "", 0, 0);
          }
          call();
        },
        No_Machine_Message);
  }
}

TEST(Form_Session_Misuse, TheSessionsEndLeavesNoRecordOfTheCallersVariables) {
  // The variable is on the heap so that it can be destroyed while the test goes on.
  auto variable = std::make_unique<std::int16_t>(5);
  {
    Form_Session session(std::make_unique<pc::Virtual_Machine>());
    Create_Fields(2);
    Bind_Int_Field(1, *variable, "", 0, 0);
  }
  // From here a record still bound to the variable would point to freed memory, so the checks
  // below ask for the table and the field after it has gone.
  variable.reset();
  EXPECT_EQ(Find_Form_Table(), nullptr);
  EXPECT_EQ(Find_Field(1), nullptr);
  // A new session starts from no table at all.
  Form_Session again(std::make_unique<pc::Virtual_Machine>());
  Create_Fields(3);
  EXPECT_EQ(Active_Form_Table().Field_Count, 3);
  // A field that was never bound holds std::monostate. Field 1 was an integer field in the first
  // session, so this shows that its binding did not carry over.
  EXPECT_TRUE(std::holds_alternative<std::monostate>(Field_Of(1).Type));
  Dispose_fields();
}

}  // namespace
