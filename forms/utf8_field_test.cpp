// A text field bound to a UTF-8 string on the form object, driven with the test driver: names
// of many scripts typed, shown in their cells and stored; combining marks composed; what a
// field refuses; a text longer than the mask scrolled; and the written rules of text fields on
// it. Expected cells and texts are written out by hand.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <tabrino/form_object.h>
#include <tabrino/test_driver.h>

using namespace tabrino;

namespace {

constexpr int Row = 5, Column = 10;
constexpr Field_Place Place{Column, Row};

// A form of one UTF-8 field (mask of `positions` "*", up to `length` characters) and a byte
// field below it; F10 ends it.
struct One_Field_Form {
  std::string Name;
  std::uint8_t Age = 0;
  std::string Mask = std::string(20, '*');
  std::size_t Length = 0;
  std::optional<Field_Rule> Rules;

  Run_Result Run() {
    Screen_Form form;
    form.Add_Text_Field("name", Place, Name, Mask, Length, Rules);
    form.Add_Byte_Field("age", {Column, Row + 2}, Age, "###", 0, 200);
    return form.Run();
  }
};

struct Typed {
  Run_Outcome Outcome;
  Run_Result Result;
};

Typed Drive(Test_Driver& driver, One_Field_Form& form) {
  Typed typed;
  typed.Outcome = driver.Run([&] { typed.Result = form.Run(); });
  return typed;
}

// The field's cells, read back as UTF-8.
std::string Field_Cells(const Test_Driver& driver, int count) {
  std::string cells;
  for (int i = 0; i < count; ++i) cells += driver.Cell(Column + i, Row).Text;
  return cells;
}

TEST(Utf8_Text_Field, NamesOfManyScriptsTypedShownAndStored) {
  struct Case {
    const char* Typed;
    const char* Stored;
    int Cells;  // characters, one cell each
  };
  const Case cases[] = {
      {"\u0141\u00F3d\u017A", "\u0141\u00F3d\u017A", 4},
      {"Dvo\u0159\u00E1k", "Dvo\u0159\u00E1k", 6},
      {"\u015Eahin", "\u015Eahin", 5},
      {"\u00D8deg\u00E5rd", "\u00D8deg\u00E5rd", 7},
      {"\u20AC 12,50", "\u20AC 12,50", 7},
      {"\u0395\u03BB\u03AD\u03BD\u03B7", "\u0395\u03BB\u03AD\u03BD\u03B7", 5},
      {"\u0416\u0443\u043A\u043E\u0432", "\u0416\u0443\u043A\u043E\u0432", 5},
      {"Caf"
       "e\u0301",
       "Caf\u00E9", 4},                          // e and a combining acute: é
      {"Nguye\u0302\u0303n", "Nguy\u1EC5n", 6},  // two marks, composed one after the other
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Typed);
    Test_Driver driver;
    driver.Type(c.Typed);
    One_Field_Form form;
    Typed typed;
    typed.Outcome = driver.Run([&] {
      Screen_Form screen;
      screen.Add_Text_Field("name", Place, form.Name, form.Mask);
      screen.Run();
    });
    ASSERT_EQ(typed.Outcome.How, Run_Outcome::Script_Ran_Out) << Describe(typed.Outcome);
    EXPECT_EQ(Field_Cells(driver, c.Cells + 1), std::string(c.Stored) + " ");
    EXPECT_EQ(driver.Cursor().Column, Column + c.Cells);
    EXPECT_EQ(driver.Beeps(), 0U);

    Test_Driver stored;
    stored.Type(c.Typed).Press("F10");
    One_Field_Form finished;
    ASSERT_EQ(Drive(stored, finished).Result.How, Run_End::Finish_Key);
    EXPECT_EQ(finished.Name, c.Stored);
  }
}

// Refused with the beep, the field unchanged: a character of two cells, a mark that composes
// with nothing, a control character; code page 437's own field keeps refusing what it lacks.
TEST(Utf8_Text_Field, WhatAFieldRefusesBeepsAndLeavesTheText) {
  struct Case {
    const char* Typed;
    const char* Stored;
    std::size_t Beeps;
  };
  const Case cases[] = {
      {"a\u4E2Db", "ab", 1},                // CJK: two cells
      {"a\U0001F600b", "ab", 1},            // an emoji
      {"x\u0301y", "xy", 1},                // no precomposed x with acute
      {"\u0301a", "a", 1},                  // a mark with nothing before it
      {"a\u200Bb", "ab", 1},                // a zero width space
      {"\u05E9\u05DC", "\u05E9\u05DC", 0},  // Hebrew letters are one cell each
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Typed);
    Test_Driver driver;
    driver.Type(c.Typed).Press("F10");
    One_Field_Form form;
    ASSERT_EQ(Drive(driver, form).Result.How, Run_End::Finish_Key);
    EXPECT_EQ(form.Name, c.Stored);
    EXPECT_EQ(driver.Beeps(), c.Beeps);
  }
}

