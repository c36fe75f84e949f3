#include "printer_device.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstdint>
#include <cstring>
#include <optional>
#include <thread>

#include "terminal_restore.h"

namespace tabrino {
inline namespace pc {

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

constexpr Dos_Error Path_Not_Found = 3;
constexpr Dos_Error Too_Many_Open_Files = 4;
constexpr Dos_Error Access_Denied = 5;
constexpr Dos_Error Invalid_Handle = 6;
constexpr Dos_Error Not_Ready = 152;
constexpr Dos_Error Out_Of_Paper = 159;
constexpr Dos_Error Write_Fault = 160;
// How often a FIFO without a reader is asked again.
constexpr auto Reader_Poll = 50ms;

Printer_Wait Wait_On_Device_Alone(int fd, std::chrono::milliseconds longest) {
  if (fd < 0) {
    std::this_thread::sleep_for(longest);
    return Printer_Wait::Go_On;
  }
  pollfd out{fd, POLLOUT, 0};
  ::poll(&out, 1, longest < 0ms ? -1 : static_cast<int>(longest.count()));
  return Printer_Wait::Go_On;
}

bool Same_Terminal(const struct stat& file, int terminal_fd) {
  struct stat terminal {};
  if (terminal_fd < 0 || !::isatty(terminal_fd) || ::fstat(terminal_fd, &terminal) != 0) {
    return false;
  }
  return (file.st_dev == terminal.st_dev && file.st_ino == terminal.st_ino) ||
         file.st_rdev == terminal.st_rdev;
}

// Labels written over the form would wreck the screen and reach no printer.
bool Names_The_Terminal(int fd) {
  int controlling = ::open("/dev/tty", O_RDONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  bool terminal =
      Is_One_Of_The_Terminals(fd, {STDIN_FILENO, STDOUT_FILENO, STDERR_FILENO, controlling});
  if (controlling >= 0) ::close(controlling);
  return terminal;
}

bool Is_Fifo(const std::string& path) {
  struct stat file {};
  return ::stat(path.c_str(), &file) == 0 && S_ISFIFO(file.st_mode);
}

}  // namespace

Printer_Device::~Printer_Device() {
  if (fd_ >= 0) ::close(fd_);
}

Dos_Error Printer_Device::Open() {
  // A pipe whose reader went away must fail the write, not end the process.
  terminal_restore::Ignore_Broken_Pipes();
  Dos_Error error = Open_Once();
  waiting_for_reader_ = error == Not_Ready && Is_Fifo(path_);
  return error;
}

Dos_Error Printer_Device::Open_Once() {
  // Non-blocking, so that a FIFO without a reader does not hold the open and a stalled printer
  // can be waited for while the keyboard is watched.
  fd_ = ::open(path_.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_NONBLOCK | O_NOCTTY | O_CLOEXEC,
               0666);
  if (fd_ < 0) {
    open_error_ = Dos_Open_Error(errno);
    return open_error_;
  }
  if (Names_The_Terminal(fd_)) {
    ::close(fd_);
    fd_ = -1;
    open_error_ = Access_Denied;
    return open_error_;
  }
  struct stat file {};
  regular_file_ = ::fstat(fd_, &file) == 0 && S_ISREG(file.st_mode);
  open_error_ = 0;
  return open_error_;
}

Dos_Error Printer_Device::Write(std::string_view bytes) {
  if (fd_ < 0 && waiting_for_reader_) {
    Dos_Error error = Wait_For_Reader();
    if (error != 0) return error;
  }
  if (fd_ < 0) return open_error_ != 0 ? open_error_ : Invalid_Handle;
  return Write_Bytes(bytes);
}

Dos_Error Printer_Device::Wait_For_Reader() {
  Clock::time_point since = Clock::now();
  while (true) {
    Dos_Error error = Open_Once();
    if (error != Not_Ready || Timed_Out(since)) {
      waiting_for_reader_ = false;
      return error;
    }
    if (Wait(-1, since) == Printer_Wait::Interrupted) return Interrupted;
  }
}

Dos_Error Printer_Device::Write_Bytes(std::string_view bytes) {
  // The clock is read only once the printer stops taking bytes: a printer that keeps up costs
  // the write alone.
  std::optional<Clock::time_point> stalled_since;
  std::size_t written = 0;
  while (written < bytes.size()) {
    ssize_t count = ::write(fd_, bytes.data() + written, bytes.size() - written);
    if (count > 0) {
      written += static_cast<std::size_t>(count);
      stalled_since.reset();
      continue;
    }
    if (count < 0 && errno == EINTR) continue;
    Dos_Error error = 0;
    if (count < 0 && errno == EAGAIN) {
      if (!stalled_since) stalled_since = Clock::now();
      const Clock::time_point since = *stalled_since;
      if (Timed_Out(since)) {
        error = Not_Ready;
      } else if (Wait(fd_, since) == Printer_Wait::Interrupted) {
        error = Interrupted;
      } else {
        continue;
      }
    } else {
      // A device that takes nothing and reports nothing would otherwise be asked forever.
      error = count == 0 ? Write_Fault : Dos_Write_Error(errno);
    }
    Cut_Back(written);
    return error;
  }
  return 0;
}

Printer_Wait Printer_Device::Wait(int fd, Clock::time_point since) {
  std::chrono::milliseconds longest = -1ms;
  if (timeout_ > 0ms) {
    longest = std::chrono::ceil<std::chrono::milliseconds>(since + timeout_ - Clock::now());
    longest = std::max(longest, 0ms);
  }
  if (fd < 0 && (longest < 0ms || longest > Reader_Poll)) longest = Reader_Poll;
  return waiter_ ? waiter_(fd, longest) : Wait_On_Device_Alone(fd, longest);
}

bool Printer_Device::Timed_Out(Clock::time_point since) const {
  return timeout_ > 0ms && Clock::now() - since >= timeout_;
}

void Printer_Device::Cut_Back(std::size_t written) const {
  struct stat file {};
  if (!regular_file_ || written == 0 || ::fstat(fd_, &file) != 0) return;
  // Appending, the text went to the end; whatever stands before it is whole lines.
  auto size = static_cast<std::uintmax_t>(file.st_size);
  if (size >= written) (void)!::ftruncate(fd_, static_cast<off_t>(size - written));
}

Dos_Error Dos_Open_Error(int error_number) {
  switch (error_number) {
    case ENOENT:  // a missing file is created, so this is a missing folder on the way
    case ENOTDIR:
    case ELOOP:
    case ENAMETOOLONG:
      return Path_Not_Found;
    case EMFILE:
    case ENFILE:
      return Too_Many_Open_Files;
    case ENXIO:  // a FIFO that nobody reads
      return Not_Ready;
    default:
      return Access_Denied;
  }
}

Dos_Error Dos_Write_Error(int error_number) {
  switch (error_number) {
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
      return Out_Of_Paper;
    case EAGAIN:
    case ENXIO:
    case ENODEV:
    case EPIPE:
      return Not_Ready;
    default:
      return Write_Fault;
  }
}

bool Is_One_Of_The_Terminals(int fd, std::initializer_list<int> terminal_fds) {
  struct stat file {};
  if (::fstat(fd, &file) != 0 || !S_ISCHR(file.st_mode)) return false;
  for (int terminal_fd : terminal_fds) {
    if (Same_Terminal(file, terminal_fd)) return true;
  }
  return false;
}

std::chrono::milliseconds Printer_Timeout_Setting(const char* text) {
  if (text == nullptr || *text == '\0') return Default_Printer_Timeout;
  std::uint32_t seconds = 0;
  const char* end = text + std::strlen(text);
  auto [stop, error] = std::from_chars(text, end, seconds);
  if (error != std::errc() || stop != end) return Default_Printer_Timeout;
  return std::chrono::seconds(seconds);
}

}  // namespace pc
}  // namespace tabrino
