#include "terminal_restore.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <time.h>
#include <ucontext.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <csignal>

#include "fixed_capacity.h"

namespace tabrino {
inline namespace pc {
namespace terminal_restore {

namespace {

struct Bytes {
  std::array<char, 96> Data{};
  std::size_t Length = 0;
  void Set(std::string_view bytes) {
    Within_Capacity(bytes.size() <= Data.size(), "the room for a terminal mode's code");
    Length = std::min(bytes.size(), Data.size());
    std::copy_n(bytes.begin(), Length, Data.begin());
  }
};

struct Mode {
  int Fd = -1;
  Bytes On;
  Bytes Off;
};

constexpr std::size_t Max_Modes = 16;
std::array<Mode, Max_Modes> modes;
// Registered modes whose undo has not run yet; a handler that interrupts a restore goes on
// with the ones left.
volatile sig_atomic_t mode_count = 0;

int settings_fd = -1;
termios normal_settings{};
termios running_settings{};
volatile sig_atomic_t settings_kept = 0;
// Set while the program runs with its own modes; cleared for good by the final restore.
volatile sig_atomic_t running = 0;
volatile sig_atomic_t stopping = 0;

int wake_fd = -1;
Signal_Flags flags;

// Cancels an escape sequence cut off in the middle, so that the bytes after it take effect.
constexpr char Cancel = 0x18;
// How long a handler waits for a terminal that reads nothing, twice: before and after it
// throws away the output the terminal has not taken.
constexpr int Stalled_Wait_Ms = 300;
// The same at the program's own end, once its writes have found the terminal reading nothing.
constexpr int Stalled_End_Wait_Ms = 40;
constexpr long Handler_Pause_Ms = 5;

constexpr int Keyboard_Signals[] = {SIGINT, SIGQUIT, SIGTSTP};
constexpr int Ending_Signals[] = {SIGTERM, SIGHUP, SIGQUIT};
constexpr int Crash_Signals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};
// The other signals whose default action ends the process.
constexpr int Other_Ending_Signals[] = {
    SIGUSR1,   SIGUSR2, SIGALRM, SIGVTALRM, SIGPROF, SIGXCPU, SIGPOLL, SIGSYS,
#ifdef SIGPWR
    SIGPWR,
#endif
#ifdef SIGSTKFLT
    SIGSTKFLT,
#endif
};
constexpr int Max_Signal = 65;
struct sigaction previous[Max_Signal];
struct sigaction ours[Max_Signal];
bool installed[Max_Signal] = {};

// Room for the handlers when the program's own stack has overflowed.
alignas(16) char alternate_stack[64 * 1024];

long Now_Ms() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return now.tv_sec * 1000 + now.tv_nsec / 1000000;
}

void Pause_Ms(long milliseconds) {
  timespec pause{0, milliseconds * 1000000};
  nanosleep(&pause, nullptr);
}

// Writes everything unless the terminal fails or, with a deadline, stays full until then.
bool Write_All(int fd, const char* bytes, std::size_t length, long deadline = -1) {
  while (length > 0) {
    ssize_t written = write(fd, bytes, length);
    if (written < 0 && errno == EINTR) continue;
    if (written < 0 && errno == EAGAIN) {
      if (deadline < 0) {
        pollfd out{fd, POLLOUT, 0};
        poll(&out, 1, -1);
      } else if (Now_Ms() < deadline) {
        Pause_Ms(Handler_Pause_Ms);
      } else {
        return false;
      }
      continue;
    }
    if (written <= 0) return false;  // the terminal is gone: nothing more to do
    bytes += written;
    length -= static_cast<std::size_t>(written);
  }
  return true;
}

void Write_All(int fd, const Bytes& bytes) {
  Write_All(fd, bytes.Data.data(), bytes.Length);
}

// The bytes a handler sends in one go: a Cancel, then modes' codes.
struct Handler_Output {
  std::array<char, 1 + Max_Modes * sizeof(Bytes::Data)> Data{Cancel};
  std::size_t Length = 1;
  void Add(const Bytes& bytes) {
    std::copy_n(bytes.Data.begin(), bytes.Length, Data.begin() + Length);
    Length += bytes.Length;
  }
};

// Output the program set non-blocking for a while (Output_Unblocked): its descriptor, or -1,
// and its status flags before.
volatile sig_atomic_t unblocked_fd = -1;
volatile sig_atomic_t unblocked_status = 0;

// Whoever has the terminal next gets it blocking, as it was.
void Put_Output_Status_Back() {
  if (unblocked_fd >= 0) fcntl(unblocked_fd, F_SETFL, unblocked_status);
}

// From a handler: never much longer than twice `wait_ms`, however the terminal blocks. When it
// takes nothing, what it has not read yet is thrown away to make room.
void Write_Soon(int fd, const Handler_Output& output, int wait_ms) {
  int status = fcntl(fd, F_GETFL);
  if (status >= 0) fcntl(fd, F_SETFL, status | O_NONBLOCK);
  if (!Write_All(fd, output.Data.data(), output.Length, Now_Ms() + wait_ms)) {
    tcflush(fd, TCOFLUSH);
    Write_All(fd, output.Data.data(), output.Length, Now_Ms() + wait_ms);
  }
  if (status >= 0) fcntl(fd, F_SETFL, status);
}

// The undos (or the codes that set the modes again) of modes first to last, as one write;
// all modes write to one terminal.
void Write_Modes_Soon(int first, int last, bool undo, int wait_ms = Stalled_Wait_Ms) {
  if (first >= last) return;
  Handler_Output output;
  int step = undo ? -1 : 1;
  int from = undo ? last - 1 : first;
  for (int i = from; i >= first && i < last; i += step) {
    const Mode& mode = modes[static_cast<std::size_t>(i)];
    output.Add(undo ? mode.Off : mode.On);
  }
  Write_Soon(modes[static_cast<std::size_t>(first)].Fd, output, wait_ms);
}

void Block_Keyboard_Signals(sigset_t& mask) {
  for (int signal_number : Keyboard_Signals) sigaddset(&mask, signal_number);
}

void Block_Keyboard_Signals() {
  sigset_t mask;
  sigemptyset(&mask);
  Block_Keyboard_Signals(mask);
  sigprocmask(SIG_BLOCK, &mask, nullptr);
}

// Undoes the modes still registered (newest first), once, from a signal handler.
void Undo_Modes_Soon(int wait_ms) {
  int count = mode_count;
  mode_count = 0;
  Write_Modes_Soon(0, count, true, wait_ms);
}

// The end from a signal handler: bounded in time whatever the terminal does.
void Restore_Soon(int wait_ms = Stalled_Wait_Ms) {
  running = 0;
  Undo_Modes_Soon(wait_ms);
  Put_Output_Status_Back();
  if (settings_kept) {
    tcflush(settings_fd, TCIFLUSH);
    if (Set_Settings(settings_fd, TCSANOW, normal_settings)) settings_kept = 0;
  }
}

void Wake() {
  if (wake_fd < 0) return;
  int saved_errno = errno;
  char byte = 0;
  [[maybe_unused]] ssize_t ignored = write(wake_fd, &byte, 1);
  errno = saved_errno;
}

void On_Interrupt(int) {
  flags.Interrupt = true;
  Wake();
}

void On_Resize(int) {
  flags.Resize = true;
  Wake();
}

// Sets the terminal as the program runs it again, after a stop or a continue from outside.
void Set_Running_Modes() {
  if (!running) return;
  if (settings_kept) Set_Settings(settings_fd, TCSANOW, running_settings);
  Write_Modes_Soon(0, mode_count, false);
  flags.Redraw = true;
  Wake();
}

void Set_Action(int signal_number, void (*handler)(int)) {
  struct sigaction action {};
  action.sa_handler = handler;
  action.sa_flags = SA_RESTART | SA_ONSTACK;
  sigemptyset(&action.sa_mask);
  sigaction(signal_number, &action, nullptr);
}

void Unblock(int signal_number) {
  sigset_t mask;
  sigemptyset(&mask);
  sigaddset(&mask, signal_number);
  sigprocmask(SIG_UNBLOCK, &mask, nullptr);
}

// The terminal as it was, then a stop as SIGTSTP does it; on the way on, the modes again.
void On_Stop(int signal_number) {
  int saved_errno = errno;
  stopping = 1;
  if (running) {
    Write_Modes_Soon(0, mode_count, true);
    if (settings_kept) Set_Settings(settings_fd, TCSANOW, normal_settings);
  }
  Put_Output_Status_Back();
  Set_Action(signal_number, SIG_DFL);
  Unblock(signal_number);
  raise(signal_number);
  // Continued (or never stopped, in an orphaned process group).
  if (unblocked_fd >= 0) fcntl(unblocked_fd, F_SETFL, unblocked_status | O_NONBLOCK);
  Set_Action(signal_number, On_Stop);
  Set_Running_Modes();
  stopping = 0;
  errno = saved_errno;
}

void On_Continue(int) {
  int saved_errno = errno;
  if (!stopping) Set_Running_Modes();
  errno = saved_errno;
}

// Restores, then lets the signal do what it would have done; a signal key arriving meanwhile
// changes nothing.
void On_Ending_Signal(int signal_number) {
  Restore_Soon();
  Set_Action(signal_number, SIG_DFL);
  sigset_t mask;
  sigemptyset(&mask);
  Block_Keyboard_Signals(mask);
  sigdelset(&mask, signal_number);
  sigprocmask(SIG_SETMASK, &mask, nullptr);
  raise(signal_number);
}

// A fault raised by the processor happens again when the handler returns, and then meets the
// handler that was there before (the default, or a sanitizer's, which reports it); a crash
// signal sent by a process or by abort is sent again.
void On_Crash(int signal_number, siginfo_t* info, void* context) {
  Restore_Soon();
  sigaction(signal_number, &previous[signal_number], nullptr);
  auto* machine_context = static_cast<ucontext_t*>(context);
  Block_Keyboard_Signals(machine_context->uc_sigmask);
  if (info->si_code <= 0) {
    sigset_t mask = machine_context->uc_sigmask;
    sigdelset(&mask, signal_number);
    sigprocmask(SIG_SETMASK, &mask, nullptr);
    raise(signal_number);
  }
}

bool Is_Ignored(int signal_number) {
  struct sigaction current {};
  sigaction(signal_number, nullptr, &current);
  return !(current.sa_flags & SA_SIGINFO) && current.sa_handler == SIG_IGN;
}

// Whether a handled signal lets an interrupted read, write or wait go on.
enum class Restart : bool { No, Yes };

void Install_Always(int signal_number, struct sigaction action, Restart restart = Restart::Yes) {
  action.sa_flags |= SA_ONSTACK | (restart == Restart::Yes ? SA_RESTART : 0);
  sigemptyset(&action.sa_mask);
  if (sigaction(signal_number, &action, &previous[signal_number]) == 0) {
    ours[signal_number] = action;
    installed[signal_number] = true;
  }
}

void Install(int signal_number, struct sigaction action, Restart restart = Restart::Yes) {
  if (Is_Ignored(signal_number)) return;  // as nohup or the shell left it
  Install_Always(signal_number, action, restart);
}

struct sigaction Action_Of(void (*handler)(int)) {
  struct sigaction action {};
  action.sa_handler = handler;
  return action;
}

void Install(int signal_number, void (*handler)(int)) {
  Install(signal_number, Action_Of(handler));
}

// Only a signal that still has its default action: a program on this library that handles a
// timer or SIGUSR1 itself keeps its handler.
void Install_Where_Default(int signal_number, void (*handler)(int)) {
  struct sigaction current {};
  if (sigaction(signal_number, nullptr, &current) != 0) return;
  if ((current.sa_flags & SA_SIGINFO) || current.sa_handler != SIG_DFL) return;
  Install_Always(signal_number, Action_Of(handler));
}

// Whether the handler of `signal_number` is still the one Install_Always set.
bool Still_Ours(int signal_number) {
  struct sigaction current {};
  if (sigaction(signal_number, nullptr, &current) != 0) return false;
  const struct sigaction& mine = ours[signal_number];
  if ((current.sa_flags & SA_SIGINFO) != (mine.sa_flags & SA_SIGINFO)) return false;
  if (mine.sa_flags & SA_SIGINFO) return current.sa_sigaction == mine.sa_sigaction;
  return current.sa_handler == mine.sa_handler;
}

void Use_Alternate_Stack() {
  stack_t current{};
  if (sigaltstack(nullptr, &current) == 0 && !(current.ss_flags & SS_DISABLE)) return;
  stack_t stack{};
  stack.ss_sp = alternate_stack;
  stack.ss_size = sizeof alternate_stack;
  sigaltstack(&stack, nullptr);
}

}  // namespace

bool Set_Settings(int fd, int when, const termios& settings) {
  while (tcsetattr(fd, when, &settings) != 0) {
    if (errno != EINTR) return false;
  }
  return true;
}

void Keep_Settings(int fd, const termios& normal, const termios& running_now) {
  settings_fd = fd;
  normal_settings = normal;
  running_settings = running_now;
  settings_kept = 1;
  running = 1;
}

void Push_Mode(int fd, std::string_view on, std::string_view off) {
  if (!Within_Capacity(mode_count < static_cast<sig_atomic_t>(Max_Modes),
                       "the table of terminal modes")) {
    return;
  }
  Mode& mode = modes[static_cast<std::size_t>(mode_count)];
  mode.Fd = fd;
  mode.On.Set(on);
  mode.Off.Set(off);
  mode_count = mode_count + 1;
}

void Push_Undo(int fd, std::string_view bytes) {
  Push_Mode(fd, "", bytes);
}

void Restore_All() {
  running = 0;
  while (mode_count > 0) {
    mode_count = mode_count - 1;
    const Mode& mode = modes[static_cast<std::size_t>(mode_count)];
    Write_All(mode.Fd, mode.Off);
  }
  Put_Output_Status_Back();
  if (settings_kept) {
    // A Ctrl-C, Ctrl-\ or Ctrl-Z still on its way (a paste, a key held down) would otherwise
    // end or stop the process once the settings give those keys their signals back.
    Block_Keyboard_Signals();
    // Flushing drops input the program never read (late mouse reports, say), so that it does
    // not land in the shell.
    if (Set_Settings(settings_fd, TCSAFLUSH, normal_settings)) settings_kept = 0;
  }
}

void Restore_All_Soon() {
  Block_Keyboard_Signals();
  Restore_Soon(Stalled_End_Wait_Ms);
}

void Output_Unblocked(int fd, int status) {
  unblocked_status = status;
  unblocked_fd = fd;
}

void Output_Blocking_Again() {
  unblocked_fd = -1;
}

Signal_Flags& Flags() {
  return flags;
}

void Ignore_Broken_Pipes() {
  std::signal(SIGPIPE, SIG_IGN);
}

void Install_Signal_Handlers(int fd) {
  wake_fd = fd;
  Use_Alternate_Stack();
  signal(SIGXFSZ, SIG_IGN);
  // A Ctrl-Break from outside cuts short a write to a terminal that reads nothing.
  Install(SIGINT, Action_Of(On_Interrupt), Restart::No);
  // Ignoring a resize means nothing to a program that draws the whole screen.
  Install_Always(SIGWINCH, Action_Of(On_Resize));
  Install(SIGTSTP, On_Stop);
  Install(SIGCONT, On_Continue);
  for (int signal_number : Ending_Signals) Install(signal_number, On_Ending_Signal);
  for (int signal_number : Other_Ending_Signals) {
    Install_Where_Default(signal_number, On_Ending_Signal);
  }
  for (int signal_number : Crash_Signals) {
    struct sigaction action {};
    action.sa_sigaction = On_Crash;
    action.sa_flags = SA_SIGINFO;
    Install(signal_number, action);
  }
}

void Remove_Signal_Handlers() {
  for (int signal_number = 1; signal_number < Max_Signal; ++signal_number) {
    if (!installed[signal_number]) continue;
    // Someone who set a handler after ours keeps it.
    if (Still_Ours(signal_number)) sigaction(signal_number, &previous[signal_number], nullptr);
    installed[signal_number] = false;
  }
  wake_fd = -1;
}

void Wait_For_Foreground(int fd) {
  // Bounded: in an orphaned process group the stop never comes.
  for (int tries = 0; tries < 100; ++tries) {
    pid_t owner = tcgetpgrp(fd);
    if (owner < 0 || owner == getpgrp() || Is_Ignored(SIGTTIN)) return;
    kill(0, SIGTTIN);
  }
}

}  // namespace terminal_restore
}  // namespace pc
}  // namespace tabrino
