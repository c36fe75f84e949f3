// The word, long, real and yes/no bindings: their default masks and ranges, the texts they load,
// the messages a user gets for a value outside the range, what typing stores, and the real
// field's entry from the right.

#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "forms/form_state.h"
#include "forms/form_test_fixture.h"

namespace {

// Binds numeric, real and yes/no variables to form fields on a simulated machine and compares the
// field's record, its cells, the messages, the sounds and the stored value with tables of expected
// cases. The fixture gives a test one field at a fixed place. Cases bind a variable of the fixture
// to it, then validate a text directly or queue keys and run the form. Keys must be queued before
// the call that reads them. A hook called during key waits copies what is on the screen into a
// global list, which has to be emptied before each case that reads it.
constexpr std::uint8_t Field_X = 20;
constexpr std::uint8_t Field_Y = 5;
constexpr std::size_t Beep_Events = 3;  // tone on, wait, tone off

constexpr std::uint16_t Empty_Or_Blank = May_Be_Empty_Flag | Blank_When_Zero_Flag;
// The two sets differ in what happens to the text already loaded. With Empty_Or_Blank typed keys
// are added to it, so 42 and then 0 gives 420; with Erasing the first key replaces it, so a case's
// keys are the whole new text.
constexpr std::uint16_t Erasing = Empty_Or_Blank | Erase_On_First_Key_Flag;

// The blanks at both ends belong to the expected text, because Note_Message keeps everything
// between the box's borders.
const std::string Invalid = " Invalid number - Press any key then make correction! ";
// The bounds come in as text, not numbers, because their form depends on the field: 99.5 is
// written 99.500 in a field of three decimals, while 0.5 stays 0.5 in one of two.
std::string Range_Text(const std::string& lowest, const std::string& highest) {
  return " Valid range: " + lowest + " to " + highest + " - Press any key & correct. ";
}

// The texts of the message boxes shown, in order, as the user saw them on row 11.
std::vector<std::string> messages_seen;
// Takes the text between the first and the last vertical border on the row, and returns early when
// there is no box or just one border. The hook can run many times while one message waits for its
// key, so a text equal to the last one noted is dropped. Two identical messages in a row therefore
// count as one unless the list is cleared between them.
void Note_Message() {
  const std::string row = Cell_Chars(pc::The_Machine(), 11, 1, 80);
  const std::size_t left = row.find('\xB3');
  const std::size_t right = row.rfind('\xB3');
  if (left == std::string::npos || right == left) return;
  const std::string text = row.substr(left + 1, right - left - 1);
  if (messages_seen.empty() || messages_seen.back() != text) messages_seen.push_back(text);
}

// Holds the variables the fields edit, as well as the helpers. A record keeps the address of its
// variable, so the variable has to live as long as the binding; as members they outlast each
// case's lambda and can be checked after the form has ended.
class Bindings : public Form_Engine {
 public:  // the tables of cases bind through a reference to the fixture
  void SetUp() override {
    Form_Engine::SetUp();
    Create_Fields(1);
    Add_Field(1, 1, 1, 1, 1, Field_X, Field_Y);
    messages_seen.clear();
    Idle_Hook = Note_Message;
  }

  // Looks the record up at each call, since tests dispose of the field table and build it again; a
  // reference kept across that could point into the old table.
  Field_Record& Field() { return Field_Of(1); }
  // The field's cells on the screen.
  std::string Shown() {
    // The width comes from the mask now bound, so the result includes padding: a mask of five
    // characters reads columns 20 to 24. The field must have been drawn first, or the cells are
    // those of an earlier state.
    return Row_Chars(Field_Y, Field_X, Field_X + static_cast<int>(Field().Mask.Length()) - 1);
  }
  // Whole beeps only: three sound events give 1, and an unfinished group of one or two is rounded
  // away.
  std::size_t Beeps() const { return machine.Sounds().size() / Beep_Events; }

  // Types `keys` into field 1 and ends the form with F10.
  void Type_And_Finish(const std::string& keys) {
    machine.Push_Text(keys);
    machine.Push_Extended(scan::F10);
    Run_Form(1);
  }
  // Validates `text`, closing a message with `key`; gives the status.
  std::uint8_t Validate(const std::string& text, Key_Code key = 'k') {
    // Sets the text directly, without going through typing, so it can hold what the keyboard entry
    // would have dropped or changed.
    Field().Value_Text = Text(text);
    messages_seen.clear();
    machine.Clear_Sounds();
    // One key is queued whether or not a message will appear. When none does, the key is still
    // there afterwards and the caller has to read it, or it would be left over for the next case.
    machine.Push_Key(key);
    // 99 is neither of the statuses the tests expect, 0 for accepted and 1 for refused, so a
    // validation that never sets the status shows up as a mismatch.
    std::uint8_t status = 99;
    Validate_Field(1, status);
    return status;
  }

