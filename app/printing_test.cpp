/*
 * Checks label printing byte for byte on a virtual machine that records printer writes and can be
 * told to fail the open or a chosen write. A test changes the global Label_Settings, scripts a
 * failure if it needs one, and then opens the channel and prints. A run-time error arrives as a
 * Program_Exit exception, so its code and message can be checked in the same process. Failures
 * must be scripted before Print, because Print opens the printer itself.
 */
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <tabrino/app/label_settings.h>
#include <tabrino/app/printing.h>
#include <tabrino/virtual_machine.h>

using namespace tabrino;

namespace {

// Days after 1 January 1900: 91 years of 365 days and 22 leap days give 33237 for 1 January 1991,
// and 73 more reach 15 March.
constexpr Day_Number March_15_1991 = 33310;
const std::string Blank_Body(30, ' ');

std::string Blanks(std::size_t count) {
  return std::string(count, ' ');
}

class Printing : public ::testing::Test {
 protected:
  void SetUp() override { Fresh_Start(); }

  // A new machine and the example settings; table rows call it for a clean start each.
  void Fresh_Start() {
    machine_ = std::make_unique<pc::Virtual_Machine>();
    // The printing code finds its machine through pc::The_Machine(), so the new machine must be
    // installed before anything is opened or printed.
    pc::Install(*machine_);
    Label_Settings = Label_Settings_Record{};
    Label_Settings.Code = "AB";
    Label_Settings.Date = March_15_1991;
    Label_Settings.Start_Num = 7;
    Label_Settings.End_Num = 7;
    Label_Settings.Column = 3;
    Label_Settings.Text_Line[0] = "HELLO";
  }

  // The exit code when printing stopped the program, nothing when it returned.
  std::optional<int> Print() {
    // Stays outside the try block because a failed open does not stop the program; it is only
    // remembered until the first line is written.
    Open_Printer_Channel();
    try {
      Print_Labels();
    } catch (const pc::Program_Exit& exit) {
      return exit.Code;
    }
    return std::nullopt;
  }

  pc::Virtual_Machine& Machine() { return *machine_; }
  const std::vector<std::string>& Writes() const { return machine_->Printer_Writes(); }

