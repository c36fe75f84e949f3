/*
 * Opens no machine: it sets the error text and returns null.
 */
#include "platform/terminal_machine.h"

namespace pc {
std::unique_ptr<Machine> Open_Terminal_Machine(std::string& error) {
  error = "the terminal back end is not built yet";
  return nullptr;
}
}  // namespace pc