  void Bind_Real(std::uint8_t decimals, const char* mask = "", Real min = 0, Real max = 0,
                 std::uint16_t flags = Empty_Or_Blank) {
    // Min and max both 0, the defaults, ask for the whole range of a real. The options are set
    // after the binding, so these flags are the ones in force when the case runs.
    Bind_Real_Field(1, Real_Number, decimals, mask, min, max);
    Set_Field_Options(1, flags, No_Restriction, No_Restriction);
  }

  std::uint16_t Word = 0;
  std::int32_t Long_Number = 0;
  Real Real_Number = 0;
  bool Yes = false;
};

// --- Types, default masks and what they show.

TEST_F(Bindings, EachBindingGivesItsTypeAndADefaultMaskForItsWidestText) {
  struct Case {
    std::string Name;
    std::function<void(Bindings&)> Bind;
    std::uint8_t Type;
    std::string Mask;
    // As wide as the mask, blanks included: the highest long has ten digits in a mask of eleven,
    // which keeps a place for the minus sign, so one blank follows it.
    std::string Shown;
  };
  // The default masks of the reals leave room for a minus sign and twelve digits. With one decimal
  // that is 12 places, the point and 1 place, 14 cells, just filled by -99999999999.9. With two
  // decimals the mask is 14 plain places, because the point is typed as part of the text. Fifteen
  // decimals get the same mask as eleven.
  const Case cases[] = {
      {"word",
       [](Bindings& t) {
         t.Word = 65535;
         Bind_Word_Field(1, t.Word, "", 0, 0);
       },
       Word_Type, "#####", "65535"},
      {"lowest long",
       [](Bindings& t) {
         // Written as a subtraction because 2147483648 does not fit a 32-bit int, so the lowest
         // value cannot be spelled as one negated int literal.
         t.Long_Number = -2147483647 - 1;
         Bind_Long_Field(1, t.Long_Number, "", 0, 0);
       },
       Long_Type, "###########", "-2147483648"},
      {"highest long",
       [](Bindings& t) {
         t.Long_Number = 2147483647;
         Bind_Long_Field(1, t.Long_Number, "", 0, 0);
       },
       Long_Type, "###########", "2147483647 "},
      {"word with its own mask",
       [](Bindings& t) {
         t.Word = 7;
         Bind_Word_Field(1, t.Word, "##", 0, 0);
       },
       Word_Type, "##", "7 "},
      {"yes",
       [](Bindings& t) {
         t.Yes = true;
         Bind_Yes_No_Field(1, t.Yes, "");
       },
       Yes_No_Type, "&", "Y"},
      {"real, no decimals",
       [](Bindings& t) {
         t.Real_Number = -999999999999.0L;
         t.Bind_Real(0);
       },
       Real_Type, "#############", "-999999999999"},
      {"real, one decimal",
       [](Bindings& t) {
         t.Real_Number = -99999999999.9L;
         t.Bind_Real(1);
       },
       Real_Type, "############.#", "-99999999999.9"},
      {"real, two decimals typed with their point",
       [](Bindings& t) {
         t.Real_Number = -9999999999.99L;
         t.Bind_Real(2);
       },
       Real_Type, "##############", "-9999999999.99"},
      {"real, three decimals",
       [](Bindings& t) {
         t.Real_Number = -999999999.999L;
         t.Bind_Real(3);
       },
       Real_Type, "##########.###", "-999999999.999"},
      {"real, eleven decimals",
       [](Bindings& t) {
         t.Real_Number = -9.99999999999L;
         t.Bind_Real(11);
       },
       Real_Type, "##.###########", "-9.99999999999"},
      {"real, more decimals than a real's text has",
       [](Bindings& t) {
         t.Real_Number = 0.5L;
         t.Bind_Real(15);
       },
       Real_Type, "##.###########", " 0.50000000000"},
      {"real with its own mask",
       [](Bindings& t) {
         t.Real_Number = 2.5L;
         t.Bind_Real(3, "#.###");
       },
       Real_Type, "#.###", "2.500"},
  };
  // Each case binds the same field again, so a binding has to replace the type and mask left by
  // the one before. Drawing comes before Shown, which reads the screen and not the record.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    c.Bind(*this);
    Show_All_Fields();
    EXPECT_EQ(Field().Field_Type(), c.Type);
    EXPECT_EQ(Field().Mask.Str(), c.Mask);
    EXPECT_EQ(Field().Input_Positions, Count_Input_Positions(Field().Mask));
    EXPECT_EQ(Shown(), c.Shown);
  }
  // These two checks look at what the last case left behind, a real with three decimals. A case
  // added after it with another type or another number of decimals would break them.
  EXPECT_EQ(std::get<Real_Record>(Field().Type).Variable, &Real_Number);
  EXPECT_EQ(Field().Decimals, 3);
}

