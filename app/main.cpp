#include <cstdio>
#include <span>
#include <string>

#include <tabrino/app/command_line.h>
#include <tabrino/app/tabrino.h>
#include <tabrino/console.h>
#include <tabrino/forms.h>
#include <tabrino/terminal_machine.h>

using namespace tabrino;

namespace {

// A usage text that could not be written is an error too (say, standard output on a full disk).
int Give_Answer(const Command_Line_Answer& answer) {
  std::fputs(answer.Standard_Output.c_str(), stdout);
  std::fputs(answer.Standard_Error.c_str(), stderr);
  if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
    std::fputs("tabrino: cannot write to standard output\n", stderr);
    return 1;
  }
  return answer.Exit_Code;
}

}  // namespace

int main(int argc, char* argv[]) {
  Command_Line_Answer answer =
      Read_Command_Line(std::span<const char* const>(argv + 1, static_cast<std::size_t>(argc - 1)));
  if (!answer.Run_Program) return Give_Answer(answer);
  auto machine = pc::Open_Terminal_Or_Exit("tabrino");
  Console console(*machine);
  Form_Context form;
  Run_Tabrino();
}
