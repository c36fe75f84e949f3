/*
 * Turns absolute mouse reports into a pointer that moves by differences, kept in text cells and
 * read in pixels. Report gathers presses in two separate stores: Read empties one, and
 * Take_Press_Count empties the other, button by button. Set_Position leaves the last reported
 * position alone, so the next report moves the pointer on from its new place.
 */
#include "pointer_model.h"

#include <algorithm>

namespace tabrino {
inline namespace pc {

namespace {
constexpr int Cell_Pixels = 8;
constexpr std::uint16_t Max_Count = 0xFFFF;

int Clamp_Column(int column) {
  return std::clamp(column, 0, Columns - 1);
}
int Clamp_Row(int row) {
  return std::clamp(row, 0, Standard_Rows - 1);
}
}  // namespace

void Pointer_Model::Report(const Terminal_Event& mouse_event) {
  if (have_last_report_) {
    // Movement beyond an edge is dropped, so the pointer comes back at once when the mouse turns
    // round.
    column_ = Clamp_Column(column_ + (mouse_event.Column - last_column_));
    row_ = Clamp_Row(row_ + (mouse_event.Row - last_row_));
  }
  have_last_report_ = true;
  last_column_ = mouse_event.Column;
  last_row_ = mouse_event.Row;
  buttons_ = mouse_event.Buttons & 3;
  pressed_since_read_ = static_cast<std::uint16_t>(pressed_since_read_ | (mouse_event.Pressed & 3));
  for (int button = 0; button < 2; ++button) {
    // The count stays at 65535 instead of wrapping to 0.
    if ((mouse_event.Pressed & (1 << button)) && presses_[button] < Max_Count) ++presses_[button];
  }
}

Mouse_Reading Pointer_Model::Read() {
  auto buttons = static_cast<std::uint16_t>(buttons_ | pressed_since_read_);
  pressed_since_read_ = 0;
  return {buttons, static_cast<std::int16_t>(column_ * Cell_Pixels),
          static_cast<std::int16_t>(row_ * Cell_Pixels)};
}

void Pointer_Model::Set_Position(std::int16_t x, std::int16_t y) {
  column_ = Clamp_Column(x / Cell_Pixels);
  row_ = Clamp_Row(y / Cell_Pixels);
}

std::uint16_t Pointer_Model::Take_Press_Count(Mouse_Button button) {
  std::uint16_t& count = presses_[static_cast<int>(button)];
  std::uint16_t taken = count;
  count = 0;
  return taken;
}

}  // namespace pc
}  // namespace tabrino
