#pragma once

// The command line: the first --help or --version answers without a terminal and exit code 0;
// any other argument is ignored, so that without either of them the program runs.

#include <span>
#include <string>

namespace tabrino {

struct Command_Line_Answer {
  bool Run_Program = true;
  int Exit_Code = 0;
  std::string Standard_Output;
  std::string Standard_Error;
};

// `arguments` without the program name.
Command_Line_Answer Read_Command_Line(std::span<const char* const> arguments);

}  // namespace tabrino
