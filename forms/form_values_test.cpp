/*
 * Checks how the engine judges, loads and stores a field's text, and how its error messages look
 * and sound, all on one field of a simulated machine. A test binds the field to a variable or
 * writes its record directly, puts a text in it, then validates, loads or stores it. The answering
 * key is queued beforehand because a message waits for one; during that wait an idle hook copies
 * the screen and cursor into globals, since the box is gone once the call returns. Those globals
 * and the wait counter outlive a test, so the counter must be zeroed before each message that is
 * to be examined.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "forms/form_state.h"
#include "forms/form_test_fixture.h"

namespace {

// What the screen showed while a pop-up waited for its key.
pc::Text_Memory seen_while_waiting;
pc::Cursor_State cursor_while_waiting;
int waits = 0;
void Look_While_Waiting() {
  // Only the first call after a reset takes the picture, but each call counts, so a count above
  // zero also tells that a message waited.
  if (waits++ > 0) return;
  seen_while_waiting = pc::The_Machine().Visible_Memory();
  cursor_while_waiting = pc::The_Machine().Cursor();
}

const std::vector<pc::Sound_Event> One_Beep = {
    {pc::Sound_Event::Tone_On, 750}, {pc::Sound_Event::Wait, 150}, {pc::Sound_Event::Tone_Off, 0}};

// The fixture for single-field tests: field 1 exists but has no type or variable until a test
// gives it one.
class Field_Values : public Form_Engine {
 protected:
  void SetUp() override {
    Form_Engine::SetUp();
    Create_Fields(1);
    Set_Form_Colours(15, 1, 1, 7, 15, 4);  // messages bright white on red
    // The field starts at column 30 of row 5. The cursor columns expected below count from there:
    // after two characters the cursor is at 32.
    Add_Field(1, 1, 1, 1, 1, 30, 5);
    waits = 0;
    // The hook runs while the engine waits for a key, even when one is already queued; without it
    // no message could be observed.
    Idle_Hook = Look_While_Waiting;
  }
  Field_Record& Field() { return Field_Of(1); }

  // Field 1 set up directly, as no binding gives these types.
  void Make_Field(const Field_Type_Record& type, const char* mask) {
    // The mask is assigned before its input positions are counted. The default rules are applied
    // here too, so a test that wants other rules must set them after this call.
    Field_Record& field = Field();
    field.Type = type;
    Apply_Default_Rules(1);
    field.Mask = mask;
    field.Input_Positions = Count_Input_Positions(field.Mask);
  }
  void Make_Real_Field(std::uint8_t decimals, const char* mask, Real min, Real max) {
    // The range record takes its highest value first, the reverse of this helper's parameters.
    Make_Field(Real_Record{&real, Real_Range{max, min}}, mask);
    Field().Decimals = decimals;
    Set_Field_Options(1, 3, No_Restriction, No_Restriction);
  }

  // Validates `text`, answering a message with `key`; returns the status.
  std::uint8_t Validate(const std::string& text, Key_Code key = 'k') {
    // The text goes straight into the record, past the mask and the key handling, so texts that
    // could not be typed can be tried as well.
    Field().Value_Text = Text(text);
    machine.Clear_Sounds();
    waits = 0;
    screen_before = machine.Visible_Memory();
    machine.Push_Key(key);
    // No test expects 99, so a status that validation left unset would fail the comparison.
    std::uint8_t status = 99;
    Validate_Field(1, status);
    return status;
  }
  bool Message_Shown() const { return waits > 0; }
  // The message row of the box as it was shown, between its frame.
  std::string Shown_Message() const {
    // Without a message the picture may still be that of an earlier one, so it is not read.
    if (!Message_Shown()) return "";
    std::string row;
    for (int column = 1; column <= 80; ++column) {
      // Index 10 * 80 is the start of row 11, counted from 1: the middle row of a box that stands
      // on rows 10 to 12.
      row += static_cast<char>(pc::Cell_Char_Cp437(seen_while_waiting[10 * 80 + column - 1].Ch));
    }
    // The outermost frame bars bound the text. With bars at columns 14 and 65, left is 13 and
    // right is 64, which leaves 50 characters.
    std::size_t left = row.find('\xB3');
    std::size_t right = row.rfind('\xB3');
    return row.substr(left + 1, right - left - 1);
  }
  // To be called straight after Validate: it expects the queued key to be unread, then takes it
  // out so that the next case starts with an empty queue.
  void Expect_No_Message() {
    EXPECT_FALSE(Message_Shown());
    EXPECT_EQ(machine.Keys_Left(), 1u) << "no key was read";
    EXPECT_EQ(machine.Visible_Memory(), screen_before);
    machine.Read_Key();
  }

  // Field types hold the addresses of these variables, so they live in the fixture and stay valid
  // for the whole test.
  std::uint8_t byte = 0;
  std::uint16_t word = 0;
  std::int16_t integer = 0;
  std::int32_t long_number = 0;
  Real real = 0;
  Day_Number date = 0;
  bool yes = false;
  Short_String<16> code;
  pc::Text_Memory screen_before;
};

TEST_F(Field_Values, ErrorBeepIs750HertzFor150Milliseconds) {
  Error_Beep();
  EXPECT_EQ(machine.Sounds(), One_Beep);
  machine.Clear_Sounds();
  Enable_Error_Beep(false);
  Error_Beep();
  EXPECT_TRUE(machine.Sounds().empty());
}

TEST_F(Field_Values, EachMessageInItsBoxAtRow10) {
  struct Case {
    std::string Name;
    std::function<Key_Code()> Show;
    std::string Text;
  };
  const Case cases[] = {
      {"invalid number", [] { return Invalid_Number_Message(); },
       " Invalid number - Press any key then make correction! "},
      {"date format", [] { return Date_Format_Message(1); },
       " Error:  Format is MM/DD/YY  - Press a key & correct. "},
      {"date format 6", [] { return Date_Format_Message(6); },
       " Error:  Format is DD/MM/YYYY  - Press a key & correct. "},
      {"range", [] { return Range_Message("1", "100"); },
       " Valid range: 1 to 100 - Press any key & correct. "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    machine.Clear_Sounds();
    // A visible cursor is set for each case, so the start line of 14 found later must come from
    // the message itself.
    machine.Set_Cursor_Lines(6, 7);
    const pc::Text_Memory before = machine.Visible_Memory();
    waits = 0;
    machine.Push_Key('q');
    // A message returns the key that answered it, which lets its caller tell Esc from other keys.
    EXPECT_EQ(c.Show(), 'q');
    EXPECT_EQ(machine.Sounds(), One_Beep);
    // The box of Message_Box(0, 10, ...): centred, framed, the text on row 11.
    const int width = static_cast<int>(c.Text.size()) + 2;
    // The 54 characters of the invalid number message give a width of 56, so its box runs from
    // column 12 to column 67.
    const int x1 = 40 - width / 2, x2 = x1 + width - 1;
    auto cell = [&](int column, int row) {
      return seen_while_waiting[(row - 1) * 80 + column - 1];
    };
    // The corners of a single-line frame in code page 437: upper left, upper right, lower left and
    // lower right.
    EXPECT_EQ(pc::Cell_Char_Cp437(cell(x1, 10).Ch), 0xDA);
    EXPECT_EQ(pc::Cell_Char_Cp437(cell(x2, 10).Ch), 0xBF);
    EXPECT_EQ(pc::Cell_Char_Cp437(cell(x1, 12).Ch), 0xC0);
    EXPECT_EQ(pc::Cell_Char_Cp437(cell(x2, 12).Ch), 0xD9);
    for (int i = 0; i < width - 2; ++i) {
      EXPECT_EQ(pc::Cell_Char_Cp437(cell(x1 + 1 + i, 11).Ch), static_cast<std::uint8_t>(c.Text[i]))
          << i;
    }
    for (int row = 10; row <= 12; ++row) {
      // 0x4F is background 4 in the high half and foreground 15 in the low half, the message
      // colours given in SetUp.
      for (int column = x1; column <= x2; ++column) EXPECT_EQ(cell(column, row).Attr, 0x4F);
    }
    EXPECT_EQ(cursor_while_waiting.Start_Line, 14) << "the cursor is hidden";
    EXPECT_EQ(machine.Visible_Memory(), before) << "the box closes again";
    // Closing the box brings back the cells but not the cursor, which stays hidden.
    EXPECT_EQ(machine.Cursor().Start_Line, 14);
  }
}

TEST_F(Field_Values, ARangeMessageIsCutTo80Characters) {
  machine.Push_Key(' ');
  // The 14 characters before the lowest value and its 90 letters already pass 80, so the cut falls
  // among the letters and nothing after them is shown.
  Range_Message(Text(std::string(90, 'a')), "9");
  std::string row;
  for (int column = 1; column <= 80; ++column) {
    row += static_cast<char>(pc::Cell_Char_Cp437(seen_while_waiting[10 * 80 + column - 1].Ch));
  }
  EXPECT_NE(row.find("Valid range: aaaaaaaaaa"), std::string::npos) << row;
  EXPECT_EQ(row.find('9'), std::string::npos) << "the highest value is cut away";
  EXPECT_EQ(row.find(" to "), std::string::npos);
}

TEST_F(Field_Values, TheRangeMessageBoxSpansColumns14To65) {
  Bind_Byte_Field(1, byte, "###", 1, 100);
  EXPECT_EQ(Validate("0"), 1);
  EXPECT_EQ(Shown_Message(), " Valid range: 1 to 100 - Press any key & correct. ");
  // Index 9 * 80 + 13 is column 14 of row 10 and 11 * 80 + 64 is column 65 of row 12, opposite
  // corners of the box; column 13 beside it must keep the screen's own attribute.
  EXPECT_EQ(pc::Cell_Char_Cp437(seen_while_waiting[9 * 80 + 13].Ch), 0xDA);
  EXPECT_EQ(pc::Cell_Char_Cp437(seen_while_waiting[11 * 80 + 64].Ch), 0xD9);
  EXPECT_EQ(seen_while_waiting[9 * 80 + 12].Attr, machine.Cell_At(13, 10).Attr);
  EXPECT_EQ(machine.Sounds(), One_Beep);
  EXPECT_EQ(Field().Value_Text, "0");
}

TEST_F(Field_Values, EscAtAMessageRestoresTheVariablesTextAndPlacesTheCursor) {
  byte = 42;
  Bind_Byte_Field(1, byte, "###", 1, 100);
  // Status 2 reports Esc, where another key gives 1. The refused "0" is replaced by the variable's
  // 42, and the cursor goes behind its two characters: column 30 + 2, position 3.
  EXPECT_EQ(Validate("0", keys::Esc), 2);
  EXPECT_EQ(Field().Value_Text, "42");
  EXPECT_EQ(Field().Cursor_X, 32);
  EXPECT_EQ(Field().Cursor_Index, 3);
  EXPECT_EQ(byte, 42);

  date = Date_Text_To_Day("03/15/91", 1);
  Bind_Date_Field(1, date, 1, "", 0, Date_Text_To_Day("12/31/91", 1));
  // Month 13 brings up the format message. The restored text is the bare digits, without the
  // mask's slashes; the eight cells of MM/DD/YY from column 30 end at 37.
  EXPECT_EQ(Validate("133191", keys::Esc), 2);
  EXPECT_EQ(Field().Value_Text, "031591");
  EXPECT_EQ(Field().Cursor_X, 37) << "a full field: the last cell of its mask";
}

// One text and what validating it should give. The beep is listed apart from the message because a
// text or yes/no field refuses with the beep alone.
struct Check_Case {
  std::string Name;
  std::string Text;
  std::uint8_t Status;
  std::string Message;  // empty: none
  bool Beep;
};

class Field_Checks : public Field_Values {
 protected:
  void Run(const std::vector<Check_Case>& cases) {
    for (const Check_Case& c : cases) {
      SCOPED_TRACE(c.Name + " '" + c.Text + "'");
      // Marks away from the field's cells, so that any placing of the cursor by validation would
      // show.
      Field().Cursor_X = 77;
      Field().Cursor_Index = 7;
      EXPECT_EQ(Validate(c.Text), c.Status);
      EXPECT_EQ(Field().Cursor_X, 77) << "the cursor stays where the user left it";
      EXPECT_EQ(Field().Cursor_Index, 7);
      EXPECT_EQ(Field().Value_Text.Str(), c.Text) << "the text stays as typed";
      EXPECT_EQ(machine.Sounds(), c.Beep ? One_Beep : std::vector<pc::Sound_Event>{});
      if (c.Message.empty()) {
        Expect_No_Message();
      } else {
        EXPECT_EQ(Shown_Message(), c.Message);
        // The message must have used up the one queued key.
        EXPECT_EQ(machine.Keys_Left(), 0u);
      }
    }
  }
  const std::string Invalid = " Invalid number - Press any key then make correction! ";
  const std::string Date_Format_1 = " Error:  Format is MM/DD/YY  - Press a key & correct. ";
};

TEST_F(Field_Checks, IntegerTexts) {
  Bind_Int_Field(1, integer, "######", -50, 9999);
  Field().May_Be_Empty = false;
  // Numbers are read more widely than the 16-bit variable holds: 70000 is still a number and fails
  // on the range, while 2147483648, one past the 32-bit maximum, is no number at all. "$1F" is
  // read as 31.
  Run({
      {"letter", "12a", 1, Invalid, true},
      {"inner blank", "1 2", 1, Invalid, true},
      {"leading blank", " 12", 0, "", false},
      {"trailing blank", "12 ", 1, Invalid, true},
      {"point", "1.5", 1, Invalid, true},
      {"empty", "", 1, Invalid, true},
      {"hexadecimal", "$1F", 0, "", false},
      {"below", "-51", 1, " Valid range: -50 to 9999 - Press any key & correct. ", true},
      {"lowest", "-50", 0, "", false},
      {"above", "10000", 1, " Valid range: -50 to 9999 - Press any key & correct. ", true},
      {"far above", "70000", 1, " Valid range: -50 to 9999 - Press any key & correct. ", true},
      {"too large", "2147483648", 1, Invalid, true},
  });
}

TEST_F(Field_Checks, ByteWordAndLongRanges) {
  // A range of 0 to 0 stands for the type's whole range, as the message's 0 to 255 shows.
  Bind_Byte_Field(1, byte, "###", 0, 0);
  Run({{"byte 300", "300", 1, " Valid range: 0 to 255 - Press any key & correct. ", true},
       {"byte -1", "-1", 1, " Valid range: 0 to 255 - Press any key & correct. ", true},
       {"byte 255", "255", 0, "", false}});
  Make_Field(Word_Record{&word, Word_Range{}}, "#####");
  Run({{"word 65535", "65535", 0, "", false},
       {"word 65536", "65536", 1, " Valid range: 0 to 65535 - Press any key & correct. ", true}});
  // Highest value first: this range is -10 to 10.
  Make_Field(Long_Record{&long_number, Long_Range{10, -10}}, "###########");
  Run({{"long -11", "-11", 1, " Valid range: -10 to 10 - Press any key & correct. ", true},
       {"long 10", "10", 0, "", false}});
  Make_Field(Long_Record{&long_number, Long_Range{}}, "###########");
  Run({{"long lowest", "-2147483647", 0, "", false}});
}

TEST_F(Field_Checks, EmptyTexts) {
  Short_String<30> line;
  Bind_Text_Field(1, line, "****");
  Field().May_Be_Empty = false;
  Run({{"text", "", 1, "", true}, {"text", "a", 0, "", false}});
  Bind_Date_Field(1, date, 1, "", 0, 0);
  Run({{"date", "", 1, Date_Format_1, true}});
  Field().May_Be_Empty = true;
  Run({{"date may be empty", "", 0, "", false}});
  Bind_Int_Field(1, integer, "", 1, 5);  // the range would refuse 0
  Run({{"integer may be empty", "", 0, "", false}});
  Make_Field(Yes_No_Record{&yes}, "&");
  // Set after Make_Field, whose default rules leave a yes/no field required.
  Field().May_Be_Empty = true;
  Run({{"yes/no may be empty", "", 0, "", false}});
}

TEST_F(Field_Checks, YesNoTexts) {
  Make_Field(Yes_No_Record{&yes}, "&");
  EXPECT_FALSE(Field().May_Be_Empty);
  // Letter case counts: "Y" passes and "y" does not.
  Run({{"small y", "y", 1, "", true},
       {"empty", "", 1, "", true},
       {"Y", "Y", 0, "", false},
       {"N", "N", 0, "", false},
       {"Yes", "Yes", 0, "", false},
       {"x", "x", 1, "", true}});
}

TEST_F(Field_Checks, DateTexts) {
  const Day_Number end_of_1990 = Date_Text_To_Day("12/31/90", 1);
  // A lowest day of 0 sets no lower limit and appears in the message as a date without digits.
  Bind_Date_Field(1, date, 1, "", 0, end_of_1990);
  Run({{"month 13", "133191", 1, Date_Format_1, true},
       {"after the highest", "123191", 1,
        " Valid range:   /  /   to 12/31/90 - Press any key & correct. ", true},
       {"the highest", "123190", 0, "", false}});
  // Limits are day numbers, so the layout they were read in does not matter: 01/02/91, month
  // first, is 2 January and appears as 02/01/1991. A highest of 0 lets the range run to
  // 06/06/2079.
  Bind_Date_Field(1, date, 6, "", Date_Text_To_Day("01/02/91", 1), 0);
  Run({{"before the lowest", "01011991", 1,
        " Valid range: 02/01/1991 to 06/06/2079 - Press any key & correct. ", true},
       {"format 6", "02011991", 0, "", false},
       {"no such day", "31021991", 1, " Error:  Format is DD/MM/YYYY  - Press a key & correct. ",
        true}});
}

TEST_F(Field_Checks, RealTexts) {
  Make_Real_Field(2, "######", 0, 100);
  Run({{"two decimals", "12.5", 0, "", false},
       {"above", "150", 1, " Valid range: 0 to 100 - Press any key & correct. ", true},
       {"letter", "1x", 1, Invalid, true},
       {"inner blank is a fill character", "1 2", 0, "", false}});
  // With three decimals the text carries no point and its last three digits are the fraction:
  // "12500" is 12.500, and "100001" is 100.001, just above the limit.
  Make_Real_Field(3, "###.###", -1, 100);
  EXPECT_TRUE(Field().Right_To_Left);
  Run({{"three decimals", "12500", 0, "", false},
       {"above", "100001", 1, " Valid range: -1.000 to 100.000 - Press any key & correct. ",
        true}});
  Make_Real_Field(2, "#,###.##", 0, 10000);
  Run({{"comma", "1234.5", 1, Invalid, true}, {"comma, short", "1", 1, Invalid, true}});
}

// Switching the beep off silences both kinds of message but still shows them and still refuses the
// text.
TEST_F(Field_Values, MessagesWithoutTheBeepWhenItIsOff) {
  Enable_Error_Beep(false);
  Bind_Int_Field(1, integer, "####", 0, 10);
  EXPECT_EQ(Validate("x"), 1);
  EXPECT_TRUE(machine.Sounds().empty());
  EXPECT_EQ(Shown_Message(), " Invalid number - Press any key then make correction! ");
  EXPECT_EQ(Validate("11"), 1);
  EXPECT_TRUE(machine.Sounds().empty());
  EXPECT_EQ(Shown_Message(), " Valid range: 0 to 10 - Press any key & correct. ");
}

TEST_F(Field_Values, LoadedTexts) {
  struct Case {
    std::int16_t Value;
    bool Blank_When_Zero;
    std::string Expected;
  };
  Bind_Int_Field(1, integer, "######", 0, 0);
  for (const Case& c : {Case{0, true, ""}, Case{0, false, "0"}, Case{-32768, true, "-32768"}}) {
    integer = c.Value;
    Field().Blank_When_Zero = c.Blank_When_Zero;
    EXPECT_EQ(Load_Field_Text(1).Str(), c.Expected) << c.Value;
  }

  struct Real_Case {
    Real Value;
    std::uint8_t Decimals;
    bool Blank_When_Zero;
    std::string Expected;
  };
  // With two decimals the text has its own point and no padding (12.5, 3). The other counts give
  // digits alone: 12.5 with three is "12500", -3.5 with one is "-35", and 12.5 with none rounds to
  // "13". Zero with three decimals is "0000", one digit before the implied point and three after.
  for (Real_Case c :
       {Real_Case{12.5, 2, true, "12.5"}, Real_Case{12.5, 3, true, "12500"},
        Real_Case{12.5, 0, true, "13"}, Real_Case{-3.5, 1, true, "-35"}, Real_Case{0, 2, true, ""},
        Real_Case{0, 2, false, "0"}, Real_Case{0, 3, false, "0000"}, Real_Case{3, 2, false, "3"}}) {
    SCOPED_TRACE(std::to_string(static_cast<double>(c.Value)) + " with " +
                 std::to_string(c.Decimals));
    Make_Field(Real_Record{&real, Real_Range{}}, "");
    // Decimals and blanking follow Make_Field because it applies the default rules again in each
    // round.
    Field().Decimals = c.Decimals;
    Field().Blank_When_Zero = c.Blank_When_Zero;
    real = c.Value;
    EXPECT_EQ(Load_Field_Text(1).Str(), c.Expected);
  }

  Make_Field(Byte_Record{&byte, Byte_Range{}}, "");
  byte = 255;
  EXPECT_EQ(Load_Field_Text(1), "255");
  Make_Field(Word_Record{&word, Word_Range{}}, "");
  word = 65535;
  EXPECT_EQ(Load_Field_Text(1), "65535");
  Make_Field(Long_Record{&long_number, Long_Range{}}, "");
  // Written as a subtraction because 2147483648 does not fit a 32-bit int, so negating it would
  // not be an int expression.
  long_number = -2147483647 - 1;
  EXPECT_EQ(Load_Field_Text(1), "-2147483648");
  Make_Field(Yes_No_Record{&yes}, "&");
  yes = true;
  EXPECT_EQ(Load_Field_Text(1), "Y");
  yes = false;
  EXPECT_EQ(Load_Field_Text(1), "N");
  Bind_Date_Field(1, date, 2, "", 0, 0);
  Field().Blank_When_Zero = false;
  date = 0;
  EXPECT_EQ(Load_Field_Text(1), "") << "day 0 has no digits";
  // Read with a two-digit year, loaded with four: the day number carries no layout, the field's
  // own layout 2 shapes the text.
  date = Date_Text_To_Day("12/25/91", 1);
  EXPECT_EQ(Load_Field_Text(1), "12251991");
  code = "A-1";
  Bind_Text_Field(1, code, "!!!!");
  EXPECT_EQ(Load_Field_Text(1), "A-1");
}

TEST_F(Field_Values, LoadPlacesTheCursorForTheTextOfTheMoment) {
  integer = 9999;
  Bind_Int_Field(1, integer, "####", 0, 0);
  Field().Value_Text = "1";
  EXPECT_EQ(Load_Field_Text(1), "9999");
  // The cursor follows the "1" the field held at the call, not the longer text being loaded:
  // column 30 + 1, position 2.
  EXPECT_EQ(Field().Cursor_X, 31);
  EXPECT_EQ(Field().Cursor_Index, 2);
}

TEST_F(Field_Values, AnUnboundFieldLoadsTheEmptyTextAndStoresNothing) {
  Field().Value_Text = "123";
  EXPECT_EQ(Load_Field_Text(1), "");
  Store_Field(1);
  // Types without their variable.
  for (const Field_Type_Record& type :
       {Field_Type_Record{Int_Record{}}, Field_Type_Record{Text_Record{}},
        Field_Type_Record{Real_Record{}}, Field_Type_Record{Date_Record{}},
        Field_Type_Record{Choice_Record{}}}) {
    // A type whose variable pointer is unset must act like no type at all: an empty text on
    // loading, no write on storing.
    Field().Type = type;
    EXPECT_EQ(Load_Field_Text(1), "");
    Store_Field(1);
  }
  Field().Type = std::monostate{};
  std::uint8_t status = 9;
  Validate_Field(1, status);
  EXPECT_EQ(status, 0) << "a field of no type accepts its text";
  // One field was created, so 0 and 2 lie just outside the valid IDs; loading gives an empty text
  // and storing does nothing.
  EXPECT_EQ(Load_Field_Text(0), "");
  EXPECT_EQ(Load_Field_Text(2), "");
  Store_Field(2);
}

TEST_F(Field_Values, StoredValuesOfEveryType) {
  Bind_Byte_Field(1, byte, "###", 0, 0);
  // Storing does not check the range, so a value too large wraps: 300 - 256 is 44, and 40000 in
  // the 16-bit integer below becomes 40000 - 65536 = -25536. An empty text stores 0.
  Field().Value_Text = "300";
  Store_Field(1);
  EXPECT_EQ(byte, 44) << "the low 8 bits";
  Field().Value_Text = "";
  Store_Field(1);
  EXPECT_EQ(byte, 0);

  Make_Field(Word_Record{&word, Word_Range{}}, "#####");
  Field().Value_Text = "65535";
  Store_Field(1);
  EXPECT_EQ(word, 65535);

  Bind_Int_Field(1, integer, "", 0, 0);
  Field().Value_Text = "-42";
  Store_Field(1);
  EXPECT_EQ(integer, -42);
  Field().Value_Text = "40000";
  Store_Field(1);
  EXPECT_EQ(integer, -25536);

  Make_Field(Long_Record{&long_number, Long_Range{}}, "");
  Field().Value_Text = "2147483647";
  Store_Field(1);
  EXPECT_EQ(long_number, 2147483647);

  Make_Real_Field(2, "######", 0, 100);
  Field().Value_Text = "12.345";
  Store_Field(1);
  // The expected value is converted from text as well, so both sides carry the same binary
  // rounding of 12.34.
  EXPECT_EQ(real, Text_To_Real("12.34"));
  Make_Real_Field(3, "###.###", 0, 100);
  Field().Value_Text = "12500";
  Store_Field(1);
  EXPECT_EQ(real, Real{12.5});
  Field().Value_Text = "";
  Store_Field(1);
  EXPECT_EQ(real, 0);

  Bind_Date_Field(1, date, 1, "", 0, 0);
  Field().Value_Text = "122591";
  Store_Field(1);
  EXPECT_EQ(date, Date_Text_To_Day("12/25/91", 1));
  Field().Value_Text = "";
  Store_Field(1);
  EXPECT_EQ(date, 0);

  Make_Field(Yes_No_Record{&yes}, "&");
  for (const char* text : {"Y", "N", "y", "", "YY"}) {
    // From the third text on, the flip makes the variable true before the store, so a store that
    // left it alone would be noticed.
    yes = !yes;
    Field().Value_Text = text;
    Store_Field(1);
    EXPECT_EQ(yes, std::string(text) == "Y") << text;
  }
}

TEST_F(Field_Values, ABoundTextReceivesAtMostItsCapacity) {
  Short_String<30> line;
  Bind_Text_Field(1, code, Repeat_Char(16, '!'));
  // Longer than the variable's 16 characters; the surplus is dropped. The letters stay small under
  // a "!" mask, as storing does not apply the mask's upper-casing.
  Field().Value_Text = Text(std::string(40, 'c'));
  Store_Field(1);
  EXPECT_EQ(code.Str(), std::string(16, 'c'));
  Bind_Text_Field(1, line, Repeat_Char(30, '*'));
  Field().Value_Text = Text(std::string(80, 'l'));
  Store_Field(1);
  EXPECT_EQ(line.Str(), std::string(30, 'l'));
  // An empty text must clear the variable, not leave the 30 letters of the store before.
  Field().Value_Text = "";
  Store_Field(1);
  EXPECT_TRUE(line.Empty());
}

}  // namespace
