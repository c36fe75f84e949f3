// tabrino-loan: the loan form on the terminal. F10 or Esc ends it; the values then go to
// standard output, after the terminal has its modes back, as "name=value" lines.

#include <cstdio>
#include <cstdlib>
#include <string>

#include <tabrino/forms.h>
#include <tabrino/terminal_machine.h>
#include <tabrino/windows.h>

#include "loan_form.h"

using namespace tabrino;

namespace {

// Static, so that the exit handler still has them once the machine ends the process.
Loan_Record Loan;
bool Ended_With_F10 = false;

void Print_Values() {
  std::printf("ended=%s\n%s", Ended_With_F10 ? "F10" : "Esc", Loan_Values_Text(Loan).c_str());
}

}  // namespace

int main() {
  Form_Session session(pc::Open_Terminal_Or_Exit("tabrino-loan"));
  Ended_With_F10 = Loan_Form(Loan);
  Line_Cursor();
  session.Session_Machine().Clear_Screen();
  // The session gives the terminal back and then ends the process; the handler runs after.
  std::atexit(Print_Values);
  session.End(0);
}
