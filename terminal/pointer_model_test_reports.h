#pragma once

// A terminal's mouse report as the decoder hands it to the pointer model, for tests of the
// pointer alone and of the keys it gives.

#include <cstdint>

#include "terminal/key_decoder.h"

inline tabrino::pc::Terminal_Event Report(int column, int row, std::uint16_t buttons = 0,
                                          std::uint16_t pressed = 0) {
  tabrino::pc::Terminal_Event event;
  event.What = tabrino::pc::Terminal_Event::Mouse;
  event.Column = column;
  event.Row = row;
  event.Buttons = buttons;
  event.Pressed = pressed;
  return event;
}
