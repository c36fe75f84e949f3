/*
 * Checks what the defining calls leave behind: ranges, masks, first texts, rules, character sets
 * and links in the field records, and the settings of the active table. Each test creates its
 * fields or table first, makes the calls under test, then reads the result back through Field_Of
 * or Active_Form_Table; no form is run. Call order matters, because the default rules go into a
 * field at its first binding and a later binding keeps what the field has. Several tests drive one
 * field through a list of cases, so a case can start from what the previous one left.
 */
#include <gtest/gtest.h>

#include <string>

#include "forms/form_state.h"
#include "forms/form_test_fixture.h"

using namespace tabrino;

namespace {

using Field_Definition = Form_Engine;

// The field must be bound to an integer at the time of the call: std::get throws
// std::bad_variant_access for a record of another type.
Int_Range Int_Range_Of(const Field_Record& field) {
  return std::get<Int_Record>(field.Type).Range;
}

// A maximum of 0, or one below the minimum, means no upper limit, so the type's greatest value is
// stored: -5 and 0 give -5 to 32767, and 10 and 5 give 10 to 32767. When both are 0 the lower
// limit opens too, down to -32768. Equal limits that are not 0 stay as given.
TEST_F(Field_Definition, IntegerAndByteRangesFromMinAndMax) {
  struct Case {
    std::int16_t Min, Max, Expected_Min, Expected_Max;
  };
  const Case int_cases[] = {
      {.Min = 0, .Max = 0, .Expected_Min = -32768, .Expected_Max = 32767},
      {.Min = 0, .Max = 9999, .Expected_Min = 0, .Expected_Max = 9999},
      {.Min = -5, .Max = 0, .Expected_Min = -5, .Expected_Max = 32767},
      {.Min = 10, .Max = 5, .Expected_Min = 10, .Expected_Max = 32767},
      {.Min = -9, .Max = -2, .Expected_Min = -9, .Expected_Max = -2},
      {.Min = -3, .Max = -7, .Expected_Min = -3, .Expected_Max = 32767},
      {.Min = 32767, .Max = 32767, .Expected_Min = 32767, .Expected_Max = 32767},
  };
  Create_Fields(1);
  std::int16_t variable = 0;
  // The same field is bound again for each case, so a binding must replace the whole range; a
  // limit left from the case before would fail the next one.
  for (const Case& c : int_cases) {
    SCOPED_TRACE(std::to_string(c.Min) + " to " + std::to_string(c.Max));
    Bind_Int_Field(1, variable, "####", c.Min, c.Max);
    EXPECT_EQ(Int_Range_Of(Field_Of(1)).Int_Min, c.Expected_Min);
    EXPECT_EQ(Int_Range_Of(Field_Of(1)).Int_Max, c.Expected_Max);
  }
  struct Byte_Case {
    std::uint8_t Min, Max, Expected_Min, Expected_Max;
  };
  std::uint8_t byte = 0;
  // The same rule for a type without negative values: 0 is already its lowest value, so just the
  // maximum can change. 3 and 0 give 3 to 255, while 0 and 50 stay as they are.
  for (Byte_Case c : {
           Byte_Case{.Min = 0, .Max = 0, .Expected_Min = 0, .Expected_Max = 255},
           Byte_Case{.Min = 10, .Max = 5, .Expected_Min = 10, .Expected_Max = 255},
           Byte_Case{.Min = 0, .Max = 50, .Expected_Min = 0, .Expected_Max = 50},
           Byte_Case{.Min = 7, .Max = 7, .Expected_Min = 7, .Expected_Max = 7},
           Byte_Case{.Min = 3, .Max = 0, .Expected_Min = 3, .Expected_Max = 255},
       }) {
    Bind_Byte_Field(1, byte, "##", c.Min, c.Max);
    const Byte_Range range = std::get<Byte_Record>(Field_Of(1).Type).Range;
    EXPECT_EQ(range.Byte_Min, c.Expected_Min);
    EXPECT_EQ(range.Byte_Max, c.Expected_Max);
  }
}

// Here too a maximum below the minimum opens the upper end: 100 and 50 store 100 to 65535. The
// minimum is stored as given.
TEST_F(Field_Definition, DateRangeFormatAndDefaultMasks) {
  struct Case {
    Date_Format Format;
    Day_Number Min = 0, Max = 0, Expected_Max = 65535;  // no range
    std::string Mask = "", Expected_Mask;               // no mask: the format's default
    std::uint8_t Positions;
  };
  const Case cases[] = {
      {.Format = 1, .Expected_Mask = "##/##/##", .Positions = 6},
      {.Format = 5, .Expected_Mask = "##/##/##", .Positions = 6},
      {.Format = 2, .Expected_Mask = "##/##/####", .Positions = 8},
      {.Format = 6, .Expected_Mask = "##/##/####", .Positions = 8},
      {.Format = 3, .Expected_Mask = "##/##", .Positions = 4},
      {.Format = 4, .Expected_Mask = "##/####", .Positions = 6},
      {.Format = 1,
       .Min = 100,
       .Max = 50,
       .Mask = "##-##-##",
       .Expected_Mask = "##-##-##",
       .Positions = 6},
      {.Format = 1,
       .Min = 10,
       .Max = 3000,
       .Expected_Max = 3000,
       .Expected_Mask = "##/##/##",
       .Positions = 6},  // A format without a default mask keeps the mask the field had.
      {.Format = 7, .Expected_Mask = "##/##/##", .Positions = 6},
  };
  Create_Fields(1);
  Day_Number day = 0;
  // The cases share one field and their order counts. Format 7 has no default mask, so its
  // expected mask is the one that the case just before it left in the record.
  for (const Case& c : cases) {
    SCOPED_TRACE("format " + std::to_string(c.Format) + " mask " + c.Mask);
    Bind_Date_Field(1, day, c.Format, Text(c.Mask), c.Min, c.Max);
    const Field_Record& field = Field_Of(1);
    const Date_Range range = std::get<Date_Record>(field.Type).Range;
    EXPECT_EQ(field.Field_Type(), Date_Type);
    EXPECT_EQ(range.Date_Format, c.Format);
    EXPECT_EQ(range.Date_Min, c.Min);
    EXPECT_EQ(range.Date_Max, c.Expected_Max);
    EXPECT_EQ(field.Mask.Str(), c.Expected_Mask);
    // The count takes in the places for digits and leaves out the separators: ##/##/#### is 10
    // characters long but has 8 positions.
    EXPECT_EQ(field.Input_Positions, c.Positions);
  }
}

// The default masks have room for the longest value of their type: three places for 255, six for
// -32768 with its sign. A text has no default mask, so its field has no input positions until a
// mask is given.
TEST_F(Field_Definition, DefaultMasksOfNumberAndTextBindings) {
  Create_Fields(3);
  std::uint8_t byte = 0;
  std::int16_t number = 0;
  Short_String<20> text;
  Bind_Byte_Field(1, byte, "", 0, 0);
  Bind_Int_Field(2, number, "", 0, 0);
  Bind_Text_Field(3, text, "");
  EXPECT_EQ(Field_Of(1).Mask, "###");
  EXPECT_EQ(Field_Of(1).Input_Positions, 3);
  EXPECT_EQ(Field_Of(2).Mask, "######");
  EXPECT_EQ(Field_Of(2).Input_Positions, 6);
  EXPECT_EQ(Field_Of(3).Mask, "");
  EXPECT_EQ(Field_Of(3).Input_Positions, 0);
  // A text field bound again with an empty mask has no mask, not the one it had.
  Bind_Text_Field(3, text, "*****");
  Bind_Text_Field(3, text, "");
  EXPECT_EQ(Field_Of(3).Mask, "");
  EXPECT_EQ(Field_Of(3).Input_Positions, 0);
  // A mask is cut to 80 characters: one as long as the row stays whole, a longer one loses the
  // rest, and the field counts only the positions kept.
  for (std::size_t length : {80u, 81u, 100u, 255u}) {
    SCOPED_TRACE(length);
    Bind_Text_Field(3, text, Text(std::string(length, '*')));
    EXPECT_EQ(Field_Of(3).Mask.Length(), 80u);
    EXPECT_EQ(Field_Of(3).Input_Positions, 80);
  }
}

// A binding loads the variable's value into the field's text at once, so the text can be read
// without drawing or running anything.
TEST_F(Field_Definition, InitialTextsOfTheBindings) {
  struct Case {
    std::string Name;
    std::function<void()> Bind;
    std::string Expected;
  };
  // Static variables can be used by lambdas that capture nothing, and they are still there for as
  // long as the field's record refers to them.
  static Day_Number date;
  static std::int16_t number;
  static std::uint8_t byte;
  static Short_String<30> line;
  Create_Fields(1);
  // This has to come before the first binding, which is when the field takes the default rules.
  // Under the rules of start-up a zero shows blank, and the case that expects "0" would get an
  // empty text.
  Set_Default_Rules(0);  // zeros show
  const Case cases[] = {
      {.Name = "date 0",
       .Bind =
           [] {
             // Day 0 stands for no date: its text is empty although Blank_When_Zero is off, where
             // an integer 0 shows as "0".
             date = 0;
             Bind_Date_Field(1, date, 1, "", 0, 0);
           },
       .Expected = ""},
      {.Name = "date format 1",
       .Bind =
           [] {
             // The field's text holds the digits alone; the slashes belong to the mask and are
             // added when the field is shown.
             date = Date_Text_To_Day("12/25/91", 1);
             Bind_Date_Field(1, date, 1, "", 0, 0);
           },
       .Expected = "122591"},
      {.Name = "date format 6",
       .Bind =
           [] {
             // The text is read in format 1 and the field shows the same day in format 6, which
             // puts the day first and writes the year in full: 12/25/91 becomes 25121991.
             date = Date_Text_To_Day("12/25/91", 1);
             Bind_Date_Field(1, date, 6, "", 0, 0);
           },
       .Expected = "25121991"},
      {.Name = "integer",
       .Bind =
           [] {
             number = -42;
             Bind_Int_Field(1, number, "", 0, 0);
           },
       .Expected = "-42"},
      {.Name = "integer 0",
       .Bind =
           [] {
             number = 0;
             Bind_Int_Field(1, number, "", 0, 0);
           },
       .Expected = "0"},
      {.Name = "byte",
       .Bind =
           [] {
             byte = 200;
             Bind_Byte_Field(1, byte, "", 0, 0);
           },
       .Expected = "200"},
      {.Name = "text",
       .Bind =
           [] {
             // The text has 12 characters and the mask 5 positions. The mask limits what is shown,
             // not what the record holds, so the whole text is expected.
             line = "Hello, world";
             Bind_Text_Field(1, line, "*****");
           },
       .Expected = "Hello, world"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    c.Bind();
    EXPECT_EQ(Field_Of(1).Value_Text.Str(), c.Expected);
  }
}

TEST_F(Field_Definition, TheDefaultRulesReachFieldsAtTheirFirstBinding) {
  Create_Fields(4);
  std::int16_t a = 0, b = 0, c = 0;
  Bind_Int_Field(1, a, "", 0, 0);        // the rules of start-up: May_Be_Empty, Blank_When_Zero
  // The rules are bits: 1 is May_Be_Empty, 2 Blank_When_Zero, 4 Right_To_Left, 8
  // Erase_On_First_Key and 16 Advance_When_Full. So 9 turns on the first and the fourth and turns
  // the rest off.
  Set_Default_Rules(9 | 0x20 | 0x8000);  // high bits are ignored
  Bind_Int_Field(2, b, "", 0, 0);
  Bind_Int_Field(1, c, "###", 0, 0);  // bound again: keeps its rules

  // Field 1 was bound under the old defaults and again under the new ones. The second binding
  // replaced its variable and mask, but Erase_On_First_Key, which is new in the defaults, must not
  // have reached it.
  const Field_Record& first = Field_Of(1);
  EXPECT_TRUE(first.May_Be_Empty);
  EXPECT_TRUE(first.Blank_When_Zero);
  EXPECT_FALSE(first.Erase_On_First_Key);
  EXPECT_EQ(std::get<Int_Record>(first.Type).Variable, &c) << "the last binding counts";
  EXPECT_EQ(first.Mask, "###");
  EXPECT_TRUE(first.Value_Text.Empty()) << "0 shows blank";

  const Field_Record& second = Field_Of(2);
  EXPECT_TRUE(second.Rules_Applied);
  EXPECT_TRUE(second.May_Be_Empty);
  EXPECT_FALSE(second.Blank_When_Zero);
  EXPECT_FALSE(second.Right_To_Left);
  EXPECT_TRUE(second.Erase_On_First_Key);
  EXPECT_FALSE(second.Advance_When_Full);
  // The 0 is visible because bit 2 is missing from 9, unlike in the first field.
  EXPECT_EQ(second.Value_Text, "0");
  EXPECT_EQ(second.Allowed_Chars, No_Restriction);
  EXPECT_EQ(second.Refused_Chars, No_Restriction);

  Set_Default_Rules(4 | 16);
  Bind_Int_Field(3, a, "####", 0, 0);
  const Field_Record& third = Field_Of(3);
  EXPECT_FALSE(third.May_Be_Empty);
  EXPECT_TRUE(third.Right_To_Left);
  EXPECT_TRUE(third.Advance_When_Full);
  EXPECT_EQ(third.Cursor_X, third.X + 3) << "right to left: the cursor on the last position";
}

TEST_F(Field_Definition, AYesNoFieldIsNeverMayBeEmpty) {
  Create_Fields(1);
  Field_Record& field = Field_Of(1);
  // The type is set by hand instead of by a binding, so that Apply_Default_Rules is tested on its
  // own.
  field.Type = Yes_No_Record{};
  Apply_Default_Rules(1);
  // The rules of start-up include May_Be_Empty, so the field's type must have overruled them.
  EXPECT_FALSE(field.May_Be_Empty);
  EXPECT_TRUE(field.Blank_When_Zero);
  EXPECT_TRUE(field.Rules_Applied);
  // 31 is all five rule bits together. The type still wins over May_Be_Empty, while the other bits
  // are taken.
  Set_Field_Options(1, 31, No_Restriction, No_Restriction);
  EXPECT_FALSE(field.May_Be_Empty);
  EXPECT_TRUE(field.Right_To_Left);
}

// The allowed set is stored for each of the four types, but the refused set passed in is not: a
// byte field gets the decimal point, and the integer, date and text fields keep the set they had.
// Real fields, in the next test, can take the set that is passed.
TEST_F(Field_Definition, FieldOptionsSetTheRulesAndTheSetsByType) {
  Create_Fields(5);
  std::uint8_t byte = 0;
  std::int16_t number = 0;
  Day_Number date = 0;
  Short_String<10> text;
  const Character_Set refused = Make_Character_Set("xyz");
  const Character_Set allowed = Make_Character_Set("0123456789");
  Bind_Byte_Field(1, byte, "##", 0, 0);
  Bind_Int_Field(2, number, "##", 0, 0);
  Bind_Date_Field(3, date, 1, "", 0, 0);
  Bind_Text_Field(4, text, "!!!");
  for (Field_ID id = 1; id <= 4; ++id) {
    SCOPED_TRACE(int(id));
    Field_Of(id).Refused_Chars = Make_Character_Set("q");  // what the field had
    // 11 is 1 + 2 + 8: May_Be_Empty, Blank_When_Zero and Erase_On_First_Key.
    Set_Field_Options(id, 11, allowed, refused);
    const Field_Record& field = Field_Of(id);
    EXPECT_TRUE(field.May_Be_Empty);
    EXPECT_TRUE(field.Blank_When_Zero);
    EXPECT_TRUE(field.Erase_On_First_Key);
    EXPECT_FALSE(field.Right_To_Left);
    EXPECT_FALSE(field.Advance_When_Full);
    EXPECT_TRUE(field.Rules_Applied);
    EXPECT_EQ(field.Allowed_Chars, allowed);
    EXPECT_EQ(field.Refused_Chars, id == 1 ? Decimal_Point_Set : Make_Character_Set("q"));
  }
  // The reloaded text shows a changed Blank_When_Zero at once.
  Set_Field_Options(2, 0, No_Restriction, No_Restriction);
  EXPECT_EQ(Field_Of(2).Value_Text, "0");
  Set_Field_Options(2, 2, No_Restriction, No_Restriction);
  EXPECT_EQ(Field_Of(2).Value_Text, "");
}

TEST_F(Field_Definition, FieldOptionsOfRealFieldsFollowTheirDecimals) {
  struct Case {
    std::uint8_t Decimals;
    std::uint16_t Flags;
    Character_Set Refused;
    bool Right_To_Left;
    Character_Set Expected_Refused;
  };
  const Character_Set minus = Make_Character_Set("-");
  const Case cases[] = {
      {.Decimals = 2,
       .Flags = 0,
       .Refused = No_Restriction,
       .Right_To_Left = false,
       .Expected_Refused = No_Restriction},
      {.Decimals = 2,
       .Flags = 4,
       .Refused = minus,
       .Right_To_Left = true,
       .Expected_Refused = minus},
      {.Decimals = 0,
       .Flags = 0,
       .Refused = No_Restriction,
       .Right_To_Left = false,
       .Expected_Refused = Decimal_Point_Set},
      {.Decimals = 0,
       .Flags = 4,
       .Refused = No_Restriction,
       .Right_To_Left = true,
       .Expected_Refused = Decimal_Point_Set},
      {.Decimals = 3,
       .Flags = 0,
       .Refused = No_Restriction,
       .Right_To_Left = true,
       .Expected_Refused = Decimal_Point_Set},
      {.Decimals = 1,
       .Flags = 0,
       .Refused = minus,
       .Right_To_Left = true,
       .Expected_Refused = minus},
  };
  Create_Fields(1);
  Field_Record& field = Field_Of(1);
  Real value = 0;
  // One record serves all the cases, and Right_To_Left and Refused_Chars are not reset between
  // them. The case with 3 decimals and no flags expects the values that the case before it also
  // ended with, so keep the order.
  for (const Case& c : cases) {
    SCOPED_TRACE("decimals " + std::to_string(c.Decimals) + " flags " + std::to_string(c.Flags));
    // The type and decimals are written straight into the record, so no binding applies default
    // rules or a mask before the options are set.
    field.Type = Real_Record{&value, {}};
    field.Decimals = c.Decimals;
    Set_Field_Options(1, c.Flags, No_Restriction, c.Refused);
    EXPECT_EQ(field.Right_To_Left, c.Right_To_Left);
    EXPECT_EQ(field.Refused_Chars, c.Expected_Refused);
  }
}

TEST_F(Field_Definition, OptionsBeforeTheBindingSurviveIt) {
  Create_Fields(1);
  std::int16_t number = 0;
  // Setting options marks the rules as applied, so the binding that follows must not bring in the
  // defaults. Those would turn on May_Be_Empty and Blank_When_Zero, which are expected off below.
  Set_Field_Options(1, 16 | 4, No_Restriction, No_Restriction);
  Bind_Int_Field(1, number, "####", 0, 0);
  const Field_Record& field = Field_Of(1);
  EXPECT_TRUE(field.Advance_When_Full);
  EXPECT_TRUE(field.Right_To_Left);
  EXPECT_FALSE(field.May_Be_Empty);
  EXPECT_FALSE(field.Blank_When_Zero);
  EXPECT_EQ(field.Value_Text, "0");
}

// The links come in the order up, down, left, right, then the column and the row. With 9 fields a
// link from 0 to 9 is stored; a higher one is passed over and the others in the same call still
// count.
TEST_F(Field_Definition, AddFieldStoresPositionAndTheLinksWithinTheTable) {
  Create_Fields(9);
  Add_Field(4, 12, 0, 9, 3, 80, 25);
  const Field_Record& field = Field_Of(4);
  EXPECT_EQ(field.Up_Link, 4) << "a link above the count leaves the link as it was";
  EXPECT_EQ(field.Down_Link, 0);
  EXPECT_EQ(field.Left_Link, 9);
  EXPECT_EQ(field.Right_Link, 3);
  EXPECT_EQ(field.X, 80);
  EXPECT_EQ(field.Y, 25);
  // Now 10 and 255 are too high, so down and left keep the 0 and 9 of the first call, while up and
  // right change.
  Add_Field(4, 1, 10, 255, 2, 1, 1);
  EXPECT_EQ(field.Up_Link, 1);
  EXPECT_EQ(field.Down_Link, 0);
  EXPECT_EQ(field.Left_Link, 9);
  EXPECT_EQ(field.Right_Link, 2);
}

// These settings belong to the active table, so a table without fields is enough.
TEST_F(Field_Definition, TableSettings) {
  Create_Tables(1);
  Set_Form_Colours(1, 2, 3, 4, 5, 6);
  Enable_Esc_Exit(false);
  Enable_Error_Beep(false);
  // A lambda without captures converts to a plain function pointer, which is what the table keeps
  // and what the last check compares.
  static auto hook = [](Field_ID&, Refresh_Code&) {};
  Set_Enter_Hook(hook);
  const Form_Table& table = Active_Form_Table();
  Expect_Colours(table, {.Active_Fg = 1,
                         .Active_Bg = 2,
                         .Inactive_Fg = 3,
                         .Inactive_Bg = 4,
                         .Message_Fg = 5,
                         .Message_Bg = 6});
  EXPECT_FALSE(table.Esc_Exit_Enabled);
  EXPECT_FALSE(table.Error_Beep_Enabled);
  EXPECT_EQ(table.Enter_Hook, static_cast<Field_Hook>(hook));
}

}  // namespace
