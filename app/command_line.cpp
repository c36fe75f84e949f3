/*
 * Turns --help and --version into an answer the caller prints, and otherwise returns the default
 * answer, which lets the program run; nothing here writes to the terminal itself.
 */
#include <string_view>

#include <tabrino/app/command_line.h>

#include "app/version.h"

namespace tabrino {

namespace {

constexpr std::string_view Usage =
    "Usage: tabrino [--help | --version]\n"
    "Prints numbered labels from one screen form in the terminal; the labels go to the file\n"
    "LPT1 in the current folder.\n"
    "\n"
    "  --help     show this help and exit\n"
    "  --version  show the version and exit\n"
    "\n"
    "Any other argument is ignored.\n";

Command_Line_Answer Answer(std::string text) {
  Command_Line_Answer answer;
  answer.Run_Program = false;
  answer.Standard_Output = std::move(text);
  return answer;
}

}  // namespace

Command_Line_Answer Read_Command_Line(std::span<const char* const> arguments) {
  for (std::string_view argument : arguments) {
    // Whole arguments are compared, case included, so "--Help" is passed over, and "--version
    // --help" gives the version because it comes first.
    if (argument == "--help") return Answer(std::string(Usage));
    if (argument == "--version") return Answer("tabrino " + std::string(Tabrino_Version) + "\n");
  }
  return {};  // the program takes no arguments and runs whatever else is given
}

}  // namespace tabrino
