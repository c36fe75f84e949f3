#pragma once

// The file descriptors the terminal back end reads keys from and draws on: standard input and
// output, or both the controlling terminal (a program whose standard streams carry its data).

namespace tabrino {
inline namespace pc {

int Terminal_Input_Fd();
int Terminal_Output_Fd();
// From now on the back end uses these; Use_Standard_Fds goes back to standard input and output.
void Use_Terminal_Fds(int input, int output);
void Use_Standard_Fds();

}  // namespace pc
}  // namespace tabrino
