#include "platform/printer_device.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>

namespace pc {

namespace {

constexpr Dos_Error Path_Not_Found = 3;
constexpr Dos_Error Too_Many_Open_Files = 4;
constexpr Dos_Error Access_Denied = 5;
constexpr Dos_Error Invalid_Handle = 6;
constexpr Dos_Error Not_Ready = 152;
constexpr Dos_Error Out_Of_Paper = 159;
constexpr Dos_Error Write_Fault = 160;

// Clears O_NONBLOCK, which only served to keep a FIFO without a reader from blocking the open.
bool Make_Blocking(int fd) {
  int flags = ::fcntl(fd, F_GETFL);
  return flags >= 0 && ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) == 0;
}

}  // namespace

Printer_Device::~Printer_Device() {
  if (fd_ >= 0) ::close(fd_);
}

Dos_Error Printer_Device::Open() {
  // A pipe whose reader went away must fail the write, not end the process.
  std::signal(SIGPIPE, SIG_IGN);
  fd_ = ::open(path_.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_NONBLOCK | O_CLOEXEC, 0666);
  if (fd_ >= 0 && !Make_Blocking(fd_)) {
    int error_number = errno;
    ::close(fd_);
    fd_ = -1;
    errno = error_number;
  }
  open_error_ = fd_ >= 0 ? 0 : Dos_Open_Error(errno);
  return open_error_;
}

Dos_Error Printer_Device::Write(std::string_view bytes) {
  if (fd_ < 0) return open_error_ != 0 ? open_error_ : Invalid_Handle;
  const char* next = bytes.data();
  std::size_t left = bytes.size();
  while (left > 0) {
    ssize_t written = ::write(fd_, next, left);
    if (written < 0 && errno == EINTR) continue;
    if (written < 0) return Dos_Write_Error(errno);
    // A device that takes nothing and reports nothing would otherwise be asked forever.
    if (written == 0) return Write_Fault;
    next += written;
    left -= static_cast<std::size_t>(written);
  }
  return 0;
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

}  // namespace pc
