#pragma once

// Every terminal mode the program changes, with the way back, kept so that any exit restores
// the terminal exactly: a normal exit, a run-time error, and signals from outside or from a
// crash. Each undo is registered the moment its mode is changed; undos run newest first. The
// modes are stored as plain bytes so that a signal handler can replay them safely: a stop
// (SIGTSTP) undoes them all and a continue sets them again.

#include <termios.h>

#include <atomic>
#include <string_view>

namespace tabrino {
inline namespace pc {
namespace terminal_restore {

// Keeps the terminal settings of `fd` as they are now (`normal`), to be put back last, and
// the ones the program runs with (`running`), to be set again after a stop.
void Keep_Settings(int fd, const termios& normal, const termios& running);
// A mode just switched on: `on` sets it again after a stop, `off` undoes it.
void Push_Mode(int fd, std::string_view on, std::string_view off);
// Bytes that undo a mode just switched on (written to `fd` on restore).
void Push_Undo(int fd, std::string_view bytes);
// Runs every undo registered and not yet run, and puts the kept settings back; from then on
// the keyboard's signal keys cannot end or stop the process. Safe to call twice and from a
// signal handler; a settings change that failed is tried again at the next call.
void Restore_All();
// Restore_All for a terminal that the program's writes found reading nothing: each write waits
// a short time (40 ms), output the terminal has not taken is thrown away, and the settings
// change at once.
void Restore_All_Soon();
// The program has set `fd` non-blocking for a while; `status` are its status flags before. A
// restore or a stop meanwhile puts them back, so that the shell gets the terminal as it was.
void Output_Unblocked(int fd, int status);
// The flags are back as they were.
void Output_Blocking_Again();
// tcsetattr, tried again when a signal interrupts it.
bool Set_Settings(int fd, int when, const termios& settings);

// The process-wide signal settings are all made here: the handlers below, SIGXFSZ and SIGPIPE
// ignored, and the alternate stack.

// What the signal handlers leave for the program's next key read.
struct Signal_Flags {
  std::atomic<bool> Interrupt{false};  // SIGINT: reads as Ctrl-Break (byte 3)
  std::atomic<bool> Resize{false};     // SIGWINCH
  std::atomic<bool> Redraw{false};     // continued after a stop: the screen must be drawn anew
};
Signal_Flags& Flags();

// SIGINT and SIGWINCH set a flag and write a byte to `wake_fd` (to end a poll); SIGINT also
// cuts short the read or write it interrupts (EINTR). SIGWINCH is taken even when ignored at
// start. SIGTSTP restores the terminal and stops, SIGCONT sets the modes again and asks for a
// redraw; SIGTERM, SIGHUP and SIGQUIT restore the terminal and end the process by the same
// signal, within a second even when the terminal reads nothing, and so do the other signals
// that end a process by default (SIGUSR1, SIGUSR2, SIGALRM, SIGVTALRM, SIGPROF, SIGXCPU,
// SIGPOLL, SIGPWR, SIGSTKFLT, SIGSYS) where nobody set a handler for them before; crashes
// (SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT) restore the terminal on a stack of their own and
// end as they would have (a sanitizer's handler still reports). Signals ignored at start stay
// ignored; SIGXFSZ is ignored, so a file grown past its limit fails the write.
void Install_Signal_Handlers(int wake_fd);
// Puts back what the signals did before Install_Signal_Handlers (a start-up that failed),
// where the handler is still ours: one set since then stays.
void Remove_Signal_Handlers();
// A pipe whose reader went away fails the write (EPIPE) instead of ending the process.
void Ignore_Broken_Pipes();

// Until the process group runs in the foreground of terminal `fd`, stops it as reading from
// the terminal in the background would (unless that stop is ignored).
void Wait_For_Foreground(int fd);

}  // namespace terminal_restore
}  // namespace pc
}  // namespace tabrino