// The mask's classes: "!" capitals by Unicode's simple mapping, "@" and "#" ASCII only.
TEST(Utf8_Text_Field, MaskCharactersTakeTheirSets) {
  struct Case {
    const char* Mask;
    const char* Typed;
    const char* Stored;
    std::size_t Beeps;
  };
  const Case cases[] = {
      {"!!!!!!", "\u0142\u00F3d\u017A", "\u0141\u00D3D\u0179", 0},
      {"!!!!!!", "\u00DF\u0434\u03B5", "\u00DF\u0414\u0395", 0},  // ß has no one capital
      {"@@@@@@", "ab\u00E9c", "abc", 1},
      {"######", "12\u0663", "12", 1},  // an Arabic-Indic digit is no "#" digit
      {"##-##", "1234", "1234", 0},     // a literal between the positions
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Typed);
    Test_Driver driver;
    driver.Type(c.Typed).Press("F10");
    One_Field_Form form;
    form.Mask = c.Mask;
    ASSERT_EQ(Drive(driver, form).Result.How, Run_End::Finish_Key);
    EXPECT_EQ(form.Name, c.Stored);
    EXPECT_EQ(driver.Beeps(), c.Beeps);
  }
  Test_Driver driver;
  driver.Type("12");
  One_Field_Form form;
  form.Mask = "##-##";
  Drive(driver, form);
  EXPECT_EQ(Field_Cells(driver, 5), "12-  ");
}

std::string Sixty() {
  std::string text;
  for (int i = 0; i < 60; ++i) text += static_cast<char>('a' + i % 26);
  return text;
}

// 60 characters in a field of 20 positions that holds 80: the view follows the cursor, a mark shows
// in the first or last position while more lies that way, and the whole text is stored.
TEST(Utf8_Text_Field, ALongTextScrollsWithTheCursorAndIsStoredWhole) {
  const std::string sixty = Sixty();  // abc...z abc...z abcdefgh
  struct Step {
    std::vector<std::string> Keys;
    std::string Cells;  // the field's 20 cells
    int Cursor_Column;
  };
  // Typed: the cursor after the text on the last position, text before it marked.
  const Step steps[] = {
      {{}, "\u25C4" + sixty.substr(42, 18) + " ", Column + 19},
      {{"Home"}, sixty.substr(0, 19) + "\u25BA", Column},
      {{"Right", "Right"}, sixty.substr(0, 19) + "\u25BA", Column + 2},
      {{"End"}, "\u25C4" + sixty.substr(42, 18) + " ", Column + 19},
      {{"Left"}, "\u25C4" + sixty.substr(42, 18) + " ", Column + 18},
      {{"Home", "Left"}, sixty.substr(0, 19) + "\u25BA", Column},
  };
  std::vector<std::string> keys;
  for (const Step& step : steps) {
    SCOPED_TRACE(testing::Message() << "after " << keys.size() << " keys");
    keys.insert(keys.end(), step.Keys.begin(), step.Keys.end());
    Test_Driver driver;
    driver.Type(sixty).Keys(keys);
    One_Field_Form form;
    form.Length = 80;
    Drive(driver, form);
    EXPECT_EQ(Field_Cells(driver, 20), step.Cells);
    EXPECT_EQ(driver.Cursor().Column, step.Cursor_Column);
    EXPECT_EQ(driver.Beeps(), 0U);
  }
  // Right through the text from Home: the view moves one character at a time, the cursor
  // never under a mark.
  Test_Driver driver;
  driver.Type(sixty).Press("Home");
  for (int i = 0; i < 30; ++i) driver.Press("Right");
  One_Field_Form form;
  form.Length = 80;
  Drive(driver, form);
  EXPECT_EQ(Field_Cells(driver, 20), "\u25C4" + sixty.substr(13, 18) + "\u25BA");
  EXPECT_EQ(driver.Cursor().Column, Column + 18);

  Test_Driver stored;
  stored.Type(sixty).Keys({"Home", "Del"}).Type("Z").Keys({"End", "Backspace"}).Press("F10");
  One_Field_Form whole;
  whole.Length = 80;
  ASSERT_EQ(Drive(stored, whole).Result.How, Run_End::Finish_Key);
  EXPECT_EQ(whole.Name, "Z" + sixty.substr(1, 58));
  // Full at 60: a 61st character does not go in, and the cursor stays on the last one.
  Test_Driver over;
  over.Type(sixty + "!").Press("F10");
  One_Field_Form full;
  full.Length = 60;
  ASSERT_EQ(Drive(over, full).Result.How, Run_End::Finish_Key);
  EXPECT_EQ(full.Name, sixty);
  EXPECT_EQ(over.Beeps(), 1U);
  EXPECT_EQ(Field_Cells(over, 20), "\u25C4" + sixty.substr(41, 19));
}

