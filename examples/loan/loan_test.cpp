// The loan form as a user of the forms engine tests it: the virtual machine installed, keys
// scripted, the program's own form run, the screen and the bound record read back. Expected
// payments are worked out by hand with the annuity formula A * r / (1 - (1 + r)^-n).

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <tabrino/cp437.h>
#include <tabrino/forms.h>
#include <tabrino/virtual_machine.h>

#include "loan_form.h"

using namespace tabrino;

namespace {

namespace id = loan_fields;

constexpr std::uint8_t F2_Scan = 60, F10_Scan = 68;
constexpr int Field_X = 27, Right_Field_X = 67;

// 22 December 2026 as days after 1 January 1900.
constexpr Day_Number December_22_2026 = 46376;

class Loan_Form_Test : public ::testing::Test {
 protected:
  void SetUp() override {
    machine.Set_Date({2026, 12, 22});
    Start_Up_Form_Engine();
  }

  void Type(std::string_view text) { machine.Push_Text(text); }
  void Enter(int times = 1) {
    for (int n = 0; n < times; ++n) machine.Push_Key('\r');
  }
  void Press(std::uint8_t scan_code) { machine.Push_Extended(scan_code); }

  // Runs the form from `start` until it waits for a key the script does not hold.
  void Run_Until_Waiting(Field_ID start = id::Amount) {
    form.emplace(Make_Loan_Form(loan));
    EXPECT_THROW(form->Run(start), pc::Script_Exhausted);
  }

  // `count` characters of row `row` from column `column`, one byte a cell.
  std::string Chars(int row, int column, int count) const {
    std::string text;
    for (int x = column; x < column + count; ++x) {
      text += static_cast<char>(pc::Cell_Char_Cp437(machine.Cell_At(x, row).Ch));
    }
    return text;
  }
  bool Screen_Shows(const std::string& text) const {
    for (int row = 1; row <= 25; ++row) {
      if (Chars(row, 1, 80).find(text) != std::string::npos) return true;
    }
    return false;
  }
  Field_ID Current_Field() const { return form->Current_Field(); }
  int Beeps() const {
    int count = 0;
    for (const pc::Sound_Event& sound : machine.Sounds()) {
      count += sound.What == pc::Sound_Event::Tone_On ? 1 : 0;
    }
    return count;
  }

