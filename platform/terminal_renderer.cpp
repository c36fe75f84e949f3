#include "platform/terminal_renderer.h"

#include <algorithm>
#include <utility>

#include "platform/cp437.h"

namespace pc {

Screen_Renderer::Screen_Renderer(Renderer_Codes codes) : codes_(std::move(codes)) {}

void Screen_Renderer::Forget() {
  shown_known_ = false;
}

std::string Screen_Renderer::Update(const Text_Memory& memory, int terminal_rows,
                                    int terminal_columns) {
  std::string out;
  cursor_row_ = -1;
  attribute_ = -1;
  int rows = std::clamp(terminal_rows, 0, Rows);
  int columns = std::clamp(terminal_columns, 0, Columns);
  for (int row = 0; row < rows; ++row) {
    for (int column = 0; column < columns; ++column) {
      int index = row * Columns + column;
      Cell cell = memory[index];
      if (shown_known_ && shown_[index] == cell) continue;
      Send_Cell(out, row, column, cell, terminal_columns);
      shown_[index] = cell;
    }
  }
  // Cells beyond a small terminal are not shown, so they count as unknown after a resize
  // anyway; the caller forgets the picture then.
  shown_known_ = true;
  return out;
}

void Screen_Renderer::Send_Cell(std::string& out, int row, int column, Cell cell,
                                int terminal_columns) {
  if (row != cursor_row_ || column != cursor_column_) out += codes_.Move_To(row, column);
  if (cell.Attr != attribute_) {
    out += codes_.Attribute[cell.Attr];
    attribute_ = cell.Attr;
  }
  Append_Utf8(out, codes_.Blanked[cell.Attr] ? U' ' : Cp437_To_Unicode(cell.Ch));
  cursor_row_ = row;
  cursor_column_ = column + 1;
  // At the right edge the terminal's cursor waits to wrap; only a move places it safely.
  if (cursor_column_ >= terminal_columns) cursor_row_ = -1;
}

}  // namespace pc
