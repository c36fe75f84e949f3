// Makes the screen pictures the README shows with the test driver: the label program's form and
// the loan example's, each partly filled in, as SVG files in the folder given.
//   screen_pictures FOLDER
// doc.screen_pictures runs it and compares what it makes with the pictures in doc/.

#include <cstdio>
#include <string>

#include <tabrino/app/tabrino.h>
#include <tabrino/test_driver.h>

#include "loan_form.h"

using namespace tabrino;

namespace {

bool Waits_For_A_Key(const Run_Outcome& end, const char* what) {
  if (end.How == Run_Outcome::Script_Ran_Out) return true;
  std::fprintf(stderr, "screen_pictures: the %s ended: %s\n", what, Describe(end).c_str());
  return false;
}

// The program after its key box, a filing code, the numbers and two text lines typed in.
bool Label_Form_Picture(const std::string& path) {
  Test_Driver driver;
  driver.Set_Date(2026, 12, 22);
  driver.Press("Space").Type("LETTERS-1999").Keys({"Enter", "Enter"});
  driver.Type("1").Press("Enter").Type("250").Press("Enter").Type("5").Press("Enter");
  driver.Type("Letters to the editor").Press("Enter").Type("Box ");
  if (!Waits_For_A_Key(driver.Run([] { Run_Tabrino(); }), "label program")) return false;
  driver.Write_Screen_Svg(path);
  return true;
}

// The loan of 10,000.00 at 6% over 5 years, its payment worked out, and the borrower's name.
bool Loan_Form_Picture(const std::string& path) {
  Test_Driver driver;
  driver.Set_Date(2026, 12, 22);
  driver.Type("10000.00").Press("Enter").Type("6000").Keys({"Enter", "Enter"});
  driver.Type("5").Press("Enter");
  // Up from the answer to the amount and on to the borrower, whose name code page 437 lacks.
  driver.Keys({"Up", "Up", "Up", "Up", "Up"}).Type("\u0141\u00F3d\u017A Dvo\u0159\u00E1k");
  Loan_Record loan;
  if (!Waits_For_A_Key(driver.Run([&] { Loan_Form(loan); }), "loan form")) return false;
  driver.Write_Screen_Svg(path);
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: screen_pictures FOLDER\n");
    return 2;
  }
  const std::string folder = argv[1];
  const bool made = Label_Form_Picture(folder + "/label_form.svg") &&
                    Loan_Form_Picture(folder + "/loan_form.svg");
  return made ? 0 : 1;
}
