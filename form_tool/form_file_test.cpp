/*
 * Feeds small TOML texts to Load_Form_File under the name "f.toml" and checks both outcomes.
 * Faulty forms go through a parameterised test that compares the whole message, position included,
 * so a change in wording or in the order of the checks shows up here. Good forms are loaded
 * through Loaded and their members examined, among them values at the very edge of the screen and
 * of the number ranges. The last test sends characters from the blocks that are moved around the
 * TOML reader.
 */
#include <gtest/gtest.h>

#include <string>
#include <variant>

#include <tabrino/form_tool/form_file.h>

namespace tabrino {
namespace {

// Gives a fixed text when the form loads, so that a faulty form wrongly accepted shows up as a
// plain mismatch against the expected message.
std::string Fault_Of(const std::string& text) {
  Load_Result result = Load_Form_File(text, "f.toml");
  if (auto* fault = std::get_if<std::string>(&result)) return *fault;
  return "(loaded)";
}

// A fault is recorded as a failure without ending the test, since a function that returns a value
// cannot use the fatal macros. The caller then gets an empty form, which is why tests check the
// number of fields with ASSERT_EQ before they index.
Form_File Loaded(const std::string& text) {
  Load_Result result = Load_Form_File(text, "f.toml");
  if (auto* fault = std::get_if<std::string>(&result)) ADD_FAILURE() << *fault;
  return std::holds_alternative<Form_File>(result) ? std::get<Form_File>(result) : Form_File{};
}

const std::string One_Field = "[[field]]\nname = \"a\"\nrow = 2\ncolumn = 10\nmask = \"***\"\n";

// One faulty form: a short label printed when the comparison fails, the TOML text, and the
// complete message expected for it.
struct Bad_File {
  const char* Why;
  std::string Text;
  std::string Message;
};

class Bad_Form_File : public testing::TestWithParam<Bad_File> {};

TEST_P(Bad_Form_File, SaysWhereAndWhatWasExpected) {
  EXPECT_EQ(Fault_Of(GetParam().Text), GetParam().Message) << GetParam().Why;
}

// Each line ends in a line break, so 26 of them in a picture give 26 lines and an empty rest that
// is not counted. That is one line above the limit.
std::string Lines_Of_X(int count) {
  std::string text;
  for (int line = 0; line < count; ++line) text += "x\n";
  return text;
}

// Writes 16 tables, one more than a form holds. Each sits on its own row, so no overlap is
// reported first. A table takes five lines, which puts the sixteenth at 15 * 5 + 1 = 76, the line
// in the expected message.
std::string Fifteen_Fields() {
  std::string text;
  for (int row = 1; row <= 16; ++row) {
    text += "[[field]]\nname = \"f" + std::to_string(row) + "\"\nrow = " + std::to_string(row) +
            "\ncolumn = 1\ntype = \"byte\"\n";
  }
  return text;
}

// Apart from the fault it is about, each text is kept in order, because the loader reports only
// the first fault it finds. The position tells which part is blamed: a wrong value points at the
// value, an unknown or unsuitable key at the key, and a missing key or bad placement at the
// field's table. In the overlap case "b" starts with its label at column 12, the last cell of "a".
// The message in the first case is the TOML reader's own, so it depends on that library's wording.
INSTANTIATE_TEST_SUITE_P(
    Faults, Bad_Form_File,
    testing::Values(
        Bad_File{"not TOML", "title = \n",
                 "f.toml:1:9: Error while parsing key-value pair: expected value, saw '\\n'"},
        Bad_File{"no field", "title = \"x\"\n",
                 "f.toml:1:1: no [[field]] table; a form needs at least one field"},
        Bad_File{
            "unknown top key", "colour = 1\n" + One_Field,
            "f.toml:1:1: unknown key \"colour\"; a form file takes title, help_row, help_column, "
            "help_width, picture, enter_accepts, colours, field"},
        Bad_File{
            "unknown field key", One_Field + "colour = 3\n",
            "f.toml:6:1: unknown key \"colour\"; a field takes name, label, row, column, type, "
            "mask, help, "
            "length, min, max, decimals, format, choices, value, may_be_empty, blank_when_zero, "
            "right_to_left, erase_on_first_key, advance_when_full, up, down, tab"},
        Bad_File{"wrong type", "[[field]]\nname = \"a\"\nrow = \"4\"\ncolumn = 1\n",
                 "f.toml:3:7: \"row\" must be an integer, not a string"},
        Bad_File{"row off the screen", "[[field]]\nname = \"a\"\nrow = 26\ncolumn = 1\n",
                 "f.toml:3:7: \"row\" must be 1 to 25, not 26"},
        Bad_File{"past column 80",
                 "[[field]]\nname = \"a\"\nrow = 1\ncolumn = 78\ntype = \"word\"\n",
                 "f.toml:1:1: field \"a\" runs past column 80 (column 78, 5 cells wide)"},
        Bad_File{"label off the left edge",
                 "[[field]]\nname = \"a\"\nlabel = \"Name:\"\nrow = 1\ncolumn = 5\n"
                 "type = \"byte\"\n",
                 "f.toml:1:1: the label of field \"a\" does not fit left of column 5"},
        Bad_File{"overlap",
                 One_Field + "[[field]]\nname = \"b\"\nlabel = \"B\"\nrow = 2\ncolumn = 14\n"
                             "type = \"byte\"\n",
                 "f.toml:6:1: field \"b\" overlaps field \"a\" on row 2"},
        Bad_File{"two names",
                 One_Field + "[[field]]\nname = \"a\"\nrow = 3\ncolumn = 10\ntype = \"byte\"\n",
                 "f.toml:6:1: two fields are named \"a\""},
        Bad_File{
            "mask unfit",
            "[[field]]\nname = \"n\"\nrow = 1\ncolumn = 1\ntype = \"integer\"\nmask = \"##!\"\n",
            "f.toml:6:8: the mask \"##!\" does not suit a integer field: its input positions must "
            "be \"#\""},
        Bad_File{"mask without positions",
                 "[[field]]\nname = \"n\"\nrow = 1\ncolumn = 1\nmask = \"--\"\n",
                 "f.toml:5:8: the mask \"--\" has no input position (! # & * @)"},
        Bad_File{"range the type cannot hold",
                 "[[field]]\nname = \"n\"\nrow = 1\ncolumn = 1\ntype = \"byte\"\n"
                 "max = 300\n",
                 "f.toml:6:7: a byte field holds 0 to 255, not 300"},
        Bad_File{
            "min above max",
            "[[field]]\nname = \"n\"\nrow = 1\ncolumn = 1\ntype = \"word\"\nmin = 9\nmax = 2\n",
            "f.toml:1:1: field \"n\" has \"min\" above \"max\""},
        Bad_File{"date outside day numbers",
                 "[[field]]\nname = \"d\"\nrow = 1\ncolumn = 1\ntype = \"date\"\n"
                 "min = 1899-12-31\n",
                 "f.toml:6:7: \"min\" must be a date from 1900-01-02 to 2079-06-06"},
        Bad_File{"not a shell name", "[[field]]\nname = \"my-name\"\nrow = 1\ncolumn = 1\n",
                 "f.toml:2:8: the name \"my-name\" is not a shell name (a letter or _, then "
                 "letters, digits or _)"},
        Bad_File{"more than 15", Fifteen_Fields(),
                 "f.toml:76:1: more than 15 fields; a form holds at most 15"},
        Bad_File{"unknown type", "[[field]]\nname = \"a\"\nrow = 1\ncolumn = 1\ntype = \"money\"\n",
                 "f.toml:5:8: unknown type \"money\"; types are text, byte, word, integer, long, "
                 "real, date, "
                 "yes-no, choice"},
        Bad_File{"key of another type",
                 "[[field]]\nname = \"a\"\nrow = 1\ncolumn = 1\ntype = \"byte\"\ndecimals = 2\n",
                 "f.toml:6:1: \"decimals\" is for real fields, not byte fields"},
        Bad_File{"text without a size", "[[field]]\nname = \"a\"\nrow = 1\ncolumn = 1\n",
                 "f.toml:1:1: the text field \"a\" needs a \"mask\" or a \"length\""},
        Bad_File{"link to nowhere", One_Field + "down = \"zz\"\n",
                 "f.toml:6:8: \"down\" names \"zz\", which is no field of this form"},
        Bad_File{"character off the code page", "title = \"Price in €\"\n" + One_Field,
                 "f.toml:1:9: the title holds \"€\", which the screen cannot show (code page 437, "
                 "no control "
                 "characters)"},
        Bad_File{"unknown colour", "[colours]\nfield = \"pink on black\"\n" + One_Field,
                 "f.toml:2:9: \"field\" must be \"COLOUR on COLOUR\" with colours of: black, blue, "
                 "green, cyan, "
                 "red, magenta, brown, light-grey, dark-grey, light-blue, light-green, light-cyan, "
                 "light-red, "
                 "light-magenta, yellow, white, not \"pink on black\""},
        Bad_File{"choice without choices",
                 "[[field]]\nname = \"c\"\nrow = 1\ncolumn = 1\ntype = \"choice\"\n",
                 "f.toml:1:1: the choice field \"c\" has no \"choices\""},
        Bad_File{"picture too tall", "picture = \"\"\"\n" + Lines_Of_X(26) + "\"\"\"\n" + One_Field,
                 "f.toml:1:11: the picture has more than 25 lines"}));

// Covers a whole form with three kinds of field, where masks are left to the defaults and fields
// must come out in file order.
TEST(Form_File, TheIssueExampleLoadsWithItsTypesRangesAndRules) {
  Form_File file = Loaded(R"(title = "New order"
help_row = 23
[[field]]
name = "quantity"
label = "Quantity:"
row = 6
column = 16
type = "integer"
min = 1
max = 9999
right_to_left = true
value = 1
[[field]]
name = "price"
row = 6
column = 40
type = "real"
decimals = 2
max = 99999.99
[[field]]
name = "delivery"
row = 8
column = 16
type = "date"
format = "MM/DD/YYYY"
may_be_empty = true
)");
  ASSERT_EQ(file.Fields.size(), 3u);
  EXPECT_EQ(file.Title, "New order");
  EXPECT_EQ(file.Help_Row, 23);
  const Tool_Field& quantity = file.Fields[0];
  EXPECT_EQ(quantity.Type, Tool_Field_Type::Integer);
  // Six positions, enough for -32768, although the range given here needs only four digits. The
  // bounds do not narrow the mask.
  EXPECT_EQ(quantity.Mask, "######");
  EXPECT_EQ(quantity.Min_Whole, 1);
  EXPECT_EQ(quantity.Max_Whole, 9999);
  // The file gives the integer 1; the form keeps the text that would be typed.
  EXPECT_EQ(quantity.Value, "1");
  EXPECT_TRUE(Has_Rule(quantity.Rules, Field_Rule::Right_To_Left));
  EXPECT_FALSE(Has_Rule(quantity.Rules, Field_Rule::May_Be_Empty));
  // Two decimals give 14 positions without a fixed point.
  EXPECT_EQ(file.Fields[1].Mask, "##############");
  EXPECT_EQ(file.Fields[2].Mask, "##/##/####");
  EXPECT_EQ(file.Fields[2].Format, Date_Layout::Mm_Dd_Yyyy);
  EXPECT_TRUE(Has_Rule(file.Fields[2].Rules, Field_Rule::May_Be_Empty));
}

// The word field at column 76 ends exactly on column 80. Label "L" with its field at column 3
// starts on column 1 with one blank between, the tightest fit allowed. The long bounds are the
// ends of the 32-bit range.
TEST(Form_File, EdgesOfTheScreenAndOfTheRangesAreAccepted) {
  Form_File file = Loaded(
      "[[field]]\nname = \"_x9\"\nrow = 25\ncolumn = 76\ntype = \"word\"\nmin = 0\nmax = 65535\n"
      "[[field]]\nname = \"n\"\nlabel = \"L\"\nrow = 25\ncolumn = 3\ntype = \"long\"\n"
      "min = -2147483648\nmax = 2147483647\n"
      "[[field]]\nname = \"d\"\nrow = 1\ncolumn = 1\ntype = \"date\"\nmin = 1900-01-02\nmax = "
      "2079-06-06\n");
  ASSERT_EQ(file.Fields.size(), 3u);
  EXPECT_EQ(file.Fields[0].Width, 5);
  EXPECT_EQ(file.Fields[1].Min_Whole, -2147483648LL);
  // The first and last dates a form may name are the day numbers 1 and 65535, so 0 is never a
  // bound.
  EXPECT_EQ(file.Fields[2].Min_Day, 1);
  EXPECT_EQ(file.Fields[2].Max_Day, 65535);
}

TEST(Form_File, PictureLinesAndColoursAreKept) {
  // The picture comes before the [colours] header, since a key after it would belong to that
  // table; [[field]] then opens a table of its own at the top level.
  Form_File file =
      Loaded("picture = \"\"\"\n╔══╗\n║  ║\n╚══╝\n\"\"\"\n[colours]\nhelp = \"yellow on blue\"\n" +
             One_Field);
  // The text ends in a line break, so the split leaves a fourth, empty line that must be dropped.
  ASSERT_EQ(file.Picture.size(), 3u);
  EXPECT_EQ(file.Picture[0], "╔══╗");
  // Colours are kept as numbers, text colour first: yellow is 14 and blue is 1.
  EXPECT_EQ(file.Help_Colours, (Colour_Pair{14, 1}));
}

// Characters the TOML reader's blank test had no answer for, in keys, strings, comments and after
// a multi-line string's backslash: a fault or their own text, never undefined behaviour.
TEST(Form_File, CharactersOfEveryBlockComeThroughAsWritten) {
  // The first nine characters are "f.toml:1:". Only the source and the line are compared, which
  // leaves the column and the wording open.
  EXPECT_EQ(Fault_Of("co\u00eb = 1\n" + One_Field).substr(0, 9), "f.toml:1:");
  EXPECT_EQ(Fault_Of("a = \"\"\"x\\\u3001\"\"\"\n" + One_Field).substr(0, 9), "f.toml:1:");
  // Column 10 is the character itself, after the nine of title = and the opening quote.
  EXPECT_EQ(Fault_Of("title = \"\ue000\"\n" + One_Field),
            "f.toml:1:10: a character of the private use area (U+E000 to U+EBED)");
  // The title holds characters that are moved and must come back, while the comment behind it
  // holds U+3001 and U+FB26, the first character of the third block, which only have to be read
  // past.
  Form_File file =
      Loaded("title = \"Zo\u00eb \u00bd\" # \u3001 \ufb26\n" + One_Field + "label = \"\u00e9:\"\n");
  EXPECT_EQ(file.Title, "Zo\u00eb \u00bd");
  EXPECT_EQ(file.Fields[0].Label, "\u00e9:");
  // The key must appear in the message as it was written, not as the private use character the
  // reader was given.
  EXPECT_EQ(Fault_Of("x\u00e9 = 1\n" + One_Field).find("\u00e9") == std::string::npos, false);
}

}  // namespace
}  // namespace tabrino
