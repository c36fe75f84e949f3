/*
 * Keeps the descriptors in use in two variables shared by the whole process, standard input and
 * output until Use_Terminal_Fds replaces both.
 */
#include "terminal_fds.h"

#include <unistd.h>

namespace tabrino {
inline namespace pc {

namespace {

int input_fd = STDIN_FILENO;
int output_fd = STDOUT_FILENO;

}  // namespace

int Terminal_Input_Fd() {
  return input_fd;
}
int Terminal_Output_Fd() {
  return output_fd;
}

void Use_Terminal_Fds(int input, int output) {
  input_fd = input;
  output_fd = output;
}

void Use_Standard_Fds() {
  Use_Terminal_Fds(STDIN_FILENO, STDOUT_FILENO);
}

}  // namespace pc
}  // namespace tabrino
