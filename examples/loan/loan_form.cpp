/*
 * Builds the loan form over a caller's Loan_Record, runs it, and turns a record into text. Places
 * holds each field's position, label, help, rules and links, and is indexed by field ID minus one,
 * so its rows must stay in the order of the IDs in loan_fields. During a run, leaving a field
 * leads to Work_Out, which recalculates the payment from the record, and F2 leads to
 * Clear_Payment. Both hooks work on the record by reference, so it must outlive the form.
 */
#include "loan_form.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <string>

#include <tabrino/fit.h>
#include <tabrino/keys.h>
#include <tabrino/screen.h>
#include <tabrino/windows.h>

using namespace tabrino;

namespace {

namespace id = loan_fields;

// Each field's rules stand in its place below.
constexpr Field_Rule Typed = Field_Rule::May_Be_Empty | Field_Rule::Erase_On_First_Key;
constexpr Field_Rule Blank = Field_Rule::Blank_When_Zero;
constexpr Field_Rule Full = Field_Rule::Advance_When_Full;

// One row of Places. The four links are field IDs counted from 1, not indexes into the array. Only
// the field's own column is stored; the label's column is derived from it when the screen is
// drawn.
struct Loan_Field {
  Field_ID Up, Down, Left, Right;
  std::uint8_t X, Y;
  Field_Rule Rules;
  const char* Label;
  const char* Help;
};

// Both halves leave 24 cells between label and field; the longest label, "Loan starts MM/DD/YYYY",
// takes 22.
constexpr std::uint8_t Left_Label_X = 3, Left_Field_X = 27;
constexpr std::uint8_t Right_Label_X = 43, Right_Field_X = 67;
constexpr std::uint8_t Title_Y = 2, Help_Y = 17, Keys_Y = 19;

// Enter and Down go down the loan's terms, then down the dates of the left column and of the
// right one, then to the account, the branch and the borrower's name, and round; Tab and Shift-Tab
// cross to the field beside. Nothing leads to the payment: it is shown, never typed. The payment
// may stay empty: the finish key checks every field, and it is never typed.
constexpr std::array<Loan_Field, id::Count> Places = {{
    {15, 2, 6, 6, Left_Field_X, 4, Typed | Blank | Field_Rule::Right_To_Left, "Amount",
     "The sum borrowed, 500 to 1000000; it fills from the right."},
    {1, 3, 7, 7, Left_Field_X, 5, Typed | Blank, "Interest rate, %",
     "The yearly rate, 0.000 to 25.000: type its digits, the point stands."},
    {2, 4, 2, 4, Left_Field_X, 6, Typed, "Rate change, points",
     "Basis points added to the rate, -500 to 500 (100 points make 1%)."},
    {3, 5, 3, 5, Left_Field_X, 7, Typed | Blank | Full, "Term in years", "1 to 40 years."},
    {4, 8, 4, 8, Left_Field_X, 8, Typed, "Monthly payments",
     "Y: twelve payments a year; N: four, one each quarter."},
    {13, 7, 1, 1, Right_Field_X, 4, Typed | Blank | Full, "Account number",
     "The account the payments come from, 100000 to 999999999."},
    {6, 15, 2, 2, Right_Field_X, 5, Typed | Blank | Full, "Branch", "The branch, 1 to 60000."},
    {5, 9, 11, 11, Left_Field_X, 10, Typed | Full, "Applied on  MM/DD/YY",
     "The day of the application; left empty it becomes today."},
    {8, 10, 12, 12, Left_Field_X, 11, Typed | Full, "Loan starts MM/DD/YYYY",
     "The day the money is paid out."},
    {9, 11, 13, 13, Left_Field_X, 12, Typed | Full, "First payment MM/YY",
     "The month of the first payment."},
    {10, 12, 8, 8, Right_Field_X, 10, Typed | Full, "Offer ends DD/MM/YY",
     "The last day the offer holds (day first)."},
    {11, 13, 9, 9, Right_Field_X, 11, Typed | Full, "Born  DD/MM/YYYY",
     "The borrower's birthday (day first), 1920 to 2008."},
    {12, 6, 10, 10, Right_Field_X, 12, Typed | Full, "Rate fixed to MM/YYYY",
     "The last month of the fixed rate."},
    {14, 14, 14, 14, Left_Field_X, 14, Field_Rule::May_Be_Empty | Blank | Field_Rule::Right_To_Left,
     "Payment each period", ""},
    {7, 1, 4, 4, Right_Field_X, 7, Typed, "Borrower",
     "The borrower's name as written, in any script; up to 40 letters."},
}};

// The digits come without separators. Format 2 is month, day and four-digit year, so "12312077" is
// 31 December 2077.
Day_Number Day_Of(const char* digits, Date_Format format) {
  return Date_Text_To_Day(Text(digits), format);
}

void Set_Colours(Screen_Form& form) {
  // Settled when the form is made, not at each run. The second set uses only 0, 7 and 15, which a
  // monochrome display can tell apart.
  if (Is_Colour_Display()) {
    form.Set_Colours(15, 4, 0, 7, 15, 4);
  } else {
    form.Set_Colours(0, 7, 15, 0, 15, 0);
  }
}

void Draw_Form_Screen() {
  // Clearing comes first, as it would wipe out the title and labels drawn below.
  Clear_Area(1, 1, 80, 25, 15, 1);
  Put_Text_Centred(Title_Y, 15, 1, "Loan calculator");
  for (const Loan_Field& p : Places) {
    // A field whose column is not Left_Field_X counts as being in the right half, so a third
    // column would need a change here.
    const std::uint8_t label_x = p.X == Left_Field_X ? Left_Label_X : Right_Label_X;
    Put_Text_At(label_x, p.Y, 14, 1, p.Label);
  }
  Put_Text_Centred(Keys_Y, 7, 1,
                   "Enter next   Tab beside   F2 clear payment   F10 done   Esc quit");
}

Field_Place At(Field_ID field) {
  // IDs start at 1 and the array at 0. The index is not checked, so the ID must be 1 to 15.
  return {Places[field - 1].X, Places[field - 1].Y};
}
Field_Rule Rules(Field_ID field) {
  return Places[field - 1].Rules;
}

void Add_Fields(Screen_Form& form, Loan_Record& loan) {
  // All the dates share these limits except the birthday, which has its own.
  const Day_Number first_day = Day_Of("01012000", 2), last_day = Day_Of("12312077", 2);
  auto date = [&](Field_ID field, Day_Number& day, Date_Layout layout, Day_Number min,
                  Day_Number max) {
    // An empty mask takes the layout's own: "##/##/##", "##/##/####", "##/##" or "##/####".
    form.Add_Date_Field("", At(field), day, layout, "", min, max, Rules(field));
  };
  // No call passes an ID, while Places and Link_Fields go by number, so the calls stand in ID
  // order from Amount, 1, to Name, 15. Keep that order when adding or moving a field.
  form.Add_Real_Field("", At(id::Amount), loan.Amount, 2, "##########", 500, 1000000,
                      Rules(id::Amount));
  form.Add_Real_Field("", At(id::Rate), loan.Rate, 3, "##.###", 0, 25, Rules(id::Rate));
  // Four cells are just enough for the longest value, -500.
  form.Add_Int_Field("", At(id::Rate_Change), loan.Rate_Change, "####", -500, 500,
                     Rules(id::Rate_Change));
  form.Add_Byte_Field("", At(id::Years), loan.Years, "##", 1, 40, Rules(id::Years));
  form.Add_Yes_No_Field("", At(id::Monthly), loan.Monthly, "", Rules(id::Monthly));
  form.Add_Long_Field("", At(id::Account), loan.Account, "#########", 100000, 999999999,
                      Rules(id::Account));
  form.Add_Word_Field("", At(id::Branch), loan.Branch, "#####", 1, 60000, Rules(id::Branch));
  date(id::Applied, loan.Applied, Date_Layout::Mm_Dd_Yy, first_day, last_day);
  date(id::Starts, loan.Starts, Date_Layout::Mm_Dd_Yyyy, first_day, last_day);
  date(id::First_Payment, loan.First_Payment, Date_Layout::Mm_Yy, first_day, last_day);
  date(id::Offer_Ends, loan.Offer_Ends, Date_Layout::Dd_Mm_Yy, first_day, last_day);
  date(id::Born, loan.Born, Date_Layout::Dd_Mm_Yyyy, Day_Of("01011920", 2), Day_Of("12312008", 2));
  date(id::Fixed_Until, loan.Fixed_Until, Date_Layout::Mm_Yyyy, first_day, last_day);
  // The payment is a field only so that the form can show and redraw it; no link leads here.
  form.Add_Real_Field("", At(id::Payment), loan.Payment, 2, "##########", 0, 9999999,
                      Rules(id::Payment));
  // Fourteen cells to the screen's edge; a longer name scrolls through them.
  form.Add_Text_Field("", At(id::Name), loan.Name, "**************", 40, Rules(id::Name));
}

// The form's own order (see Places), not the reading order.
void Link_Fields(Screen_Form& form) {
  for (Field_ID field = 1; field <= id::Count; ++field) {
    const Loan_Field& p = Places[field - 1];
    // Amount's row starts {15, 2, 6, 6}: Up goes round to the name, Down to the rate, and Left and
    // Right both to the account, as there are just two columns to cross.
    form.Link(field, Direction::Up, p.Up);
    form.Link(field, Direction::Down, p.Down);
    form.Link(field, Direction::Left, p.Left);
    form.Link(field, Direction::Right, p.Right);
  }
}

bool Payment_Depends_On(Field_ID field) {
  // These are the five members that Loan_Payment reads. If it comes to use another, that field
  // belongs here too, or leaving it would not update the payment.
  return field == id::Amount || field == id::Rate || field == id::Rate_Change ||
         field == id::Years || field == id::Monthly;
}

void Show_Help(Screen_Form&, Field_ID& field, Refresh&) {
  // Guards the array index below.
  if (field < 1 || field > id::Count) return;
  // Padding to the full 80 cells wipes a longer help line shown before; the payment's empty help
  // gives a blank row.
  Put_Text_At(1, Help_Y, 11, 1, Fit_Centre(Places[field - 1].Help, 80, ' '));
}

// Code 1 redraws the field just left (the date filled in, the rate as kept), code 2 every
// field (the payment).
void Work_Out(Loan_Record& loan, Field_ID field, Refresh& refresh) {
  // Day 0 stands for an empty date. A date already given is left alone.
  if (field == id::Applied && loan.Applied == 0) {
    loan.Applied = Today_Day();
    refresh = Refresh::Field;
  }
  if (field == id::Rate) refresh = Refresh::Field;  // the engine kept two of its three decimals
  if (!Payment_Depends_On(field)) return;
  const Real payment = Loan_Payment(loan);
  // Leaves the refresh as set above: a rate that does not alter the payment redraws only its own
  // field. The exact comparison works because equal inputs give the same rounded result.
  if (payment == loan.Payment) return;
  loan.Payment = payment;
  refresh = Refresh::All;
}

// F2 empties the payment and redraws that field alone, so the text being typed stays.
void Clear_Payment(Screen_Form& form, Loan_Record& loan, Key_Code& key) {
  // Zero shows as an empty field under the payment's Blank_When_Zero rule. It stays so until one
  // of the five fields the payment depends on is left and Work_Out calculates it again.
  loan.Payment = 0;
  form.Reload_Field(id::Payment);
  key = 0;  // taken: no beep
}

std::string Line(const char* name, const Text& value) {
  return std::string(name) + "=" + std::string(value.View()) + "\n";
}

// Fixed decimals, trailing zeros kept: the engine's 2-decimal text drops them.
Text Fixed(Real value, int decimals) {
  char text[48];
  // %Lf requires Real to be long double. The size limit cuts an overlong number instead of
  // overrunning the buffer. With 2 decimals, 193.5 gives "193.50".
  std::snprintf(text, sizeof text, "%.*Lf", decimals, value);
  return Text(text);
}

}  // namespace

