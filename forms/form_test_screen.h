#pragma once

// What the screen tests share: the scan codes of the keys they press, reading cells of the
// screen as text, the middle row of a message box, and a machine that keeps the screen as it
// stood at every key byte read (to see what a pop-up showed before it went).

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include <tabrino/cp437.h>
#include <tabrino/test_driver.h>
#include <tabrino/virtual_machine.h>

using namespace tabrino;

// The PC scan codes of the extended keys the tests press (the byte after the 0).
namespace scan {
constexpr std::uint8_t Shift_Tab = 15, Alt_E = 18, Alt_D = 32, F10 = 68, Home = 71, Up = 72;
constexpr std::uint8_t Left = 75, Right = 77, End = 79, Down = 80, Ins = 82, Del = 83;
}  // namespace scan

// The characters (code page 437 bytes) of `count` cells of a screen from column `first` of
// `row` on; columns and rows from 1.
inline std::string Cell_Chars(std::span<const pc::Cell> screen, int row, int first,
                              std::size_t count) {
  std::string text;
  const std::size_t start = static_cast<std::size_t>((row - 1) * pc::Columns + first - 1);
  for (std::size_t i = 0; i < count; ++i)
    text += static_cast<char>(pc::Cell_Char_Cp437(screen[start + i].Ch));
  return text;
}
inline std::string Cell_Chars(const pc::Machine& machine, int row, int first, std::size_t count) {
  return Cell_Chars(machine.Visible_Memory(), row, first, count);
}

// Row `row` (from 1) of a screen as Virtual_Machine::To_String gives it.
inline std::string Screen_Row(const std::string& screen, int row) {
  std::size_t start = 0;
  for (int r = 1; r < row; ++r) start = screen.find('\n', start) + 1;
  return screen.substr(start, screen.find('\n', start) - start);
}

// A box of Message_Box (centred by 39 - length div 2): its first column, its middle row with
// the frame (code page 437), and that row as the whole screen row shows it on a blank screen.
inline int Message_Column(const std::string& message) {
  return 39 - static_cast<int>(message.size()) / 2;
}
inline std::string Message_Row(const std::string& message) {
  return "\xB3" + message + "\xB3";
}
inline std::string Message_Screen_Row(const std::string& message) {
  const int length = static_cast<int>(message.size());
  const int x = Message_Column(message);
  return std::string(x - 1, ' ') + "│" + message + "│" + std::string(80 - (x + length + 1), ' ');
}

// Keeps the screen each time a key is read: its cells, its text, and the cells of row 24
// at the last read.
class Watching_Machine : public Driver_Machine {
 public:
  using Look = std::vector<pc::Cell>;  // the cells of rows 1 to 25
  std::vector<Look> Looks;
  std::vector<std::string> Screens;
  std::vector<pc::Cell> Row_24;

  static std::string Chars(const Look& look, int row, int first, std::size_t count) {
    return Cell_Chars(look, row, first, count);
  }

 protected:
  pc::Key_Press Next_Key() override {
    const auto screen = Visible_Memory().begin();
    Looks.emplace_back(screen, screen + pc::Standard_Rows * pc::Columns);
    Screens.push_back(To_String());
    Row_24.assign(screen + 23 * pc::Columns, screen + 24 * pc::Columns);
    return Driver_Machine::Next_Key();
  }
};
