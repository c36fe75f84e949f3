/*
 * Checks input masks from the bottom up: first the functions that take only a text and a mask,
 * then cursor placement and drawing, which work through a field's record, and last the label
 * form's complete screen. Positions in a mask count from 1, so 0 can mean that there is none. Each
 * test starts on a fresh machine and form state from the fixture. The label form tests call Show
 * first, because it takes the picture that Expect_Screen compares with.
 */
#include <gtest/gtest.h>

#include <string>

#include <tabrino/app/label_form.h>
#include <tabrino/app/label_settings.h>
#include <tabrino/app/pictures.h>

#include "forms/form_state.h"
#include "tests/form_fixture.h"

using namespace tabrino;

namespace {

using Form_Masks = Form_Engine;

TEST_F(Form_Masks, InputPositionsOfAMask) {
  struct Case {
    std::string Mask;
    std::uint8_t Count, Last;
  };
  // The count leaves literals out, while the last index counts them: "(###)" has 3 input positions
  // and the last is character 4. Without an input position both are 0.
  const Case cases[] = {{"##/##/##", 6, 8}, {"(###) ###-####", 10, 14}, {"", 0, 0},
                        {"--", 0, 0},       {"!@&*#x", 5, 5},           {"(###)", 3, 4},
                        {"a!", 1, 2}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Mask);
    EXPECT_EQ(Count_Input_Positions(Text(c.Mask)), c.Count);
    EXPECT_EQ(Last_Input_Index(Text(c.Mask)), c.Last);
  }
  EXPECT_EQ(Count_Input_Positions(Text(std::string(255, '#'))), 255);
  // The counter is an int because a std::uint8_t would wrap from 255 to 0 and the loop would not
  // end.
  for (int ch = 0; ch < 256; ++ch) {
    bool expected = ch == '!' || ch == '#' || ch == '&' || ch == '*' || ch == '@';
    EXPECT_EQ(Is_Mask_Char(static_cast<std::uint8_t>(ch)), expected) << ch;
  }
}

TEST_F(Form_Masks, NextInputIndex) {
  struct Case {
    std::string Text, Mask;
    std::uint8_t Index;
  };
  // Literals after the typed text are skipped: "12" in "##/##" gives 4, past the slash at 3. With
  // no position left the result is the mask's length plus one, as "123" in "(###)" gives 6.
  const Case cases[] = {{"", "##/##", 1},    {"1", "##/##", 2},    {"12", "##/##", 4},
                        {"123", "##/##", 5}, {"1234", "##/##", 6}, {"", "--", 3},
                        {"", "(###)", 2},    {"123", "(###)", 6},  {"", "", 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Text + " in " + c.Mask);
    EXPECT_EQ(Next_Input_Index(Text(c.Text), Text(c.Mask)), c.Index);
  }
}

TEST_F(Form_Masks, MergeMaskBothWays) {
  struct Case {
    std::string Value, Mask;
    bool Right_To_Left;
    std::string Shown;
  };
  // Filling from the right lines the value up with the mask's end and drops surplus characters
  // from its front, so "123456" in "####" keeps "3456" instead of "1234". Literals show even where
  // the value does not reach them.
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
  // From the left the 7 lands in the first cell. From the right it belongs in position 100, beyond
  // the 80 shown, so the case above sees fill characters alone.
  EXPECT_EQ(Merge_Mask("7", Text(std::string(100, '#')), false).Str(), "7" + std::string(79, '_'));
}

TEST_F(Form_Masks, PlaceCursorBothWays) {
  struct Case {
    std::string Mask, Value;
    bool Right_To_Left;
    int Column_After_X;  // Cursor_X - X
    std::uint8_t Index;
  };
  // Left to right, the cursor goes to the next input position but no further than the mask's last
  // cell, literal or not: "123" in "(###)" would go to position 6 and stops at 5, which is X + 4.
  // An empty mask gives X - 1. Right to left, it stays on the last cell and the index is the
  // number of characters typed.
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
    // The count is stored beside the mask, so it has to be renewed with it; otherwise the cursor
    // index would be limited by the previous case's mask.
    field.Input_Positions = Count_Input_Positions(field.Mask);
    field.Value_Text = Text(c.Value);
    field.Right_To_Left = c.Right_To_Left;
    Place_Cursor(1);
    EXPECT_EQ(field.Cursor_X, 10 + c.Column_After_X);
    EXPECT_EQ(field.Cursor_Index, c.Index);
  }
}

TEST_F(Form_Masks, KeysThatSuitEachMaskCharacter) {
  struct Case {
    char Mask;
    std::string Accepted, Refused;
  };
  // A literal accepts no key, not even its own character, and '&' takes only the capitals N and Y.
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
  // 31 and 127 lie just outside the printable range of 32 to 126, whose two ends the table
  // accepts.
  for (Key_Code key : {Key_Code{31}, Key_Code{127}, Key_Code{128}, Key_Code{196}}) {
    EXPECT_FALSE(Key_Suits_Mask('!', key)) << int(key);
    EXPECT_FALSE(Key_Suits_Mask('*', key)) << int(key);
  }
}