  pc::Virtual_Machine machine;
  Console console{machine};
  Form_Context engine;
  Loan_Record loan;
  std::optional<Screen_Form> form;
};

// 10000 at 6% over 5 years monthly: r = 0.005, n = 60, 1.005^60 = 1.3488502, 193.33 a month.
TEST_F(Loan_Form_Test, FilledInAndFinishedWithF10) {
  Type("10000.00");
  Enter();
  Type("6000");  // the rate's point stands in its mask
  Enter(2);      // the rate change stays 0
  Type("5");
  Enter();
  Press(F10_Scan);
  EXPECT_TRUE(Loan_Form(loan));
  EXPECT_NEAR(static_cast<double>(loan.Amount), 10000.00, 1e-9);
  EXPECT_NEAR(static_cast<double>(loan.Rate), 6.0, 1e-9);
  EXPECT_EQ(loan.Years, 5);
  EXPECT_TRUE(loan.Monthly);
  EXPECT_NEAR(static_cast<double>(loan.Payment), 193.33, 1e-9);
  EXPECT_EQ(Chars(14, Field_X, 10), "    193.33");
}

TEST_F(Loan_Form_Test, EscEndsWithoutStoringTheFieldTyped) {
  Type("10000.00");
  machine.Push_Key(27);
  EXPECT_FALSE(Loan_Form(loan));
  EXPECT_EQ(loan.Amount, 0);
}

// The amount and the rate fill from the right; the rate's mask supplies its point, the
// amount's point is typed.
TEST_F(Loan_Form_Test, RightToLeftEntry) {
  Type("1200.5");
  Enter();
  Type("612");
  Run_Until_Waiting();
  EXPECT_EQ(Chars(4, Field_X, 10), "    1200.5");
  EXPECT_EQ(Chars(5, Field_X, 6), "  .612");
  EXPECT_EQ(machine.Cursor().Column + 1, Field_X + 5);  // on the rate's last position
}

// 1200 at 0% over one year monthly: 100.00 a month, shown once the term is left: the leave
// hook's full redraw reloads every field.
TEST_F(Loan_Form_Test, PaymentRedrawnWhenTheTermIsLeft) {
  Type("1200");
  Enter(3);
  Type("1");
  Run_Until_Waiting();
  EXPECT_EQ(Chars(14, Field_X, 10), "          ");  // blank while zero
  EXPECT_EQ(Chars(4, Field_X, 10), "      1200");   // reloaded: 2 decimals drop trailing zeros
  Enter();
  EXPECT_THROW(form->Run(id::Years), pc::Script_Exhausted);
  EXPECT_EQ(Current_Field(), id::Monthly);
  EXPECT_EQ(Chars(14, Field_X, 10), "       100");
  EXPECT_NEAR(static_cast<double>(loan.Payment), 100.00, 1e-9);
}

// The engine keeps two of a real's decimals when it stores it: 6.125 is kept as 6.12, and
// the leave hook redraws the rate so that it shows what was kept.
TEST_F(Loan_Form_Test, RateKeepsTwoOfItsThreeDecimals) {
  Type("6125");
  Enter();
  Run_Until_Waiting(id::Rate);
  EXPECT_NEAR(static_cast<double>(loan.Rate), 6.12, 1e-9);
  EXPECT_EQ(Chars(5, Field_X, 6), " 6.120");
}

TEST_F(Loan_Form_Test, PaymentTable) {
  struct Case {
    Real Amount, Rate;
    std::int16_t Change;
    std::uint8_t Years;
    bool Monthly;
    double Payment;
  };
  const std::vector<Case> cases = {
      {10000, 6, 0, 5, true, 193.33},
      {10000, 6.5, -50, 5, true, 193.33},  // the change in points lowers the rate to 6%
      // 10000 at 8% over 2 years quarterly: r = 0.02, n = 8, 1.02^8 = 1.1716594.
      {10000, 8, 0, 2, false, 1365.10},
      {1200, 0, 0, 1, true, 100.00},
      {1200, 1, -200, 1, true, 100.00},  // a rate below 0 counts as 0
      {0, 6, 0, 5, true, 0},
      {10000, 6, 0, 0, true, 0},
  };
  for (const Case& c : cases) {
    Loan_Record record;
    record.Amount = c.Amount;
    record.Rate = c.Rate;
    record.Rate_Change = c.Change;
    record.Years = c.Years;
    record.Monthly = c.Monthly;
    EXPECT_NEAR(static_cast<double>(Loan_Payment(record)), c.Payment, 1e-9)
        << static_cast<double>(c.Amount) << " at " << static_cast<double>(c.Rate);
  }
}

// Enter walks the terms, then the dates down the left column and the right one, then the
// account, and round; it never reaches the payment.
TEST_F(Loan_Form_Test, EnterFollowsTheFormsOwnOrder) {
  const std::vector<Field_ID> order = {2, 3, 4, 5, 8, 9, 10, 11, 12, 13, 6, 7, 15, 1};
  for (std::size_t presses = 1; presses <= order.size(); ++presses) {
    SetUp();
    Enter(static_cast<int>(presses));
    Run_Until_Waiting();
    EXPECT_EQ(Current_Field(), order[presses - 1]) << presses << " presses";
  }
}

TEST_F(Loan_Form_Test, EnterAndTabMoves) {
  struct Case {
    Field_ID From;
    char Key;
    Field_ID To;
  };
  const std::vector<Case> cases = {
      {id::Amount, '\r', id::Rate},         {id::Monthly, '\r', id::Applied},
      {id::Fixed_Until, '\r', id::Account}, {id::Branch, '\r', id::Name},
      {id::Name, '\r', id::Amount},         {id::Amount, '\t', id::Account},
      {id::Applied, '\t', id::Offer_Ends},  {id::Fixed_Until, '\t', id::First_Payment},
  };
  for (const Case& c : cases) {
    SetUp();
    machine.Push_Key(static_cast<std::uint8_t>(c.Key));
    Run_Until_Waiting(c.From);
    EXPECT_EQ(Current_Field(), c.To) << int{c.From} << " key " << int{c.Key};
  }
}

TEST_F(Loan_Form_Test, HelpLineOfTheFieldEntered) {
  const std::string help = "The yearly rate, 0.000 to 25.000: type its digits, the point stands.";
  const std::size_t left = (80 - help.size()) / 2;
  Enter();
  Run_Until_Waiting();
  EXPECT_EQ(Chars(17, 1, 80),
            std::string(left, ' ') + help + std::string(80 - left - help.size(), ' '));
}

// Each type's range, the invalid number and the date format: the message shows and the field
// keeps its text for correcting. Fields that advance when full need no Enter.
TEST_F(Loan_Form_Test, RefusedTextsShowTheirMessage) {
  struct Case {
    Field_ID Field;
    const char* Keys;
    const char* Message;
  };
  const std::vector<Case> cases = {
      {id::Amount, "100.00\r", " Valid range: 500 to 1000000 - Press any key & correct. "},
      {id::Amount, "1.2.3\r", " Invalid number - Press any key then make correction! "},
      {id::Rate, "26000\r", " Valid range: 0.000 to 25.000 - Press any key & correct. "},
      {id::Rate_Change, "-600\r", " Valid range: -500 to 500 - Press any key & correct. "},
      {id::Years, "41", " Valid range: 1 to 40 - Press any key & correct. "},
      {id::Account, "99\r", " Valid range: 100000 to 999999999 - Press any key & correct. "},
      {id::Branch, "60001", " Valid range: 1 to 60000 - Press any key & correct. "},
      {id::Starts, "12311999",
       " Valid range: 01/01/2000 to 12/31/2077 - Press any key & correct. "},
      {id::Born, "01012010", " Valid range: 01/01/1920 to 31/12/2008 - Press any key & correct. "},
      {id::First_Payment, "1327", " Error:  Format is MM/YY  - Press a key & correct. "},
      {id::Offer_Ends, "310227", " Error:  Format is DD/MM/YY  - Press a key & correct. "},
  };
  for (const Case& c : cases) {
    SetUp();
    machine.Clear_Sounds();
    loan = Loan_Record{};
    Type(c.Keys);
    Run_Until_Waiting(c.Field);
    EXPECT_TRUE(Screen_Shows(c.Message)) << c.Message;
    EXPECT_EQ(Current_Field(), c.Field) << c.Message;
    EXPECT_EQ(Beeps(), 1) << c.Message;
  }
}

// 10000 at 8% over 2 years, quarterly: r = 0.02, n = 8, 1.02^8 = 1.1716594, 1365.10.
TEST_F(Loan_Form_Test, YesNoTakesYAndNOnly) {
  Type("10000.00\r8000\r\r2\rx");
  Run_Until_Waiting();
  EXPECT_EQ(Beeps(), 1);
  EXPECT_EQ(Chars(8, Field_X, 1), "Y");
  Type("n\r");
  EXPECT_THROW(form->Run(id::Monthly), pc::Script_Exhausted);
  EXPECT_FALSE(loan.Monthly);
  EXPECT_EQ(Chars(8, Field_X, 1), "N");
  EXPECT_NEAR(static_cast<double>(loan.Payment), 1365.10, 1e-9);
  EXPECT_EQ(Chars(14, Field_X, 10), "    1365.1");
}

TEST_F(Loan_Form_Test, FullFieldsAdvanceToTheNextInOrder) {
  Type("01152027");
  Run_Until_Waiting(id::Starts);
  EXPECT_EQ(Current_Field(), id::First_Payment);
  EXPECT_EQ(loan.Starts, December_22_2026 + 24);  // 15 January 2027
  EXPECT_EQ(Chars(11, Field_X, 10), "01/15/2027");
}

// Left empty, the application date becomes today; the hook redraws that field alone.
TEST_F(Loan_Form_Test, EmptyApplicationDateBecomesToday) {
  Enter();
  Run_Until_Waiting(id::Applied);
  EXPECT_EQ(loan.Applied, December_22_2026);
  EXPECT_EQ(Chars(10, Field_X, 8), "12/22/26");
  EXPECT_EQ(Current_Field(), id::Starts);
}

TEST_F(Loan_Form_Test, F2ClearsThePaymentAndKeepsTheTyping) {
  loan.Payment = 193.33L;
  Type("123");
  Press(F2_Scan);
  Run_Until_Waiting();
  EXPECT_EQ(loan.Payment, 0);
  EXPECT_EQ(Chars(14, Field_X, 10), "          ");
  EXPECT_EQ(Chars(4, Field_X, 10), "       123");
  EXPECT_EQ(Beeps(), 0);
}

// A date in each of the six formats, each with its own mask; zero blank or shown by the rule.
TEST_F(Loan_Form_Test, BoundValuesShowInTheirFields) {
  const Day_Number january_15_2027 = December_22_2026 + 24;
  for (Day_Number* day : {&loan.Applied, &loan.Starts, &loan.First_Payment, &loan.Offer_Ends,
                          &loan.Born, &loan.Fixed_Until}) {
    *day = january_15_2027;
  }
  loan.Account = 123456789;
  loan.Branch = 65000;
  Run_Until_Waiting();
  EXPECT_EQ(Chars(10, Field_X, 8), "01/15/27");
  EXPECT_EQ(Chars(11, Field_X, 10), "01/15/2027");
  EXPECT_EQ(Chars(12, Field_X, 5), "01/27");
  EXPECT_EQ(Chars(10, Right_Field_X, 8), "15/01/27");
  EXPECT_EQ(Chars(11, Right_Field_X, 10), "15/01/2027");
  EXPECT_EQ(Chars(12, Right_Field_X, 7), "01/2027");
  EXPECT_EQ(Chars(4, Right_Field_X, 9), "123456789");
  EXPECT_EQ(Chars(5, Right_Field_X, 5), "65000");
  EXPECT_EQ(Chars(6, Field_X, 4), "0   ");  // the rate change shows its 0
  EXPECT_EQ(Chars(7, Field_X, 2), "  ");    // the term is blank when zero
}

TEST_F(Loan_Form_Test, ValuesAsLines) {
  loan.Amount = 10000;
  loan.Rate = 6.25L;
  loan.Rate_Change = -25;
  loan.Years = 5;
  loan.Monthly = false;
  loan.Account = 123456;
  loan.Branch = 42;
  loan.Applied = December_22_2026;
  loan.Born = December_22_2026 + 24;
  loan.Payment = 193.33L;
  loan.Name = "\u0141\u00F3d\u017A Dvo\u0159\u00E1k";
  EXPECT_EQ(Loan_Values_Text(loan),
            "amount=10000.00\nrate=6.250\nrate_change=-25\nyears=5\nmonthly=N\naccount=123456\n"
            "branch=42\napplied=12/22/26\nstarts=  /  /    \nfirst_payment=  /  \n"
            "offer_ends=  /  /  \nborn=15/01/2027\nfixed_until=  /    \npayment=193.33\n"
            "name=\u0141\u00F3d\u017A Dvo\u0159\u00E1k\n");
}

}  // namespace

// The date filled the field, so the form tried to move on: Esc at the range message gives the
// field its variable's value back (no date), drawn with the next key step.
TEST_F(Loan_Form_Test, EscAtAMessageGivesTheFieldItsValueBack) {
  constexpr std::uint8_t End_Scan = 79;
  Type("12311999");
  machine.Push_Key(27);
  Run_Until_Waiting(id::Starts);
  EXPECT_EQ(Current_Field(), id::Starts);
  EXPECT_TRUE(form->Record(id::Starts).Value_Text.Empty());
  Press(End_Scan);
  EXPECT_THROW(form->Run(id::Starts), pc::Script_Exhausted);
  EXPECT_EQ(Chars(11, Field_X, 10), "  /  /    ");
  EXPECT_EQ(loan.Starts, 0);
}