TEST_F(Bindings, AYesNoFieldIsNeverMayBeEmptyAndHasNoRange) {
  // The default rules are set before the first binding because that is when a field takes them.
  // The yes/no binding uses them up without becoming may-be-empty, and the word binding that
  // follows no longer receives them.
  Set_Default_Rules(May_Be_Empty_Flag);
  Bind_Yes_No_Field(1, Yes, "");
  EXPECT_FALSE(Field().May_Be_Empty);
  EXPECT_TRUE(std::holds_alternative<Yes_No_Record>(Field().Type));  // a record with no range
  Bind_Word_Field(1, Word, "", 0, 0);
  EXPECT_FALSE(Field().May_Be_Empty) << "the rules were applied once, at the first binding";
}

// --- Ranges.

TEST_F(Bindings, RangesFromMinAndMaxWithBothZeroTheTypesWholeRange) {
  struct Word_Case {
    std::uint16_t Min, Max, Expected_Min, Expected_Max;
  };
  // Covers the ways a maximum can be given. 0 and 0 is the whole type; 100 and 0 has no upper
  // limit, so it becomes 65535; 10 and 5 is the wrong way round and also ends at 65535; 7 and 7 is
  // kept as a range of one value.
  for (Word_Case c :
       {Word_Case{0, 0, 0, 65535}, Word_Case{0, 9999, 0, 9999}, Word_Case{100, 0, 100, 65535},
        Word_Case{10, 5, 10, 65535}, Word_Case{7, 7, 7, 7}, Word_Case{0, 65535, 0, 65535}}) {
    SCOPED_TRACE("word " + std::to_string(c.Min) + " to " + std::to_string(c.Max));
    Bind_Word_Field(1, Word, "", c.Min, c.Max);
    const Word_Range range = std::get<Word_Record>(Field().Type).Range;
    EXPECT_EQ(range.Word_Min, c.Expected_Min);
    EXPECT_EQ(range.Word_Max, c.Expected_Max);
  }

  constexpr std::int32_t Lowest = -2147483647 - 1, Highest = 2147483647;
  struct Long_Case {
    std::int32_t Min, Max, Expected_Min, Expected_Max;
  };
  // Signed types add one case: with -5 and 0 the zero still means no upper limit, although it is
  // above the minimum, so the range runs to 2147483647. Two negative bounds in order, -90000 and
  // -20000, are kept as they are.
  for (Long_Case c : {Long_Case{0, 0, Lowest, Highest}, Long_Case{0, 100000, 0, 100000},
                      Long_Case{-5, 0, -5, Highest}, Long_Case{10, 5, 10, Highest},
                      Long_Case{-90000, -20000, -90000, -20000}, Long_Case{-3, -7, -3, Highest}}) {
    SCOPED_TRACE("long " + std::to_string(c.Min) + " to " + std::to_string(c.Max));
    Bind_Long_Field(1, Long_Number, "", c.Min, c.Max);
    const Long_Range range = std::get<Long_Record>(Field().Type).Range;
    EXPECT_EQ(range.Long_Min, c.Expected_Min);
    EXPECT_EQ(range.Long_Max, c.Expected_Max);
  }

  using Limits = std::numeric_limits<Real>;
  struct Real_Case {
    Real Min, Max, Expected_Min, Expected_Max;
  };
  // The lower end is lowest(), not min(), which for a floating type is the smallest positive
  // normal value. The fractions used are sums of powers of two, so they are held exactly and can
  // be compared with ==.
  for (Real_Case c :
       {Real_Case{0, 0, Limits::lowest(), Limits::max()}, Real_Case{0, 99.5L, 0, 99.5L},
        Real_Case{-5, 0, -5, Limits::max()}, Real_Case{10, 5, 10, Limits::max()},
        Real_Case{-2.5L, -1.25L, -2.5L, -1.25L}, Real_Case{0.5L, 0, 0.5L, Limits::max()}}) {
    SCOPED_TRACE("real " + std::to_string(static_cast<double>(c.Min)) + " to " +
                 std::to_string(static_cast<double>(c.Max)));
    Bind_Real_Field(1, Real_Number, 2, "", c.Min, c.Max);
    const Real_Range range = std::get<Real_Record>(Field().Type).Range;
    EXPECT_EQ(range.Real_Min, c.Expected_Min);
    EXPECT_EQ(range.Real_Max, c.Expected_Max);
  }
}

