// A program that misuses the forms engine on the real terminal: it defines a field outside the
// screen, which is fatal. The end-to-end tests read the error line it leaves behind.

#include <tabrino/forms.h>
#include <tabrino/screen.h>
#include <tabrino/terminal_machine.h>

using namespace tabrino;

int main() {
  Form_Session session(pc::Open_Terminal_Or_Exit("form_misuse"));
  Clear_Area(1, 1, 80, 25, 14, 1);
  Put_Text_Centred(12, 15, 1, "A form with a field beyond column 80");
  Create_Fields(9);
  Add_Field(3, 2, 4, 5, 5, 81, 8);
  return 0;
}
