#pragma once

// The PC keyboard as the BIOS reports it: the scan codes of the keys a terminal sends as
// escape sequences, plain and with Shift, Ctrl or Alt, and of Alt with an ASCII key (US
// layout). Tables only; the terminal's bytes are parsed in the key decoder.

#include <cstdint>

namespace tabrino {
inline namespace pc {
namespace pc_keyboard {

// Modifier bits as xterm numbers them (its parameter minus 1); meta counts as Alt.
constexpr unsigned Shift_Bit = 1, Alt_Bit = 2, Ctrl_Bit = 4, Meta_Bit = 8;

// The keys that arrive as escape sequences.
// clang-format off
enum Key : std::uint8_t {
  Up, Down, Left, Right, Home, End, Page_Up, Page_Down, Ins, Del,
  F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12, Shift_Tab, No_Key
};
// clang-format on

constexpr std::uint8_t Alt_Bracket_Scan = 26;  // ESC [ with nothing after it
constexpr std::uint8_t Alt_O_Scan = 24;        // ESC O with nothing after it
constexpr std::uint8_t Ctrl_At_Scan = 3;       // NUL, as the PC's Ctrl-2 gives it

// The scan code of `key` with the modifier bits, ranked as the BIOS ranks them (Alt over
// Ctrl over Shift); 0 where the PC keyboard gives none.
std::uint8_t Key_Scan(Key key, unsigned modifiers);
// The scan code of Alt with an ASCII key, 0 for none.
std::uint8_t Alt_Scan(std::uint8_t ch);

}  // namespace pc_keyboard
}  // namespace pc
}  // namespace tabrino
