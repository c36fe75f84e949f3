/*
 * The tests drive the engine's set-up and tear-down calls on a virtual machine and read the
 * outcome from its screen, its key queue, its cursor and the engine's own records. The order they
 * pin down is a table first, then field records, then positions and bindings, with Dispose_fields
 * going back to a table without fields. A call out of that order, or with a value out of range,
 * puts a line on row 25, waits for a key and ends the program with code 10. Restart gives a test a
 * fresh engine between cases, because such an end leaves the earlier set-up half done.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "forms/form_state.h"
#include "forms/form_test_fixture.h"

namespace {

using Form_Tables = Form_Engine;

std::string Number(std::size_t value) {
  return std::to_string(value);
}

// One row of the misuse table: the calls to make on a fresh engine and the exact line they must
// leave on row 25 from column 1. Action includes the valid calls that lead up to the refused one,
// so its last call is the one under test.
struct Misuse {
  std::string Name;
  std::function<void()> Action;
  std::string Line;
};

// Differs from Default_Field_Hook by address alone, which is enough to show that Dispose_fields
// puts the default back. It also serves as a valid argument where setting a hook must fail for
// want of a table.
void No_Hook(Field_ID&, Refresh_Code&) {}

TEST_F(Form_Tables, EveryMisuseShowsItsLineOnRow25AndEndsWithCode10) {
  const std::string error3 = "Error 3 : Field operation not allowed before before Create_Fields";
  const std::string error14 = "Error 14 : call Create_Tables or Create_Fields first";
  const std::vector<Misuse> cases = {
      {"no fields", [] { Create_Fields(0); },
       "Error 1: Invalid value of 0 in Create_Fields with a MaxInputFields of 15"},
      {"too many fields", [] { Create_Fields(16); },
       "Error 1: Invalid value of 16 in Create_Fields with a MaxInputFields of 15"},
      {"field operation after the table",
       [] {
         // A table without field records is the state between error 14 and error 3: the engine is
         // past "no table" but has nothing to place a field in.
         Create_Tables(1);
         Add_Field(1, 1, 1, 1, 1, 1, 1);
       },
       error3},
      {"binding after the table",
       [] {
         Create_Tables(1);
         // Static, so that the variable outlasts the lambda: a bound field is loaded from its
         // variable and stored back into it later on.
         static std::int16_t variable;
         Bind_Int_Field(1, variable, "##", 0, 0);
       },
       error3},
      {"field ID 0",
       [] {
         Create_Fields(9);
         Add_Field(0, 1, 1, 1, 1, 1, 1);
       },
       "Error 4 : Field ID: 0 out of range"},
      {"field ID above the count",
       [] {
         // Nine fields make 1 to 9 the valid IDs, so 10 is refused although the table has room for
         // 15. The limit is Field_Count, not the size of the array.
         Create_Fields(9);
         Set_Field_Options(10, 0, {}, {});
       },
       "Error 4 : Field ID: 10 out of range"},
      {"X 0",
       [] {
         Create_Fields(9);
         Add_Field(3, 1, 1, 1, 1, 0, 5);
       },
       "Error 6 : Invalid X or Y value defined in Add_Field ID: 3"},
      {"X 81",
       [] {
         Create_Fields(9);
         Add_Field(3, 1, 1, 1, 1, 81, 5);
       },
       "Error 6 : Invalid X or Y value defined in Add_Field ID: 3"},
      {"Y 0",
       [] {
         Create_Fields(9);
         Add_Field(4, 1, 1, 1, 1, 1, 0);
       },
       "Error 6 : Invalid X or Y value defined in Add_Field ID: 4"},
      {"Y 26",
       [] {
         // Column 80 is still valid, so the row alone causes the refusal: 26 is one past the last
         // row of a 25-row screen.
         Create_Fields(9);
         Add_Field(4, 1, 1, 1, 1, 80, 26);
       },
       "Error 6 : Invalid X or Y value defined in Add_Field ID: 4"},
      {"second dispose",
       [] {
         // The first call removes the fields but keeps the table, which is why the second one
         // reports error 10 and not error 14.
         Create_Fields(9);
         Dispose_fields();
         Dispose_fields();
       },
       "Error 10 : Cannot Dispose_fields, no fields exist"},
      {"dispose with a table only",
       [] {
         Create_Tables(1);
         Dispose_fields();
       },
       "Error 10 : Cannot Dispose_fields, no fields exist"},
      {"fields twice",
       [] {
         Create_Fields(9);
         Create_Fields(3);
       },
       // Put_Text_At shows 80 characters of the 83.
       std::string(
           "Error 11 : Cannot Create_Fields - fields already created, reset with Dispose_fields")
           .substr(0, 80)},
      {"no tables", [] { Create_Tables(0); },
       "Error 13 : Cannot Activate_Table - Table outside range"},
      {"two tables", [] { Create_Tables(2); },
       "Error 13 : Cannot Activate_Table - Table outside range"},
      {"dispose before a table", [] { Dispose_fields(); }, error14},
      {"check before a table", [] { Check_Field_ID(1); }, error14},
      {"field before a table", [] { Add_Field(1, 1, 1, 1, 1, 1, 1); }, error14},
      {"colours before a table", [] { Set_Form_Colours(1, 2, 3, 4, 5, 6); }, error14},
      {"Esc switch before a table", [] { Enable_Esc_Exit(false); }, error14},
      {"beep switch before a table", [] { Enable_Error_Beep(false); }, error14},
      {"enter hook before a table", [] { Set_Enter_Hook(No_Hook); }, error14},
      {"default rules before a table", [] { Set_Default_Rules(9); }, error14},
      {"show before a table", [] { Show_All_Fields(); }, error14},
  };
  for (const Misuse& c : cases) {
    SCOPED_TRACE(c.Name);
    Restart();
    // The error waits for a key before it ends the program, so one must be in the queue
    // beforehand. The wait looks for the key without reading it, hence the count of 1 at the end.
    machine.Push_Key('k');
    EXPECT_EQ(Exit_Code(c.Action), 10);
    EXPECT_EQ(Row_Chars(25, 1, static_cast<int>(c.Line.size())), c.Line);
    Expect_Attribute(25, 1, static_cast<int>(c.Line.size()), 0x70);
    // A line of 80 characters fills the row and has no cell after it to look at. For a shorter
    // one, the next cell must still have 0x07, which shows that the error's 0x70 stops with the
    // text.
    if (c.Line.size() < 80) {
      EXPECT_EQ(machine.Cell_At(static_cast<int>(c.Line.size()) + 1, 25).Attr, 0x07);
    }
    EXPECT_EQ(machine.Keys_Left(), 1u) << "the key that ends the wait stays unread";
  }
}

// Needed tells which record the memory check stops at. Without a table, Create_Fields has to make
// one first and asks for the size of a Form_Table; with a table in place, it asks for a
// Field_Record. The last case is one byte short, the nearest failing size.
TEST_F(Form_Tables, AHeapTooSmallForARecordNamesBothNumbers) {
  struct Case {
    bool Table_First;
    std::uint32_t Free;
    std::size_t Needed;
  };
  for (Case c : {
           Case{.Table_First = false, .Free = 100, .Needed = sizeof(Form_Table)},
           Case{.Table_First = true, .Free = 100, .Needed = sizeof(Field_Record)},
           Case{.Table_First = true,
           .Free = sizeof(Field_Record) - 1,
           .Needed = sizeof(Field_Record)},
       }) {
    Restart();
    if (c.Table_First) Create_Tables(1);
    machine.Set_Largest_Free_Block(c.Free);
    machine.Push_Key(' ');
    EXPECT_EQ(Exit_Code([] { Create_Fields(3); }), 10);
    std::string line = "Error 2 : Insufficient Memory on Heap. Available " + Number(c.Free) +
                       ". Required " + Number(c.Needed);
    // Compares one column beyond the line, so that a stray digit after the last number would be
    // noticed.
    EXPECT_EQ(Row_Chars(25, 1, static_cast<int>(line.size()) + 1), line + " ");
    Expect_Attribute(25, 1, static_cast<int>(line.size()), 0x70);
    EXPECT_EQ(machine.Keys_Left(), 1u);
  }
  Restart();
  // No table exists after Restart, so Create_Fields makes the table as well as records 0 to 15
  // under this one figure. The step therefore also relies on a Form_Table being no larger than a
  // Field_Record.
  machine.Set_Largest_Free_Block(sizeof(Field_Record));
  Create_Fields(15);
  EXPECT_NE(Find_Field(15), nullptr) << "a block just as large is enough";
}

// The position check follows the detected height, so row 43 is accepted and 44 refused, while the
// error line keeps to row 25. Detect_Display must run after the font change, or the engine would
// go on with the old height.
TEST_F(Form_Tables, TheErrorLineGoesToRow25OnATallerScreenAndWaitsForAKey) {
  machine.Set_Font_Rows(43);
  Detect_Display();
  ASSERT_EQ(Screen_Rows(), 43);
  Create_Fields(2);
  Add_Field(1, 1, 1, 1, 1, 1, 43);  // the taller screen's last row is a position
  // The key is not there yet when the error is shown, so the wait has to last until it arrives. It
  // is an extended key, queued as a 0 and a code, and both parts must remain unread.
  machine.Delay_Next_Key(50);
  machine.Push_Key(0);
  machine.Push_Key(68);
  EXPECT_EQ(Exit_Code([] { Add_Field(2, 1, 1, 1, 1, 1, 44); }), 10);
  EXPECT_EQ(Row_Chars(25, 1, 57), "Error 6 : Invalid X or Y value defined in Add_Field ID: 2");
  EXPECT_EQ(Row_Chars(43, 1, 5), "     ");
  EXPECT_EQ(machine.Keys_Left(), 2u);
}

// Asks Form_Error_Text for the text directly, since raising the error would end the program. The
// value comes first and the code second. Codes whose text has no number ignore the value, and 0 or
// a code above 14 gives "Aborting".
TEST_F(Form_Tables, MessagesThatNoOperationRaisesStillHaveTheirText) {
  struct Case {
    std::uint8_t Code;
    Real Value;
    std::string Text;
  };
  const Case cases[] = {
      {.Code = 5, .Value = 7, .Text = "Error 5 : cannot change fields, invalid target field ID: 7"},
      {.Code = 7, .Value = 0, .Text = "Error 7 : Cannot Add_message before calling Add_Field"},
      {.Code = 8, .Value = 3, .Text = "Error 8 : Cannot Add_Message, invalid Field ID: 3"},
      {.Code = 9,
       .Value = 12,
       .Text = "Error 9 : Invalid X or Y coordinate defined in Add_Message ID: 12"},
      {.Code = 12, .Value = 0, .Text = "Error 12 : Use Create_Tables before Activate_Table"},
      {.Code = 4,
       .Value = 2.6L,
       .Text = "Error 4 : Field ID: 3 out of range"},  // no decimals, rounded
      {.Code = 0, .Value = 0, .Text = "Aborting"},
      {.Code = 15, .Value = 1, .Text = "Aborting"},  // the first code past the table's own
      {.Code = 16, .Value = 1, .Text = "Aborting"},
      {.Code = 99, .Value = 5, .Text = "Aborting"},
  };
  for (const Case& c : cases) EXPECT_EQ(Form_Error_Text(c.Value, c.Code).Str(), c.Text);
}

// Create_Fields is called without Create_Tables and makes the single table itself. Fifteen fields
// give sixteen records, as the spare record 0 comes with them.
TEST_F(Form_Tables, CreateFieldsMakesTheTableAndEveryRecordFrom0ToTheCount) {
  Create_Fields(15);
  EXPECT_TRUE(The_Form().Tables_Created);
  EXPECT_EQ(The_Form().Table_Count, 1);
  const Form_Table& table = Active_Form_Table();
  EXPECT_TRUE(table.Fields_Created);
  EXPECT_EQ(table.Field_Count, 15);
  for (Field_ID id = 0; id <= 15; ++id) {
    SCOPED_TRACE(int(id));
    const Field_Record* field = Find_Field(id);
    ASSERT_NE(field, nullptr);
    EXPECT_EQ(field, table.Fields[id].get());
    EXPECT_TRUE(field->Message_Text.Empty());
    // Columns run from 1 to 80 and rows start at 1, so 81 and 0 mark a message that has no place
    // on the screen yet.
    EXPECT_EQ(field->Message_X, 81);
    EXPECT_EQ(field->Message_Y, 0);
    EXPECT_EQ(field->Field_Type(), 0);
    EXPECT_TRUE(std::holds_alternative<std::monostate>(field->Type));
    EXPECT_EQ(field->Input_Positions, 0);
    EXPECT_TRUE(field->Value_Text.Empty());
    EXPECT_TRUE(field->Mask.Empty());
    EXPECT_FALSE(field->Right_To_Left);
    EXPECT_FALSE(field->Rules_Applied);
    // Links no Add_Field stored keep the cursor in the field.
    EXPECT_EQ(field->Up_Link, id);
    EXPECT_EQ(field->Down_Link, id);
    EXPECT_EQ(field->Left_Link, id);
    EXPECT_EQ(field->Right_Link, id);
  }
  EXPECT_EQ(Find_Field(16), nullptr);
  // Check_Field_ID has no result to compare: coming back from it is the proof, as a refused ID
  // would end the program. The loop starts at 1 because record 0 exists but is not a valid field
  // ID.
  for (Field_ID id = 1; id <= 15; ++id) Check_Field_ID(id);
}

// Follows the lookups through the stages of the table's life: none, table alone, three fields,
// fields disposed. Find_Field answers nullptr wherever there is no record, even for 255, which
// lies beyond the array itself.
TEST_F(Form_Tables, RecordsAreReachedOnlyWithinTheTable) {
  EXPECT_EQ(Find_Form_Table(), nullptr);
  EXPECT_EQ(Find_Field(1), nullptr);
  Create_Tables(1);
  EXPECT_NE(Find_Form_Table(), nullptr);
  EXPECT_EQ(Find_Field(1), nullptr) << "no fields yet";
  Create_Fields(3);
  EXPECT_NE(Find_Field(3), nullptr);
  EXPECT_EQ(Find_Field(4), nullptr);
  EXPECT_EQ(Find_Field(255), nullptr);
  // Unlike Find_Field, Field_Of does not answer nullptr for an ID past the count. It ends the
  // program with error 4, so a key is needed for the wait.
  machine.Push_Key(' ');
  EXPECT_EQ(Exit_Code([] { Field_Of(4); }), 10);
  EXPECT_EQ(Row_Chars(25, 1, 34), "Error 4 : Field ID: 4 out of range");
  Dispose_fields();
  EXPECT_EQ(Find_Field(1), nullptr);
}

TEST_F(Form_Tables, DisposeGivesTheTableItsDefaultsAndKeepsTheDefaultRules) {
  Create_Fields(9);
  Set_Form_Colours(1, 2, 3, 4, 5, 6);
  Enable_Esc_Exit(false);
  Enable_Error_Beep(false);
  Set_Enter_Hook(No_Hook);
  // 31 is 16 + 8 + 4 + 2 + 1, which turns on all five rules. Three of them are off by default, so
  // finding all five on after the dispose proves that the rules were kept.
  Set_Default_Rules(31);
  // This reference is used to change the settings and is compared again after the dispose, which
  // holds because Dispose_fields resets the table in place and does not free it.
  Form_Table& table = Active_Form_Table();
  table.Finish_Key = keys::Esc;
  table.Insert_Mode = false;
  table.All_Shown = true;
  table.Current_Field = 5;
  table.Fill_Char = '_';
  table.Prompt_Row = 3;
  Dispose_fields();

  const Form_Table& after = Active_Form_Table();
  EXPECT_EQ(&after, &table) << "the table itself stays";
  for (const auto& field : after.Fields) EXPECT_EQ(field, nullptr);
  Expect_Colours(after, {.Active_Fg = 15,
                         .Active_Bg = 1,
                         .Inactive_Fg = 1,
                         .Inactive_Bg = 7,
                         .Message_Fg = 14,
                         .Message_Bg = 4});
  EXPECT_EQ(after.Field_Count, 15);
  EXPECT_EQ(after.Current_Field, 1);
  EXPECT_TRUE(after.Esc_Exit_Enabled);
  EXPECT_FALSE(after.Fields_Created);
  EXPECT_FALSE(after.All_Shown);
  EXPECT_TRUE(after.Error_Beep_Enabled);
  EXPECT_EQ(after.Fill_Char, ' ');
  EXPECT_EQ(after.Prompt_Row, 24);
  EXPECT_TRUE(after.Insert_Mode);
  EXPECT_EQ(after.Leave_Hook, &Default_Field_Hook);
  EXPECT_EQ(after.Enter_Hook, &Default_Field_Hook);
  EXPECT_EQ(after.Key_Hook, &Default_Key_Hook);
  EXPECT_EQ(after.Insert_Hook, &Default_Insert_Hook);
  // The number behind keys::F10, written out so that a change to the constant would show here too.
  EXPECT_EQ(after.Finish_Key, 196);
  const Default_Rule_Set& rules = The_Form().Default_Rules;
  EXPECT_TRUE(rules.May_Be_Empty && rules.Blank_When_Zero && rules.Right_To_Left &&
              rules.Erase_On_First_Key && rules.Advance_When_Full);
  // This would end with error 11 if Fields_Created were still set. The count also goes from the
  // default 15 to the 2 asked for.
  Create_Fields(2);  // the cycle starts again
  EXPECT_EQ(Active_Form_Table().Field_Count, 2);
}

// Spoils the state first, so that the start values can be told from leftovers: a visible cursor, a
// table flag that is set and an active table of 0. A start line of 14 above an end line of 0 is
// the hidden cursor.
TEST_F(Form_Tables, StartUpHidesTheCursorAndKnowsNoTable) {
  machine.Set_Cursor_Lines(6, 7);
  The_Form().Tables_Created = true;
  The_Form().Active_Table = 0;
  Init_Form_Engine();
  EXPECT_EQ(machine.Cursor().Start_Line, 14);
  EXPECT_EQ(machine.Cursor().End_Line, 0);
  EXPECT_EQ(The_Form().Active_Table, 1);
  EXPECT_FALSE(The_Form().Tables_Created);
  const Default_Rule_Set rules = The_Form().Default_Rules;
  EXPECT_TRUE(rules.May_Be_Empty);
  EXPECT_TRUE(rules.Blank_When_Zero);
  EXPECT_FALSE(rules.Right_To_Left || rules.Erase_On_First_Key || rules.Advance_When_Full);
  EXPECT_EQ(The_Form().Default_Allowed, No_Restriction);
  EXPECT_EQ(The_Form().Default_Refused, No_Restriction);
}

TEST_F(Form_Tables, DefaultHooksChangeNothingAndTheInsertHookSetsTheCursor) {
  Field_ID field = 4;
  Refresh_Code refresh = 7;
  Key_Code key = 'a';
  Default_Field_Hook(field, refresh);
  Default_Key_Hook(key, field, refresh);
  EXPECT_EQ(field, 4);
  EXPECT_EQ(refresh, 7);
  EXPECT_EQ(key, 'a');
  Default_Insert_Hook(false);
  EXPECT_EQ(machine.Cursor().Start_Line, 0);
  EXPECT_EQ(machine.Cursor().End_Line, 7);
  Default_Insert_Hook(true);
  EXPECT_EQ(machine.Cursor().Start_Line, 6);
  EXPECT_EQ(machine.Cursor().End_Line, 7);
}

TEST_F(Form_Tables, CharacterSets) {
  // No_Restriction is not the empty set: it holds character 0 and nothing else, so it can be told
  // apart from a set without members.
  EXPECT_EQ(No_Restriction.count(), 1u);
  EXPECT_TRUE(No_Restriction.test(0));
  EXPECT_EQ(Decimal_Point_Set, Make_Character_Set("."));
  // Ten digits and one character above 127 make 11 members. The last one must count as 179 even
  // where char is signed, or it would give a negative index.
  Character_Set digits = Make_Character_Set("0123456789\xB3");
  EXPECT_EQ(digits.count(), 11u);
  EXPECT_TRUE(digits.test('5'));
  EXPECT_TRUE(digits.test(0xB3));
  EXPECT_FALSE(digits.test('a'));
}

}  // namespace