 private:
  std::unique_ptr<pc::Virtual_Machine> machine_;
};

// The first line is 30 cells after the margin: "AB0007" filled to 20 with 14 blanks, then the
// 8-character date set right in 10. HELLO leaves 25 blanks, split 12 and 13.
TEST_F(Printing, ExampleLabelIsWrittenByteForByteOneWriteALine) {
  EXPECT_EQ(Print(), std::nullopt);

  const std::string margin = "  ";
  const std::vector<std::string> expected = {
      margin + "AB0007" + Blanks(14) + "  03/15/91\r\n",
      margin + Blanks(12) + "HELLO" + Blanks(13) + "\r\n",
      margin + Blank_Body + "\r\n",
      margin + Blank_Body + "\r\n",
      margin + Blank_Body + "\r\n",
      "\r\n",
  };
  EXPECT_EQ(Writes(), expected);
  std::string all;
  for (const std::string& line : expected) all += line;
  EXPECT_EQ(Machine().Printed(), all);
}

// The expected value is (80C0h | 20h) & 00FFh = E0h. DOS wants the high byte zero when device
// information is set.
TEST_F(Printing, OpenSetsRawModeAndClearsTheHighByte) {
  Open_Printer_Channel();
  EXPECT_TRUE(Machine().Printer_Opened());
  EXPECT_EQ(Machine().Device_Info_Set(), 0x00E0);  // 80C0h as DOS gives it, bit 5 added
}

// An odd number of blanks puts the extra one on the right: "A" leaves 29, so 14 and 15, while
// "EVEN" leaves 26, so 13 and 13. Thirty characters fill the line and get no blanks.
TEST_F(Printing, AllFourTextLinesAreCentredLeftFillRoundedDown) {
  const std::string thirty(30, 'X');
  Label_Settings.Text_Line = {"A", "ODD", thirty.c_str(), "EVEN"};
  Print();
  ASSERT_EQ(Writes().size(), 6u);
  EXPECT_EQ(Writes()[1], "  " + Blanks(14) + "A" + Blanks(15) + "\r\n");
  EXPECT_EQ(Writes()[2], "  " + Blanks(13) + "ODD" + Blanks(14) + "\r\n");
  EXPECT_EQ(Writes()[3], "  " + std::string(30, 'X') + "\r\n");
  EXPECT_EQ(Writes()[4], "  " + Blanks(13) + "EVEN" + Blanks(13) + "\r\n");
}

TEST_F(Printing, NothingIsPrintedWithoutTheFirstTwoTextLinesOrWithTheRangeReversed) {
  struct Case {
    const char* Name;
    std::array<Short_String<30>, 4> Lines;
    std::int16_t Start, End;
  };
  const Case cases[] = {
      {"text lines 1 and 2 empty", {"", "", "THREE", "FOUR"}, 1, 5},
      {"end below start", {"HELLO", "", "", ""}, 5, 4},
      {"end far below start", {"HELLO", "WORLD", "", ""}, 9999, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    Fresh_Start();
    Label_Settings.Text_Line = c.Lines;
    Label_Settings.Start_Num = c.Start;
    Label_Settings.End_Num = c.End;
    // Without this check an early exit could also leave the writes empty and pass for a quiet
    // return.
    EXPECT_EQ(Print(), std::nullopt);
    EXPECT_TRUE(Writes().empty());
  }
}

TEST_F(Printing, TextLineTwoAloneIsEnoughToPrint) {
  Label_Settings.Text_Line = {"", "SECOND", "", ""};
  Print();
  ASSERT_EQ(Writes().size(), 6u);
  EXPECT_EQ(Writes()[1], "  " + Blank_Body + "\r\n");
  EXPECT_EQ(Writes()[2], "  " + Blanks(12) + "SECOND" + Blanks(12) + "\r\n");
}

TEST_F(Printing, OneToThreeHundredGivesThreeHundredNumberedLabels) {
  Label_Settings.Start_Num = 1;
  Label_Settings.End_Num = 300;
  Print();
  ASSERT_EQ(Writes().size(), 6u * 300);
  for (int n = 1; n <= 300; ++n) {
    SCOPED_TRACE(n);
    char digits[8];
    std::snprintf(digits, sizeof digits, "%04d", n);
    // Label n starts at write 6 * (n - 1): label 300 starts at 1794 and its empty line is 1799,
    // the last of 1800.
    const std::size_t first = 6u * static_cast<std::size_t>(n - 1);
    EXPECT_EQ(Writes()[first], "  AB" + std::string(digits) + Blanks(14) + "  03/15/91\r\n");
    EXPECT_EQ(Writes()[first + 5], "\r\n");  // one empty line between labels
  }
}

// Zero is an ordinary number here and is filled to four digits like the others; the second label
// starts at write 6.
TEST_F(Printing, StartZeroPrintsNumberZeroZeroZeroZero) {
  Label_Settings.Start_Num = 0;
  Label_Settings.End_Num = 1;
  Print();
  ASSERT_EQ(Writes().size(), 12u);
  EXPECT_EQ(Writes()[0].substr(0, 8), "  AB0000");
  EXPECT_EQ(Writes()[6].substr(0, 8), "  AB0001");
}

TEST_F(Printing, MarginIsColumnLessOneBlanksAndColumnZeroGivesOne) {
  struct Case {
    std::uint8_t Column;
    std::size_t Margin;
  };
  // Column 0 less one wraps to 255 in the uint8_t cast, and one blank is the margin expected for
  // it. The other rows are plain subtraction, up to 49 blanks for column 50.
  for (Case c : {Case{0, 1}, Case{1, 0}, Case{2, 1}, Case{50, 49}}) {
    SCOPED_TRACE(testing::Message() << "column " << int{c.Column});
    Fresh_Start();
    Label_Settings.Column = c.Column;
    Print();
    ASSERT_EQ(Writes().size(), 6u);
    const std::string margin = Blanks(c.Margin);
    EXPECT_EQ(Writes()[0], margin + "AB0007" + Blanks(14) + "  03/15/91\r\n");
    EXPECT_EQ(Writes()[1], margin + Blanks(12) + "HELLO" + Blanks(13) + "\r\n");
    for (std::size_t i = 2; i < 5; ++i) EXPECT_EQ(Writes()[i], margin + Blank_Body + "\r\n");
    EXPECT_EQ(Writes()[5], "\r\n");  // no margin on the empty line
  }
}

// Sixteen code characters and four digits fill the 20-cell code field exactly, so the only blanks
// before the date are the two of its own field.
TEST_F(Printing, SixteenCharacterCodeRunsIntoTheDigitsAndTheDateField) {
  Label_Settings.Code = "ABCDEFGHIJKLMNOP";
  Print();
  ASSERT_FALSE(Writes().empty());
  EXPECT_EQ(Writes()[0], "  ABCDEFGHIJKLMNOP0007  03/15/91\r\n");
}

// Day 0 gives the date pattern with blanks for digits, still 8 characters wide, so the 10-cell
// date field puts two more blanks before it.
TEST_F(Printing, EmptyDatePrintsTheBlankDateTemplate) {
  Label_Settings.Date = 0;
  Print();
  ASSERT_FALSE(Writes().empty());
  EXPECT_EQ(Writes()[0], "  AB0007" + Blanks(14) + "    /  /  \r\n");
}

TEST_F(Printing, FailedFirstWriteStopsWithTheWriteErrorAndNothingIsOut) {
  // Writes count from 0. The open succeeded, so the error is reported at the write location,
  // 0001:0001, and its number becomes the exit code.
  Machine().Fail_Printer_Write(0, 159);
  EXPECT_EQ(Print(), 159);
  EXPECT_EQ(Machine().Printed(), "");
  EXPECT_EQ(Machine().Standard_Output(), "Runtime error 159 at 0001:0001.\n");
}

TEST_F(Printing, FailedLaterWriteKeepsTheLinesBeforeItAndStopsTheRest) {
  Label_Settings.Start_Num = 1;
  Label_Settings.End_Num = 3;
  Machine().Fail_Printer_Write(8, 160);  // the third line of the second label
  EXPECT_EQ(Print(), 160);
  // The failed write is not recorded: six lines of the first label and two of the second make
  // eight.
  ASSERT_EQ(Writes().size(), 8u);
  EXPECT_EQ(Writes()[6].substr(0, 8), "  AB0002");
  EXPECT_EQ(Writes()[7], "  " + Blanks(12) + "HELLO" + Blanks(13) + "\r\n");
  EXPECT_EQ(Machine().Standard_Output(), "Runtime error 160 at 0001:0001.\n");
}

// The printing code keeps only the fact that the open failed; the number 3 comes back from the
// first write. The location 0001:0000 is what names the open.
TEST_F(Printing, FailedOpenSurfacesAtTheFirstLineWithTheOpenNumber) {
  Machine().Fail_Printer_Open(3);
  EXPECT_EQ(Print(), 3);
  EXPECT_EQ(Machine().Printed(), "");
  EXPECT_EQ(Machine().Standard_Output(), "Runtime error 3 at 0001:0000.\n");
}

// As in a second start-up in one process: the failure of the earlier open is not carried over.
TEST_F(Printing, AGoodOpenAfterAFailedOneReportsALaterFailureAtTheWrite) {
  Machine().Fail_Printer_Open(5);
  // With both text lines empty no line is written, so the record of the failed open is still set
  // when the second start begins. Only the next good open can clear it.
  Label_Settings.Text_Line[0] = "";
  ASSERT_EQ(Print(), std::nullopt);
  Fresh_Start();
  Machine().Fail_Printer_Write(0, 159);
  EXPECT_EQ(Print(), 159);
  EXPECT_EQ(Machine().Standard_Output(), "Runtime error 159 at 0001:0001.\n");
}

// The error shows only at a write, and the guard for empty text lines returns before the first
// one.
TEST_F(Printing, FailedOpenIsSilentWhenNothingIsPrinted) {
  Machine().Fail_Printer_Open(5);
  Label_Settings.Text_Line[0] = "";
  EXPECT_EQ(Print(), std::nullopt);
  EXPECT_EQ(Machine().Standard_Output(), "");
}

// The open failed as a FIFO without a reader does, and the reader came by the first line.
class Reader_Came_Late : public pc::Virtual_Machine {
 public:
  // The base call opens the machine's printer so that it takes lines, while the returned error
  // makes the program record a failed open.
  pc::Dos_Error Open_Printer() override {
    Virtual_Machine::Open_Printer();
    return 152;
  }
};

TEST(Printing_After_A_Late_Open, LaterFailureIsReportedAtTheWriteNotAtTheOpen) {
  Reader_Came_Late machine;
  pc::Install(machine);
  // The settings are global and this test has no fixture to reset them, so values from an earlier
  // test are cleared first.
  Label_Settings = Label_Settings_Record{};
  Label_Settings.Text_Line[0] = "HELLO";
  Label_Settings.Start_Num = 1;
  Label_Settings.End_Num = 2;
  machine.Fail_Printer_Write(7, 152);  // the reader went away in the second label
  Open_Printer_Channel();
  std::optional<int> code;
  try {
    Print_Labels();
  } catch (const pc::Program_Exit& exit) {
    code = exit.Code;
  }
  EXPECT_EQ(code, 152);
  // Writes 0 to 6 succeeded, and the first of them cleared the record of the failed open. The
  // failure at write 7, the second line of label 2, is therefore reported at the write location.
  EXPECT_EQ(machine.Printer_Writes().size(), 7u);
  EXPECT_EQ(machine.Standard_Output(), "Runtime error 152 at 0001:0001.\n");
}

}  // namespace
