// The label form's fields as the engine holds them and as the form picture shows them.

#include <gtest/gtest.h>

#include <string>

#include <tabrino/app/label_form.h>
#include <tabrino/app/label_settings.h>

#include "forms/form_test_fixture.h"

using namespace tabrino;

namespace {

using Field_Definition = Form_Engine;
using Form_Masks = Form_Engine;

// std::get throws when the field holds another type, so a wrongly bound field fails the test
// instead of giving a meaningless range.
Int_Range Int_Range_Of(const Field_Record& field) {
  return std::get<Int_Record>(field.Type).Range;
}

// The label form's nine fields, as the form's own table describes them.
TEST_F(Field_Definition, TheLabelFormLeavesExactlyItsNineRecords) {
  // Positions counts the cells a user can fill, not the mask's length: "##/##/##" is eight cells
  // wide but has six positions, because the slashes are fixed.
  struct Expected {
    std::uint8_t Type;
    std::string Mask;
    std::uint8_t Positions;
    std::uint8_t X, Y, Up, Down, Left, Right;
  };
  const Expected fields[] = {
      {Text_Type, std::string(16, '!'), 16, 24, 6, 9, 2, 2, 2},
      {Date_Type, "##/##/##", 6, 60, 6, 1, 3, 1, 1},
      {Int_Type, "####", 4, 24, 8, 2, 4, 5, 5},
      {Int_Type, "####", 4, 24, 9, 3, 5, 4, 4},
      {Byte_Type, "##", 2, 60, 8, 4, 6, 3, 3},
      {Text_Type, std::string(30, '*'), 30, 24, 11, 5, 7, 6, 6},
      {Text_Type, std::string(30, '*'), 30, 24, 12, 6, 8, 7, 7},
      {Text_Type, std::string(30, '*'), 30, 24, 13, 7, 9, 8, 8},
      {Text_Type, std::string(30, '*'), 30, 24, 14, 8, 1, 9, 9},
  };
  Label_Settings_Record& s = Label_Settings;
  // Label_Settings is one global record, so it is put back to its defaults first; otherwise values
  // left by another test would show up in the fields.
  s = Label_Settings_Record{};
  s.Date = Date_Text_To_Day("12/22/26", 1);
  // Written straight into the record, "ab-7" stays in lower case: the '!' mask turns letters into
  // capitals as they are typed, not when a stored value is loaded.
  s.Code = "ab-7";
  s.Text_Line[2] = "third";
  // Only the set-up steps run, so the checks below see the records before any key has touched
  // them.
  Open_Label_Form();

  const Form_Table& table = Active_Form_Table();
  EXPECT_EQ(table.Field_Count, 9);
  Expect_Colours(table, {.Active_Fg = 15,
                         .Active_Bg = 4,
                         .Inactive_Fg = 11,
                         .Inactive_Bg = 1,
                         .Message_Fg = 15,
                         .Message_Bg = 4});
  EXPECT_TRUE(table.Esc_Exit_Enabled);
  EXPECT_TRUE(table.Error_Beep_Enabled);
  // Extended keys are numbered 128 plus their scan code, so F10 with scan code 68 is 196.
  EXPECT_EQ(table.Finish_Key, 196);
  EXPECT_EQ(table.Enter_Hook, static_cast<Field_Hook>(Show_Field_Help));
  for (Field_ID id = 1; id <= 9; ++id) {
    SCOPED_TRACE("field " + std::to_string(id));
    const Expected& e = fields[id - 1];
    const Field_Record& f = Field_Of(id);
    EXPECT_EQ(f.Field_Type(), e.Type);
    EXPECT_EQ(f.Mask.Str(), e.Mask);
    EXPECT_EQ(f.Input_Positions, e.Positions);
    EXPECT_EQ(f.X, e.X);
    EXPECT_EQ(f.Y, e.Y);
    EXPECT_EQ(f.Up_Link, e.Up);
    EXPECT_EQ(f.Down_Link, e.Down);
    EXPECT_EQ(f.Left_Link, e.Left);
    EXPECT_EQ(f.Right_Link, e.Right);
    // Rule word 11.
    EXPECT_TRUE(f.May_Be_Empty);
    EXPECT_TRUE(f.Blank_When_Zero);
    EXPECT_TRUE(f.Erase_On_First_Key);
    EXPECT_FALSE(f.Right_To_Left);
    EXPECT_FALSE(f.Advance_When_Full);
    EXPECT_TRUE(f.Rules_Applied);
    EXPECT_EQ(f.Allowed_Chars, No_Restriction);
    // Byte fields refuse the decimal point even though the form passes No_Restriction for every
    // field. The integer fields accept it, and a number with a point is refused only when the
    // field is left.
    EXPECT_EQ(f.Refused_Chars, e.Type == Byte_Type ? Decimal_Point_Set : No_Restriction);
    EXPECT_EQ(f.Message_X, 81) << "no field has a message";
  }
  // Texts are compared by what they read and numbers by the address they are bound to. The code
  // and the third text line hold different words, so a text field bound to the wrong string would
  // be noticed.
  EXPECT_EQ(std::get<Text_Record>(Field_Of(1).Type).Variable.Read(), "ab-7");
  EXPECT_EQ(std::get<Date_Record>(Field_Of(2).Type).Variable, &s.Date);
  EXPECT_EQ(std::get<Int_Record>(Field_Of(3).Type).Variable, &s.Start_Num);
  EXPECT_EQ(std::get<Int_Record>(Field_Of(4).Type).Variable, &s.End_Num);
  EXPECT_EQ(std::get<Byte_Record>(Field_Of(5).Type).Variable, &s.Column);
  EXPECT_EQ(std::get<Text_Record>(Field_Of(8).Type).Variable.Read(), "third");

  const Date_Range date = std::get<Date_Record>(Field_Of(2).Type).Range;
  EXPECT_EQ(date.Date_Format, 1);
  EXPECT_EQ(date.Date_Min, 0);
  EXPECT_EQ(date.Date_Max, 65535) << "a highest value of 0 is none";
  for (Field_ID id : {Field_ID{3}, Field_ID{4}}) {
    EXPECT_EQ(Int_Range_Of(Field_Of(id)).Int_Min, 0);
    EXPECT_EQ(Int_Range_Of(Field_Of(id)).Int_Max, 9999);
  }
  const Byte_Range column = std::get<Byte_Record>(Field_Of(5).Type).Range;
  EXPECT_EQ(column.Byte_Min, 0);
  EXPECT_EQ(column.Byte_Max, 50);
  for (Field_ID id = 6; id <= 9; ++id) {
    EXPECT_TRUE(std::holds_alternative<Text_Record>(Field_Of(id).Type)) << "text: no range";
  }

  // The texts the fields hold for the values of the record.
  EXPECT_EQ(Field_Of(1).Value_Text, "ab-7");
  // The value is held without the mask's slashes, which is why "12/22/26" fills exactly the six
  // positions.
  EXPECT_EQ(Field_Of(2).Value_Text, "122226");
  EXPECT_EQ(Field_Of(3).Value_Text, "1");
  EXPECT_EQ(Field_Of(4).Value_Text, "9999");
  EXPECT_EQ(Field_Of(5).Value_Text, "1");
  EXPECT_EQ(Field_Of(8).Value_Text, "third");
  EXPECT_EQ(Field_Of(9).Value_Text, "");
}

// The label form's fields on the form picture: every field in the inactive colours, the
// picture unchanged around them.
class Label_Form_Fields : public Form_Masks {
 protected:
  // The display must be switched and detected before the form opens, because opening picks both
  // the field colours and the form picture for the display found at that moment.
  void Show(bool mono) {
    if (mono) {
      machine.Set_Video_Mode(pc::Mono_Mode);
      Detect_Display();
    }
    Label_Settings_Record& settings = Label_Settings;
    settings = Label_Settings_Record{};
    settings.Code = "ab-7";
    settings.Date = Date_Text_To_Day("12/22/26", 1);
    settings.Start_Num = 0;  // blank when zero
    settings.End_Num = 9999;
    settings.Column = 5;
    settings.Text_Line[0] = "Hello";
    settings.Text_Line[3] = Repeat_Char(30, 'x');
    Open_Label_Form();
    // Taken after the picture is drawn and before Show_All_Fields, so it holds the background
    // against which the cells outside the fields are checked.
    picture = machine.Visible_Memory();
    Field_Of(3).Value_Text = "77";  // typed and not stored: reloaded
    Show_All_Fields();
  }
  void Expect_Screen(std::uint8_t attribute) {
    struct Shown {
      int X, Y;
      std::string Text;
    };
    // Every text has the full width of its mask, so the blanks after a short value are compared
    // too, and the date includes the slashes that its stored value lacks.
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
        // Screen positions count from 1 and text memory from 0, with 80 cells to a row: the date
        // at column 60, row 6 starts at index 5 * 80 + 59 = 459.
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
        // Stops at the first wrong cell, since one misplaced picture could otherwise report up to
        // 2000 failures.
        return;
      }
    }
  }
  void Expect_Records() {
    EXPECT_TRUE(Active_Form_Table().All_Shown);
    EXPECT_EQ(Field_Of(3).Value_Text, "");
    EXPECT_EQ(Field_Of(3).Cursor_X, 24);
    // The cursor stands just after the text: four characters from column 24 put it on column 28,
    // at position 5. An empty field keeps it on the first cell, as field 3 shows.
    EXPECT_EQ(Field_Of(1).Cursor_X, 28);
    EXPECT_EQ(Field_Of(1).Cursor_Index, 5);
    EXPECT_EQ(Field_Of(2).Cursor_X, 67) << "a full field: the last cell of its mask";
    // Thirty characters fill the line, so the cursor stays on its last cell, 24 + 29 = 53, instead
    // of moving past the field.
    EXPECT_EQ(Field_Of(9).Cursor_X, 53);
    EXPECT_EQ(Field_Of(9).Cursor_Index, 30);
  }

  pc::Text_Memory picture;
};

TEST_F(Label_Form_Fields, InColourLightCyanOnBlue) {
  Show(false);
  // Background 1 and foreground 11 make 1 * 16 + 11, or 0x1B.
  Expect_Screen(0x1B);
  Expect_Records();
}

TEST_F(Label_Form_Fields, InMonochromeBlackOnLightGrey) {
  Show(true);
  // An assertion that ends the test, because comparing cells means nothing unless the monochrome
  // screen is really the one in use.
  ASSERT_EQ(Screen_Segment(), pc::Mono_Segment);
  Expect_Screen(0x70);
  Expect_Records();
}

}  // namespace
