// The loan form tested as a user of the library tests a form: with the headless test driver
// (Tabrino::driver), keys by name and text typed, the form run, and the screen and the record
// read back. Expected payments are worked out by hand with the annuity formula.

#include <gtest/gtest.h>

#include <string>

#include <tabrino/forms.h>
#include <tabrino/test_driver.h>

#include "loan_form.h"

using namespace tabrino;

namespace {

constexpr int Field_X = 27;
constexpr int Payment_Row = 14;

// 10000 at 6% over 5 years monthly: r = 0.005, n = 60, 1.005^60 = 1.3488502, 193.33 a month.
TEST(Loan_Form_Driven, FilledInAndFinishedWithF10) {
  Test_Driver driver;
  driver.Set_Date(2026, 12, 22);
  // The rate's mask stands in for its point; Enter twice leaves the rate change at 0.
  driver.Type("10000.00").Press("Enter").Type("6000").Keys({"Enter", "Enter"});
  driver.Type("5").Keys({"Enter", "F10"});
  Loan_Record loan;
  bool finished = false;
  Run_Outcome end = driver.Run([&] { finished = Loan_Form(loan); });
  ASSERT_EQ(end.How, Run_Outcome::Returned) << Describe(end);
  EXPECT_TRUE(finished);
  EXPECT_NEAR(static_cast<double>(loan.Payment), 193.33, 1e-9);
  EXPECT_EQ(loan.Years, 5);
  EXPECT_EQ(driver.Row_Bytes(Payment_Row, Field_X, 10), "    193.33");
}

TEST(Loan_Form_Driven, TermOutOfRangeIsRefusedWithItsMessage) {
  Test_Driver driver;
  // Full, the term moves on by itself: refused.
  driver.Type("1200").Keys({"Enter", "Enter", "Enter"}).Type("45");
  Loan_Record loan;
  Run_Outcome end = driver.Run([&] { Loan_Form(loan); });
  EXPECT_EQ(end.How, Run_Outcome::Script_Ran_Out) << Describe(end);
  EXPECT_NE(driver.Screen().find(" Valid range: 1 to 40 - Press any key & correct. "),
            std::string::npos)
      << driver.Screen();
  EXPECT_EQ(driver.Beeps(), 1U);
  EXPECT_EQ(loan.Years, 0);  // nothing stored while the form runs
}

TEST(Loan_Form_Driven, EscEndsWithoutStoring) {
  Test_Driver driver;
  driver.Type("10000.00").Press("Esc");
  Loan_Record loan;
  bool finished = true;
  Run_Outcome end = driver.Run([&] { finished = Loan_Form(loan); });
  ASSERT_EQ(end.How, Run_Outcome::Returned) << Describe(end);
  EXPECT_FALSE(finished);
  EXPECT_EQ(loan.Amount, 0);
}

}  // namespace
