#pragma once

// The printer "LPT1" on this platform: the file named LPT1 in the working folder (a user makes
// it a link to a printer device or a pipe into the spooler). Errors come back as DOS numbers.

#include <chrono>
#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>

#include <tabrino/pc.h>

namespace tabrino {
inline namespace pc {

// How long a printer may take no bytes before it counts as not ready, when nothing is set.
constexpr std::chrono::milliseconds Default_Printer_Timeout = std::chrono::seconds(30);

// What a wait for the printer ended with.
enum class Printer_Wait : std::uint8_t { Go_On, Interrupted };

// Waits until `fd` may take bytes, at most `longest` (with fd -1 it only waits that long),
// while watching whatever else the program must; Interrupted gives the write up.
using Printer_Waiter = std::function<Printer_Wait(int fd, std::chrono::milliseconds longest)>;

class Printer_Device {
 public:
  // A write given up because the waiter said so (a Ctrl-Break): not a DOS number.
  static constexpr Dos_Error Interrupted = 255;

  explicit Printer_Device(std::string path = "LPT1") : path_(std::move(path)) {}
  // The program holds its device for the whole run, so only a finished test closes one.
  ~Printer_Device();
  Printer_Device(const Printer_Device&) = delete;
  Printer_Device& operator=(const Printer_Device&) = delete;

  // No progress for this long is "not ready" (152); zero waits for ever.
  void Set_Timeout(std::chrono::milliseconds timeout) { timeout_ = timeout; }
  // Replaces the plain wait on the device alone.
  void Set_Waiter(Printer_Waiter waiter) { waiter_ = std::move(waiter); }

  // Opens for appending, creating the file when absent, and has SIGPIPE ignored (terminal_restore).
  // 0, or 3 (path not found), 4 (too many open files), 5 (access denied, also when it names
  // the terminal the program runs in), 152 (a FIFO nobody reads yet: the first write waits for
  // a reader).
  Dos_Error Open();
  // The whole text, waiting while the device takes no bytes. 0, or the number of the failed
  // open (6, invalid handle, before any open), 150 plus the critical-error code, or
  // Interrupted. On a regular file a failed text leaves nothing of itself behind.
  Dos_Error Write(std::string_view bytes);
  bool Is_Open() const { return fd_ >= 0; }

 private:
  // One open of the path, refusing the terminal.
  Dos_Error Open_Once();
  // A FIFO without a reader at start-up: asked again until a reader comes or time runs out.
  Dos_Error Wait_For_Reader();
  Dos_Error Write_Bytes(std::string_view bytes);
  Printer_Wait Wait(int fd, std::chrono::steady_clock::time_point since);
  bool Timed_Out(std::chrono::steady_clock::time_point since) const;
  // Takes a partly written text back off the end of a regular file.
  void Cut_Back(std::size_t written) const;

  std::string path_;
  int fd_ = -1;
  bool regular_file_ = false;
  bool waiting_for_reader_ = false;
  Dos_Error open_error_ = 0;
  std::chrono::milliseconds timeout_ = Default_Printer_Timeout;
  Printer_Waiter waiter_;
};

// errno of a failed open or write, as the DOS number the program reports.
Dos_Error Dos_Open_Error(int error_number);
Dos_Error Dos_Write_Error(int error_number);

// True when `fd` is the same terminal as one of `terminal_fds` (same file, or the same
// character device under another name); descriptors that are not terminals are skipped.
bool Is_One_Of_The_Terminals(int fd, std::initializer_list<int> terminal_fds);

// TABRINO_PRINTER_TIMEOUT as whole seconds; the default when unset or not a number.
std::chrono::milliseconds Printer_Timeout_Setting(const char* text);

}  // namespace pc
}  // namespace tabrino
