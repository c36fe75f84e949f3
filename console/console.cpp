/*
 * Keeps the living consoles as a linked list, with in_use at the newest and Previous leading to
 * older ones. Construction puts a state at the head and installs its machine. Destruction unlinks
 * the state wherever it stands, and changes the installed machine only when the head goes.
 */
#include <cstdio>
#include <cstdlib>

#include "console_state.h"

namespace tabrino {

namespace console_detail {
Console_State* in_use = nullptr;
}  // namespace console_detail

void Abort_Outside_A_Session(const char* operation, const char* missing_state) {
  if (pc::Installed_Machine() == nullptr) pc::The_Machine();
  std::fprintf(stderr,
               "fatal: a %s operation was called with no %s in use (a Form_Session or a "
               "Test_Driver makes one)\n",
               operation, missing_state);
  std::abort();
}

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
    // With consoles A, B and C made in that order and B ending first, C takes over A and A's
    // machine, so C's own end never reaches B's freed state.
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
