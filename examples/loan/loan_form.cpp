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

// May_Be_Empty and Erase_On_First_Key for every field as it is bound; each field's own rules
// follow in its place below.
constexpr std::uint16_t Binding_Rules = May_Be_Empty_Flag | Erase_On_First_Key_Flag;
constexpr std::uint16_t Typed = May_Be_Empty_Flag | Erase_On_First_Key_Flag;
constexpr std::uint16_t Blank = Blank_When_Zero_Flag;
constexpr std::uint16_t Full = Advance_When_Full_Flag;

struct Field_Place {
  Field_ID Up, Down, Left, Right;
  std::uint8_t X, Y;
  std::uint16_t Rules;
  const char* Label;
  const char* Help;
};

constexpr std::uint8_t Left_Label_X = 3, Left_Field_X = 27;
constexpr std::uint8_t Right_Label_X = 43, Right_Field_X = 67;
constexpr std::uint8_t Title_Y = 2, Help_Y = 17, Keys_Y = 19;

// Enter and Down go down the loan's terms, then down the dates of the left column and of the
// right one, then to the account, and round; Tab and Shift-Tab cross to the field beside.
// Nothing leads to the payment: it is shown, never typed.
constexpr std::array<Field_Place, id::Count> Places = {{
    {7, 2, 6, 6, Left_Field_X, 4, Typed | Blank | Right_To_Left_Flag, "Amount",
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
    {6, 1, 2, 2, Right_Field_X, 5, Typed | Blank | Full, "Branch", "The branch, 1 to 60000."},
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
    {14, 14, 14, 14, Left_Field_X, 14, Blank | Right_To_Left_Flag, "Payment each period", ""},
}};

// The hooks are plain procedures: they reach the record the form is bound to through here.
Loan_Record* Bound_Loan = nullptr;

Day_Number Day_Of(const char* digits, Date_Format format) {
  return Date_Text_To_Day(Text(digits), format);
}

void Set_Colours() {
  if (Is_Colour_Display()) {
    Set_Form_Colours(15, 4, 0, 7, 15, 4);
  } else {
    Set_Form_Colours(0, 7, 15, 0, 15, 0);
  }
}

void Draw_Form_Screen() {
  Clear_Area(1, 1, 80, 25, 15, 1);
  Put_Text_Centred(Title_Y, 15, 1, "Loan calculator");
  for (const Field_Place& p : Places) {
    const std::uint8_t label_x = p.X == Left_Field_X ? Left_Label_X : Right_Label_X;
    Put_Text_At(label_x, p.Y, 14, 1, p.Label);
  }
  Put_Text_Centred(Keys_Y, 7, 1,
                   "Enter next   Tab beside   F2 clear payment   F10 done   Esc quit");
}

void Bind_Fields(Loan_Record& loan) {
  const Day_Number first_day = Day_Of("01012000", 2), last_day = Day_Of("12312077", 2);
  Bind_Real_Field(id::Amount, loan.Amount, 2, "##########", 500, 1000000);
  Bind_Real_Field(id::Rate, loan.Rate, 3, "##.###", 0, 25);
  Bind_Int_Field(id::Rate_Change, loan.Rate_Change, "####", -500, 500);
  Bind_Byte_Field(id::Years, loan.Years, "##", 1, 40);
  Bind_Yes_No_Field(id::Monthly, loan.Monthly, "");
  Bind_Long_Field(id::Account, loan.Account, "#########", 100000, 999999999);
  Bind_Word_Field(id::Branch, loan.Branch, "#####", 1, 60000);
  // An empty mask takes the format's own: "##/##/##", "##/##/####", "##/##" or "##/####".
  Bind_Date_Field(id::Applied, loan.Applied, 1, "", first_day, last_day);
  Bind_Date_Field(id::Starts, loan.Starts, 2, "", first_day, last_day);
  Bind_Date_Field(id::First_Payment, loan.First_Payment, 3, "", first_day, last_day);
  Bind_Date_Field(id::Offer_Ends, loan.Offer_Ends, 5, "", first_day, last_day);
  Bind_Date_Field(id::Born, loan.Born, 6, "", Day_Of("01011920", 2), Day_Of("12312008", 2));
  Bind_Date_Field(id::Fixed_Until, loan.Fixed_Until, 4, "", first_day, last_day);
  Bind_Real_Field(id::Payment, loan.Payment, 2, "##########", 0, 9999999);
}

bool Payment_Depends_On(Field_ID field) {
  return field == id::Amount || field == id::Rate || field == id::Rate_Change ||
         field == id::Years || field == id::Monthly;
}

void Show_Help(Field_ID& field, Refresh_Code&) {
  if (field < 1 || field > id::Count) return;
  Put_Text_At(1, Help_Y, 11, 1, Fit_Centre(Places[field - 1].Help, 80, ' '));
}

// Code 1 redraws the field just left (the date filled in, the rate as kept), code 2 every
// field (the payment).
void Work_Out(Field_ID& field, Refresh_Code& refresh) {
  Loan_Record& loan = *Bound_Loan;
  if (field == id::Applied && loan.Applied == 0) {
    loan.Applied = Today_Day();
    refresh = 1;
  }
  if (field == id::Rate) refresh = 1;  // the engine kept two of its three decimals
  if (!Payment_Depends_On(field)) return;
  const Real payment = Loan_Payment(loan);
  if (payment == loan.Payment) return;
  loan.Payment = payment;
  refresh = 2;
}

// F2 empties the payment and redraws that field alone, so the text being typed stays.
void Clear_Payment_On_F2(Key_Code& key, Field_ID&, Refresh_Code&) {
  if (key != Clear_Payment_Key || Last_Key_Is_Character()) return;
  Bound_Loan->Payment = 0;
  Field_Of(id::Payment).Value_Text = Load_Field_Text(id::Payment);
  Draw_Field_Inactive(id::Payment);
  key = 0;  // taken: no beep
}

std::string Line(const char* name, const Text& value) {
  return std::string(name) + "=" + std::string(value.View()) + "\n";
}

// Fixed decimals, trailing zeros kept: the engine's 2-decimal text drops them.
Text Fixed(Real value, int decimals) {
  char text[48];
  std::snprintf(text, sizeof text, "%.*Lf", decimals, value);
  return Text(text);
}

}  // namespace

