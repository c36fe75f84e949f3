/*
 * Loads a terminfo entry through ncurses and answers capability queries from it, with delays
 * stripped from the codes. Load or Load_Type has to succeed first, because the lookups and the
 * tiparm calls work on the entry ncurses holds as current, a state shared by the whole process.
 * String capabilities go through Raw_String, which turns both of tigetstr's failure values into
 * null, then through Fill if they take parameters, and last through Without_Padding.
 */
#include "terminal_terminfo.h"

#include <curses.h>
#include <term.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <tabrino/cp437.h>

#include "terminal_fds.h"

namespace tabrino {
inline namespace pc {
namespace terminfo {

namespace {
// tigetstr answers (char*)-1 for a name that is not a string capability.
bool Is_Present(const char* value) {
  return value != nullptr && value != reinterpret_cast<char*>(-1);
}

// The length of the delay "$<" digits ["." digits] {"*" | "/"} ">" at the start of `code`; 0
// when it does not start with one.
std::size_t Delay_Length(std::string_view code) {
  // Four characters is the shortest delay, as in "$<5>".
  if (code.size() < 4 || code[0] != '$' || code[1] != '<') return 0;
  std::size_t at = 2;
  auto skip_digits = [&] {
    std::size_t start = at;
    while (at < code.size() && Is_Digit(code[at])) ++at;
    return at > start;
  };
  bool whole = skip_digits();
  bool fraction = false;
  if (at < code.size() && code[at] == '.') {
    ++at;
    fraction = skip_digits();
  }
  // Digits on one side of the point are enough: "$<.5>" passes, while "$<>" and "$<.>" are not
  // delays.
  if (!whole && !fraction) return 0;
  while (at < code.size() && (code[at] == '*' || code[at] == '/')) ++at;
  // The count includes the closing ">": for "$<2*>" the scan stops at index 4 and the result is 5.
  return at < code.size() && code[at] == '>' ? at + 1 : 0;
}

// The longest terminal type name ncurses looks up.
constexpr std::size_t Longest_Type_Name = 512;

std::string Unknown_Type_Text(const std::string& term) {
  return "unknown terminal type \"" + Shown_Name(term) + "\" (no terminfo entry)";
}
}  // namespace

bool Load(std::string& error) {
  const char* term = std::getenv("TERM");
  if (term == nullptr || *term == '\0') {
    error = "TERM is not set, so the terminal type is unknown";
    return false;
  }
  return Load_Type(term, error);
}

bool Load_Type(const std::string& term, std::string& error) {
  // Read before setupterm, which points cur_term at the new entry.
  TERMINAL* previous = cur_term;
  int status = 0;
  // ncurses refuses a longer name as if it had no database at all; no entry has such a name.
  if (term.size() > Longest_Type_Name) {
    error = Unknown_Type_Text(term);
    return false;
  }
  // Passing &status makes setupterm return on failure; with a null pointer it would print a
  // message and exit the process.
  if (setupterm(term.c_str(), Terminal_Output_Fd(), &status) != OK) {
    if (status == 0) {
      error = Unknown_Type_Text(term);
    } else {
      error = "no terminfo database found for terminal type \"" + Shown_Name(term) + "\"";
    }
    return false;
  }
  // Frees the replaced entry, so pointers from an earlier Raw_String call must not be used after a
  // successful load.
  if (previous != nullptr && previous != cur_term) del_curterm(previous);
  return true;
}

std::string Shown_Name(std::string_view name) {
  constexpr std::string_view Cut_Mark = "...";
  std::string shown;
  std::size_t fits = 0;  // how much of `shown` fits with the cut mark after it
  for (unsigned char ch : name) {
    char piece[8];
    bool plain = ch >= 0x20 && ch < 0x7F && ch != '\\';
    std::snprintf(piece, sizeof piece, plain ? "%c" : "\\x%02X", ch);
    shown += piece;
    // Pieces are one or four characters long and are never split: 70 plain letters give 61 plus
    // the mark, 17 escaped bytes give 15 escapes plus the mark, 63 in all.
    if (shown.size() <= Shown_Name_Length - Cut_Mark.size()) fits = shown.size();
    if (shown.size() > Shown_Name_Length) return shown.substr(0, fits) + std::string(Cut_Mark);
  }
  return shown;
}

const char* Raw_String(const char* name) {
  char* value = tigetstr(name);
  return Is_Present(value) ? value : nullptr;
}

std::string String(const char* name) {
  const char* value = Raw_String(name);
  return value == nullptr ? std::string() : Without_Padding(value);
}

int Number(const char* name) {
  int value = tigetnum(name);
  // tigetnum answers -2 for a name that is not numeric and -1 for an absent value; both become -1.
  return value < 0 ? -1 : value;
}

bool Flag(const char* name) {
  return tigetflag(name) > 0;
}

std::string Without_Padding(std::string_view code) {
  std::string plain;
  plain.reserve(code.size());
  for (std::size_t at = 0; at < code.size();) {
    // Tested at each position, so in "$$<2>" the first "$" is copied and the delay after it is
    // skipped.
    std::size_t delay = Delay_Length(code.substr(at));
    if (delay > 0) {
      at += delay;
    } else {
      plain += code[at++];
    }
  }
  return plain;
}

std::string Format(const char* name, int first) {
  const char* value = Raw_String(name);
  return value == nullptr ? std::string() : Fill(value, first);
}

std::string Format(const char* name, int first, int second) {
  const char* value = Raw_String(name);
  return value == nullptr ? std::string() : Fill(value, first, second);
}

std::string Fill(const std::string& code, int first) {
  // The result lies in a buffer ncurses reuses, so it is copied out before another call.
  const char* filled = tiparm(code.c_str(), first);
  return filled == nullptr ? std::string() : Without_Padding(filled);
}

std::string Fill(const std::string& code, int first, int second) {
  const char* filled = tiparm(code.c_str(), first, second);
  return filled == nullptr ? std::string() : Without_Padding(filled);
}

}  // namespace terminfo
}  // namespace pc
}  // namespace tabrino
