#pragma once

// Brings a terminal from the picture it shows to the picture in text memory, sending only the
// cells that changed. Pure: it keeps its own copy of what the terminal shows and gives back
// the bytes to send.

#include <array>
#include <bitset>
#include <cstdint>
#include <functional>
#include <string>

#include "platform/pc.h"

namespace pc {

struct Renderer_Codes {
  // The terminal's codes that select each attribute from scratch (reset included).
  std::array<std::string, 256> Attribute;
  // Attributes the terminal cannot conceal itself: their characters are sent as blanks.
  std::bitset<256> Blanked;
  // The code that puts the cursor at a row and column, both from 0.
  std::function<std::string(int row, int column)> Move_To;
};

class Screen_Renderer {
 public:
  static constexpr int Rows = Standard_Rows;
  static constexpr int Cells = Rows * Columns;

  explicit Screen_Renderer(Renderer_Codes codes);

  // The bytes that show the first 25 rows of `memory`, cut to a terminal of the given size.
  // Afterwards the terminal's cursor is wherever the last cell left it.
  std::string Update(const Text_Memory& memory, int terminal_rows, int terminal_columns);
  // The terminal shows nothing known (a fresh or cleared screen): the next update sends all.
  void Forget();

 private:
  void Send_Cell(std::string& out, int row, int column, Cell cell, int terminal_columns);

  Renderer_Codes codes_;
  std::array<Cell, Cells> shown_{};
  bool shown_known_ = false;
  // Where the terminal's cursor stands during an update; -1 when not known.
  int cursor_row_ = -1;
  int cursor_column_ = -1;
  int attribute_ = -1;
};

}  // namespace pc
