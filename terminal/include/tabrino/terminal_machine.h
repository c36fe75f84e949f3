#pragma once

// The terminal back end: a Machine that shows text memory on a real terminal and reads its keys
// and mouse, for a program to install (a Form_Session does it) in place of the virtual one.
// The terminal's modes are given back when the machine is destroyed.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include <tabrino/pc.h>

// A shared build of the library exports what its public headers declare, and nothing else.
#pragma GCC visibility push(default)
namespace tabrino {
inline namespace pc {

// Where the back end reads keys and draws: standard input and output, or the controlling
// terminal (/dev/tty), which leaves the standard streams to the program's data.
enum class Terminal_Device : std::uint8_t { Standard_Streams, Controlling_Terminal };

// Whether TERM names a terminal the back end can draw on (its terminfo entry places the
// cursor); where not, `why` says why, one line.
bool Terminal_Type_Usable(std::string& why);

// Opens the terminal back end on the device. On failure (not a terminal, no controlling
// terminal, unknown TERM) returns null and says why in `error`, one line for standard error.
std::unique_ptr<Machine> Open_Terminal_Machine(
    std::string& error, Terminal_Device device = Terminal_Device::Standard_Streams);
// The same for a program's start: on failure it writes "PROGRAM: why" to standard error and
// ends the process with `failure_code`, so that `Form_Session session(Open_Terminal_Or_Exit(
// "name"));` is the whole start-up.
std::unique_ptr<Machine> Open_Terminal_Or_Exit(
    std::string_view program, Terminal_Device device = Terminal_Device::Standard_Streams,
    int failure_code = 1);

}  // namespace pc
}  // namespace tabrino
#pragma GCC visibility pop
