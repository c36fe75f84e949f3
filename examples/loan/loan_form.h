#pragma once

// The loan form: fifteen fields bound to a Loan_Record, with a help line for the field
// entered, the payment worked out whenever a field it depends on is left, and F2 to clear it.
// The program and its test both run this form.

#include <cstdint>
#include <string>

#include <tabrino/form_object.h>
#include <tabrino/forms.h>

struct Loan_Record {
  tabrino::Real Amount = 0;      // 2 decimals, typed with its point, filled from the right
  tabrino::Real Rate = 0;        // yearly per cent, 3 decimals, the mask supplies the point
  std::int16_t Rate_Change = 0;  // basis points added to the rate, -500 to 500
  std::uint8_t Years = 0;
  bool Monthly = true;  // 12 payments a year, else 4
  std::int32_t Account = 0;
  std::uint16_t Branch = 0;
  tabrino::Day_Number Applied = 0;        // MM/DD/YY; left empty it becomes today
  tabrino::Day_Number Starts = 0;         // MM/DD/YYYY
  tabrino::Day_Number First_Payment = 0;  // MM/YY
  tabrino::Day_Number Offer_Ends = 0;     // DD/MM/YY
  tabrino::Day_Number Born = 0;           // DD/MM/YYYY
  tabrino::Day_Number Fixed_Until = 0;    // MM/YYYY
  tabrino::Real Payment = 0;              // worked out, never typed
  std::string Name;                       // the borrower, UTF-8, up to 40 characters
};

// The field IDs, in the order the fields are read on the screen.
namespace loan_fields {
constexpr tabrino::Field_ID Amount = 1, Rate = 2, Rate_Change = 3, Years = 4, Monthly = 5,
                            Account = 6, Branch = 7, Applied = 8, Starts = 9, First_Payment = 10,
                            Offer_Ends = 11, Born = 12, Fixed_Until = 13, Payment = 14, Name = 15;
constexpr std::uint8_t Count = 15;
}  // namespace loan_fields

// F2 clears the payment.
constexpr tabrino::Key_Code Clear_Payment_Key = 188;

// The payment of one period, rounded to cents; 0 while the amount or the term is missing.
tabrino::Real Loan_Payment(const Loan_Record& loan);

// The form with its fields bound to `loan` and its hooks working on it; each run draws the
// screen around the fields first.
tabrino::Screen_Form Make_Loan_Form(Loan_Record& loan);

// Make_Loan_Form, run from the amount. True when F10 ended the form.
bool Loan_Form(Loan_Record& loan);

// The record as "name=value" lines, dates in their fields' formats.
std::string Loan_Values_Text(const Loan_Record& loan);
