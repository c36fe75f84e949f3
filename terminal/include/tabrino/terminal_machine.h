#pragma once

// The terminal back end: a Machine that shows text memory on a real terminal and reads its keys
// and mouse, for a program to install (a Form_Session does it) in place of the virtual one.
// The terminal's modes are given back when the machine is destroyed.

#include <memory>
#include <string>
#include <string_view>

#include <tabrino/pc.h>

// A shared build of the library exports what its public headers declare, and nothing else.
#pragma GCC visibility push(default)
namespace tabrino {
inline namespace pc {

// Opens the terminal back end on standard input and output. On failure (not a terminal,
// unknown TERM) returns null and says why in `error`, one line for standard error.
std::unique_ptr<Machine> Open_Terminal_Machine(std::string& error);
// The same for a program's start: on failure it writes "PROGRAM: why" to standard error and
// ends the process with 1, so that `Form_Session session(Open_Terminal_Or_Exit("name"));` is
// the whole start-up.
std::unique_ptr<Machine> Open_Terminal_Or_Exit(std::string_view program);

}  // namespace pc
}  // namespace tabrino
#pragma GCC visibility pop
