#pragma once

// Turns the bytes a terminal sends into what a PC keyboard would have delivered (a byte, or 0
// and a scan code) and into mouse reports. Pure: a function of the bytes fed, read by read, the
// clock and the character set it decodes by.
//
// Characters. Bytes below 80h are ASCII. The others are characters in the locale's character
// set (UTF-8, Latin-1, ...); where that set is plain ASCII (the C locale, a locale that is not
// installed) they are read as UTF-8. A character code page 437 has becomes its code page
// byte; one it does not have, and a byte that does not decode, becomes 0 and
// Unfit_Character_Scan (the refusal's beep); a control character is dropped. No byte is ever
// read as Alt with a key; Alt arrives as an Esc prefix.
//
// Sequences and pauses, one set of rules:
// - 03h (Ctrl-C) is Ctrl-Break wherever it stands: alone, after an Esc (Alt-Ctrl-C), inside a
//   sequence, a string or a character, which it ends.
// - Within the Esc delay, Esc followed by "[" or "O" begins a sequence (CSI, SS3); so does the
//   8-bit CSI (9Bh, or U+009B in UTF-8). A CSI is parameter bytes 30h-3Fh, intermediate bytes
//   20h-2Fh and one final byte 40h-7Eh. A begun sequence waits up to Sequence_Timeout of
//   silence for its end; then it is the key it makes, or it is dropped whole. Its bytes are
//   never typed. Esc [ or Esc O with nothing after it is Alt with the bracket or the letter.
// - The key strings of the terminfo entry are looked up before anything else after an Esc, so
//   that a terminal whose arrows are Esc A to Esc D (vt52) gives arrows, not Alt keys.
// - Esc with any other byte within the Esc delay is Alt with that key. Esc Esc [ is rxvt's Alt
//   with the key that follows, but Esc before a mouse report stays the Esc key: no terminal
//   puts one there.
// - A lone Esc is the Esc key once the Esc delay passes with nothing after it. The next read,
//   if it comes within Tail_Window of the Esc and begins with the whole rest of a known CSI or
//   SS3 sequence ("[B", "OP", "[21~", a mouse report), was a key cut right after its Esc: that
//   rest is dropped (a mouse report still counts). A rest that comes in pieces cannot be told
//   from typing and is typed as what it is; so is everything that arrives one byte a read.
// - Terminal strings (OSC, DCS, SOS, PM, APC) open only when their introducer arrives with
//   more bytes after it in the same read: Alt-P, Alt-X, Alt-], Alt-^ and Alt-_ typed alone
//   are those Alt keys. An open string is dropped up to its terminator (BEL or ST), an Esc
//   that starts something else, Max_String bytes or Sequence_Timeout of silence.

#include <locale.h>

