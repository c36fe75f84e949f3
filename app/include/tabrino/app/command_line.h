#pragma once

// The command line: none runs the program; --help and --version answer without a terminal;
// anything else is a usage error.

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
