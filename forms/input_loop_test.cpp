// The input loop on small forms of its own: typing through masks, the editing keys, moving
// between fields with validation, the refused keys, the mouse keys, hooks, refresh codes and
// field messages. Scripted keys go in; cells, variables, Last_Key and sounds come out.

#include "forms/input_loop.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <tabrino/cp437.h>
#include <tabrino/forms.h>
#include <tabrino/keys.h>
#include <tabrino/screen.h>
#include <tabrino/virtual_machine.h>
#include <tabrino/windows.h>

#include "forms/form_state.h"
#include "forms/form_test_driver.h"
#include "forms/form_test_screen.h"

using namespace tabrino;

namespace {

// Scripted keys and mouse cells go into a simulated machine, the form loop takes them one key step
// at a time, and the tests compare screen cells, field text, bound variables, Last_Key and sounds
// with what is expected. A test builds its table first, then sets rules and hooks, queues its
// input, calls Enter_Form and runs the key steps; Run_Form stands in for the last two where the
// whole run matters. The form state is global and the hooks talk to the tests through variables at
// namespace scope, so values are reset between cases. Tables of cases dispose of their fields at
// the end of each round.
constexpr std::uint8_t Field_X = 10;
constexpr std::uint8_t Field_Y = 5;
constexpr std::size_t Beep_Events = 3;  // tone on, wait, tone off

class Input_Loop : public Key_Step_Test<Watching_Machine> {
 protected:
  // The form state outlives a single test, so the default rules go back to their initial values
  // here; otherwise a rule set in one test would shape the fields of the next.
  void TearDown() override {
    Key_Step_Test::TearDown();
    The_Form().Default_Rules = Default_Rule_Set{};
  }

  // One integer field with the given rules and mask on row Field_Y, holding `value`.
  void One_Number_Field(std::uint16_t rules, std::int16_t value, const char* mask = "####") {
    // The variable may also be set after the field is built, as long as that happens before
    // Enter_Form, which loads the text from it. Later changes to the variable reach the field only
    // through a reload.
    number = value;
    Create_Fields(1);
    // All four links name the field itself, so a movement key cannot take a one-field test
    // anywhere else.
    Add_Field(1, 1, 1, 1, 1, Field_X, Field_Y);
    // The limits are the widest values that four mask positions can hold, -999 and 9999, so the
    // range does not get in the way of the editing cases.
    Bind_Int_Field(1, number, mask, -999, 9999);
    Set_Field_Options(1, rules, No_Restriction, No_Restriction);
  }
  // One text field with the given mask and rules.
  void One_Text_Field(std::uint16_t rules, const char* value, const char* mask) {
    text = value;
    Create_Fields(1);
    Add_Field(1, 1, 1, 1, 1, Field_X, Field_Y);
    Bind_Text_Field(1, text, mask);
    Set_Field_Options(1, rules, No_Restriction, No_Restriction);
  }
  // Three fields in a column: two numbers and a text, Down walks 1, 2, 3 and back to 1.
  void Three_Fields() {
    Create_Fields(3);
    // After the id come the targets for Up, Down, Shift-Tab and Tab. From field 1 they are 3, 2, 2
    // and 3; Enter shares the Down link, Ctrl-Left the Shift-Tab link and Ctrl-Right the Tab link.
    Add_Field(1, 3, 2, 2, 3, Field_X, 5);
    Add_Field(2, 1, 3, 1, 1, Field_X, 6);
    Add_Field(3, 2, 1, 3, 2, Field_X, 7);
    Bind_Int_Field(1, number, "####", 0, 9999);
    // The mask is wider than the range needs: four positions accept 500 or 7345 while typing, and
    // the limit of 100 then refuses them when the field is left. The validation tests depend on
    // this gap.
    Bind_Int_Field(2, second, "####", 0, 100);
    Bind_Text_Field(3, text, "**********");
  }

  Field_Record& Field(Field_ID id = 1) { return Field_Of(id); }
  // This is the text held in the record, without the mask's literals. Shown reads the cells
  // instead, so the two differ for a mask such as "&!@#-*": "YBc7q" here, "YBc7-q" there.
  std::string Value(Field_ID id = 1) { return Field(id).Value_Text.Str(); }
  std::string Shown(Field_ID id = 1) {
    const Field_Record& f = Field(id);
    // Field columns count from 1 and string positions from 0, hence the minus one. The length
    // comes from the mask, so padding blanks and literals are part of the result.
    return machine.Row_Text(f.Y).substr(f.X - 1, f.Mask.Length());
  }
  // Runs one key step for each key already pushed.
  void Steps(int count) {
    // This counts key steps, not keys. When a step puts up a message or a question, the key that
    // answers it is read inside that same step, so the script may hold more keys than the count
    // given here.
    for (int i = 0; i < count; ++i) Key_Step();
  }
  // The division drops an incomplete group of events, so the result is the number of whole beeps
  // since the sounds were last cleared.
  std::size_t Beeps() const { return machine.Sounds().size() / Beep_Events; }
  std::pair<int, int> Cursor() const {
    pc::Cursor_State c = machine.Cursor();
    // The machine counts columns and rows from 0, the forms from 1.
    return {c.Column + 1, c.Row + 1};
  }
  // The field a user sees as current: the cursor's row, drawn in the active colours. The forms
  // here hold one field a row from Field_Y down; 0 where the cursor is in none of them.
  Field_ID Current_On_Screen() const {
    const int row = Cursor().second;
    const bool active = machine.Cell_At(Field_X, row).Attr == Make_Attribute(15, 1);
    // The row alone is not enough, since the cursor could stand on a field still drawn in its
    // normal colours; both must agree. With the cursor on row 7 and active colours there, the
    // result is 7 - 5 + 1 = 3.
    return active && row >= Field_Y ? static_cast<Field_ID>(row - Field_Y + 1) : 0;
  }

