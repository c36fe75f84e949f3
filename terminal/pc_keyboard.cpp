/*
 * Looks up BIOS scan codes in fixed tables and keeps no state between calls. Key_Scan picks a
 * table row by key and one of its four columns by modifier, while Alt_Scan works out a letter's
 * code from its place in its keyboard row and takes the other keys from two parallel lists. Both
 * give 0 where there is no code.
 */
#include "pc_keyboard.h"

#include <array>
#include <cstddef>
#include <string_view>

namespace tabrino {
inline namespace pc {
namespace pc_keyboard {

namespace {

struct Pc_Scans {
  std::uint8_t Plain, Shift, Ctrl, Alt;
};
// In the order of Key.
constexpr std::array<Pc_Scans, No_Key> Scans = {{
    {72, 72, 141, 152},   {80, 80, 145, 160},   {75, 75, 115, 155}, {77, 77, 116, 157},
    {71, 71, 119, 151},   {79, 79, 117, 159},   {73, 73, 132, 153}, {81, 81, 118, 161},
    {82, 82, 146, 162},   {83, 83, 147, 163},   {59, 84, 94, 104},  {60, 85, 95, 105},
    {61, 86, 96, 106},    {62, 87, 97, 107},    {63, 88, 98, 108},  {64, 89, 99, 109},
    {65, 90, 100, 110},   {66, 91, 101, 111},   {67, 92, 102, 112}, {68, 93, 103, 113},
    {133, 135, 137, 139}, {134, 136, 138, 140}, {15, 15, 0, 0},
}};

}  // namespace

std::uint8_t Key_Scan(Key key, unsigned modifiers) {
  // No_Key is also the table's length, so this test keeps the index inside Scans.
  if (key >= No_Key) return 0;
  const Pc_Scans& scans = Scans[key];
  // The first match wins: Ctrl with Shift on F1 (modifiers 5) gives 94, and adding Alt gives 104.
  if (modifiers & (Alt_Bit | Meta_Bit)) return scans.Alt;
  if (modifiers & Ctrl_Bit) return scans.Ctrl;
  if (modifiers & Shift_Bit) return scans.Shift;
  return scans.Plain;
}

std::uint8_t Alt_Scan(std::uint8_t ch) {
  static constexpr std::string_view Letter_Rows[] = {"qwertyuiop", "asdfghjkl", "zxcvbnm"};
  static constexpr std::uint8_t Row_Starts[] = {16, 30, 44};
  static constexpr std::string_view Others = "1234567890-=[];'`\\,./";
  static constexpr std::uint8_t Other_Scans[] = {120, 121, 122, 123, 124, 125, 126,
                                                 127, 128, 129, 130, 131, 26,  27,
                                                 39,  40,  41,  43,  51,  52,  53};
  if (ch >= 'A' && ch <= 'Z') ch = static_cast<std::uint8_t>(ch - 'A' + 'a');
  for (std::size_t row = 0; row < 3; ++row) {
    // 'A', lowered to 'a', is at 0 in the second row and gives 30; 'o' is at 8 in the first and
    // gives 24.
    std::size_t at = Letter_Rows[row].find(static_cast<char>(ch));
    if (at != std::string_view::npos) return static_cast<std::uint8_t>(Row_Starts[row] + at);
  }
  std::size_t at = Others.find(static_cast<char>(ch));
  if (ch != 0 && at != std::string_view::npos) return Other_Scans[at];
  if (ch == '\r' || ch == '\n') return 28;  // Alt-Enter
  if (ch == 0x08 || ch == 0x7F) return 14;  // Alt-Backspace
  return 0;
}

}  // namespace pc_keyboard
}  // namespace pc
}  // namespace tabrino