#include <bitset>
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
  // A character typed beyond ASCII: the Unicode character (Char its code page 437 byte, or 0
  // and Unfit_Character_Scan where code page 437 lacks it).
  char32_t Typed = 0;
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
  // How long a begun sequence, a begun character or an open string waits for its next byte.
  static constexpr std::chrono::milliseconds Sequence_Timeout{1000};
  // How long after a lone Esc's byte a read that begins with the rest of a sequence is still
  // taken for that rest and dropped.
  static constexpr std::chrono::milliseconds Tail_Window{1000};
  // No terminal sends a longer escape sequence; a longer one is dropped whole, so that what is
  // pending stays bounded and decoding stays linear in the input.
  static constexpr std::size_t Max_Sequence = 256;
  // The longest terminal string; what follows it is read afresh.
  static constexpr std::size_t Max_String = 4096;

  // The character set of the program's locale (LC_CTYPE as setlocale left it).
  static constexpr const char* Program_Locale = nullptr;

  // Decodes characters by the named locale's character set, or the program's with
  // Program_Locale. A locale that does not exist, or one whose set is ASCII, decodes UTF-8.
  explicit Key_Decoder(const char* locale_name = "C.UTF-8");
  // Adds the key sequences terminfo names (key_f1 and so on) to the built-in xterm ones;
  // `lookup` answers a capability name with its string, or null.
  void Load_Terminfo_Keys(const std::function<const char*(const char*)>& lookup);
  void Set_Esc_Delay(std::chrono::milliseconds delay) { esc_delay_ = delay; }
  // One read's bytes, as they came at `now`.
  void Feed(std::string_view bytes, Steady_Time now);
  // The next complete event. A lone Esc becomes the Esc key once the Esc delay has passed.
  std::optional<Terminal_Event> Next(Steady_Time now);
  // When pending input resolves by time alone (a lone Esc, a begun sequence), if any pends.
  std::optional<Steady_Time> Deadline() const;

 private:
  // What goes on after a step: an overlong sequence or an open string is skipped.
  enum class Skip : std::uint8_t { None, Sequence, String };
  // One decoding step: how many bytes it took (0: incomplete, wait for more) and the event
  // they make, if any (none: dropped). An incomplete step that has begun a sequence waits
  // Sequence_Timeout, any other the Esc delay.
  struct Step {
    std::size_t Length = 0;
    std::optional<Terminal_Event> Event;
    Skip Rest = Skip::None;
    bool Begun = false;
  };
  // A terminfo key string and the key it stands for (a key index and xterm modifier bits).
  struct Sequence {
    std::string Bytes;
    std::uint8_t Key;
    std::uint8_t Modifiers;
  };
  // A character beyond ASCII: its length, and its code point unless it does not decode.
  struct Character {
    std::size_t Length = 0;  // 0: incomplete
    std::optional<char32_t> Code;
  };

  std::chrono::nanoseconds Current_Wait() const;
  bool Waited_Out(Steady_Time now) const;
  // Resolves what waits by time: a lone Esc becomes the key, a begun sequence ends.
  void Expire();
  void Decode(bool final);
  // The length of the rest of a key that a pause cut off its lone Esc, at the start of `read`.
  std::size_t Tail_Length(std::string_view read);
  std::size_t Skip_Overlong(std::string_view in);
  std::size_t Skip_String(std::string_view in, bool final);
  Step Decode_One(std::string_view in, bool final);
  // In the locale that Decode has set.
  Character Read_Character(std::string_view in, bool final) const;
  Step Decode_Escape(std::string_view in, bool final);
  Step Decode_Esc_Esc(std::string_view in, bool final);
  std::optional<Step> Terminfo_Key(std::string_view in, bool final) const;
  Step Decode_Csi(std::string_view in, std::size_t start, bool alt, bool final);
  Step Decode_Ss3(std::string_view in, std::size_t start, bool alt, bool final);
  std::optional<Terminal_Event> Interpret_Csi(std::string_view body, char final_byte,
                                              unsigned modifiers);
  std::optional<Terminal_Event> Mouse_Report(std::string_view fields, char final_byte);
  const Sequence* Find_Sequence(std::string_view bytes) const;
  static Step Overlong(std::size_t length, Skip rest = Skip::Sequence);
  // ESC [ or ESC O with nothing after it (Alt with the bracket or the letter O).
  static Step Bare_Introducer(std::string_view in, std::size_t start, bool alt, bool final,
                              std::uint8_t alt_scan);
  // The sequence ending at `last`, when terminfo or the built-in list names it.
  std::optional<Step> Named_Sequence(std::string_view in, std::size_t last, bool alt,
                                     unsigned modifiers) const;

  // Null: the program's locale.
  std::shared_ptr<std::remove_pointer_t<locale_t>> locale_;
  // What characters are read in: locale_, or UTF-8 where its set is ASCII; null: ask each time.
  locale_t reading_locale_ = nullptr;
  std::vector<Sequence> sequences_;
  std::bitset<256> second_bytes_;  // the bytes after the Esc of the terminfo strings
  bool reading_utf8_ = false;      // the locale Decode has set reads UTF-8
  std::chrono::milliseconds esc_delay_ = Esc_Delay;
  std::string pending_;          // an incomplete step, waiting for more bytes or for time
  bool pending_begun_ = false;   // it has begun a sequence
  Steady_Time pending_since_{};  // when its last byte came
  Skip skipping_ = Skip::None;
  std::size_t string_length_ = 0;  // of the open string, so far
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
