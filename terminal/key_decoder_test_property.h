#pragma once

// The key decoder's promise about pauses, as one property that a unit test checks on random
// cases and the terminal fuzz target on the cases its inputs choose:
// - every key sequence the decoder knows, cut into pieces with pauses up to 900 ms, gives that
//   key and nothing else; a cut right after its Esc that is longer than the Esc delay gives the
//   Esc key instead, and the rest (which then comes in one read) is not typed;
// - printable text typed one character a read, 30 ms or more apart, after any key or after a
//   lone Esc has acted, arrives whole.
// A case is drawn from a source of numbers; the keys are given as the PC keyboard's bytes (a
// character, or 0 and a scan code; "M" for a mouse report).

#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "terminal/key_decoder.h"

namespace key_property {

using namespace std::chrono_literals;

inline std::string Ext(int scan) {
  return std::string{'\0', static_cast<char>(scan)};
}

struct Known_Key {
  std::string Bytes;
  std::string Keys;
};

// Key strings as xterm's terminfo entry gives them.
inline const std::map<std::string, std::string>& Xterm_Terminfo() {
  static const std::map<std::string, std::string> strings = {
      {"kf1", "\x1bOP"},      {"kf2", "\x1bOQ"},      {"kf10", "\x1b[21~"}, {"kcuu1", "\x1bOA"},
      {"kcud1", "\x1bOB"},    {"kcub1", "\x1bOD"},    {"kcuf1", "\x1bOC"},  {"khome", "\x1bOH"},
      {"kend", "\x1bOF"},     {"kich1", "\x1b[2~"},   {"kdch1", "\x1b[3~"}, {"kcbt", "\x1b[Z"},
      {"kLFT5", "\x1b[1;5D"}, {"kRIT5", "\x1b[1;5C"},
  };
  return strings;
}

inline const char* Xterm_Lookup(const char* name) {
  auto found = Xterm_Terminfo().find(name);
  return found == Xterm_Terminfo().end() ? nullptr : found->second.c_str();
}

// What xterm, VT220, the Linux console and rxvt send, with the PC keys they stand for.
inline const std::vector<Known_Key>& Known_Keys() {
  static const std::vector<Known_Key> keys = {
      {"\x1bOP", Ext(59)},
      {"\x1bOS", Ext(62)},
      {"\x1b[15~", Ext(63)},
      {"\x1b[21~", Ext(68)},
      {"\x1b[23~", Ext(133)},
      {"\x1b[24~", Ext(134)},
      {"\x1b[11~", Ext(59)},
      {"\x1b[[A", Ext(59)},
      {"\x1b[[E", Ext(63)},
      {"\x1b[A", Ext(72)},
      {"\x1b[B", Ext(80)},
      {"\x1b[C", Ext(77)},
      {"\x1b[D", Ext(75)},
      {"\x1bOA", Ext(72)},
      {"\x1bOD", Ext(75)},
      {"\x1b[H", Ext(71)},
      {"\x1b[F", Ext(79)},
      {"\x1bOH", Ext(71)},
      {"\x1b[1~", Ext(71)},
      {"\x1b[4~", Ext(79)},
      {"\x1b[7~", Ext(71)},
      {"\x1b[2~", Ext(82)},
      {"\x1b[3~", Ext(83)},
      {"\x1b[5~", Ext(73)},
      {"\x1b[6~", Ext(81)},
      {"\x1b[Z", Ext(15)},
      {"\x1b[1;5D", Ext(115)},
      {"\x1b[1;5C", Ext(116)},
      {"\x1bOd", Ext(115)},
      {"\x1b[1;2P", Ext(84)},
      {"\x1b[1;5P", Ext(94)},
      {"\x1b[1;3P", Ext(104)},
      {"\x1b[21;2~", Ext(93)},
      {"\x1b[21;5~", Ext(103)},
      {"\x1b[24;3~", Ext(140)},
      {"\x1b[7^", Ext(119)},
      {"\x1b[1;3A", Ext(152)},
      {"\x1b[2$", Ext(82)},
      {"\x1bOp", "0"},
      {"\x1bOM", "\r"},
      {"\xC2\x9B"
       "B",
       Ext(80)},
      {"\x9B"
       "21~",
       Ext(68)},
      {"\x1b[<0;40;13M", "M"},
      {"\x1b[<35;41;13M", "M"},
      {"\x1b[<0;4;5m", "M"},
  };
  return keys;
}

// Printable characters, as the terminal sends them and as the PC keyboard gives them.
struct Typed {
  std::string_view Bytes;
  char Pc;
};
inline constexpr Typed Typed_Characters[] = {
    {"a", 'a'},
    {"O", 'O'},
    {"[", '['},
    {"P", 'P'},
    {"]", ']'},
    {"~", '~'},
    {";", ';'},
    {"1", '1'},
    {" ", ' '},
    {"\xC3\xA4", '\x84'},
    {"\xE2\x94\x80", '\xC4'},
};

struct Read {
  std::chrono::milliseconds After;  // the pause before it
  std::string Bytes;
};

struct Case {
  std::string Name;
  std::vector<Read> Reads;
  std::string Expected;
};

// A number below `bound` from the source.
using Source = std::function<std::uint32_t(std::uint32_t bound)>;

inline std::string Typed_Text(const Source& next, std::vector<Read>& reads) {
  std::string expected;
  for (std::uint32_t count = next(6); count > 0; --count) {
    const Typed& typed = Typed_Characters[next(std::size(Typed_Characters))];
    reads.push_back({std::chrono::milliseconds(30 + next(300)), std::string(typed.Bytes)});
    expected += typed.Pc;
  }
  return expected;
}

// A known key cut at random places, or a lone Esc, then typed text.
inline Case Draw_Case(const Source& next) {
  Case c;
  const auto delay = tabrino::pc::Key_Decoder::Esc_Delay;
  if (next(8) == 0) {
    c.Name = "a lone Esc, then typing";
    c.Reads.push_back({0ms, "\x1b"});
    c.Expected = "\x1b";
    c.Expected += Typed_Text(next, c.Reads);
    if (c.Reads.size() > 1) c.Reads[1].After = delay + std::chrono::milliseconds(next(800));
    return c;
  }
  const Known_Key& key = Known_Keys()[next(static_cast<std::uint32_t>(Known_Keys().size()))];
  c.Name = "the key " + key.Bytes.substr(1);
  c.Expected = key.Keys;
  std::size_t from = 0;
  auto pause = 0ms;
  for (std::size_t at = 1; at < key.Bytes.size(); ++at) {
    if (next(3) != 0) continue;
    auto cut = std::chrono::milliseconds(next(901));
    bool after_esc = at == 1 && key.Bytes[0] == '\x1b';
    if (after_esc && cut >= delay) {
      // The Esc has acted: the rest comes in one read, as a terminal sends it.
      c.Reads.push_back({pause, key.Bytes.substr(0, 1)});
      c.Reads.push_back({cut, key.Bytes.substr(1)});
      c.Expected = key.Keys == "M" ? "\x1bM" : "\x1b";
      from = key.Bytes.size();
      break;
    }
    if (after_esc) cut = std::min(cut, delay - 1ms);
    c.Reads.push_back({pause, key.Bytes.substr(from, at - from)});
    from = at;
    pause = cut;
  }
  if (from < key.Bytes.size()) c.Reads.push_back({pause, key.Bytes.substr(from)});
  c.Expected += Typed_Text(next, c.Reads);
  return c;
}

// The keys a case gives through `feed` (bytes at a time) and `take` (the keys complete at a
// time, as PC keyboard bytes), once the input has ended and a while has passed.
inline std::string Keys_Of(
    const Case& c, const std::function<void(std::string_view, tabrino::pc::Steady_Time)>& feed,
    const std::function<std::string(tabrino::pc::Steady_Time)>& take) {
  tabrino::pc::Steady_Time now{};
  std::string keys;
  for (const Read& read : c.Reads) {
    now += read.After;
    keys += take(now);
    if (!read.Bytes.empty()) feed(read.Bytes, now);
    keys += take(now);
  }
  keys += take(now + 2s);
  return keys;
}

// The PC keyboard bytes of a decoder's events.
inline std::string Decoder_Keys(tabrino::pc::Key_Decoder& decoder, tabrino::pc::Steady_Time now) {
  std::string keys;
  while (auto event = decoder.Next(now)) {
    if (event->What == tabrino::pc::Terminal_Event::Mouse) {
      keys += 'M';
      continue;
    }
    keys += static_cast<char>(event->Char);
    if (event->Char == 0) keys += static_cast<char>(event->Scan);
  }
  return keys;
}

}  // namespace key_property