TEST_F(Bindings, TextsOutsideTheRangeGetTheRangeMessage) {
  struct Case {
    std::string Name;
    std::function<void(Bindings&)> Bind;
    std::string Text;
    std::uint8_t Status;
    std::string Message;  // empty: none
  };
  auto word_1_to_100 = [](Bindings& t) { Bind_Word_Field(1, t.Word, "", 1, 100); };
  auto whole_word = [](Bindings& t) { Bind_Word_Field(1, t.Word, "", 0, 0); };
  auto long_thousand = [](Bindings& t) { Bind_Long_Field(1, t.Long_Number, "", -1000, 1000); };
  auto whole_long = [](Bindings& t) { Bind_Long_Field(1, t.Long_Number, "", 0, 0); };
  auto long_from_500 = [](Bindings& t) { Bind_Long_Field(1, t.Long_Number, "", 500, 0); };
  auto real_0_to_100 = [](Bindings& t) { t.Bind_Real(2, "", 0, 100); };
  auto real_halves = [](Bindings& t) { t.Bind_Real(2, "", 0.5L, 99.75L); };
  // With three decimals the point belongs to the mask and is missing from the text, so the cases
  // below write thousandths: 99500 is 99.5 and passes, 99501 is 99.501 and is refused.
  auto real_thousandths = [](Bindings& t) { t.Bind_Real(3, "", -1, 99.5L); };
  auto real_whole = [](Bindings& t) { t.Bind_Real(0, "", 10, 20); };
  // Two messages are told apart. A text that reads as a number but lies outside the bounds gets
  // the range message, as 65536 does for a word. A text that cannot be read gets the invalid one:
  // a letter, or for a long a magnitude above 2147483647, with or without a minus sign.
  const Case cases[] = {
      {"word below", word_1_to_100, "0", 1, Range_Text("1", "100")},
      {"word above", word_1_to_100, "101", 1, Range_Text("1", "100")},
      {"word highest", word_1_to_100, "100", 0, ""},
      {"whole word, widest", whole_word, "65535", 0, ""},
      {"whole word, one more", whole_word, "65536", 1, Range_Text("0", "65535")},
      {"whole word, negative", whole_word, "-1", 1, Range_Text("0", "65535")},
      {"word, letter", whole_word, "6x", 1, Invalid},
      {"long below", long_thousand, "-1001", 1, Range_Text("-1000", "1000")},
      {"long lowest", long_thousand, "-1000", 0, ""},
      {"long from 500", long_from_500, "499", 1, Range_Text("500", "2147483647")},
      {"whole long, highest", whole_long, "2147483647", 0, ""},
      {"whole long, lowest readable", whole_long, "-2147483647", 0, ""},
      {"whole long, magnitude too large", whole_long, "2147483648", 1, Invalid},
      {"whole long, smallest value written out", whole_long, "-2147483648", 1, Invalid},
      {"real above", real_0_to_100, "100.01", 1, Range_Text("0", "100")},
      {"real highest", real_0_to_100, "100", 0, ""},
      {"real below its halves", real_halves, "0.25", 1, Range_Text("0.5", "99.75")},
      {"real, three decimals above", real_thousandths, "99501", 1, Range_Text("-1.000", "99.500")},
      {"real, three decimals highest", real_thousandths, "99500", 0, ""},
      {"real, three decimals below", real_thousandths, "-1001", 1, Range_Text("-1.000", "99.500")},
      {"real, no decimals above", real_whole, "21", 1, Range_Text("10", "20")},
      {"real, letter", real_whole, "1x", 1, Invalid},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name + " '" + c.Text + "'");
    c.Bind(*this);
    EXPECT_EQ(Validate(c.Text), c.Status);
    EXPECT_EQ(Field().Value_Text.Str(), c.Text) << "a key other than Esc keeps the text";
    if (c.Message.empty()) {
      EXPECT_TRUE(messages_seen.empty());
      // An accepted text shows no message, so the key queued by Validate is still waiting. It is
      // counted as proof that nothing asked for a key, then read so that the next case starts with
      // an empty queue.
      EXPECT_EQ(machine.Keys_Left(), 1u);
      machine.Read_Key();
    } else {
      EXPECT_EQ(messages_seen, std::vector<std::string>{c.Message});
      EXPECT_EQ(Beeps(), 1u);
      EXPECT_EQ(machine.Keys_Left(), 0u);
    }
  }
}