Real Loan_Payment(const Loan_Record& loan) {
  // Also keeps the payment count below from being 0, which both formulas would divide by.
  if (loan.Amount <= 0 || loan.Years == 0) return 0;
  const int per_year = loan.Monthly ? 12 : 4;
  const int count = loan.Years * per_year;
  // Real{100} keeps the division out of integers, where 50 / 100 would be 0. A rate of 6 with 50
  // points is 6.5; a cut larger than the rate stops at 0.
  const Real yearly = std::max<Real>(0, loan.Rate + loan.Rate_Change / Real{100});
  const Real rate = yearly / 100 / per_year;
  // At rate 0 the annuity formula would be 0 / 0, so the amount is split evenly. For 10000 at 6%
  // over 5 years paid quarterly, the rate is 0.015 and the count 20, which gives 582.46.
  const Real payment =
      rate == 0 ? loan.Amount / count : loan.Amount * rate / (1 - std::pow(1 + rate, -count));
  return std::round(payment * 100) / 100;
}

Screen_Form Make_Loan_Form(Loan_Record& loan) {
  Screen_Form form;
  Set_Colours(form);
  Add_Fields(form, loan);
  // The links name fields by ID, so the fields are added first.
  Link_Fields(form);
  form.Set_Draw([](Screen_Form&) { Draw_Form_Screen(); });
  form.Set_Enter_Hook(Show_Help);
  form.Set_Leave_Hook(
      [&loan](Screen_Form&, Field_ID& field, Refresh& refresh) { Work_Out(loan, field, refresh); });
  // The hook uses the form it is handed and does not capture the local one, which is returned to
  // the caller.
  form.Set_Key_Hook(
      [&loan](Screen_Form& self, Key_Code& key, bool is_character, Field_ID&, Refresh&) {
        // A typed character can also have code 188, so the key counts as F2 only when it did not
        // come as a character.
        if (key == Clear_Payment_Key && !is_character) Clear_Payment(self, loan, key);
      });
  return form;
}

