#include <cstdio>
#include <string>

#include "app/tabrino.h"
#include "platform/terminal_machine.h"

int main() {
  std::string error;
  auto machine = pc::Open_Terminal_Machine(error);
  if (!machine) {
    std::fprintf(stderr, "tabrino: %s\n", error.c_str());
    return 1;
  }
  pc::Install(*machine);
  Run_Tabrino();
}
