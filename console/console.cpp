#include <cstdio>
#include <cstdlib>

#include "console_state.h"

namespace tabrino {

namespace console_detail {

Console_State* in_use = nullptr;

void No_Console_In_Use() {
  // A fault of the program's start-up: there is no screen to show it on. Without a machine
  // either, that is what the program is told first.
  if (pc::Installed_Machine() == nullptr) pc::The_Machine();
  std::fputs(
      "fatal: a console operation was called with no console in use (a Form_Session or a "
      "Test_Driver makes one)\n",
      stderr);
  std::abort();
}

}  // namespace console_detail

using console_detail::in_use;

Console::Console(pc::Machine& machine) : state_(std::make_unique<Console_State>(machine)) {
  state_->Previous = in_use;
  state_->Previous_Machine = pc::Installed_Machine();
  in_use = state_.get();
  pc::Install(machine);
}

Console::~Console() {
  Console_State* const self = state_.get();
  if (in_use == self) {
    in_use = self->Previous;
    pc::Reinstall(self->Previous_Machine);
    return;
  }
  // Ended while a newer console is in use: the newer one goes back to what this one found.
  for (Console_State* newer = in_use; newer != nullptr; newer = newer->Previous) {
    if (newer->Previous != self) continue;
    newer->Previous = self->Previous;
    newer->Previous_Machine = self->Previous_Machine;
    return;
  }
}

pc::Machine& Console::Machine() const {
  return state_->Machine;
}

bool Console::In_Use() const {
  return in_use == state_.get();
}

}  // namespace tabrino
