#include "platform/terminal_restore.h"

#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <csignal>

namespace pc::terminal_restore {

namespace {

struct Undo {
  int Fd = -1;
  std::array<char, 96> Bytes{};
  std::size_t Length = 0;
};

constexpr std::size_t Max_Undos = 16;
std::array<Undo, Max_Undos> undos;
// Registered undos that have not run yet; a handler that interrupts a restore goes on with
// the ones left.
volatile sig_atomic_t undo_count = 0;

int settings_fd = -1;
termios kept_settings{};
volatile sig_atomic_t settings_kept = 0;

int wake_fd = -1;
Signal_Flags flags;

void Write_All(int fd, const char* bytes, std::size_t length) {
  while (length > 0) {
    ssize_t written = write(fd, bytes, length);
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return;  // the terminal is gone: nothing more to do
    bytes += written;
    length -= static_cast<std::size_t>(written);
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

// Restores, then lets the signal do what it would have done.
void On_Ending_Signal(int signal_number) {
  Restore_All();
  std::signal(signal_number, SIG_DFL);
  raise(signal_number);
}

void Handle(int signal_number, void (*handler)(int)) {
  struct sigaction action {};
  action.sa_handler = handler;
  sigemptyset(&action.sa_mask);
  sigaction(signal_number, &action, nullptr);
}

}  // namespace

void Keep_Settings(int fd, const termios& settings) {
  settings_fd = fd;
  kept_settings = settings;
  settings_kept = 1;
}

void Push_Undo(int fd, std::string_view bytes) {
  if (undo_count >= static_cast<sig_atomic_t>(Max_Undos)) return;
  Undo& undo = undos[static_cast<std::size_t>(undo_count)];
  undo.Fd = fd;
  undo.Length = std::min(bytes.size(), undo.Bytes.size());
  std::copy_n(bytes.begin(), undo.Length, undo.Bytes.begin());
  undo_count = undo_count + 1;
}

void Restore_All() {
  while (undo_count > 0) {
    undo_count = undo_count - 1;
    const Undo& undo = undos[static_cast<std::size_t>(undo_count)];
    Write_All(undo.Fd, undo.Bytes.data(), undo.Length);
  }
  if (settings_kept) {
    settings_kept = 0;
    // Flushing drops input the program never read (late mouse reports, say), so that it does
    // not land in the shell.
    tcsetattr(settings_fd, TCSAFLUSH, &kept_settings);
  }
}

Signal_Flags& Flags() {
  return flags;
}

void Install_Signal_Handlers(int fd) {
  wake_fd = fd;
  Handle(SIGINT, On_Interrupt);
  Handle(SIGWINCH, On_Resize);
  for (int signal_number : {SIGTERM, SIGHUP, SIGQUIT, SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT}) {
    Handle(signal_number, On_Ending_Signal);
  }
}

}  // namespace pc::terminal_restore
