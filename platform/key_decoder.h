#pragma once

// Turns the bytes a terminal sends into what a PC keyboard would have delivered (a byte, or 0
// and a scan code) and into mouse reports. Pure: a function of the bytes fed, the clock and
// the character set it decodes by.
//
// Bytes below 80h are ASCII. The others are characters in a locale's character set (UTF-8,
// Latin-1, ...): a character code page 437 has becomes its code page byte, one it does not
// have becomes 0 and Unfit_Character_Scan, a control character is dropped, and so is a byte
// that does not decode. No byte is ever read as Alt with a key; Alt arrives as an Esc prefix.

#include <locale.h>

#include <chrono>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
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
  // No terminal sends a longer escape sequence; a longer one is dropped whole, so that what is
  // pending stays bounded and decoding stays linear in the input.
  static constexpr std::size_t Max_Sequence = 256;

  // The character set of the program's locale (LC_CTYPE as setlocale left it).
  static constexpr const char* Program_Locale = nullptr;

  // Decodes characters by the named locale's character set, or the program's with
  // Program_Locale. A locale that does not exist decodes ASCII only.
  explicit Key_Decoder(const char* locale_name = "C.UTF-8");
  // Adds the key sequences terminfo names (key_f1 and so on) to the built-in xterm ones;
  // `lookup` answers a capability name with its string, or null.
  void Load_Terminfo_Keys(const std::function<const char*(const char*)>& lookup);
  void Feed(std::string_view bytes, Steady_Time now);
  // The next complete event. A lone Esc becomes the Esc key once Esc_Delay has passed.
  std::optional<Terminal_Event> Next(Steady_Time now);
  // When pending input resolves by time alone (a lone Esc), if any is pending.
  std::optional<Steady_Time> Deadline() const;

 private:
  // One decoding step: how many bytes it took (0: incomplete, wait for more) and the event
  // they make, if any (none: dropped).
  struct Step {
    std::size_t Length = 0;
    std::optional<Terminal_Event> Event;
    bool Overlong = false;  // a sequence too long to be real: the rest of it is skipped
  };
  // A terminfo key string and the key it stands for (a key index and xterm modifier bits).
  struct Sequence {
    std::string Bytes;
    std::uint8_t Key;
    std::uint8_t Modifiers;
  };

  void Decode(bool final);
  // Skips what is left of an overlong sequence; how many bytes of `in` it takes.
  std::size_t Skip_Overlong(std::string_view in);
  Step Decode_One(std::string_view in, bool final);
  // A character beyond ASCII, by the decoder's character set.
  Step Decode_Character(std::string_view in, bool final) const;
  Step Decode_Escape(std::string_view in, bool final);
  Step Decode_Csi(std::string_view in, std::size_t start, bool alt, bool final);
  Step Decode_Ss3(std::string_view in, std::size_t start, bool alt, bool final);
  std::optional<Terminal_Event> Interpret_Csi(std::string_view body, char final_byte,
                                              unsigned modifiers);
  std::optional<Terminal_Event> Mouse_Report(std::string_view fields, char final_byte);
  const Sequence* Find_Sequence(std::string_view bytes) const;
  bool Waiting() const;
  static Step Overlong(std::size_t length);
  // ESC [ or ESC O with nothing after it (Alt with the bracket or the letter O).
  static Step Bare_Introducer(bool alt, bool final, std::uint8_t alt_scan);
  // The sequence ending at `last`, when terminfo or the built-in list names it.
  std::optional<Step> Named_Sequence(std::string_view in, std::size_t last, bool alt,
                                     unsigned modifiers) const;

  // Null: the program's locale.
  std::shared_ptr<std::remove_pointer_t<locale_t>> locale_;
  std::vector<Sequence> sequences_;
  std::string pending_;    // an incomplete tail, waiting for more bytes or the Esc delay
  bool skipping_ = false;  // inside an overlong sequence, until its final byte or a pause
  Steady_Time pending_since_{};
  std::deque<Terminal_Event> ready_;
  std::uint16_t mouse_buttons_ = 0;  // held, as the reports so far tell
};

}  // namespace pc