  // These variables are bound to the fields, which write into them when a field is stored or
  // cleared. They are members so that they live as long as the table that refers to them.
  std::int16_t number = 0;
  std::int16_t second = 0;
  Short_String<30> text;
};

// --- Typing and the editing keys, one table per field direction.

struct Edit_Case {
  const char* Name;
  std::uint16_t Rules;
  std::int16_t Start;                               // the field's value; 0 shows empty
  std::vector<std::pair<bool, std::uint8_t>> Keys;  // (extended?, byte or scan code)
  bool Insert = true;
  const char* Value;
  // Counts characters of the value from 1. Left to right it may stand one past the text: "12"
  // gives 3, but a full "1234" stays at 4. Right to left, 0 means the empty position in front of
  // the text.
  std::uint8_t Cursor_Index;
  // Differs from the index in right-to-left fields, where the text sits at the right end. For "12"
  // in four positions, three Left keys take the index through 1 and 0, where it stops, and the
  // offset from 3 through 2 to 1.
  int Cursor_Column;  // offset from the field's first column
  std::size_t Beeps = 0;
};

// The cast keeps the byte value where char is signed; the false marks a key that arrives as a
// character rather than as a scan code.
std::pair<bool, std::uint8_t> K(char ch) {
  return {false, static_cast<std::uint8_t>(ch)};
}
std::pair<bool, std::uint8_t> X(std::uint8_t scan_code) {
  return {true, scan_code};
}

constexpr std::uint16_t Left_To_Right = Blank_When_Zero_Flag | May_Be_Empty_Flag;
constexpr std::uint16_t Erasing = Left_To_Right | Erase_On_First_Key_Flag;
constexpr std::uint16_t Right_To_Left = Left_To_Right | Right_To_Left_Flag;
constexpr std::uint16_t Advancing = Left_To_Right | Advance_When_Full_Flag;

TEST_F(Input_Loop, EditingKeysOnANumberField) {
  // Two neighbouring cases show the erase rule. With 12 in the field and the cursor behind it, "5"
  // wipes the text and leaves "5". If Left comes first, the rule no longer applies: the cursor
  // stands on the 2, and "5" goes in before it, giving "152" with the index at 3.
  const std::vector<Edit_Case> cases = {
      {.Name = "first key erases",
       .Rules = Erasing,
       .Start = 12,
       .Keys = {K('5')},
       .Value = "5",
       .Cursor_Index = 2,
       .Cursor_Column = 1},
      {.Name = "a cursor key first keeps the text",
       .Rules = Erasing,
       .Start = 12,
       .Keys = {X(scan::Left), K('5')},
       .Value = "152",
       .Cursor_Index = 3,
       .Cursor_Column = 2},
      {.Name = "insert after the text",
       .Rules = Left_To_Right,
       .Start = 12,
       .Keys = {K('3')},
       .Value = "123",
       .Cursor_Index = 4,
       .Cursor_Column = 3},
      {.Name = "insert in front",
       .Rules = Left_To_Right,
       .Start = 12,
       .Keys = {X(scan::Home), K('9')},
       .Value = "912",
       .Cursor_Index = 2,
       .Cursor_Column = 1},
      {.Name = "full field beeps",
       .Rules = Left_To_Right,
       .Start = 1234,
       .Keys = {K('5'), K('6')},
       .Value = "1234",
       .Cursor_Index = 4,
       .Cursor_Column = 3,
       .Beeps = 2},
      {.Name = "overwrite the last position again and again",
       .Rules = Left_To_Right,
       .Start = 1234,
       .Keys = {K('8'), K('9')},
       .Insert = false,
       .Value = "1239",
       .Cursor_Index = 4,
       .Cursor_Column = 3},
      {.Name = "overwrite from the front",
       .Rules = Left_To_Right,
       .Start = 1234,
       .Keys = {X(scan::Home), K('9'), K('8')},
       .Insert = false,
       .Value = "9834",
       .Cursor_Index = 3,
       .Cursor_Column = 2},
      {.Name = "backspace",
       .Rules = Left_To_Right,
       .Start = 123,
       .Keys = {K('\b')},
       .Value = "12",
       .Cursor_Index = 3,
       .Cursor_Column = 2},
      {.Name = "backspace at the first position",
       .Rules = Left_To_Right,
       .Start = 123,
       .Keys = {X(scan::Home), K('\b')},
       .Value = "123",
       .Cursor_Index = 1,
       .Cursor_Column = 0},
      {.Name = "del under the cursor",
       .Rules = Left_To_Right,
       .Start = 123,
       .Keys = {X(scan::Home), X(scan::Del)},
       .Value = "23",
       .Cursor_Index = 1,
       .Cursor_Column = 0},
      {.Name = "del after the text",
       .Rules = Left_To_Right,
       .Start = 123,
       .Keys = {X(scan::Del)},
       .Value = "123",
       .Cursor_Index = 4,
       .Cursor_Column = 3},
      {.Name = "right stops after the text",
       .Rules = Left_To_Right,
       .Start = 12,
       .Keys = {X(scan::Home), X(scan::Right), X(scan::Right), X(scan::Right)},
       .Value = "12",
       .Cursor_Index = 3,
       .Cursor_Column = 2},
      {.Name = "end goes to the first empty position",
       .Rules = Left_To_Right,
       .Start = 12,
       .Keys = {X(scan::Home), X(scan::End)},
       .Value = "12",
       .Cursor_Index = 3,
       .Cursor_Column = 2},
      {.Name = "end on a full field goes to the last position",
       .Rules = Left_To_Right,
       .Start = 1234,
       .Keys = {X(scan::Home), X(scan::End)},
       .Value = "1234",
       .Cursor_Index = 4,
       .Cursor_Column = 3},
      {.Name = "a letter beeps",
       .Rules = Left_To_Right,
       .Start = 12,
       .Keys = {K('a')},
       .Value = "12",
       .Cursor_Index = 3,
       .Cursor_Column = 2,
       .Beeps = 1},
      {.Name = "minus and point are number characters",
       .Rules = Left_To_Right,
       .Start = 0,
       .Keys = {K('-'), K('.')},
       .Value = "-.",
       .Cursor_Index = 3,
       .Cursor_Column = 2},
      {.Name = "right to left: digits come in at the right",
       .Rules = Right_To_Left,
       .Start = 0,
       .Keys = {K('1'), K('2'), K('3')},
       .Value = "123",
       .Cursor_Index = 3,
       .Cursor_Column = 3},
      {.Name = "right to left: backspace deletes left of the cursor",
       .Rules = Right_To_Left,
       .Start = 123,
       .Keys = {K('\b')},
       .Value = "13",
       .Cursor_Index = 2,
       .Cursor_Column = 3},
      {.Name = "right to left: del takes the character under the cursor",
       .Rules = Right_To_Left,
       .Start = 123,
       .Keys = {X(scan::Del)},
       .Value = "12",
       .Cursor_Index = 2,
       .Cursor_Column = 3},
      {.Name = "right to left: left walks onto the empty position",
       .Rules = Right_To_Left,
       .Start = 12,
       .Keys = {X(scan::Left), X(scan::Left), X(scan::Left)},
       .Value = "12",
       .Cursor_Index = 0,
       .Cursor_Column = 1},
      {.Name = "right to left: overwrite in front of the text",
       .Rules = Right_To_Left,
       .Start = 12,
       .Keys = {X(scan::Home), K('7')},
       .Insert = false,
       .Value = "712",
       .Cursor_Index = 1,
       .Cursor_Column = 1},
      {.Name = "right to left: insert before the cursor's character",
       .Rules = Right_To_Left,
       .Start = 12,
       .Keys = {X(scan::Left), K('5')},
       .Value = "152",
       .Cursor_Index = 2,
       .Cursor_Column = 2},
      {.Name = "right to left: full field beeps",
       .Rules = Right_To_Left,
       .Start = 1234,
       .Keys = {K('5')},
       .Value = "1234",
       .Cursor_Index = 4,
       .Cursor_Column = 3,
       .Beeps = 1},
  };
  for (const Edit_Case& c : cases) {
    SCOPED_TRACE(c.Name);
    One_Number_Field(c.Rules, c.Start);
    // Insert mode belongs to the active table, so it is set after the field has been created and
    // before the first key step.
    Active_Form_Table().Insert_Mode = c.Insert;
    for (auto [extended, code] : c.Keys) {
      if (extended) {
        machine.Push_Extended(code);
      } else {
        machine.Push_Key(code);
      }
    }
    Enter_Form(1);
    // Cleared after Enter_Form, so that the count covers the key steps alone.
    machine.Clear_Sounds();
    Steps(static_cast<int>(c.Keys.size()));
    EXPECT_EQ(Value(), c.Value);
    EXPECT_EQ(Field().Cursor_Index, c.Cursor_Index);
    EXPECT_EQ(Field().Cursor_X, Field_X + c.Cursor_Column);
    // The record and the machine's cursor are checked separately: a step could update Cursor_X and
    // still leave the visible cursor behind.
    EXPECT_EQ(Cursor(), std::make_pair(Field_X + c.Cursor_Column, int{Field_Y}));
    EXPECT_EQ(Beeps(), c.Beeps);
    // The next case creates its field from scratch, so no text, cursor position or erase state
    // carries over.
    Dispose_fields();
  }
}

TEST_F(Input_Loop, RightToLeftShowsTheTextAgainstTheRightEnd) {
  One_Number_Field(Right_To_Left, 0);
  machine.Push_Text("123");
  Enter_Form(1);
  for (int i = 0; i < 3; ++i) {
    Key_Step();
    // The cursor stays put while the text moves: the row reads "   1", then "  12", then " 123",
    // each new digit coming in under the cursor.
    EXPECT_EQ(Cursor(), std::make_pair(Field_X + 3, int{Field_Y})) << "on the last position";
  }
  EXPECT_EQ(Shown(), " 123");
}

TEST_F(Input_Loop, MaskPositionsTakeTheirOwnCharacters) {
  // "&" takes yes and no in capitals, "!" upper-cases, "@" takes letters, "#" digits, and a
  // literal takes nothing.
  One_Text_Field(Left_To_Right, "", "&!@#-*");
  machine.Push_Text("x");  // "&": beep
  machine.Push_Text("y");  // "&": Y
  machine.Push_Text("b");  // "!": B
  machine.Push_Text("1");  // "@": beep
  machine.Push_Text("c");  // "@": c
  machine.Push_Text("z");  // "#": beep
  machine.Push_Text("7");  // "#": 7, and the cursor steps over the literal
  machine.Push_Text("q");  // "*": q
  Enter_Form(1);
  machine.Clear_Sounds();
  Steps(8);
  // The value has five characters for six mask positions. The hyphen is drawn from the mask, takes
  // no key and is not stored.
  EXPECT_EQ(Value(), "YBc7q");
  EXPECT_EQ(Shown(), "YBc7-q");
  EXPECT_EQ(Beeps(), 3u);
  EXPECT_EQ(The_Form().Last_Key, 'q');
}

TEST_F(Input_Loop, UpperCasedKeyIsTheLastKey) {
  One_Text_Field(Left_To_Right, "", "!!!");
  machine.Push_Text("a");
  Enter_Form(1);
  Key_Step();
  // Last_Key holds the key as the mask changed it, so code that looks at it after a "!" position
  // sees the capital and not the key that was pressed.
  EXPECT_EQ(The_Form().Last_Key, 'A');
}

TEST_F(Input_Loop, FullFieldAdvancesToTheDownLink) {
  struct Case {
    const char* Name;
    std::int16_t Start;
    char Key;
    Field_ID Ends_In;
    std::size_t Beeps;
    std::int16_t Stored;
  };
  // Whether the field is full after the key decides the move, not whether the key went in. 123
  // plus "4" fills it and moves on; 1234 plus "5" is beeped at, but the field is still full and
  // moves on too. A character that the mask refuses ends the matter before that test.
  const std::vector<Case> cases = {
      {.Name = "the key that fills the field",
       .Start = 123,
       .Key = '4',
       .Ends_In = 2,
       .Beeps = 0,
       .Stored = 1234},
      {.Name = "a key into a full field beeps and moves on all the same",
       .Start = 1234,
       .Key = '5',
       .Ends_In = 2,
       .Beeps = 1,
       .Stored = 1234},
      {.Name = "a key the mask refuses",
       .Start = 1234,
       .Key = 'x',
       .Ends_In = 1,
       .Beeps = 1,
       .Stored = 1234},
      {.Name = "a field not yet full",
       .Start = 12,
       .Key = '3',
       .Ends_In = 1,
       .Beeps = 0,
       .Stored = 12},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    Three_Fields();
    Set_Field_Options(1, Advancing, No_Restriction, No_Restriction);
    // Set after the field was bound and before Enter_Form loads it, so the text starts from this
    // case's value.
    number = c.Start;
    machine.Push_Key(static_cast<std::uint8_t>(c.Key));
    Enter_Form(1);
    machine.Clear_Sounds();
    Key_Step();
    EXPECT_EQ(Beeps(), c.Beeps);
    EXPECT_EQ(Current_On_Screen(), c.Ends_In);
    // Storing goes with leaving. After "3" is typed behind 12 the field shows "123", but the
    // cursor is still in it and the variable keeps 12.
    EXPECT_EQ(number, c.Stored);
    Dispose_fields();
  }
}

// A full field whose value is out of range is refused when it would advance; Esc at the range
// message puts the variable's text back, and the field shows that text at once, not at the
// next key.
TEST_F(Input_Loop, EscAfterARefusedAdvanceShowsTheTextPutBack) {
  Three_Fields();  // field 2 takes 0 to 100
  Set_Field_Options(2, Advancing, No_Restriction, No_Restriction);
  second = 7;
  Enter_Form(2);
  machine.Push_Text("345");     // "7345": full, and out of range
  machine.Push_Key(keys::Esc);  // closes the message: the text goes back to "7"
  // Three steps use up four keys. The "5" fills the field, the advance validates 7345 against 0 to
  // 100, and the message reads the Esc within that third step.
  Steps(3);
  EXPECT_EQ(machine.Keys_Left(), 0U);
  EXPECT_EQ(Current_On_Screen(), 2);
  EXPECT_EQ(Value(2), "7");
  // Checked without a further key step, because the text put back has to be on the screen when the
  // refused step ends.
  EXPECT_EQ(Shown(2), "7   ");
  EXPECT_EQ(second, 7);
}

TEST_F(Input_Loop, NoAdvanceInOverwriteMode) {
  Three_Fields();
  Set_Field_Options(1, Advancing, No_Restriction, No_Restriction);
  number = 1234;
  Active_Form_Table().Insert_Mode = false;
  machine.Push_Text("567");
  Enter_Form(1);
  Steps(3);
  EXPECT_EQ(Current_On_Screen(), 1);
  // The cursor waits on the last position of the full field, so 5, 6 and 7 replace one another
  // there: "1235", "1236", "1237". In insert mode the first of them would already have moved on.
  EXPECT_EQ(Value(), "1237");
}

// --- Keys the field does not take.

TEST_F(Input_Loop, RefusedAndFilteredKeys) {
  Three_Fields();
  // Field 1 allows only digits: a letter is beeped at and ends the key step at once.
  Set_Field_Options(1, Left_To_Right, Make_Character_Set("0123456789"), No_Restriction);
  machine.Push_Text("7");
  machine.Push_Text("x");
  machine.Push_Key(keys::Enter);  // a control key passes the filter
  Enter_Form(1);
  Key_Step();
  // The accepted "7" belongs to the setup; the count that follows is for the refused letter alone.
  machine.Clear_Sounds();
  Key_Step();
  EXPECT_EQ(Beeps(), 1u);
  EXPECT_EQ(The_Form().Last_Key, '7') << "a key stopped by the filter leaves Last_Key";
  EXPECT_EQ(Value(1), "7");
  Key_Step();
  EXPECT_EQ(Current_On_Screen(), 2);
  EXPECT_EQ(The_Form().Last_Key, keys::Enter);
}

// An allowed set is checked against editing keys as well. Home and End are not among the control
// keys that pass whatever the set holds, so a digits-only set stops them, while Enter and the
// arrows still work.
TEST_F(Input_Loop, HomeAndEndDoNotPassARestrictedField) {
  Three_Fields();
  Set_Field_Options(1, Left_To_Right, Make_Character_Set("0123456789"), No_Restriction);
  number = 12;
  machine.Push_Extended(scan::Home);
  Enter_Form(1);
  machine.Clear_Sounds();
  Key_Step();
  EXPECT_EQ(Beeps(), 1u);
  EXPECT_EQ(Field().Cursor_Index, 3) << "Home was refused, not carried out";
}

// An integer field accepts a point and shows it, but a byte field drops it silently. Here "4.2"
// becomes "42", with no beep to tell the user that a key was lost.
TEST_F(Input_Loop, ByteFieldDropsThePointWithoutASound) {
  std::uint8_t byte = 0;
  Create_Fields(1);
  Add_Field(1, 1, 1, 1, 1, Field_X, Field_Y);
  Bind_Byte_Field(1, byte, "##", 0, 50);
  Set_Field_Options(1, Left_To_Right, No_Restriction, No_Restriction);
  machine.Push_Text("4.2");
  Enter_Form(1);
  machine.Clear_Sounds();
  Steps(3);
  EXPECT_EQ(Value(), "42");
  EXPECT_EQ(Beeps(), 0u);
}

TEST_F(Input_Loop, KeysWithoutAnActionBeep) {
  One_Number_Field(Left_To_Right, 12);
  machine.Push_Extended(59);  // F1
  machine.Push_Extended(73);  // PgUp
  machine.Push_Key(250);      // a typed character with a high code
  Enter_Form(1);
  machine.Clear_Sounds();
  Steps(3);
  // One beep for each key. The 250 lies above the printable codes, which end at 126, so it is
  // treated like a function key without an action and not as text.
  EXPECT_EQ(Beeps(), 3u);
  EXPECT_EQ(Value(), "12");
}

// --- Moving, finishing and leaving.

TEST_F(Input_Loop, MovementKeysFollowTheLinks) {
  struct Case {
    const char* Name;
    std::pair<bool, std::uint8_t> Key;
    Field_ID From, To;
  };
  const std::vector<Case> cases = {
      {.Name = "Enter", .Key = K('\r'), .From = 1, .To = 2},
      {.Name = "Down", .Key = X(scan::Down), .From = 3, .To = 1},
      {.Name = "Up", .Key = X(scan::Up), .From = 1, .To = 3},
      {.Name = "Tab", .Key = K('\t'), .From = 1, .To = 3},
      {.Name = "Shift-Tab", .Key = X(scan::Shift_Tab), .From = 1, .To = 2},
      {.Name = "Ctrl-Right", .Key = X(116), .From = 1, .To = 3},
      {.Name = "Ctrl-Left", .Key = X(115), .From = 1, .To = 2},
      {.Name = "a link to the field itself", .Key = X(scan::Shift_Tab), .From = 3, .To = 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    Three_Fields();
    if (c.Key.first) {
      machine.Push_Extended(c.Key.second);
    } else {
      machine.Push_Key(c.Key.second);
    }
    Enter_Form(c.From);
    Key_Step();
    EXPECT_EQ(Current_On_Screen(), c.To);
    const Field_Record& to = Field(c.To);
    EXPECT_EQ(Cursor(), std::make_pair(int{to.Cursor_X}, int{to.Y}));
    EXPECT_EQ(machine.Cell_At(Field_X, to.Y).Attr, Make_Attribute(15, 1)) << "active colours";
    // When a link leads back to the same field, that field stays active, so there is no field left
    // behind to check for normal colours.
    if (c.From != c.To) {
      EXPECT_EQ(machine.Cell_At(Field_X, Field(c.From).Y).Attr, Make_Attribute(1, 7));
    }
    Dispose_fields();
  }
}

TEST_F(Input_Loop, LeavingStoresTheFieldAndARefusedTextKeepsTheCursor) {
  Three_Fields();
  machine.Push_Text("42\r");   // field 1 stored as 42
  machine.Push_Text("500\r");  // field 2 refused: range 0 to 100
  machine.Push_Text("x");      // closes the message
  Enter_Form(1);
  // The first three keys fill and leave field 1. The next four end with the refused Enter, and
  // that step also takes the "x" that closes the message.
  Steps(3);
  EXPECT_EQ(number, 42);
  EXPECT_EQ(Current_On_Screen(), 2);
  Steps(4);
  ASSERT_FALSE(machine.Screens.empty());
  // A screen is kept for each key read, so the last one shows the message as it stood while
  // waiting for its key. By the end of the step it is no longer a matter of the live screen.
  EXPECT_EQ(Screen_Row(machine.Screens.back(), 11),
            Message_Screen_Row(" Valid range: 0 to 100 - Press any key & correct. "));
  EXPECT_EQ(Current_On_Screen(), 2);
  EXPECT_EQ(Value(2), "500") << "a key other than Esc keeps the text";
  EXPECT_EQ(second, 0);
}

TEST_F(Input_Loop, FinishKeyOnARefusedFieldGivesTheMessageAndOneMoreBeep) {
  Three_Fields();
  machine.Push_Text("\r500");
  machine.Push_Extended(scan::F10);
  machine.Push_Text("x");  // closes the message
  Enter_Form(1);
  // These steps are the Enter that moves to field 2 and the three digits. F10 is left for the step
  // whose sounds are counted.
  Steps(4);
  machine.Clear_Sounds();
  Key_Step();
  EXPECT_EQ(Beeps(), 2u) << "the message's beep and the refused key's";
  EXPECT_FALSE(Form_Done());
  // Last_Key is F10 even though the form goes on, so it does not by itself tell that the form has
  // ended; Form_Done does.
  EXPECT_EQ(The_Form().Last_Key, keys::F10);
  EXPECT_EQ(machine.Sounds()[0], (pc::Sound_Event{pc::Sound_Event::Tone_On, 750}));
  EXPECT_EQ(machine.Sounds()[1], (pc::Sound_Event{pc::Sound_Event::Wait, 150}));
}

TEST_F(Input_Loop, EscAtTheMessagePutsTheVariableBack) {
  Three_Fields();
  second = 7;
  // The Backspace removes the 7 already in field 2. Without it the digits would go in behind it
  // and make "7500". The six keys here take six steps, and the Esc is read in the last one.
  machine.Push_Text("\r\b500\r");
  machine.Push_Key(keys::Esc);  // closes the message
  Enter_Form(1);
  Steps(6);
  EXPECT_EQ(Value(2), "7");
  EXPECT_EQ(Field(2).Cursor_X, Field_X + 1);
  EXPECT_EQ(Shown(2), "7   ");
  EXPECT_EQ(Current_On_Screen(), 2);
}

TEST_F(Input_Loop, HowTheFormEnds) {
  struct Case {
    const char* Name;
    std::vector<std::pair<bool, std::uint8_t>> Keys;
    bool Esc_Exit;
    Key_Code Last_Key;
    std::int16_t Stored;
    std::size_t Beeps;
  };
  const std::vector<Case> cases = {
      {.Name = "F10 stores and ends",
       .Keys = {K('4'), X(scan::F10)},
       .Esc_Exit = true,
       .Last_Key = keys::F10,
       .Stored = 4,
       .Beeps = 0},
      {.Name = "Esc ends without storing",
       .Keys = {K('4'), K('\x1b')},
       .Esc_Exit = true,
       .Last_Key = keys::Esc,
       .Stored = 0,
       .Beeps = 0},
      {.Name = "Esc with the switch off only beeps",
       .Keys = {K('4'), K('\x1b'), X(scan::F10)},
       .Esc_Exit = false,
       .Last_Key = keys::F10,
       .Stored = 4,
       .Beeps = 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    Three_Fields();
    // An earlier case stores 4 in this variable, which would hide whether Esc really leaves it
    // alone.
    number = 0;
    Enable_Esc_Exit(c.Esc_Exit);
    for (auto [extended, code] : c.Keys) {
      if (extended) {
        machine.Push_Extended(code);
      } else {
        machine.Push_Key(code);
      }
    }
    // Cleared before the run and not after entering, because Run_Form does both the entering and
    // the key steps.
    machine.Clear_Sounds();
    Run_Form(1);
    EXPECT_EQ(The_Form().Last_Key, c.Last_Key);
    EXPECT_EQ(number, c.Stored);
    EXPECT_EQ(Beeps(), c.Beeps);
    EXPECT_EQ(machine.Keys_Left(), 0u);
    Dispose_fields();
  }
}

TEST_F(Input_Loop, LinkOfZeroEndsTheFormAfterStoring) {
  Three_Fields();
  // Adding field 1 again changes its links and keeps its binding, as the stored 9 shows. The Down
  // link, which Enter follows, is now 0.
  Add_Field(1, 3, 0, 2, 3, Field_X, 5);
  machine.Push_Text("9\r");
  Run_Form(1);
  EXPECT_EQ(The_Form().Last_Key, keys::Enter);
  EXPECT_EQ(number, 9);
}

TEST_F(Input_Loop, MouseButtonsAreEscAndTab) {
  machine.Set_Mouse_Driver(true, true);
  // Runs after the driver is in place, so that the mouse is there when the keys are set up.
  Init_Keys();
  Three_Fields();
  // The left button acts as Tab: field 1 to 3. The pointer stays at its rest cell.
  machine.Push_Mouse_Cell(39, 12, 1);
  // A reading with no button down separates the two presses, so the right button counts as a press
  // of its own.
  machine.Push_Mouse_Cell(39, 12, 0);
  machine.Push_Mouse_Cell(39, 12, 2);  // the right button acts as Esc
  machine.Push_Mouse_Cell(39, 12, 0);
  Enter_Form(1);
  Key_Step();
  EXPECT_EQ(Current_On_Screen(), 3);
  // The button acts as Tab, yet Last_Key keeps its own code, so a caller can still tell the mouse
  // from the keyboard.
  EXPECT_EQ(The_Form().Last_Key, keys::Left_Button);
  Key_Step();
  EXPECT_TRUE(Form_Done());
  EXPECT_EQ(The_Form().Last_Key, keys::Right_Button);
}

TEST_F(Input_Loop, PointerMovementMovesBetweenFields) {
  machine.Set_Mouse_Driver(true, true);
  Init_Keys();
  Three_Fields();
  machine.Push_Mouse_Cell(39, 15);  // three rows down: Down
  // The pointer goes back to its rest cell between the moves, so each move is measured from there:
  // 15 - 12 is three rows, 39 - 37 is two columns.
  machine.Push_Mouse_Cell(39, 12);
  machine.Push_Mouse_Cell(37, 12);  // two columns left: Shift-Tab's link
  machine.Push_Mouse_Cell(39, 12);
  Enter_Form(1);
  Key_Step();
  EXPECT_EQ(Current_On_Screen(), 2);
  Key_Step();
  EXPECT_EQ(Current_On_Screen(), 1);
}

// --- Alt-D, Alt-E and Ins.

TEST_F(Input_Loop, AltDEmptiesTheFieldAndItsVariableAtOnce) {
  Three_Fields();
  number = 55;
  machine.Push_Extended(scan::Alt_D);
  Enter_Form(1);
  Key_Step();
  // Unlike typed text, which waits for the field to be left, the cleared value reaches the
  // variable within the same key step.
  EXPECT_EQ(number, 0);
  EXPECT_EQ(Value(), "");
  EXPECT_EQ(Field().Cursor_X, Field_X);
  EXPECT_EQ(Shown(), "    ");
}

int enter_calls = 0;
void Count_Enter(Field_ID&, Refresh_Code&) {
  ++enter_calls;
}

TEST_F(Input_Loop, AltEAsksOnRow24AndErasesOnlyAfterYes) {
  for (char answer : {'n', 'y'}) {
    SCOPED_TRACE(std::string("answer ") + answer);
    Three_Fields();
    number = 11;
    second = 22;
    text = "abc";
    Set_Enter_Hook(Count_Enter);
    // The form is moved to field 2 first. That way the answers can be told apart by place too: "n"
    // stays in field 2, "y" goes back to field 1.
    machine.Push_Text("\r");
    machine.Push_Extended(scan::Alt_E);
    machine.Push_Key(static_cast<std::uint8_t>(answer));
    const std::string row_24 = machine.Row_Text(24);
    Enter_Form(1);
    Key_Step();
    // The calls made so far came from entering fields 1 and 2. Counting from here shows that the
    // erase goes back to field 1 without calling the enter hook.
    enter_calls = 0;
    machine.Clear_Sounds();
    machine.Screens.clear();
    Key_Step();
    EXPECT_EQ(Beeps(), 1u);
    ASSERT_EQ(machine.Screens.size(), 2u) << "Alt-E and the answer";
    // The question has 39 characters. Centred in 80 columns it gets 20 blanks on the left and 21
    // on the right, so it covers the whole row.
    EXPECT_EQ(
        Screen_Row(machine.Screens[1], 24),
        std::string(20, ' ') + "Erase all entries!  Are you sure? (Y/N)" + std::string(21, ' '));
    for (const pc::Cell& cell : machine.Row_24) {
      EXPECT_EQ(cell.Attr, Make_Attribute(14, 4)) << "in the message colours";
    }
    EXPECT_EQ(machine.Cell_At(1, 24).Attr, 0x07) << "the row comes back";
    EXPECT_EQ(machine.Row_Text(24), row_24);
    EXPECT_EQ(enter_calls, 0);
    if (answer == 'n') {
      EXPECT_EQ(number, 11);
      EXPECT_EQ(text, "abc");
      EXPECT_EQ(Current_On_Screen(), 2);
    } else {
      EXPECT_EQ(number, 0);
      EXPECT_EQ(second, 0);
      EXPECT_TRUE(text.Empty());
      EXPECT_EQ(Current_On_Screen(), 1);
      EXPECT_EQ(Cursor(), std::make_pair(int{Field_X}, 5));
      EXPECT_EQ(machine.Cell_At(Field_X, 5).Attr, Make_Attribute(15, 1));
      EXPECT_EQ(machine.Cell_At(Field_X, 6).Attr, Make_Attribute(1, 7));
    }
    Dispose_fields();
  }
}

TEST_F(Input_Loop, InsKeySwitchesTheCursorShape) {
  One_Number_Field(Left_To_Right, 12);
  machine.Push_Extended(scan::Ins);
  machine.Push_Text("9");
  Enter_Form(1);
  Key_Step();
  EXPECT_FALSE(Active_Form_Table().Insert_Mode);
  EXPECT_EQ(machine.Cursor().Start_Line, 0) << "block cursor";
  EXPECT_EQ(machine.Cursor().End_Line, 7);
  machine.Screens.clear();
  Key_Step();
  EXPECT_EQ(machine.Cursor().Start_Line, 6) << "the next key step shows the line cursor";
  EXPECT_EQ(Value(), "129") << "overwrite at the first empty position";
}

// --- Hooks and refresh codes.

Field_ID hook_field = 0;
// The hooks are plain functions and cannot capture a test's locals, so the tests steer them
// through these variables. They keep their values from one test to the next.
Refresh_Code hook_refresh = 0;
int hook_calls = 0;
// Redirects only the entry into field 2, and only if a field is named. The refresh code is handed
// over once and then zeroed, so a later entry does not repeat it.
void Enter_Redirect(Field_ID& field, Refresh_Code& refresh) {
  ++hook_calls;
  if (field == 2 && hook_field != 0) field = hook_field;
  refresh = hook_refresh;
  hook_refresh = 0;
}
// Writes the field whatever its value, because 0 is a meaningful answer from a leave hook: it
// sends the cursor back into the field being left.
void Leave_Redirect(Field_ID& field, Refresh_Code& refresh) {
  ++hook_calls;
  field = hook_field;
  refresh = hook_refresh;
}
Key_Code key_hook_key = 0;
// Zero in either variable leaves the key or the field as the loop passed it. The refresh code is
// not zeroed here, so it is returned on every key until a test changes it.
void Key_Redirect(Key_Code& key, Field_ID& field, Refresh_Code& refresh) {
  if (key_hook_key != 0) key = key_hook_key;
  if (hook_field != 0) field = hook_field;
  refresh = hook_refresh;
}

TEST_F(Input_Loop, EnterHookMayNameAnotherFieldButNoneOutsideTheTable) {
  struct Case {
    Field_ID Named;
    Field_ID Ends_In;
  };
  for (Case c : {
           Case{.Named = 3, .Ends_In = 3},
           Case{.Named = 0, .Ends_In = 2},
           Case{.Named = 4, .Ends_In = 2},
           Case{.Named = 255, .Ends_In = 2},
       }) {
    SCOPED_TRACE("hook names field " + std::to_string(c.Named));
    Three_Fields();
    hook_field = c.Named == 0 ? 0 : c.Named;
    hook_refresh = 0;
    // Enter_Redirect skips 0, so this test uses a hook of its own that passes it on. The table
    // holds fields 1 to 3; 0, 4 and 255 all fall outside, and the form stays in field 2.
    Set_Enter_Hook([](Field_ID& field, Refresh_Code&) {
      if (field == 2) field = hook_field;
    });
    machine.Push_Text("\r");
    Enter_Form(1);
    Key_Step();
    EXPECT_EQ(Current_On_Screen(), c.Ends_In);
    const Field_Record& f = Field(c.Ends_In);
    EXPECT_EQ(Cursor(), std::make_pair(int{f.Cursor_X}, int{f.Y}));
    Dispose_fields();
  }
}

TEST_F(Input_Loop, LeaveHookResults) {
  struct Case {
    const char* Name;
    Field_ID Named;
    Field_ID Ends_In;
  };
  const std::vector<Case> cases = {
      {.Name = "unchanged goes on to the target", .Named = 1, .Ends_In = 2},
      {.Name = "0 comes back into the same field", .Named = 0, .Ends_In = 1},
      {.Name = "another field is the new target", .Named = 3, .Ends_In = 3},
      {.Name = "a field outside the table counts as unchanged", .Named = 9, .Ends_In = 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    Three_Fields();
    // The hook receives the field being left, here 1, so naming 1 counts as no change and the
    // Enter goes on to field 2.
    hook_field = c.Named;
    hook_refresh = 0;
    hook_calls = 0;
    number = 0;
    Active_Form_Table().Leave_Hook = Leave_Redirect;
    machine.Push_Text("5\r");
    Enter_Form(1);
    Steps(2);
    // One call even where the hook sends the cursor back: returning to the same field does not
    // count as another leaving.
    EXPECT_EQ(hook_calls, 1);
    EXPECT_EQ(number, 5) << "stored before the hook";
    EXPECT_EQ(Current_On_Screen(), c.Ends_In);
    EXPECT_FALSE(Form_Done());
    Dispose_fields();
  }
}

TEST_F(Input_Loop, KeyHookMayChangeTheKeyAndTheField) {
  Three_Fields();
  Active_Form_Table().Key_Hook = Key_Redirect;
  // The key becomes "7"; the field 3, which is entered first.
  key_hook_key = '7';
  // The redirect takes effect before the key is acted on, so the 7 lands in field 3 and not in
  // field 1, where the key was pressed.
  hook_field = 3;
  hook_refresh = 0;
  machine.Push_Text("x");
  Enter_Form(1);
  Key_Step();
  EXPECT_EQ(Current_On_Screen(), 3);
  EXPECT_EQ(Value(3), "7");
  EXPECT_EQ(The_Form().Last_Key, '7');
  // A field above the table's count is ignored.
  hook_field = 200;
  machine.Push_Text("x");
  Key_Step();
  EXPECT_EQ(Current_On_Screen(), 3);
  EXPECT_EQ(Value(3), "77");
  // A key of 0 does nothing and is no error.
  key_hook_key = 0;
  hook_field = 0;
  Active_Form_Table().Key_Hook = [](Key_Code& key, Field_ID&, Refresh_Code&) { key = 0; };
  machine.Clear_Sounds();
  machine.Push_Text("x");
  Key_Step();
  EXPECT_EQ(Beeps(), 0u);
  EXPECT_EQ(Value(3), "77");
  EXPECT_EQ(The_Form().Last_Key, 0);
  key_hook_key = 0;
}

TEST_F(Input_Loop, RefreshCodes) {
  Three_Fields();
  Active_Form_Table().Key_Hook = Key_Redirect;
  key_hook_key = 0;
  hook_field = 0;
  number = 12;
  machine.Push_Text("3");
  Enter_Form(1);
  Key_Step();  // typed "123", not stored
  ASSERT_EQ(Value(), "123");
  // 1: the current field reloads from its variable.
  hook_refresh = 1;
  machine.Push_Extended(scan::Home);
  Key_Step();
  EXPECT_EQ(Value(), "12");
  EXPECT_EQ(Field().Cursor_X, Field_X) << "placed after the reload, then Home";
  // 2: every field reloads.
  second = 77;
  hook_refresh = 2;
  machine.Push_Extended(scan::End);
  Key_Step();
  EXPECT_EQ(Value(2), "77");
  EXPECT_EQ(Shown(2), "77  ");
  EXPECT_FALSE(Form_Done());
  // 99: as 2, and the form ends after this key step, which does not act on its key.
  second = 88;
  hook_refresh = 99;
  machine.Push_Text("5");
  Key_Step();
  EXPECT_TRUE(Form_Done());
  EXPECT_EQ(Value(2), "88");
  EXPECT_EQ(Value(1), "12");
  // The 5 is recorded as the last key although it was not typed into the field, which still reads
  // "12".
  EXPECT_EQ(The_Form().Last_Key, '5');
  hook_refresh = 0;
}

TEST_F(Input_Loop, EnterHookEndingTheFormBeforeAnyKeyStepKeepsLastKey) {
  Three_Fields();
  // An arbitrary mark that no key step may overwrite: the form ends inside Enter_Form, so Run_Form
  // returns without reading a key.
  The_Form().Last_Key = 42;
  hook_field = 0;
  hook_refresh = 99;
  Set_Enter_Hook(Enter_Redirect);
  Run_Form(1);
  EXPECT_EQ(The_Form().Last_Key, 42);
  EXPECT_EQ(machine.Keys_Left(), 0u);
}

TEST_F(Input_Loop, StartFieldOutsideTheTableStartsInFieldOne) {
  Three_Fields();
  machine.Push_Key(keys::Esc);
  hook_calls = 0;
  hook_field = 0;
  hook_refresh = 0;
  Set_Enter_Hook(Enter_Redirect);
  Enter_Form(7);
  EXPECT_EQ(Current_On_Screen(), 1);
  EXPECT_EQ(hook_calls, 1);
  EXPECT_TRUE(Active_Form_Table().All_Shown);
  EXPECT_EQ(Cursor(), std::make_pair(int{Field_X}, 5));
}

// --- Field messages.

TEST_F(Input_Loop, FieldMessageShowsOnEnteringAndGoesOnLeaving) {
  Three_Fields();
  Field(2).Message_Text = "Hello";
  Field(2).Message_X = 0;
  Field(2).Message_Y = 20;
  const std::string row_20 = machine.Row_Text(20);
  machine.Push_Text("\r\r");
  Enter_Form(1);
  Key_Step();
  // The 0 asks for a centred message, and the computed column is written back into the record. The
  // saved cells can then be found again when the message goes.
  EXPECT_EQ(Field(2).Message_X, 37) << "(80 - 5) div 2";
  EXPECT_EQ(machine.Row_Text(20).substr(36, 5), "Hello");
  EXPECT_EQ(machine.Cell_At(37, 20).Attr, Make_Attribute(14, 4));
  Key_Step();
  EXPECT_EQ(machine.Row_Text(20), row_20);
  EXPECT_EQ(machine.Cell_At(37, 20).Attr, 0x07);
}

TEST_F(Input_Loop, FieldMessageAtTheRowEndStaysOnItsRow) {
  Three_Fields();
  // Every cell different, so a misplaced save or restore shows.
  pc::Text_Memory& memory = machine.Visible_Memory();
  // The letters repeat every 26 cells and the attributes every 200, so a pair comes round again
  // only after 2600 cells. The screen has 2000, hence no two are alike.
  for (std::size_t i = 0; i < 25 * 80; ++i) {
    memory[i] =
        pc::Cp437_Cell(static_cast<std::uint8_t>('A' + i % 26), static_cast<std::uint8_t>(i % 200));
  }
  const pc::Text_Memory before = memory;
  Field(1).Message_Text = "a message of twenty.";
  Field(1).Message_X = 75;
  Field(1).Message_Y = 25;
  machine.Push_Text("\r");
  Enter_Form(1);
  // From column 75 there is room for six characters; the other fourteen would run past the end of
  // the row.
  EXPECT_EQ(machine.Row_Text(25).substr(74), "a mess");
  Key_Step();
  // Starts below the rows with the fields, whose cells change anyway, and runs to the end of the
  // memory rather than of the screen. An overrun from row 25 would land beyond cell 2000.
  for (std::size_t i = 20 * 80; i < memory.size(); ++i) {
    ASSERT_EQ(memory[i], before[i]) << "cell " << i;
  }
}

TEST_F(Input_Loop, FieldMessageOffTheScreenIsNotShown) {
  Three_Fields();
  Field(1).Message_Text = "gone";
  Field(1).Message_X = 10;
  Field(1).Message_Y = 30;
  const pc::Text_Memory before = machine.Visible_Memory();
  machine.Push_Text("\r");
  Enter_Form(1);
  Key_Step();
  // Row 30 lies below the 25 visible rows but still inside text memory, at cell 2329, so a stray
  // write would go unseen on the screen.
  EXPECT_EQ(machine.Visible_Memory()[29 * 80 + 9], before[29 * 80 + 9]);
}

// The first run ends with its message up; the second must neither start done nor put that
// message's saved cells back over what the caller drew since.
TEST_F(Input_Loop, SecondRunStartsNotDoneAndWithoutTheFirstRunsMessageCells) {
  Three_Fields();
  Field(1).Message_Text = "first";
  Field(1).Message_X = 0;
  Field(1).Message_Y = 20;
  machine.Push_Key(keys::Esc);
  // Esc ends the form without leaving the field, so the message is still up and its saved cells
  // are still held when the second run begins.
  Run_Form(1);
  ASSERT_TRUE(Form_Done());
  ASSERT_EQ(machine.Row_Text(20).substr(36, 5), "first");

  Put_Text_At(1, 20, 7, 0, "drawn between the runs");
  const std::string row_20 = machine.Row_Text(20);
  Field(1).Message_X = 81;  // no message in the second run
  machine.Push_Text("7");
  machine.Push_Key(keys::Esc);
  Enter_Form(1);
  EXPECT_FALSE(Form_Done());
  // Called with no message up in this run. It has to do nothing; putting back the cells saved by
  // the first run would wipe out the text drawn in between.
  Hide_Field_Message();
  EXPECT_EQ(machine.Row_Text(20), row_20);
  while (!Form_Done()) Key_Step();
  EXPECT_EQ(machine.Keys_Left(), 0u);
  EXPECT_EQ(The_Form().Last_Key, keys::Esc);
}

TEST_F(Input_Loop, RequestsOutsideTheTableStayInsideTheRecords) {
  Three_Fields();
  number = 12;
  Enter_Form(1);
  // A target above the field count keeps the current field, after validating and storing it.
  Move_To_Field(9);
  EXPECT_EQ(Current_On_Screen(), 1);
  // The request is treated as leaving and coming back, so the cursor stands behind "12" again, two
  // columns into the field.
  EXPECT_EQ(Cursor(), std::make_pair(Field_X + 2, 5));
  // Clearing a field the table does not hold does nothing.
  Clear_Field(0);
  Clear_Field(200);
  EXPECT_EQ(Value(1), "12");
  EXPECT_EQ(number, 12);
  // A cursor left outside the mask: no mask character to type into and no column to step to.
  Field(1).Cursor_X = Field_X + 30;
  Field(1).Cursor_Index = 1;
  machine.Push_Text("5");
  machine.Push_Extended(scan::Right);
  machine.Clear_Sounds();
  Key_Step();
  Key_Step();
  // The one beep is for the 5, which finds no mask position. Right finds no column to go to and
  // does nothing, without a sound.
  EXPECT_EQ(Beeps(), 1u);
  EXPECT_EQ(Value(1), "12");
  EXPECT_EQ(Field(1).Cursor_X, Field_X + 30);
  EXPECT_EQ(Field(1).Cursor_Index, 1);
}

TEST_F(Input_Loop, FormWithoutFieldsEndsBeforeAnyKeyStep) {
  // Gives a table that holds no fields, so there is no start field to fall back on and the queued
  // key stays unread.
  Create_Tables(1);
  The_Form().Last_Key = 42;
  machine.Push_Key('x');
  Run_Form(1);
  EXPECT_EQ(The_Form().Last_Key, 42);
  EXPECT_EQ(machine.Keys_Left(), 1u);
}

TEST_F(Input_Loop, RunFormWithoutATableIsFatal) {
  The_Form().Tables_Created = false;
  machine.Push_Key('x');
  try {
    Run_Form(1);
    ADD_FAILURE() << "Run_Form returned";
  } catch (const pc::Program_Exit& exit) {
    EXPECT_EQ(exit.Code, 10);
  }
}

}  // namespace