TEST_F(Form_Masks, DrawingUsesTheActiveOrInactiveColoursAndLeavesTheCursor) {
  Create_Fields(2);
  // An attribute is background * 16 + foreground: 15 on 4 gives the active 0x4F, 11 on 1 the
  // inactive 0x1B.
  Set_Form_Colours(15, 4, 11, 1, 14, 2);
  std::int16_t number = 42;
  Add_Field(2, 1, 1, 1, 1, 75, 5);  // its last cell is column 80
  Bind_Int_Field(2, number, "(####)", 0, 0);
  machine.Set_Cursor_Position(0, 0);
  Draw_Field_Active(2);
  EXPECT_EQ(Row_Chars(5, 75, 80), "(42  )");
  Expect_Attribute(5, 75, 6, 0x4F);
  Draw_Field_Inactive(2);
  Expect_Attribute(5, 75, 6, 0x1B);
  // Output running past column 80 could continue at the start of the next row, so those cells must
  // keep their attribute.
  Expect_Attribute(6, 1, 3, 0x07);
  EXPECT_EQ(machine.Cursor().Column, 0);
  EXPECT_EQ(machine.Cursor().Row, 0);
}

TEST_F(Form_Masks, UncheckedIdsStayInsideTheRecords) {
  const pc::Text_Memory before = machine.Visible_Memory();
  // No fields exist yet, so even id 1 is out of range here. Later, with three fields, 4 is the
  // first id beyond them.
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

// The label form's fields on the form picture: every field in the inactive colours, the
// picture unchanged around them.
class Label_Form_Fields : public Form_Masks {
 protected:
  void Show(bool mono) {
    if (mono) {
      machine.Set_Video_Mode(pc::Mono_Mode);
      Detect_Display();
    }
    Label_Settings_Record& settings = Label_Settings;
    // The settings are global and the fixture resets only Form, so values from an earlier test
    // would otherwise remain.
    settings = Label_Settings_Record{};
    settings.Code = "ab-7";
    settings.Date = Date_Text_To_Day("12/22/26", 1);
    settings.Start_Num = 0;  // blank when zero
    settings.End_Num = 9999;
    settings.Column = 5;
    settings.Text_Line[0] = "Hello";
    settings.Text_Line[3] = Repeat_Char(30, 'x');
    Open_Label_Form();
    // Taken after the form opens and before its fields are shown, so that Expect_Screen can lay
    // the expected fields over it.
    picture = machine.Visible_Memory();
    Field_Of(3).Value_Text = "77";  // typed and not stored: reloaded
    Show_All_Fields();
  }
  void Expect_Screen(std::uint8_t attribute) {
    struct Shown {
      int X, Y;
      std::string Text;
    };
    const Shown fields[] = {
        {24, 6, "ab-7            "},
        {60, 6, "12/22/26"},
        {24, 8, "    "},
        {24, 9, "9999"},
        {60, 8, "5 "},
        {24, 11, "Hello                         "},
        {24, 12, std::string(30, ' ')},
        {24, 13, std::string(30, ' ')},
        {24, 14, std::string(30, 'x')},
    };
    pc::Text_Memory expected = picture;
    for (const Shown& f : fields) {
      for (std::size_t i = 0; i < f.Text.size(); ++i) {
        // Columns and rows count from 1 but the cells from 0: column 24 of row 6 is cell 5 * 80 +
        // 23 = 423.
        expected[(f.Y - 1) * 80 + f.X - 1 + i] = {static_cast<std::uint8_t>(f.Text[i]), attribute};
      }
    }
    for (int row = 1; row <= 25; ++row) {
      for (int column = 1; column <= 80; ++column) {
        pc::Cell want = expected[(row - 1) * 80 + column - 1];
        pc::Cell got = machine.Cell_At(column, row);
        if (got == want) continue;
        ADD_FAILURE() << "cell " << column << "," << row << ": char " << int(got.Ch) << " attr "
                      << int(got.Attr) << ", expected char " << int(want.Ch) << " attr "
                      << int(want.Attr);
        // Stops at the first difference, since one shifted row would otherwise report a failure
        // for many cells.
        return;
      }
    }
  }
  void Expect_Records() {
    EXPECT_TRUE(Active_Form_Table().All_Shown);
    EXPECT_EQ(Field_Of(3).Value_Text, "");
    EXPECT_EQ(Field_Of(3).Cursor_X, 24);
    // "ab-7" starts at column 24, so the next free cell is 24 + 4. Field 9 is full, and its cursor
    // stays on its last cell, 24 + 30 - 1 = 53.
    EXPECT_EQ(Field_Of(1).Cursor_X, 28);
    EXPECT_EQ(Field_Of(1).Cursor_Index, 5);
    EXPECT_EQ(Field_Of(2).Cursor_X, 67) << "a full field: the last cell of its mask";
    EXPECT_EQ(Field_Of(9).Cursor_X, 53);
    EXPECT_EQ(Field_Of(9).Cursor_Index, 30);
  }

  pc::Text_Memory picture;
};

TEST_F(Label_Form_Fields, InColourLightCyanOnBlue) {
  Show(false);
  Expect_Screen(0x1B);
  Expect_Records();
}

TEST_F(Label_Form_Fields, InMonochromeBlackOnLightGrey) {
  Show(true);
  // An ASSERT ends the test here if the monochrome display was not detected, as the attributes
  // below would then mean nothing.
  ASSERT_EQ(Screen_Segment(), pc::Mono_Segment);
  Expect_Screen(0x70);
  Expect_Records();
}

}  // namespace
