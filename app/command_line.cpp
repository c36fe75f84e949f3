#include <string_view>

#include <tabrino/app/command_line.h>

#include "app/version.h"

namespace tabrino {

namespace {

constexpr int Usage_Error = 2;

constexpr std::string_view Usage =
    "Usage: tabrino [--help | --version]\n"
    "Prints numbered labels from one screen form in the terminal; the labels go to the file\n"
    "LPT1 in the current folder.\n"
    "\n"
    "  --help     show this help and exit\n"
    "  --version  show the version and exit\n";

Command_Line_Answer Answer(std::string text) {
  Command_Line_Answer answer;
  answer.Run_Program = false;
  answer.Standard_Output = std::move(text);
  return answer;
}

Command_Line_Answer Usage_Error_About(std::string_view argument) {
  Command_Line_Answer answer;
  answer.Run_Program = false;
  answer.Exit_Code = Usage_Error;
  answer.Standard_Error = "tabrino: unexpected argument '" + std::string(argument) + "'\n";
  answer.Standard_Error += Usage;
  return answer;
}

}  // namespace

Command_Line_Answer Read_Command_Line(std::span<const char* const> arguments) {
  if (arguments.empty()) return {};
  std::string_view first = arguments[0];
  if (arguments.size() > 1 && (first == "--help" || first == "--version")) {
    return Usage_Error_About(arguments[1]);
  }
  if (first == "--help") return Answer(std::string(Usage));
  if (first == "--version") return Answer("tabrino " + std::string(Tabrino_Version) + "\n");
  return Usage_Error_About(first);
}

}  // namespace tabrino
