#pragma once

// Turns the bytes a terminal sends into what a PC keyboard would have delivered (a byte, or 0
// and a scan code) and into mouse reports. Pure: a function of the bytes fed and the clock.

#include <chrono>
#include <cstdint>
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace pc {

using Steady_Time = std::chrono::steady_clock::time_point;

struct Terminal_Event {
  enum Kind : std::uint8_t { Pc_Key, Mouse } What = Pc_Key;
  // Pc_Key: the byte, or 0 with Scan for an extended key.
  std::uint8_t Char = 0;
  std::uint8_t Scan = 0;
  // Mouse (SGR report): cell from 1, buttons held after the report (bit 0 left, bit 1 right),
  // and which button this report pressed (bit 0 left, bit 1 right; 0 for none).
  int Column = 0;
  int Row = 0;
  std::uint16_t Buttons = 0;
  std::uint16_t Pressed = 0;
};

class Key_Decoder {
 public:
  static constexpr std::chrono::milliseconds Esc_Delay{25};

  Key_Decoder();
  // Adds the key sequences terminfo names (key_f1 and so on) to the built-in xterm ones;
  // `lookup` answers a capability name with its string, or null.
  void Load_Terminfo_Keys(const std::function<const char*(const char*)>& lookup);
  void Feed(std::string_view bytes, Steady_Time now);
  // The next complete event. A lone Esc becomes the Esc key once Esc_Delay has passed.
  std::optional<Terminal_Event> Next(Steady_Time now);
  // When pending input resolves by time alone (a lone Esc), if any is pending.
  std::optional<Steady_Time> Deadline() const;

 private:
  struct Sequence {
    std::string Bytes;
    std::uint8_t Char;
    std::uint8_t Scan;
  };
  std::vector<Sequence> sequences_;
  std::string pending_;
  Steady_Time pending_since_{};
};

}  // namespace pc
