// tabrino-loan: the loan form on the terminal. F10 or Esc ends it; the values then go to
// standard output, after the terminal has its modes back, as "name=value" lines.

#include <cstdio>
#include <cstdlib>
#include <string>

#include <tabrino/forms.h>
#include <tabrino/pc.h>
#include <tabrino/terminal_machine.h>
#include <tabrino/windows.h>

#include "loan_form.h"

using namespace tabrino;

int main() {
  // Static, so that the exit handler still has them once the machine ends the process.
  static Loan_Record loan;
  static bool ended_with_f10 = false;
  Form_Session session(pc::Open_Terminal_Or_Exit("tabrino-loan"));
  ended_with_f10 = Loan_Form(loan);
  Line_Cursor();
  pc::The_Display().Clear_Screen();
  // The session gives the terminal back and then ends the process; the handler runs after.
  std::atexit([] {
    std::printf("ended=%s\n%s", ended_with_f10 ? "F10" : "Esc", Loan_Values_Text(loan).c_str());
  });
  session.End(0);
}
