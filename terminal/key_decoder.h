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

namespace tabrino {
inline namespace pc {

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
  // How long a lone Esc waits for the rest of a sequence, unless ESCDELAY says otherwise: long
  // enough for the bytes of one key split over a slow link.
  static constexpr std::chrono::milliseconds Esc_Delay{100};
  // How long after a lone Esc the rest of a sequence split from it by a pause ("[B") is still
  // taken for that rest and dropped, instead of being typed.
  static constexpr std::chrono::milliseconds Tail_Window{1000};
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
  void Set_Esc_Delay(std::chrono::milliseconds delay) { esc_delay_ = delay; }
  void Feed(std::string_view bytes, Steady_Time now);
  // The next complete event. A lone Esc becomes the Esc key once the Esc delay has passed.
  // Strings the terminal sends (OSC, DCS, APC, PM, SOS replies, up to BEL or ST) give none.
  std::optional<Terminal_Event> Next(Steady_Time now);
  // When pending input resolves by time alone (a lone Esc), if any is pending.
  std::optional<Steady_Time> Deadline() const;

 private:
  // One decoding step: how many bytes it took (0: incomplete, wait for more) and the event
  // they make, if any (none: dropped).
  // What is skipped after a sequence or a string too long to be real.
  enum class Skip : std::uint8_t { None, Sequence, String };
  struct Step {
    std::size_t Length = 0;
    std::optional<Terminal_Event> Event;
    Skip Rest = Skip::None;  // how the rest of an overlong one is skipped
  };
  // A terminfo key string and the key it stands for (a key index and xterm modifier bits).
  struct Sequence {
    std::string Bytes;
    std::uint8_t Key;
    std::uint8_t Modifiers;
  };

  void Decode(bool final, Steady_Time now);
  // Skips what is left of an overlong sequence or string; how many bytes of `in` it takes.
  std::size_t Skip_Overlong(std::string_view in, bool final);
  std::size_t Skip_String(std::string_view in, bool final);
  Step Decode_One(std::string_view in, bool final);
  // A character beyond ASCII, by the decoder's character set.
  Step Decode_Character(std::string_view in, bool final) const;
  Step Decode_Escape(std::string_view in, bool final);
  Step Decode_String(std::string_view in, bool final);
  // "[B" or "O" and a key after a lone Esc: the rest of a sequence a pause cut in two.
  bool Tail_May_Start(std::uint8_t byte, Steady_Time now) const;
  Step Decode_Tail(std::string_view in, bool final);
  Step Decode_Csi(std::string_view in, std::size_t start, bool alt, bool final);
  Step Decode_Ss3(std::string_view in, std::size_t start, bool alt, bool final);
  std::optional<Terminal_Event> Interpret_Csi(std::string_view body, char final_byte,
                                              unsigned modifiers);
  std::optional<Terminal_Event> Mouse_Report(std::string_view fields, char final_byte);
  const Sequence* Find_Sequence(std::string_view bytes) const;
  bool Waiting() const;
  static Step Overlong(std::size_t length, Skip rest = Skip::Sequence);
  // ESC [ or ESC O with nothing after it (Alt with the bracket or the letter O).
  static Step Bare_Introducer(bool alt, bool final, std::uint8_t alt_scan);
  // The sequence ending at `last`, when terminfo or the built-in list names it.
  std::optional<Step> Named_Sequence(std::string_view in, std::size_t last, bool alt,
                                     unsigned modifiers) const;

  // Null: the program's locale.
  std::shared_ptr<std::remove_pointer_t<locale_t>> locale_;
  std::vector<Sequence> sequences_;
  std::chrono::milliseconds esc_delay_ = Esc_Delay;
  std::string pending_;  // an incomplete tail, waiting for more bytes or the Esc delay
  // Inside an overlong sequence or string, until its end or a pause.
  Skip skipping_ = Skip::None;
  Steady_Time pending_since_{};
  // A lone Esc was the last thing decoded, and when its byte came.
  bool after_lone_esc_ = false;
  Steady_Time lone_esc_since_{};
  std::deque<Terminal_Event> ready_;
  std::uint16_t mouse_buttons_ = 0;  // held, as the reports so far tell
};

// ESCDELAY as ncurses reads it: a whole number of milliseconds, not negative, in C notation
// (decimal, 0x hexadecimal or 0 octal) with nothing after it; none for anything else.
std::optional<std::chrono::milliseconds> Esc_Delay_Setting(const char* value);

}  // namespace pc
}  // namespace tabrino