Real Loan_Payment(const Loan_Record& loan) {
  if (loan.Amount <= 0 || loan.Years == 0) return 0;
  const int per_year = loan.Monthly ? 12 : 4;
  const int count = loan.Years * per_year;
  const Real yearly = std::max<Real>(0, loan.Rate + loan.Rate_Change / Real{100});
  const Real rate = yearly / 100 / per_year;
  const Real payment =
      rate == 0 ? loan.Amount / count : loan.Amount * rate / (1 - std::pow(1 + rate, -count));
  return std::round(payment * 100) / 100;
}

void Open_Loan_Form(Loan_Record& loan) {
  Bound_Loan = &loan;
  Create_Fields(id::Count);
  Set_Colours();
  Enable_Esc_Exit(true);
  Enable_Error_Beep(true);
  Set_Default_Rules(Binding_Rules);
  for (Field_ID field = 1; field <= id::Count; ++field) {
    const Field_Place& p = Places[field - 1];
    Add_Field(field, p.Up, p.Down, p.Left, p.Right, p.X, p.Y);
  }
  Bind_Fields(loan);
  for (Field_ID field = 1; field <= id::Count; ++field) {
    Set_Field_Options(field, Places[field - 1].Rules, No_Restriction, No_Restriction);
  }
  Draw_Form_Screen();
  Set_Enter_Hook(Show_Help);
  Form_Table& table = Active_Form_Table();
  table.Leave_Hook = Work_Out;
  table.Key_Hook = Clear_Payment_On_F2;
}

bool Loan_Form(Loan_Record& loan) {
  Open_Loan_Form(loan);
  Run_Form(id::Amount);
  Dispose_fields();
  Hide_Cursor();
  return Form.Last_Key == keys::F10;
}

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
         Line("payment", Fixed(loan.Payment, 2));
}
