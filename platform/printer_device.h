#pragma once

// The printer "LPT1" on this platform: the file named LPT1 in the working folder (a user makes
// it a link to a printer device or a pipe into the spooler). Errors come back as DOS numbers.

#include <string>
#include <string_view>

#include "platform/pc.h"

namespace pc {

class Printer_Device {
 public:
  explicit Printer_Device(std::string path = "LPT1") : path_(std::move(path)) {}
  // The program holds its device for the whole run, so only a finished test closes one.
  ~Printer_Device();
  Printer_Device(const Printer_Device&) = delete;
  Printer_Device& operator=(const Printer_Device&) = delete;
  // Opens for appending, creating the file when absent, and ignores SIGPIPE for the process.
  // 0, or 3 (path not found), 4 (too many open files), 5 (access denied), 152 (no reader).
  Dos_Error Open();
  // The whole text in one write call, retried when interrupted, continued when short.
  // 0, or the number of the failed open (6, invalid handle, before any open), or 150 plus
  // the critical-error code.
  Dos_Error Write(std::string_view bytes);
  bool Is_Open() const { return fd_ >= 0; }

 private:
  std::string path_;
  int fd_ = -1;
  Dos_Error open_error_ = 0;
};

// errno of a failed open or write, as the DOS number the program reports.
Dos_Error Dos_Open_Error(int error_number);
Dos_Error Dos_Write_Error(int error_number);

}  // namespace pc
