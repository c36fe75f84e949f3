#pragma once

// tabrino-form's command line and its run: the form file read and checked, the form shown on
// the controlling terminal (or asked line by line), the values written for the script.

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <tabrino/form_tool/output.h>

namespace tabrino {

// The exit codes a script sees.
constexpr int Exit_Accepted = 0;
constexpr int Exit_Cancelled = 1;
constexpr int Exit_Bad_Input = 2;
constexpr int Exit_Terminal_Failure = 3;

struct Tool_Options {
  std::string Form_File;  // "-": standard input
  Output_Format Output = Output_Format::Shell;
  std::string Prefix;
  std::vector<std::pair<std::string, std::string>> Sets;  // NAME, VALUE, in order
  bool Plain = false;
};

// What the command line asks: a run with its options, or an answer to give and an exit code.
struct Tool_Command {
  std::optional<Tool_Options> Options;
  std::string Standard_Output;
  std::string Standard_Error;
  int Exit_Code = 0;
};

Tool_Command Read_Tool_Command_Line(int argc, const char* const* argv);

// The whole program: returns the exit code, or ends the process from the terminal back end
// (Ctrl-C, a signal).
int Run_Form_Tool(int argc, const char* const* argv);

}  // namespace tabrino
