#pragma once

// The mouse driver's pointer, driven from a terminal's mouse reports: the pointer sits where
// the program last put it and moves by the difference between two reported positions.

#include <cstdint>

#include <tabrino/pc.h>

#include "key_decoder.h"

namespace tabrino {
inline namespace pc {

class Pointer_Model {
 public:
  void Report(const Terminal_Event& mouse_event);
  // The buttons held, and those pressed since the last reading even if already let go (a
  // quick click whose press and release came in one read).
  Mouse_Reading Read();
  void Set_Position(std::int16_t x, std::int16_t y);
  std::uint16_t Take_Press_Count(Mouse_Button button);
  // The buttons held as the last report told.
  std::uint16_t Buttons_Held() const { return buttons_; }

 private:
  int column_ = 0;
  int row_ = 0;
  bool have_last_report_ = false;
  int last_column_ = 0;
  int last_row_ = 0;
  std::uint16_t buttons_ = 0;
  std::uint16_t pressed_since_read_ = 0;
  std::uint16_t presses_[2] = {0, 0};
};

}  // namespace pc
}  // namespace tabrino
