#pragma once

// The terminfo database for the terminal on standard output. Kept behind this small interface
// because <term.h> defines macros (lines, columns, bell, ...) that must not leak elsewhere.

#include <cstddef>
#include <string>
#include <string_view>

namespace tabrino {
inline namespace pc {
namespace terminfo {

// Loads the entry of $TERM; false with a one-line reason when there is none.
bool Load(std::string& error);
// Loads the entry of the named terminal type instead (for tests of several types).
bool Load_Type(const std::string& term, std::string& error);
// A terminal type's name as error messages show it: every byte outside printable ASCII (and
// the backslash) as \xHH, so that a name from the environment cannot drive the terminal;
// longer than Shown_Name_Length, it is cut to that length, "..." included.
constexpr std::size_t Shown_Name_Length = 64;
std::string Shown_Name(std::string_view name);
// A string capability by its terminfo name ("cup", "Ss"), without padding; empty when the
// terminal lacks it.
std::string String(const char* name);
// The raw string for key tables: null when absent.
const char* Raw_String(const char* name);
// A numeric capability ("colors"); -1 when absent.
int Number(const char* name);
bool Flag(const char* name);
// A parameterised string capability with its parameters filled in and padding taken out;
// empty when absent.
std::string Format(const char* name, int first);
std::string Format(const char* name, int first, int second);
// The same for a capability's string read before (cheaper than looking it up by name each
// time, which the renderer's cursor moves would do hundreds of times a frame).
std::string Fill(const std::string& code, int first);
std::string Fill(const std::string& code, int first, int second);

// The code without its delays ("$<5>", "$<2*/>", "$<.5>"), as tputs sends it when it need not
// pad: terminals of today never need the pause, and the delay is never text to show. Anything
// else that starts with "$<" is kept as it is, as tputs keeps it.
std::string Without_Padding(std::string_view code);

}  // namespace terminfo
}  // namespace pc
}  // namespace tabrino
