/*
 * Hands the command line to Run_Form_Tool and returns its exit code.
 */
#include <tabrino/form_tool/form_command.h>

int main(int argc, char* argv[]) {
  return tabrino::Run_Form_Tool(argc, argv);
}
