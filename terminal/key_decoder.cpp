#include "key_decoder.h"

#include <langinfo.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <cwchar>
#include <string>

#include <tabrino/cp437.h>
#include <tabrino/pc.h>

#include "locale_charset.h"
#include "pc_keyboard.h"

// Wide characters are Unicode code points.
#if !defined(__STDC_ISO_10646__)
#error "wchar_t must hold Unicode code points"
#endif

namespace tabrino {
inline namespace pc {

namespace {

constexpr char Esc = 0x1B;

using namespace pc_keyboard;

Terminal_Event Char_Event(std::uint8_t ch) {
  return Terminal_Event{Terminal_Event::Pc_Key, ch};
}

std::optional<Terminal_Event> Scan_Event(std::uint8_t scan) {
  if (scan == 0) return std::nullopt;
  return Terminal_Event{Terminal_Event::Pc_Key, 0, scan};
}

std::optional<Terminal_Event> Key_Event(Key key, unsigned modifiers) {
  return Scan_Event(Key_Scan(key, modifiers));
}

std::optional<Terminal_Event> Alt_Event(std::uint8_t ch) {
  return Scan_Event(Alt_Scan(ch));
}

// A single byte below 80h outside any sequence.
Terminal_Event Plain_Byte(std::uint8_t byte) {
  switch (byte) {
    case 0x00:
      return Terminal_Event{Terminal_Event::Pc_Key, 0, Ctrl_At_Scan};
    case 0x7F:
      return Char_Event(8);
    case '\n':
      return Char_Event('\r');
    default:
      return Char_Event(byte);
  }
}

Key Letter_Key(char final_byte) {
  switch (final_byte) {
    case 'A':
      return Up;
    case 'B':
      return Down;
    case 'C':
      return Right;
    case 'D':
      return Left;
    case 'H':
      return Home;
    case 'F':
      return End;
    case 'P':
      return F1;
    case 'Q':
      return F2;
    case 'R':
      return F3;
    case 'S':
      return F4;
    default:
      return No_Key;
  }
}

// rxvt sends the arrows with Shift as CSI a to d and with Ctrl as SS3 a to d.
std::optional<Key> Rxvt_Arrow(char final_byte) {
  static constexpr Key Rxvt_Arrows[] = {Up, Down, Right, Left};
  if (final_byte < 'a' || final_byte > 'd') return std::nullopt;
  return Rxvt_Arrows[final_byte - 'a'];
}

// The key of CSI n ~ (VT220, xterm, the Linux console and rxvt agree on these).
Key Tilde_Key(unsigned number) {
  switch (number) {
    case 1:
    case 7:
      return Home;
    case 2:
      return Ins;
    case 3:
      return Del;
    case 4:
    case 8:
      return End;
    case 5:
      return Page_Up;
    case 6:
      return Page_Down;
    case 11:
    case 12:
    case 13:
    case 14:
    case 15:
      return static_cast<Key>(F1 + (number - 11));
    case 17:
    case 18:
    case 19:
    case 20:
    case 21:
      return static_cast<Key>(F6 + (number - 17));
    case 23:
      return F11;
    case 24:
      return F12;
    default:
      return No_Key;
  }
}

// rxvt marks modifiers by the final byte instead of a parameter.
unsigned Rxvt_Modifiers(char final_byte) {
  switch (final_byte) {
    case '^':
      return Ctrl_Bit;
    case '@':
      return Ctrl_Bit | Shift_Bit;
    default:
      return 0;
  }
}

// The numeric fields of a parameter string ("1;5"); an empty field reads as 0. Values
// saturate, so no digit string can overflow. False when a byte is not a digit or ';'.
constexpr std::size_t Max_Fields = 8;
struct Fields {
  std::array<unsigned, Max_Fields> Value{};
  std::size_t Count = 0;
  unsigned operator[](std::size_t i) const { return i < Count ? Value[i] : 0; }
};
bool Parse_Fields(std::string_view text, Fields& fields) {
  fields.Count = 1;
  for (char ch : text) {
    if (ch == ';') {
      if (fields.Count == Max_Fields) return false;
      ++fields.Count;
    } else if (Is_Digit(ch)) {
      unsigned& value = fields.Value[fields.Count - 1];
      value = value > 100000 ? value : value * 10 + static_cast<unsigned>(ch - '0');
    } else {
      return false;
    }
  }
  return true;
}

// xterm's modifier parameter (2 Shift, 3 Alt, 5 Ctrl, ...); 0 or 1 means none.
unsigned Modifier_Bits(unsigned parameter) {
  return parameter <= 1 ? 0 : (parameter - 1) & (Shift_Bit | Alt_Bit | Ctrl_Bit | Meta_Bit);
}

bool Is_Parameter_Byte(char ch) {
  return ch >= 0x30 && ch <= 0x3F;
}
bool Is_Intermediate_Byte(char ch) {
  return ch >= 0x20 && ch <= 0x2F;
}
bool Is_Final_Byte(char ch) {
  return ch >= 0x40 && ch <= 0x7E;
}

std::uint8_t Byte(std::string_view in, std::size_t at) {
  return static_cast<std::uint8_t>(in[at]);
}

// A character that arrived in the locale's character set: its code page 437 byte, the unfit
// character for one code page 437 lacks, nothing for a control character (a C1 control, or a
// C0 one that a character set spells in several bytes).
std::optional<Terminal_Event> Typed_Character(char32_t ch) {
  if (ch < 0x20 || (ch >= 0x7F && ch < 0xA0)) return std::nullopt;
  Terminal_Event event{Terminal_Event::Pc_Key, 0, Unfit_Character_Scan};
  if (std::optional<std::uint8_t> code = Unicode_To_Cp437(ch)) event = Char_Event(*code);
  event.Typed = ch;
  return event;
}

// The C library's conversions follow a locale for the length of a scope; null keeps the
// thread's own (the program's).
class Locale_Scope {
 public:
  explicit Locale_Scope(locale_t locale) : before_(locale ? uselocale(locale) : nullptr) {}
  ~Locale_Scope() {
    if (before_) uselocale(before_);
  }
  Locale_Scope(const Locale_Scope&) = delete;
  Locale_Scope& operator=(const Locale_Scope&) = delete;

 private:
  locale_t before_;
};

std::shared_ptr<std::remove_pointer_t<locale_t>> Open_Locale(const char* name) {
  if (name == nullptr) return nullptr;
  locale_t locale = newlocale(LC_CTYPE_MASK, name, locale_t{});
  if (!locale) locale = newlocale(LC_CTYPE_MASK, "C", locale_t{});
  if (!locale) return nullptr;
  return {locale, freelocale};
}

// The locale a character is read in: where the locale's set is ASCII, UTF-8, the set the
// screen is written in.
locale_t Reading_Locale(locale_t locale) {
  if (!Locale_Is_Ascii(locale)) return locale;
  locale_t utf8 = Utf8_Ctype_Locale();
  return utf8 ? utf8 : locale;
}

constexpr char Bel = 0x07;
constexpr char Ctrl_C = 0x03;
constexpr std::uint8_t Csi_8bit = 0x9B;

// A byte that begins a character in UTF-8 as it is now (C2h to F4h).
bool Utf8_Lead_Byte(std::uint8_t byte) {
  return byte >= 0xC2 && byte <= 0xF4;
}

// The 8-bit CSI: 9Bh where the character set has no character there, or U+009B.
bool Opens_Csi_8bit(std::optional<char32_t> code, std::uint8_t first_byte) {
  return code ? *code == 0x9B : first_byte == Csi_8bit;
}

// ESC ] (OSC), ESC P (DCS), ESC _ (APC), ESC ^ (PM) and ESC X (SOS) start a string.
bool Starts_String(char second) {
  return second == ']' || second == 'P' || second == '_' || second == '^' || second == 'X';
}

// rxvt's Shift with a key, CSI n $: one number and the dollar, which is an intermediate byte
// anywhere else.
bool Rxvt_Shifted(std::string_view body) {
  return !body.empty() && std::all_of(body.begin(), body.end(), Is_Digit);
}

}  // namespace

std::optional<std::chrono::milliseconds> Esc_Delay_Setting(const char* value) {
  if (value == nullptr || *value == '\0') return std::nullopt;
  char* end = nullptr;
  errno = 0;
  long number = std::strtol(value, &end, 0);
  if (errno != 0 || end == value || *end != '\0' || number < 0 || number > INT_MAX) {
    return std::nullopt;
  }
  return std::chrono::milliseconds(number);
}

Key_Decoder::Key_Decoder(const char* locale_name) : locale_(Open_Locale(locale_name)) {
  if (locale_) reading_locale_ = Reading_Locale(locale_.get());
}

void Key_Decoder::Load_Terminfo_Keys(const std::function<const char*(const char*)>& lookup) {
  struct Capability {
    const char* Name;
    Key What;
    unsigned Modifiers;
  };
  static constexpr Capability Plain_Keys[] = {
      {"kcuu1", Up, 0},         {"kcud1", Down, 0}, {"kcub1", Left, 0},     {"kcuf1", Right, 0},
      {"khome", Home, 0},       {"kend", End, 0},   {"kpp", Page_Up, 0},    {"knp", Page_Down, 0},
      {"kich1", Ins, 0},        {"kdch1", Del, 0},  {"kcbt", Shift_Tab, 0}, {"ka1", Home, 0},
      {"ka3", Page_Up, 0},      {"kc1", End, 0},    {"kc3", Page_Down, 0},  {"kri", Up, Shift_Bit},
      {"kind", Down, Shift_Bit}};
  // ncurses' extended names: kLFT (Shift-Left), kLFT3 (Alt-Left), kLFT5 (Ctrl-Left) and so on.
  static constexpr Capability Extended_Keys[] = {
      {"kUP", Up, 0},    {"kDN", Down, 0}, {"kLFT", Left, 0},    {"kRIT", Right, 0},
      {"kHOM", Home, 0}, {"kEND", End, 0}, {"kPRV", Page_Up, 0}, {"kNXT", Page_Down, 0},
      {"kIC", Ins, 0},   {"kDC", Del, 0}};
  auto add = [&](const std::string& name, Key key, unsigned modifiers) {
    const char* text = lookup(name.c_str());
    // ncurses answers (char*)-1 for a capability that is not a string.
    if (text == nullptr || text == reinterpret_cast<const char*>(-1)) return;
    std::string bytes(text);
    if (bytes.size() < 2 || bytes.size() > 32 || bytes[0] != Esc) return;
    // A string that Ctrl-C would end could never arrive whole.
    if (bytes.find(Ctrl_C) != std::string::npos) return;
    sequences_.push_back({bytes, key, static_cast<std::uint8_t>(modifiers)});
    second_bytes_.set(static_cast<std::uint8_t>(bytes[1]));
  };
  for (const Capability& capability : Plain_Keys) {
    add(capability.Name, capability.What, capability.Modifiers);
  }
  for (const Capability& capability : Extended_Keys) {
    add(capability.Name, capability.What, Shift_Bit);
    for (unsigned suffix = 2; suffix <= 8; ++suffix) {
      add(capability.Name + std::to_string(suffix), capability.What, suffix - 1);
    }
  }
  // kf1..kf12 plain, then blocks of twelve: Shift, Ctrl, Ctrl-Shift, Alt, Alt-Shift.
  static constexpr unsigned Blocks[] = {0,       Shift_Bit,          Ctrl_Bit, Ctrl_Bit | Shift_Bit,
                                        Alt_Bit, Alt_Bit | Shift_Bit};
  for (unsigned number = 1; number <= 63; ++number) {
    unsigned block = (number - 1) / 12;
    auto key = static_cast<Key>(F1 + (number - 1) % 12);
    add("kf" + std::to_string(number), key, Blocks[block]);
  }
}

void Key_Decoder::Feed(std::string_view bytes, Steady_Time now) {
  // What waited out its time before these bytes came is complete as it stands.
  if (Waited_Out(now)) Expire();
  bool tail_chance = after_lone_esc_ && now - lone_esc_since_ <= Tail_Window;
  after_lone_esc_ = false;
  if (tail_chance && pending_.empty()) bytes.remove_prefix(Tail_Length(bytes));
  if (bytes.empty()) return;
  pending_ += bytes;
  pending_since_ = now;
  Decode(false);
}

std::optional<Terminal_Event> Key_Decoder::Next(Steady_Time now) {
  if (ready_.empty() && !pending_.empty() && Waited_Out(now)) Expire();
  if (ready_.empty()) return std::nullopt;
  Terminal_Event event = ready_.front();
  ready_.pop_front();
  return event;
}

std::optional<Steady_Time> Key_Decoder::Deadline() const {
  if (pending_.empty()) return std::nullopt;
  return pending_since_ + std::chrono::ceil<std::chrono::milliseconds>(Current_Wait());
}

std::chrono::nanoseconds Key_Decoder::Current_Wait() const {
  bool sequence = !pending_.empty() ? pending_begun_ : true;
  return sequence ? std::chrono::nanoseconds(Sequence_Timeout) : esc_delay_;
}

bool Key_Decoder::Waited_Out(Steady_Time now) const {
  bool waiting = !pending_.empty() || skipping_ != Skip::None;
  return waiting && now - pending_since_ >= Current_Wait();
}

void Key_Decoder::Expire() {
  Decode(true);
  // A pause ends an overlong sequence or a string too, so a key typed after it is a key.
  skipping_ = Skip::None;
}

void Key_Decoder::Decode(bool final) {
  // Characters are read in the decoder's locale for the whole read, not set for each one.
  Locale_Scope scope(reading_locale_ ? reading_locale_ : Reading_Locale(nullptr));
  reading_utf8_ = std::string_view(nl_langinfo(CODESET)) == "UTF-8";
  std::string_view in = pending_;
  std::size_t at = 0;
  while (at < in.size()) {
    std::uint8_t byte = Byte(in, at);
    if (byte < 0x80 && byte != Esc && skipping_ == Skip::None) {  // the common case: typing
      ready_.push_back(Plain_Byte(byte));
      after_lone_esc_ = false;
      ++at;
      continue;
    }
    if (skipping_ != Skip::None) {
      std::size_t taken = skipping_ == Skip::String ? Skip_String(in.substr(at), final)
                                                    : Skip_Overlong(in.substr(at));
      at += taken;
      if (taken == 0 && skipping_ != Skip::None) break;
      continue;
    }
    Step step = Decode_One(in.substr(at), final);
    if (step.Length == 0) {
      pending_begun_ = step.Begun;
      break;
    }
    if (step.Event) ready_.push_back(*step.Event);
    skipping_ = step.Rest;
    if (step.Rest == Skip::String) string_length_ = 0;
    // Only a lone Esc that the delay made a key can have its rest come after it.
    after_lone_esc_ = final && at + step.Length == in.size() && step.Length == 1 &&
                      Byte(in, at) == Esc && step.Event;
    if (after_lone_esc_) lone_esc_since_ = pending_since_;
    at += step.Length;
  }
  pending_.erase(0, at);
  // A string's Esc at the end may begin its terminator: it waits as the string does.
  if (skipping_ == Skip::String) pending_begun_ = true;
}

std::size_t Key_Decoder::Tail_Length(std::string_view read) {
  if (read.empty() || (read[0] != '[' && read[0] != 'O')) return 0;
  std::string sequence(1, Esc);
  sequence += read.substr(0, Max_Sequence);
  Step step = Decode_Escape(sequence, false);
  if (step.Length < 3 || !step.Event || step.Rest != Skip::None) return 0;
  // The key is lost with its Esc; a mouse report still counts.
  if (step.Event->What == Terminal_Event::Mouse) ready_.push_back(*step.Event);
  return step.Length - 1;
}

std::size_t Key_Decoder::Skip_Overlong(std::string_view in) {
  for (std::size_t at = 0; at < in.size(); ++at) {
    char ch = in[at];
    if (Is_Parameter_Byte(ch) || Is_Intermediate_Byte(ch)) continue;
    skipping_ = Skip::None;
    // The final byte ends the sequence; any other byte breaks it and starts afresh.
    return Is_Final_Byte(ch) ? at + 1 : at;
  }
  return in.size();
}

// Up to BEL or ST, or before an Esc that starts something else or a Ctrl-C; at most
// Max_String bytes.
std::size_t Key_Decoder::Skip_String(std::string_view in, bool final) {
  for (std::size_t at = 0; at < in.size(); ++at) {
    char ch = in[at];
    if (ch == Esc && at + 1 == in.size() && !final) return at;  // it may begin ST
    bool ends = ch == Bel || ch == Esc || ch == Ctrl_C || ++string_length_ > Max_String;
    if (!ends) continue;
    skipping_ = Skip::None;
    if (ch == Bel) return at + 1;
    if (ch == Esc && at + 1 < in.size() && in[at + 1] == '\\') return at + 2;
    if (ch == Esc && at + 1 == in.size()) return at + 1;  // cut off by a pause
    return at;
  }
  return in.size();
}

Key_Decoder::Step Key_Decoder::Decode_One(std::string_view in, bool final) {
  std::uint8_t byte = Byte(in, 0);
  if (byte == Esc) return Decode_Escape(in, final);
  if (byte < 0x80) return {1, Plain_Byte(byte)};
  Character character = Read_Character(in, final);
  if (character.Length == 0) return {0, std::nullopt, Skip::None, true};
  if (Opens_Csi_8bit(character.Code, byte)) {
    std::size_t start = character.Code ? character.Length : 1;
    return Decode_Csi(in, start, false, final);
  }
  if (!character.Code) return {character.Length, Scan_Event(Unfit_Character_Scan)};
  return {character.Length, Typed_Character(*character.Code)};
}

Key_Decoder::Character Key_Decoder::Read_Character(std::string_view in, bool final) const {
  constexpr auto Incomplete = static_cast<std::size_t>(-2);
  constexpr auto Invalid = static_cast<std::size_t>(-1);
  // The C library waits for more after the bytes that began the longer forms UTF-8 once had.
  if (reading_utf8_ && !Utf8_Lead_Byte(Byte(in, 0))) return {1, std::nullopt};
  std::mbstate_t state{};
  std::size_t have = std::min<std::size_t>(in.size(), MB_LEN_MAX);
  for (std::size_t at = 0; at < have; ++at) {
    wchar_t wide = 0;
    std::size_t result = std::mbrtowc(&wide, in.data() + at, 1, &state);
    if (result == Incomplete) continue;
    // A broken character ends before the byte that broke it, which starts afresh.
    if (result == Invalid) return {std::max<std::size_t>(at, 1), std::nullopt};
    return {at + 1, static_cast<char32_t>(wide)};
  }
  if (!final && have < MB_LEN_MAX) return {};
  return {have, std::nullopt};
}

Key_Decoder::Step Key_Decoder::Decode_Escape(std::string_view in, bool final) {
  if (in.size() == 1) return final ? Step{1, Char_Event(Esc)} : Step{};
  char second = in[1];
  if (second == Ctrl_C) return {2, Char_Event(Ctrl_C)};  // Alt-Ctrl-C, or Ctrl-C after Esc
  if (auto named = Terminfo_Key(in, final)) return *named;
  if (second == '[') return Decode_Csi(in, 2, false, final);
  if (second == 'O') return Decode_Ss3(in, 2, false, final);
  if (Starts_String(second)) {
    // The introducer alone in its read is Alt with its key.
    if (in.size() == 2) return {2, Alt_Event(Byte(in, 1))};
    return {2, std::nullopt, Skip::String};
  }
  if (second == Esc) return Decode_Esc_Esc(in, final);
  if (Byte(in, 1) >= 0x80) {
    // Alt with a character beyond ASCII has no PC code: drop both; an 8-bit CSI goes on.
    Character character = Read_Character(in.substr(1), final);
    if (character.Length == 0) return {0, std::nullopt, Skip::None, true};
    if (Opens_Csi_8bit(character.Code, Byte(in, 1))) return {1, Char_Event(Esc)};
    return {1 + character.Length, std::nullopt};
  }
  return {2, Alt_Event(Byte(in, 1))};
}

// ESC ESC [ ... is rxvt's Alt with a key; otherwise the first Esc is the Esc key, also before
// a mouse report.
Key_Decoder::Step Key_Decoder::Decode_Esc_Esc(std::string_view in, bool final) {
  if (in.size() == 2) return final ? Step{1, Char_Event(Esc)} : Step{};
  char third = in[2];
  if (third != '[' && third != 'O') return {1, Char_Event(Esc)};
  if (in.size() == 3) return final ? Step{1, Char_Event(Esc)} : Step{0, {}, Skip::None, true};
  if (third == '[' && (in[3] == '<' || in[3] == 'M')) return {1, Char_Event(Esc)};
  return third == '[' ? Decode_Csi(in, 3, true, final) : Decode_Ss3(in, 3, true, final);
}

// The longest terminfo key string that `in` begins with; incomplete while `in` is the start
// of a longer one.
std::optional<Key_Decoder::Step> Key_Decoder::Terminfo_Key(std::string_view in, bool final) const {
  if (!second_bytes_.test(Byte(in, 1))) return std::nullopt;
  const Sequence* longest = nullptr;
  bool longer_may_come = false;
  for (const Sequence& sequence : sequences_) {
    std::string_view bytes = sequence.Bytes;
    if (in.substr(0, bytes.size()) == bytes) {
      if (!longest || bytes.size() > longest->Bytes.size()) longest = &sequence;
    } else if (!final && bytes.size() > in.size() && bytes.substr(0, in.size()) == in) {
      longer_may_come = true;
    }
  }
  bool begun = in[1] == '[' || in[1] == 'O';
  if (longer_may_come) return Step{0, std::nullopt, Skip::None, begun};
  if (!longest) return std::nullopt;
  return Step{longest->Bytes.size(), Key_Event(static_cast<Key>(longest->Key), longest->Modifiers)};
}

Key_Decoder::Step Key_Decoder::Decode_Csi(std::string_view in, std::size_t start, bool alt,
                                          bool final) {
  const Step incomplete{0, std::nullopt, Skip::None, true};
  std::size_t size = in.size();
  if (start == size) return Bare_Introducer(in, start, alt, final, Alt_Bracket_Scan);
  unsigned modifiers = alt ? Alt_Bit : 0;
  if (in[start] == '[') {  // the Linux console's F1 to F5: CSI [ A to CSI [ E
    if (start + 1 == size) return final ? Step{size, std::nullopt} : incomplete;
    char key = in[start + 1];
    if (key >= 'A' && key <= 'E') {
      return {start + 2, Key_Event(static_cast<Key>(F1 + (key - 'A')), modifiers)};
    }
    return Is_Final_Byte(key) ? Step{start + 2, std::nullopt} : Step{start + 1, std::nullopt};
  }
  if (in[start] == 'M') {  // an X10 mouse report: three raw bytes follow
    if (start + 4 > size) return final ? Step{size, std::nullopt} : incomplete;
    return {start + 4, std::nullopt};
  }
  std::size_t intermediates = 0;
  for (std::size_t at = start; at < size; ++at) {
    if (at >= Max_Sequence) return Overlong(at);
    char ch = in[at];
    if (Is_Final_Byte(ch)) {
      if (intermediates != 0) return {at + 1, std::nullopt};
      if (auto named = Named_Sequence(in, at, alt, modifiers)) return *named;
      return {at + 1, Interpret_Csi(in.substr(start, at - start), ch, modifiers)};
    }
    if (ch == '$' && intermediates == 0 && Rxvt_Shifted(in.substr(start, at - start))) {
      return {at + 1, Interpret_Csi(in.substr(start, at - start), '~', modifiers | Shift_Bit)};
    }
    if (Is_Intermediate_Byte(ch)) {
      ++intermediates;
    } else if (!Is_Parameter_Byte(ch)) {
      // A control or 8-bit byte breaks the sequence; it starts afresh.
      return {at, std::nullopt};
    } else if (intermediates != 0) {
      // A parameter after an intermediate: not a sequence of the grammar, dropped to its end.
      intermediates = Max_Sequence;
    }
  }
  return final ? Step{size, std::nullopt} : incomplete;
}

Key_Decoder::Step Key_Decoder::Decode_Ss3(std::string_view in, std::size_t start, bool alt,
                                          bool final) {
  std::size_t size = in.size();
  if (start == size) return Bare_Introducer(in, start, alt, final, Alt_O_Scan);
  unsigned modifiers = alt ? Alt_Bit : 0;
  for (std::size_t at = start; at < size; ++at) {
    if (at >= Max_Sequence) return Overlong(at);
    char ch = in[at];
    if (Is_Parameter_Byte(ch)) continue;
    if (!Is_Final_Byte(ch)) return {at, std::nullopt};
    if (auto named = Named_Sequence(in, at, alt, modifiers)) return *named;
    Fields fields;
    if (!Parse_Fields(in.substr(start, at - start), fields)) return {at + 1, std::nullopt};
    modifiers |= Modifier_Bits(fields[fields.Count - 1]);
    // The keypad in application mode: SS3 j to y are * + , - . / and the digits.
    static constexpr std::string_view Keypad = "*+,-./0123456789";
    if (ch >= 'j' && ch <= 'y')
      return {at + 1, Char_Event(static_cast<std::uint8_t>(Keypad[ch - 'j']))};
    if (ch == 'M') return {at + 1, Char_Event('\r')};
    if (ch == 'X') return {at + 1, Char_Event('=')};
    if (auto arrow = Rxvt_Arrow(ch)) return {at + 1, Key_Event(*arrow, Ctrl_Bit)};
    return {at + 1, Key_Event(Letter_Key(ch), modifiers)};
  }
  return final ? Step{size, std::nullopt} : Step{0, std::nullopt, Skip::None, true};
}

Key_Decoder::Step Key_Decoder::Overlong(std::size_t length, Skip rest) {
  return {length, std::nullopt, rest};
}

Key_Decoder::Step Key_Decoder::Bare_Introducer(std::string_view in, std::size_t start, bool alt,
                                               bool final, std::uint8_t alt_scan) {
  if (!final) return {0, std::nullopt, Skip::None, true};
  if (alt) return {1, Char_Event(Esc)};
  // ESC [ is Alt with the bracket; a lone 8-bit CSI is nothing.
  if (in[0] != Esc) return {start, std::nullopt};
  return {2, Scan_Event(alt_scan)};
}

std::optional<Key_Decoder::Step> Key_Decoder::Named_Sequence(std::string_view in, std::size_t last,
                                                             bool alt, unsigned modifiers) const {
  std::size_t from = alt ? 1 : 0;  // after ESC ESC the sequence starts at the second Esc
  const Sequence* known = Find_Sequence(in.substr(from, last + 1 - from));
  if (!known) return std::nullopt;
  return Step{last + 1, Key_Event(static_cast<Key>(known->Key), known->Modifiers | modifiers)};
}

const Key_Decoder::Sequence* Key_Decoder::Find_Sequence(std::string_view bytes) const {
  for (const Sequence& sequence : sequences_) {
    if (sequence.Bytes == bytes) return &sequence;
  }
  return nullptr;
}

std::optional<Terminal_Event> Key_Decoder::Interpret_Csi(std::string_view body, char final_byte,
                                                         unsigned modifiers) {
  if (!body.empty() && body[0] == '<') {
    return final_byte == 'M' || final_byte == 'm' ? Mouse_Report(body.substr(1), final_byte)
                                                  : std::nullopt;
  }
  Fields fields;
  if (!Parse_Fields(body, fields)) return std::nullopt;  // private or intermediate bytes
  if (final_byte == '~' || Rxvt_Modifiers(final_byte) != 0) {
    modifiers |= Modifier_Bits(fields[1]) | Rxvt_Modifiers(final_byte);
    return Key_Event(Tilde_Key(fields[0]), modifiers);
  }
  if (final_byte == 'Z') return Key_Event(Shift_Tab, 0);
  if (auto arrow = Rxvt_Arrow(final_byte)) return Key_Event(*arrow, modifiers | Shift_Bit);
  return Key_Event(Letter_Key(final_byte), modifiers | Modifier_Bits(fields[1]));
}

// SGR report: CSI < b ; x ; y M (press or motion) or m (release). b: 0 left, 1 middle,
// 2 right, 3 none; +32 motion; 64 and up wheel and extra buttons.
std::optional<Terminal_Event> Key_Decoder::Mouse_Report(std::string_view body, char final_byte) {
  Fields fields;
  if (!Parse_Fields(body, fields) || fields.Count != 3) return std::nullopt;
  unsigned code = fields[0];
  if (fields[1] == 0 || fields[2] == 0) return std::nullopt;
  Terminal_Event event;
  event.What = Terminal_Event::Mouse;
  event.Column = static_cast<int>(fields[1]);
  event.Row = static_cast<int>(fields[2]);
  unsigned button = code & 3;
  bool motion = (code & 32) != 0;
  if ((code & (64 | 128)) == 0) {
    std::uint16_t bit = button == 0 ? 1 : button == 2 ? 2 : 0;
    if (final_byte == 'm') {
      mouse_buttons_ = static_cast<std::uint16_t>(mouse_buttons_ & ~bit);
    } else if (motion) {
      if (button == 3) mouse_buttons_ = 0;  // nothing held: a lost release comes right
    } else {
      mouse_buttons_ = static_cast<std::uint16_t>(mouse_buttons_ | bit);
      event.Pressed = bit;
    }
  }
  event.Buttons = mouse_buttons_;
  return event;
}

}  // namespace pc
}  // namespace tabrino