bool Loan_Form(Loan_Record& loan) {
  // The form is a temporary that lasts until Run has returned; what remains afterwards is in the
  // record.
  const Run_Result end = Make_Loan_Form(loan).Run(id::Amount);
  Hide_Cursor();
  return end.How == Run_End::Finish_Key;
}

// The number given with each date picks its layout and must match the field's: 1 is MM/DD/YY, 2
// MM/DD/YYYY, 3 MM/YY, 4 MM/YYYY, 5 DD/MM/YY and 6 DD/MM/YYYY.
std::string Loan_Values_Text(const Loan_Record& loan) {
  return Line("amount", Fixed(loan.Amount, 2)) + Line("rate", Fixed(loan.Rate, 3)) +
         Line("rate_change", Int_To_Text(loan.Rate_Change)) +
         Line("years", Int_To_Text(loan.Years)) + Line("monthly", loan.Monthly ? "Y" : "N") +
         Line("account", Int_To_Text(loan.Account)) + Line("branch", Int_To_Text(loan.Branch)) +
         Line("applied", Day_To_Date_Text(loan.Applied, 1)) +
         Line("starts", Day_To_Date_Text(loan.Starts, 2)) +
         Line("first_payment", Day_To_Date_Text(loan.First_Payment, 3)) +
         Line("offer_ends", Day_To_Date_Text(loan.Offer_Ends, 5)) +
         Line("born", Day_To_Date_Text(loan.Born, 6)) +
         Line("fixed_until", Day_To_Date_Text(loan.Fixed_Until, 4)) +
         Line("payment", Fixed(loan.Payment, 2)) + "name=" + loan.Name + "\n";
}
