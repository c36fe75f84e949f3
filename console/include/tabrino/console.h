#pragma once

// The console of one session: the machine it runs on, the display Detect_Display found, the
// stack of open windows, and the key layer's state and hooks. The console operations
// (Put_Text_At, Open_Window, Get_Key, Idle_Hook, ...) act on the console in use, the newest one
// alive. A console starts from nothing: the display state of a standard colour screen, no
// window and empty hooks, whatever consoles came before it. Making one installs its machine;
// its end puts back the console and the machine that were in use when it came, so consoles
// nest and follow one another and nobody restores anything. A Form_Session and a Test_Driver
// each hold one.

#include <memory>

// A shared build of the library exports what its public headers declare, and nothing else.
#pragma GCC visibility push(default)
namespace tabrino {

// The machine is named, not shown: a program that only fills in forms needs none of it.
inline namespace pc {
class Machine;
}

struct Console_State;

class Console {
 public:
  // The machine must outlive the console.
  explicit Console(pc::Machine& machine);
  ~Console();
  Console(const Console&) = delete;
  Console& operator=(const Console&) = delete;

  pc::Machine& Machine() const;
  // Whether the console operations act on this console now.
  bool In_Use() const;

 private:
  std::unique_ptr<Console_State> state_;
};

// What an operation of the layers above the machine does when no session has made the state it
// acts on: a fault of the program's start-up, with no screen to show it on. It names the
// operation and what is missing on standard error and aborts; with no machine installed either,
// the machine's own message comes first.
[[noreturn]] void Abort_Outside_A_Session(const char* operation, const char* missing_state);

// The state in use, or the abort above where there is none.
template <class State>
State& In_Use_Or_Abort(State* in_use, const char* operation, const char* missing_state) {
  if (in_use == nullptr) Abort_Outside_A_Session(operation, missing_state);
  return *in_use;
}

}  // namespace tabrino
#pragma GCC visibility pop
