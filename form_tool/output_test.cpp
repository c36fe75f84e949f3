/*
 * Checks the written values and the line-by-line questions by comparing whole strings. Quoting is
 * tried on a real shell; the other tests each build the six-field order form afresh on a virtual
 * machine, give it values by index or by scripted answers, and compare the messages, the outcome
 * or the values that come back. A field's index is its place in the form text, from 0 for who to 5
 * for size.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>
#include <variant>

#include <tabrino/form_tool/form_file.h>
#include <tabrino/form_tool/output.h>
#include <tabrino/form_tool/plain_mode.h>
#include <tabrino/forms.h>
#include <tabrino/virtual_machine.h>

namespace tabrino {
namespace {

// What /bin/sh makes of `eval NAME=QUOTED; printf %s "$NAME"`.
std::string Through_The_Shell(const std::string& quoted) {
  // Quoting is peeled off in turn: popen's shell reads the command, the inner sh reads the script
  // and eval reads the assignment. Printing with %s adds no line end, so the result compares byte
  // for byte.
  std::string script = "eval v=" + Shell_Quoted(quoted) + "; printf %s \"$v\"";
  std::string command = "sh -c " + Shell_Quoted(script);
  std::FILE* pipe = popen(command.c_str(), "r");
  std::string out;
  char buffer[256];
  std::size_t got = 0;
  while ((got = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) out.append(buffer, got);
  pclose(pipe);
  return out;
}

TEST(Shell_Output, EveryValueComesBackFromEvalAsItself) {
  // Texts such as $(touch x) and * come back unchanged only if no layer expands them.
  for (std::string value : {"", "plain", "O'Brien", "''", "a\nb", "$(touch x)", "`touch y`", "\\",
                            "a b  c", "$HOME", "; rm -rf x", "Zoë ½", "-n", "\"", "*"}) {
    std::string line = "v=" + Shell_Quoted(value);
    // The line as eval reads it: Through_The_Shell quotes it once more to pass it to sh.
    EXPECT_EQ(Through_The_Shell(Shell_Quoted(value)), value) << line;
  }
}

constexpr const char* Order_Form = R"(title = "Order"
[[field]]
name = "who"
row = 2
column = 10
mask = "!!!!!!!!"
[[field]]
name = "count"
row = 3
column = 10
type = "integer"
min = 1
max = 99
value = 5
[[field]]
name = "price"
row = 4
column = 10
type = "real"
decimals = 2
max = 1000
may_be_empty = true
[[field]]
name = "due"
row = 5
column = 10
type = "date"
format = "DD/MM/YYYY"
may_be_empty = true
[[field]]
name = "rush"
row = 6
column = 10
type = "yes-no"
[[field]]
name = "size"
row = 7
column = 10
type = "choice"
choices = ["small", "medium", "large"]
)";

class Tool_Form_Test : public testing::Test {
 protected:
  Tool_Form_Test() : session(std::make_unique<Virtual_Machine>()) {
    Load_Result loaded = Load_Form_File(Order_Form, "order.toml");
    form = std::make_unique<Tool_Form>(std::get<Form_File>(loaded));
    // Set_Value gives nothing on success, so EXPECT_FALSE means the value was taken. Count thus
    // starts each test at 5.
    EXPECT_FALSE(form->Set_Value(1, *form->File().Fields[1].Value));
  }
  ~Tool_Form_Test() override { form.reset(); }
  Form_Session session;
  std::unique_ptr<Tool_Form> form;
};

// Price is never set, so it shows an empty field in each format: null, '' and a blank line. The
// answer 2 for size picks medium, as choices count from 1.
TEST_F(Tool_Form_Test, JsonHasNumbersBooleansNullsAndIsoDates) {
  EXPECT_FALSE(form->Set_Value(0, "ACME"));
  EXPECT_FALSE(form->Set_Value(3, "31/12/1999"));
  EXPECT_FALSE(form->Set_Value(4, "Y"));
  EXPECT_FALSE(form->Set_Value(5, "2"));
  EXPECT_EQ(
      Format_Values(form->Values(), Output_Format::Json, ""),
      "{\n  \"who\": \"ACME\",\n  \"count\": 5,\n  \"price\": null,\n  \"due\": \"31/12/1999\",\n"
      "  \"due_iso\": \"1999-12-31\",\n  \"rush\": true,\n  \"size\": \"medium\"\n}\n");
  EXPECT_EQ(Format_Values(form->Values(), Output_Format::Shell, "my_"),
            "my_who='ACME'\nmy_count='5'\nmy_price=''\nmy_due='31/12/"
            "1999'\nmy_rush='Y'\nmy_size='medium'\n");
  EXPECT_EQ(Format_Values(form->Values(), Output_Format::Lines, ""),
            "ACME\n5\n\n31/12/1999\nY\nmedium\n");
}

TEST_F(Tool_Form_Test, ARefusedValueGivesTheFormsMessageAndKeepsTheValue) {
  struct Case {
    std::size_t Field;
    const char* Text;
    const char* Message;
  };
  // Each text fails in its own way: 100 is above the maximum of 99, 1-2 has characters the field
  // takes but is no number, x is refused as a character, and 31 February fits the layout but is no
  // day.
  for (const Case& c :
       {Case{1, "100", " Valid range: 1 to 99 - Press any key & correct. "},
        Case{1, "1-2", " Invalid number - Press any key then make correction! "},
        Case{1, "x", "Not a character this field takes: x"},
        Case{3, "31/02/2000", " Error:  Format is DD/MM/YYYY  - Press a key & correct. "}}) {
    auto refused = form->Set_Value(c.Field, c.Text);
    ASSERT_TRUE(refused) << c.Text;
    EXPECT_EQ(*refused, c.Message);
  }
  EXPECT_EQ(form->Values()[1].Text, "5");
  EXPECT_TRUE(form->Set_Value(5, "4"));
  EXPECT_TRUE(form->Set_Value(5, "huge"));
  EXPECT_FALSE(form->Set_Value(5, "large"));
  EXPECT_EQ(form->Values()[5].Text, "large");
}

// Ask_Plainly on a text in place of the terminal; the prompts it wrote come back.
std::pair<Plain_End, std::string> Asked(Tool_Form& form, const std::string& answers) {
  std::string input = answers;
  std::FILE* in = fmemopen(input.data(), input.size(), "r");
  char* written = nullptr;
  std::size_t size = 0;
  std::FILE* out = open_memstream(&written, &size);
  Plain_End end = Ask_Plainly(form, in, out);
  std::fclose(in);
  // Closing the stream brings written and size up to date, so the text is copied only afterwards;
  // the buffer is then this function's to free.
  std::fclose(out);
  std::string text(written, size);
  std::free(written);
  return {end, text};
}

// 500 is above 99, so the next answer, 7, goes to count again: seven lines serve six fields.
TEST_F(Tool_Form_Test, PlainModeAsksAgainAfterARefusalAndKeepsAValueOnAnEmptyAnswer) {
  // who, count refused then mended, price kept empty, due, rush, size by number.
  auto [end, prompts] = Asked(*form, "ACME\n500\n7\n\n01/02/2003\nn\n3\n");
  EXPECT_EQ(end, Plain_End::Accepted);
  EXPECT_NE(prompts.find("Valid range: 1 to 99 - Press any key & correct.\n"), std::string::npos)
      << prompts;
  EXPECT_NE(prompts.find("  1. small\n  2. medium\n  3. large\n"), std::string::npos) << prompts;
  EXPECT_NE(prompts.find("now: 5\n"), std::string::npos) << prompts;
  EXPECT_EQ(prompts.find("\x1b"), std::string::npos) << "no escape sequence in plain mode";
  EXPECT_EQ(Format_Values(form->Values(), Output_Format::Lines, ""),
            "ACME\n7\n\n01/02/2003\nN\nlarge\n");
}

// The first input stops at the second field by Esc, the next runs out there, and the last ends
// before any answer.
TEST_F(Tool_Form_Test, PlainModeCancelsOnEscOrTheEndOfInput) {
  for (const char* answers : {"ACME\n\x1b\n", "ACME\n", ""}) {
    EXPECT_EQ(Asked(*form, answers).first, Plain_End::Cancelled) << answers;
  }
}

// Six empty answers pass all six fields; the seventh, BOB, goes to the repeated question for who.
TEST_F(Tool_Form_Test, PlainModeAsksTheFirstFieldTheFinishRuleRefusesAgain) {
  // "who" may not be empty: kept empty, it is asked again once every field is answered.
  auto [end, prompts] = Asked(*form, "\n\n\n\n\n\nBOB\n");
  EXPECT_EQ(end, Plain_End::Accepted) << prompts;
  EXPECT_EQ(form->Values()[0].Text, "BOB");
}

}  // namespace
}  // namespace tabrino
