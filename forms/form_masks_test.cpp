/*
 * Checks how a mask shapes a field: which of its characters take input, how a value is laid into
 * it from either side, where the cursor goes and which keys each position accepts. The first tests
 * pass texts straight to the functions, while the cursor and drawing tests set up field records
 * and read the result from the record or the virtual screen. Indexes into a mask count from 1, and
 * 0 means there is no such position.
 */
#include <gtest/gtest.h>

#include <string>

#include <tabrino/cp437.h>

#include "forms/form_state.h"
#include "forms/form_test_fixture.h"

using namespace tabrino;

namespace {

using Form_Masks = Form_Engine;

// Last is the place in the whole mask, with literals counted: (###) ends its input at 4, before
// the closing bracket.
TEST_F(Form_Masks, InputPositionsOfAMask) {
  struct Case {
    std::string Mask;
    std::uint8_t Count, Last;
  };
  const Case cases[] = {{"##/##/##", 6, 8}, {"(###) ###-####", 10, 14}, {"", 0, 0},
                        {"--", 0, 0},       {"!@&*#x", 5, 5},           {"(###)", 3, 4},
                        {"a!", 1, 2}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Mask);
    EXPECT_EQ(Count_Input_Positions(Text(c.Mask)), c.Count);
    EXPECT_EQ(Last_Input_Index(Text(c.Mask)), c.Last);
  }
  // 255 is the most that the 8-bit count can hold, so it must not wrap to 0.
  EXPECT_EQ(Count_Input_Positions(Text(std::string(255, '#'))), 255);
  for (int ch = 0; ch < 256; ++ch) {
    bool expected = ch == '!' || ch == '#' || ch == '&' || ch == '*' || ch == '@';
    EXPECT_EQ(Is_Mask_Char(static_cast<std::uint8_t>(ch)), expected) << ch;
  }
}

// The answer is where the next typed character goes, with literals skipped: after "12" in ##/## it
// is 4, not 3. A full mask gives its length plus 1, so "123" in (###) gives 6.
TEST_F(Form_Masks, NextInputIndex) {
  struct Case {
    std::string Text, Mask;
    std::uint8_t Index;
  };
  const Case cases[] = {{"", "##/##", 1},    {"1", "##/##", 2},    {"12", "##/##", 4},
                        {"123", "##/##", 5}, {"1234", "##/##", 6}, {"", "--", 3},
                        {"", "(###)", 2},    {"123", "(###)", 6},  {"", "", 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Text + " in " + c.Mask);
    EXPECT_EQ(Next_Input_Index(Text(c.Text), Text(c.Mask)), c.Index);
  }
}

// Left to right the value starts at the first position and loses its end when it is too long.
// Right to left it ends at the last position and loses its start, so 123456 in #### shows 3456.
TEST_F(Form_Masks, MergeMaskBothWays) {
  struct Case {
    std::string Value, Mask;
    bool Right_To_Left;
    std::string Shown;
  };
  const Case cases[] = {
      {"0102", "##/##/##", false, "01/02/  "},
      {"0102", "##/##/##", true, "  /01/02"},
      {"12", "####", true, "  12"},
      {"12", "####", false, "12  "},
      {"123456", "####", false, "1234"},
      {"123456", "####", true, "3456"},
      {"abc", "", false, ""},
      {"abc", "", true, ""},
      {"abc", "--", false, "--"},
      {"", "--", true, "--"},
      {"5551234567", "(###) ###-####", false, "(555) 123-4567"},
      {"1234567", "(###) ###-####", true, "(   ) 123-4567"},
      {"", "##/##", false, "  /  "},
  };
  // No table exists yet, so empty positions show blanks; the table is made after these cases
  // because its fill character would change them.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Value + " in " + c.Mask + (c.Right_To_Left ? " right to left" : ""));
    EXPECT_EQ(Merge_Mask(Text(c.Value), Text(c.Mask), c.Right_To_Left).Str(), c.Shown);
  }
  // The table's fill character shows in the empty positions.
  Create_Tables(1);
  Active_Form_Table().Fill_Char = '_';
  EXPECT_EQ(Merge_Mask("1", "##/##", false), "1_/__");
  EXPECT_EQ(Merge_Mask("1", "##/##", true), "__/_1");
  // A mask longer than a screen text shows its first 80 characters.
  EXPECT_EQ(Merge_Mask("7", Text(std::string(100, '#')), true).Str(), std::string(80, '_'));
  // From the left the 7 is in position 1 and stays. From the right, as above, it belongs to
  // position 100, which is cut off, so fill characters alone remain.
  EXPECT_EQ(Merge_Mask("7", Text(std::string(100, '#')), false).Str(), "7" + std::string(79, '_'));
}