// The written rules of text fields, on a UTF-8 one.
TEST(Utf8_Text_Field, TheRulesOfTextFields) {
  {  // Erase on first key: the first character replaces the text.
    Test_Driver driver;
    driver.Type("\u017C").Press("F10");
    One_Field_Form form;
    form.Name = "\u0141\u00F3d\u017A";
    form.Rules = Field_Rule::Erase_On_First_Key;
    Drive(driver, form);
    EXPECT_EQ(form.Name, "\u017C");
  }
  {  // A cursor key first: the text is edited, not replaced.
    Test_Driver driver;
    driver.Press("End").Type("\u017C").Press("F10");
    One_Field_Form form;
    form.Name = "\u0141\u00F3d";
    form.Rules = Field_Rule::Erase_On_First_Key;
    Drive(driver, form);
    EXPECT_EQ(form.Name, "\u0141\u00F3d\u017C");
  }
  {  // Advance when full: the last character moves on to the next field.
    Test_Driver driver;
    driver.Type("\u0416\u0443\u043A\u043E\u0432").Type("42").Press("F10");
    One_Field_Form form;
    form.Mask = "*****";
    form.Rules = Field_Rule::Advance_When_Full;
    Drive(driver, form);
    EXPECT_EQ(form.Name, "\u0416\u0443\u043A\u043E\u0432");
    EXPECT_EQ(form.Age, 42);
  }
  {  // Alt-D empties the field.
    Test_Driver driver;
    driver.Press("Alt-D").Press("F10");
    One_Field_Form form;
    form.Name = "\u0395\u03BB\u03AD\u03BD\u03B7";
    Drive(driver, form);
    EXPECT_EQ(form.Name, "");
    EXPECT_EQ(Field_Cells(driver, 5), "     ");
  }
  {  // Esc: what the field holds is not kept.
    Test_Driver driver;
    driver.Type("\u20AC").Press("Esc");
    One_Field_Form form;
    form.Name = "\u015Eahin";
    EXPECT_EQ(Drive(driver, form).Result.How, Run_End::Esc);
    EXPECT_EQ(form.Name, "\u015Eahin");
  }
  {  // Not to be empty: refused with the beep, the cursor stays.
    Test_Driver driver;
    driver.Press("Enter").Type("\u00D8").Press("F10");
    One_Field_Form form;
    form.Rules = Field_Rule::None;
    Drive(driver, form);
    EXPECT_EQ(form.Name, "\u00D8");
    EXPECT_EQ(driver.Beeps(), 1U);
  }
}

// A text the field cannot show whole is kept as it was unless it is edited: passing through the
// field does not turn a wide character into "?".
TEST(Utf8_Text_Field, AnUneditedTextIsStoredAsItWas) {
  Test_Driver driver;
  driver.Keys({"Enter", "F10"});
  One_Field_Form form;
  form.Name = "\u4E2D\u6587 \u0141";
  Drive(driver, form);
  EXPECT_EQ(form.Name, "\u4E2D\u6587 \u0141");
  EXPECT_EQ(Field_Cells(driver, 5), "?? \u0141 ");
}

// The code page 437 fields stay as they are: a character outside the code page is refused.
TEST(Utf8_Text_Field, CodePageFieldsStillRefuseWhatTheyLack) {
  Test_Driver driver;
  driver.Type("a\u20ACb").Press("F10");
  Short_String<20> name;
  Run_Outcome end = driver.Run([&] {
    Screen_Form form;
    form.Add_Text_Field("name", Place, name, Text(std::string(20, '*')));
    form.Run();
  });
  ASSERT_EQ(end.How, Run_Outcome::Returned) << Describe(end);
  EXPECT_EQ(name.View(), "ab");
  EXPECT_EQ(driver.Beeps(), 1U);
}

}  // namespace