TEST_F(Bindings, AYesNoFieldRefusesAnythingButACapitalWithTheBeepAlone) {
  Bind_Yes_No_Field(1, Yes, "");
  // Small letters are refused here although typing y stores yes in the entry tests: the check
  // itself takes capitals only. The empty text is refused too. No message box opens, so the queued
  // key is read after each call.
  for (const char* text : {"y", "n", "", "x"}) {
    SCOPED_TRACE(text);
    EXPECT_EQ(Validate(text), 1);
    EXPECT_EQ(Beeps(), 1u);
    EXPECT_TRUE(messages_seen.empty());
    machine.Read_Key();
  }
  EXPECT_EQ(Validate("N"), 0);
  EXPECT_EQ(Beeps(), 0u);
}

TEST_F(Bindings, WhileTheFormRunsARefusedValueLeavesTheVariableAlone) {
  struct Case {
    std::string Name;
    std::function<void(Bindings&)> Bind;
    std::string Keys;  // typed after the variable's text, which stays in the field
    std::string Text;
    std::string Message;
    // Checks the variable after the form has ended, to show that the refused text stayed in the
    // field and never reached it.
    std::function<bool(const Bindings&)> Unchanged;
  };
  // The keys extend the loaded text until it leaves the range. 42 and 0 make 420, above 100; -7
  // and 000 make -7000, below -1000. 1.5 with three decimals loads as 1500, and one more 0 makes
  // 15000, which is 15.000 and above 9.999.
  const Case cases[] = {
      {"word",
       [](Bindings& t) {
         t.Word = 42;
         Bind_Word_Field(1, t.Word, "", 1, 100);
       },
       "0", "420", Range_Text("1", "100"), [](const Bindings& t) { return t.Word == 42; }},
      {"long",
       [](Bindings& t) {
         t.Long_Number = -7;
         Bind_Long_Field(1, t.Long_Number, "", -1000, 1000);
       },
       "000", "-7000", Range_Text("-1000", "1000"),
       [](const Bindings& t) { return t.Long_Number == -7; }},
      {"real from the right",
       [](Bindings& t) {
         t.Real_Number = 1.5L;
         Bind_Real_Field(1, t.Real_Number, 3, "", 0, 9.999L);
       },
       "0", "15000", Range_Text("0.000", "9.999"),
       [](const Bindings& t) { return t.Real_Number == 1.5L; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    Restart();  // field 1 afresh
    c.Bind(*this);
    Set_Field_Options(1, Empty_Or_Blank, No_Restriction, No_Restriction);
    messages_seen.clear();
    machine.Push_Text(c.Keys);
    // The order of the keys matters. F10 tries to finish and brings up the range message, k closes
    // that message, and Esc then leaves the form with the refused text still in the field.
    machine.Push_Extended(scan::F10);
    machine.Push_Key('k');        // closes the message
    machine.Push_Key(keys::Esc);  // leaves the form
    Run_Form(1);
    EXPECT_EQ(messages_seen, std::vector<std::string>{c.Message});
    EXPECT_TRUE(c.Unchanged(*this));
    EXPECT_EQ(Field().Value_Text.Str(), c.Text);
    Dispose_fields();
  }
}

// --- Loading and storing.

TEST_F(Bindings, TheInitialTextsOfTheBindings) {
  struct Case {
    std::string Name;
    std::function<void(Bindings&)> Bind;
    std::string Text;
  };
  auto word_of = [](std::uint16_t value, bool blank_zero) {
    return [=](Bindings& t) {
      // The rule has to be set before the binding, which both takes it over and loads the text;
      // set later it would come too late for the zero shown here.
      Set_Default_Rules(blank_zero ? Blank_When_Zero_Flag : 0);
      t.Word = value;
      Bind_Word_Field(1, t.Word, "", 0, 0);
    };
  };
  auto long_of = [](std::int32_t value) {
    return [=](Bindings& t) {
      t.Long_Number = value;
      Bind_Long_Field(1, t.Long_Number, "", 0, 0);
    };
  };
  auto real_of = [](Real value, std::uint8_t decimals, bool blank_zero = true) {
    return [=](Bindings& t) {
      Set_Default_Rules(blank_zero ? Blank_When_Zero_Flag : 0);
      t.Real_Number = value;
      Bind_Real_Field(1, t.Real_Number, decimals, "", 0, 0);
    };
  };
  auto yes_no_of = [](bool value) {
    return [=](Bindings& t) {
      t.Yes = value;
      Bind_Yes_No_Field(1, t.Yes, "");
    };
  };
  // Loading rounds halves up: 0.125 gives 0.13 and 2.5 without decimals gives 3, where rounding to
  // even would give 0.12 and 2. Two decimals drop trailing zeros, so 12.5 stays 12.5, but three
  // decimals keep them and leave out the point, giving 12500. Zero with three decimals is
  // therefore 0000, or empty when zeros are blank.
  const Case cases[] = {
      {"word widest", word_of(65535, true), "65535"},
      {"word zero, blank", word_of(0, true), ""},
      {"word zero", word_of(0, false), "0"},
      {"long lowest", long_of(-2147483647 - 1), "-2147483648"},
      {"long negative", long_of(-42), "-42"},
      {"long highest", long_of(2147483647), "2147483647"},
      {"long zero, blank", long_of(0), ""},
      {"real with two decimals drops its zeros", real_of(12.5L, 2), "12.5"},
      {"real with two decimals, whole", real_of(3, 2), "3"},
      {"real rounded up to two decimals", real_of(0.125L, 2), "0.13"},
      {"real rounded to two decimals", real_of(1234.5678L, 2), "1234.57"},
      {"real with three decimals, the mask's point left out", real_of(12.5L, 3), "12500"},
      {"real rounded to three decimals", real_of(2.0625L, 3), "2063"},
      {"real rounded to no decimals", real_of(2.5L, 0), "3"},
      {"negative real with one decimal", real_of(-3.5L, 1), "-35"},
      {"real zero, blank", real_of(0, 3), ""},
      {"real zero with three decimals", real_of(0, 3, false), "0000"},
      {"real zero with two decimals", real_of(0, 2, false), "0"},
      {"yes", yes_no_of(true), "Y"},
      {"no, even when zeros are blank", yes_no_of(false), "N"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    Restart();  // field 1 afresh, to receive the default rules
    c.Bind(*this);
    EXPECT_EQ(Field().Value_Text.Str(), c.Text);
    EXPECT_EQ(Load_Field_Text(1).Str(), c.Text) << "the same text when the form shows it";
  }
}

TEST_F(Bindings, TypedTextsStoreTheirValues) {
  struct Case {
    std::string Name;
    std::function<void(Bindings&)> Bind;
    std::string Keys;
    std::function<bool(const Bindings&)> Stored;
  };
  auto word_field = [](Bindings& t) {
    t.Word = 1;
    Bind_Word_Field(1, t.Word, "", 0, 0);
  };
  auto long_field = [](Bindings& t) {
    t.Long_Number = 1;
    Bind_Long_Field(1, t.Long_Number, "", 0, 0);
  };
  auto real_field = [](std::uint8_t decimals) {
    return [=](Bindings& t) {
      t.Real_Number = 1;
      Bind_Real_Field(1, t.Real_Number, decimals, "", 0, 0);
    };
  };
  auto yes_no_field = [](bool value) {
    return [=](Bindings& t) {
      t.Yes = value;
      Bind_Yes_No_Field(1, t.Yes, "");
    };
  };
  // Storing cuts where loading rounds: 12.345 typed with two decimals gives 12.34, and 12345 with
  // three decimals, read as 12.345, is stored as 12.34 as well. Without decimals the typed point
  // is dropped and the digits close up, so 4.2 becomes 42. A refused x leaves the yes/no field
  // ready for the y after it.
  const Case cases[] = {
      {"widest word", word_field, "65535", [](const Bindings& t) { return t.Word == 65535; }},
      {"word zero", word_field, "0", [](const Bindings& t) { return t.Word == 0; }},
      {"negative long", long_field, "-2147483647",
       [](const Bindings& t) { return t.Long_Number == -2147483647; }},
      {"highest long", long_field, "2147483647",
       [](const Bindings& t) { return t.Long_Number == 2147483647; }},
      {"real keeps two of three typed decimals", real_field(2), "12.345",
       [](const Bindings& t) { return t.Real_Number == 12.34L; }},
      {"real from its point", real_field(2), ".5",
       [](const Bindings& t) { return t.Real_Number == 0.5L; }},
      {"negative real", real_field(2), "-7.25",
       [](const Bindings& t) { return t.Real_Number == -7.25L; }},
      {"real of three decimals stores two", real_field(3), "12345",
       [](const Bindings& t) { return t.Real_Number == 12.34L; }},
      {"real without decimals drops the point", real_field(0), "4.2",
       [](const Bindings& t) { return t.Real_Number == 42; }},
      {"yes from y", yes_no_field(false), "y", [](const Bindings& t) { return t.Yes; }},
      {"yes from Y", yes_no_field(false), "Y", [](const Bindings& t) { return t.Yes; }},
      {"no from n", yes_no_field(true), "n", [](const Bindings& t) { return !t.Yes; }},
      {"no from N", yes_no_field(true), "N", [](const Bindings& t) { return !t.Yes; }},
      {"yes after a refused key", yes_no_field(false), "xy",
       [](const Bindings& t) { return t.Yes; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name + " '" + c.Keys + "'");
    Restart();  // field 1 afresh
    c.Bind(*this);
    // Every variable starts with a value that loads as text, so the erasing flag is needed:
    // without it the word's 1 would stay in front and 65535 would be typed after it.
    Set_Field_Options(1, Erasing, No_Restriction, No_Restriction);
    Type_And_Finish(c.Keys);
    // Shows that F10 was the key that ended the form, so the stored value comes from a normal
    // finish.
    EXPECT_EQ(The_Form().Last_Key, keys::F10);
    EXPECT_TRUE(c.Stored(*this)) << "text " << Field().Value_Text.Str();
    Dispose_fields();
  }
}

TEST_F(Bindings, AnEmptiedFieldStoresZeroOrNo) {
  Word = 9;
  Long_Number = -9;
  Real_Number = 9.5L;
  Yes = true;
  // The fixture's table has room for one field, so it is given up and a table of four is made,
  // with the fields on rows 6 to 9.
  Dispose_fields();
  Create_Fields(4);
  for (Field_ID id = 1; id <= 4; ++id) {
    Add_Field(id, id, id, id, id, Field_X, static_cast<std::uint8_t>(Field_Y + id));
  }
  Bind_Word_Field(1, Word, "", 0, 0);
  Bind_Long_Field(2, Long_Number, "", 0, 0);
  Bind_Real_Field(3, Real_Number, 2, "", 0, 0);
  Bind_Yes_No_Field(4, Yes, "");
  for (Field_ID id = 1; id <= 4; ++id) {
    Set_Field_Options(id, Empty_Or_Blank, No_Restriction, No_Restriction);
    // Clearing stores at once: the variables are checked below without the form ever running.
    Clear_Field(id);
  }
  EXPECT_EQ(Word, 0);
  EXPECT_EQ(Long_Number, 0);
  EXPECT_EQ(Real_Number, 0);
  EXPECT_FALSE(Yes);
  machine.Clear_Sounds();
  // Empties the text itself, whatever clearing the field left in it, so that the validation of
  // field 4 meets a truly empty text. Its flags include may-be-empty, and it is still refused.
  Field_Of(4).Value_Text.Clear();
  EXPECT_EQ(Validate("", 'k'), 0) << "field 1 may be empty";
  machine.Read_Key();
  std::uint8_t status = 9;
  Validate_Field(4, status);
  EXPECT_EQ(status, 1) << "a yes/no field may never be empty";
  EXPECT_EQ(Beeps(), 1u);
  EXPECT_TRUE(messages_seen.empty());
}

// --- Entry of a real from the right.

// The field's cells each time the form waits for a key, told apart from the same cells before,
// with the cursor's column then.
struct Look {
  std::string Shown;
  int Cursor_Column;
};
std::vector<Look> looks;
void Note_Look() {
  const pc::Machine& screen = pc::The_Machine();
  // Reads 14 cells, the width of the default mask with three decimals. The machine counts columns
  // from 0 and the fields from 1, hence the added one. A move of the cursor with the same cells is
  // not noted.
  Look look{Cell_Chars(screen, Field_Y, Field_X, 14), screen.Cursor().Column + 1};
  if (looks.empty() || looks.back().Shown != look.Shown) looks.push_back(look);
}

std::string Blanks(std::size_t count) {
  return std::string(count, ' ');
}

TEST_F(Bindings, ARealWithThreeDecimalsFillsFromTheRightAroundTheMasksPoint) {
  Bind_Real(3);  // the flags ask for left to right; the decimals decide
  EXPECT_TRUE(Field().Right_To_Left);
  EXPECT_EQ(Field().Refused_Chars, Decimal_Point_Set);
  machine.Push_Text("12.500");
  machine.Push_Extended(scan::F10);
  machine.Clear_Sounds();
  looks.clear();
  // Takes the place of the message hook, so this test records the field's looks and no messages.
  Idle_Hook = Note_Look;
  Run_Form(1);
  EXPECT_EQ(Beeps(), 0u) << "the point is dropped without a sound";
  std::vector<std::string> shown;
  for (const Look& look : looks) {
    shown.push_back(look.Shown);
    EXPECT_EQ(look.Cursor_Column, Field_X + 13) << "on the last input position";
  }
  // The mask has ten places before its point, so the point stands in the eleventh cell from the
  // start. Digits enter at the last cell and push the others left: 125 fills the decimals, and the
  // next digit moves the 1 across the point to give 1.250. The typed point changes nothing and
  // adds no look, so six keys and the empty field give six looks.
  const std::string point = Blanks(10) + ".";
  EXPECT_EQ(shown,
            (std::vector<std::string>{point + "   ", point + "  1", point + " 12", point + "125",
                                      Blanks(9) + "1.250", Blanks(8) + "12.500"}));
  EXPECT_EQ(Field().Value_Text, "12500");
  EXPECT_EQ(Real_Number, 12.5L);
}

TEST_F(Bindings, WhichRealsFillFromTheRightAndWhichTakeATypedPoint) {
  struct Case {
    std::string Name;
    std::uint8_t Decimals;
    std::uint16_t Flags;
    Real Value;
    bool Right_To_Left;
    bool Point_Refused;
    std::string Shown;
  };
  const std::uint16_t from_the_right = Empty_Or_Blank | Right_To_Left_Flag;
  // One decimal fills from the right even when the flags do not ask for it. Two decimals and none
  // do so only on request. The typed point is taken with two decimals, whichever the direction,
  // and refused in the other cases. The field is 14 cells wide, or 13 without decimals, which
  // gives the number of blanks.
  const Case cases[] = {
      {"one decimal", 1, Empty_Or_Blank, -3.5L, true, true, Blanks(10) + "-3.5"},
      {"two decimals", 2, Empty_Or_Blank, 12.5L, false, false, "12.5" + Blanks(10)},
      {"two decimals asked from the right", 2, from_the_right, 12.5L, true, false,
       Blanks(10) + "12.5"},
      {"no decimals", 0, Empty_Or_Blank, 42, false, true, "42" + Blanks(11)},
      {"no decimals asked from the right", 0, from_the_right, 42, true, true, Blanks(11) + "42"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    Real_Number = c.Value;
    Bind_Real(c.Decimals, "", 0, 0, c.Flags);
    Show_All_Fields();
    EXPECT_EQ(Field().Right_To_Left, c.Right_To_Left);
    EXPECT_EQ(Field().Refused_Chars == Decimal_Point_Set, c.Point_Refused);
    EXPECT_EQ(Shown(), c.Shown);
  }
}

// --- Misuse.

TEST_F(Bindings, BindingWithoutFieldsOrOutsideTheTableEndsTheProgram) {
  struct Case {
    std::string Name;
    bool Fields;
    Field_ID ID;
    std::string Line;
  };
  const std::string no_fields = "Error 3 : Field operation not allowed before before Create_Fields";
  const Case cases[] = {
      {"before Create_Fields", false, 1, no_fields},
      {"field 0", true, 0, "Error 4 : Field ID: 0 out of range"},
      {"beyond the table", true, 4, "Error 4 : Field ID: 4 out of range"},
  };
  // Each kind of misuse is tried with all four bindings, so that no type skips the checks. The
  // program ends with code 10 for both errors, and the line on row 25 is what tells them apart.
  for (const Case& c : cases) {
    for (int binding = 0; binding < 4; ++binding) {
      SCOPED_TRACE(c.Name + ", binding " + std::to_string(binding));
      Restart();
      // The table is removed first, so the case before Create_Fields really has none. The others
      // get three fields, which makes 4 the first number past the end and 0 the one just before
      // the start.
      Dispose_fields();
      if (c.Fields) Create_Fields(3);
      // Queued ahead of the binding, because the program ends inside that call and the test gets
      // no chance to press a key in between.
      machine.Push_Key('k');
      const Field_ID id = c.ID;
      const int code = Exit_Code([&] {
        switch (binding) {
          case 0:
            return Bind_Word_Field(id, Word, "", 0, 0);
          case 1:
            return Bind_Long_Field(id, Long_Number, "", 0, 0);
          case 2:
            return Bind_Real_Field(id, Real_Number, 2, "", 0, 0);
          default:
            return Bind_Yes_No_Field(id, Yes, "");
        }
      });
      EXPECT_EQ(code, 10);
      EXPECT_EQ(Row_Chars(25, 1, static_cast<int>(c.Line.size())), c.Line);
    }
  }
}

}  // namespace