// A full field keeps the cursor on the mask's last character, even a literal: 123 in (###) gives X
// + 4, the closing bracket. Right to left the cursor rests on the last position and the index is
// the length of the value. An empty mask puts it one column before X.
TEST_F(Form_Masks, PlaceCursorBothWays) {
  struct Case {
    std::string Mask, Value;
    bool Right_To_Left;
    int Column_After_X;  // Cursor_X - X
    std::uint8_t Index;
  };
  const Case cases[] = {
      {"##/##/##", "", false, 0, 1},
      {"##/##/##", "0102", false, 6, 5},
      {"##/##/##", "010291", false, 7, 6},
      {"####", "12", true, 3, 2},
      {"####", "", true, 3, 0},
      {"(###)", "123", false, 4, 3},
      {"(###)", "", false, 1, 1},
      {"(###)", "12", false, 3, 3},
      {"####", "123456", false, 3, 4},
      {"##", "1", false, 1, 2},
      {"--", "", false, 1, 0},
      {"", "", false, -1, 0},
  };
  Create_Fields(1);
  Field_Record& field = Field_Of(1);
  field.X = 10;
  field.Y = 3;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Value + " in " + c.Mask + (c.Right_To_Left ? " right to left" : ""));
    field.Mask = Text(c.Mask);
    // A binding would keep this count in step with the mask; here the record is filled by hand.
    field.Input_Positions = Count_Input_Positions(field.Mask);
    field.Value_Text = Text(c.Value);
    field.Right_To_Left = c.Right_To_Left;
    Place_Cursor(1);
    EXPECT_EQ(field.Cursor_X, 10 + c.Column_After_X);
    EXPECT_EQ(field.Cursor_Index, c.Index);
  }
}

// A literal accepts no key, not even its own character.
TEST_F(Form_Masks, KeysThatSuitEachMaskCharacter) {
  struct Case {
    char Mask;
    std::string Accepted, Refused;
  };
  const Case cases[] = {
      {'#', "-.0123456789", "+aZ ,$"},
      {'@', " ,.:;AZaz", "0-!'"},
      {'&', "NY", "nyAx "},
      {'!', " ~aZ0!", ""},
      {'*', " ~aZ0!", ""},
      {'x', "", "ax#"},
      {'/', "", "/1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(1, c.Mask));
    for (char key : c.Accepted) EXPECT_TRUE(Key_Suits_Mask(c.Mask, key)) << key;
    for (char key : c.Refused) EXPECT_FALSE(Key_Suits_Mask(c.Mask, key)) << key;
  }
  // The freest masks take codes 32 to 126; these keys are just outside that range or far above it.
  for (Key_Code key : {Key_Code{31}, Key_Code{127}, Key_Code{128}, Key_Code{196}}) {
    EXPECT_FALSE(Key_Suits_Mask('!', key)) << int(key);
    EXPECT_FALSE(Key_Suits_Mask('*', key)) << int(key);
  }
}

TEST_F(Form_Masks, DrawingUsesTheActiveOrInactiveColoursAndLeavesTheCursor) {
  Create_Fields(2);
  Set_Form_Colours(15, 4, 11, 1, 14, 2);
  std::int16_t number = 42;
  Add_Field(2, 1, 1, 1, 1, 75, 5);  // its last cell is column 80
  Bind_Int_Field(2, number, "(####)", 0, 0);
  machine.Set_Cursor_Position(0, 0);
  Draw_Field_Active(2);
  EXPECT_EQ(Row_Chars(5, 75, 80), "(42  )");
  // The attribute is background times 16 plus foreground: 4 and 15 give 4F, and 1 and 11 give 1B
  // below.
  Expect_Attribute(5, 75, 6, 0x4F);
  Draw_Field_Inactive(2);
  Expect_Attribute(5, 75, 6, 0x1B);
  Expect_Attribute(6, 1, 3, 0x07);
  EXPECT_EQ(machine.Cursor().Column, 0);
  EXPECT_EQ(machine.Cursor().Row, 0);
}

// These calls do not check the ID, so without a table, without fields or above the count they must
// change nothing on the screen.
TEST_F(Form_Masks, UncheckedIdsStayInsideTheRecords) {
  const pc::Text_Memory before = machine.Visible_Memory();
  for (Field_ID id : {Field_ID{0}, Field_ID{1}, Field_ID{16}, Field_ID{255}}) {
    Place_Cursor(id);
    Draw_Field_Active(id);
    Draw_Field_Inactive(id);
  }
  Create_Tables(1);
  Place_Cursor(1);
  Draw_Field_Active(1);
  Show_All_Fields();  // a table without fields shows nothing
  Create_Fields(3);
  Place_Cursor(4);
  Draw_Field_Active(200);
  Draw_Field_Inactive(4);
  EXPECT_EQ(machine.Visible_Memory(), before);
}

}  // namespace
