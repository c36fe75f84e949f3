#pragma once

// Every terminal mode the program changes, with the way back, kept so that any exit restores
// the terminal exactly: a normal exit, a run-time error, and signals from outside or from a
// crash. Each undo is registered the moment its mode is changed; undos run newest first.
// The undos are stored as plain bytes so that a signal handler can replay them safely.

#include <termios.h>

#include <atomic>
#include <string_view>

namespace pc::terminal_restore {

// Keeps the terminal settings of `fd` as they are now, to be put back last.
void Keep_Settings(int fd, const termios& settings);
// Bytes that undo a mode just switched on (written to `fd` on restore).
void Push_Undo(int fd, std::string_view bytes);
// Runs every undo registered and not yet run. Safe to call twice and from a signal handler.
void Restore_All();

// What the signal handlers leave for the program's next key read.
struct Signal_Flags {
  std::atomic<bool> Interrupt{false};  // SIGINT: reads as Ctrl-Break (byte 3)
  std::atomic<bool> Resize{false};     // SIGWINCH
};
Signal_Flags& Flags();

// SIGINT and SIGWINCH set a flag and write a byte to `wake_fd` (to end a poll); SIGTERM,
// SIGHUP and SIGQUIT restore the terminal and end the process by the same signal; crashes
// (SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT) restore the terminal and re-raise.
void Install_Signal_Handlers(int wake_fd);

}  // namespace pc::terminal_restore
