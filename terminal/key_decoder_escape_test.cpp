// The escape side of the key decoder against what slow links and terminal replies send: the
// Esc delay and ESCDELAY, the rest of a sequence that a pause cut off, and strings.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "terminal/key_decoder.h"

using namespace tabrino;

namespace {

using namespace std::literals;
using pc::Key_Decoder;
using pc::Terminal_Event;

const pc::Steady_Time Start{};

std::string Ext(int scan) {
  return std::string{'\0', static_cast<char>(scan)};
}

std::string Shown(std::string_view bytes) {
  std::string text;
  for (unsigned char ch : bytes) {
    char hex[8];
    std::snprintf(hex, sizeof hex, ch >= 0x20 && ch < 0x7F ? "%c" : "<%02X>", ch);
    text += hex;
  }
  return text;
}

struct Timed_Bytes {
  std::chrono::milliseconds At;
  std::string Bytes;
};

// The PC keyboard bytes of every key, the input fed piece by piece at its times and each
// piece's keys taken at once; "M" stands for each mouse report.
std::string Keys_Of(Key_Decoder& decoder, const std::vector<Timed_Bytes>& input) {
  std::string out;
  auto take = [&](pc::Steady_Time now) {
    while (auto event = decoder.Next(now)) {
      if (event->What == Terminal_Event::Mouse) {
        out += "M";
        continue;
      }
      out += static_cast<char>(event->Char);
      if (event->Char == 0) out += static_cast<char>(event->Scan);
    }
  };
  for (const Timed_Bytes& piece : input) {
    take(Start + piece.At);
    decoder.Feed(piece.Bytes, Start + piece.At);
    take(Start + piece.At);
  }
  take(Start + input.back().At + 10s);
  return out;
}

const std::string Down = Ext(80);
const std::string Esc = "\x1b";

struct Timed_Case {
  const char* Name;
  std::vector<Timed_Bytes> Input;
  std::string Expected;
};

void Expect_Keys(const Timed_Case& c, Key_Decoder& decoder) {
  EXPECT_EQ(Shown(Keys_Of(decoder, c.Input)), Shown(c.Expected)) << c.Name;
}

// A Down arrow whose bytes come apart over a slow link is still Down; a lone Esc is the Esc
// key only after the whole delay.
TEST(Key_Decoder_Escape, DelayHoldsASplitSequenceTogether) {
  const Timed_Case cases[] = {
      {"30 ms between Esc and the rest", {{0ms, Esc}, {30ms, "[B"}}, Down},
      {"just inside the delay", {{0ms, Esc}, {Key_Decoder::Esc_Delay - 1ms, "[B"}}, Down},
      {"each byte 60 ms apart", {{0ms, Esc}, {60ms, "["}, {120ms, "B"}}, Down},
      {"a key after the delay follows the Esc",
       {{0ms, Esc}, {Key_Decoder::Esc_Delay, "x"}},
       Esc + "x"},
  };
  for (const Timed_Case& c : cases) {
    Key_Decoder decoder;
    Expect_Keys(c, decoder);
  }
  Key_Decoder decoder;
  decoder.Feed(Esc, Start);
  EXPECT_FALSE(decoder.Next(Start + 99ms).has_value());
  auto esc = decoder.Next(Start + 100ms);
  ASSERT_TRUE(esc.has_value());
  EXPECT_EQ(esc->Char, 27);
}

TEST(Key_Decoder_Escape, EscDelayCanBeSet) {
  Key_Decoder decoder;
  decoder.Set_Esc_Delay(400ms);
  Expect_Keys({"300 ms apart with a 400 ms delay", {{0ms, Esc}, {300ms, "[B"}}, Down}, decoder);
  decoder.Feed(Esc, Start);
  ASSERT_TRUE(decoder.Deadline().has_value());
  EXPECT_EQ(*decoder.Deadline(), Start + 400ms);
  EXPECT_FALSE(decoder.Next(Start + 399ms).has_value());
  EXPECT_TRUE(decoder.Next(Start + 400ms).has_value());

  Key_Decoder no_delay;
  no_delay.Set_Esc_Delay(0ms);
  no_delay.Feed(Esc, Start);
  auto esc = no_delay.Next(Start);
  ASSERT_TRUE(esc.has_value());
  EXPECT_EQ(esc->Char, 27);
}

TEST(Key_Decoder_Escape, EscDelaySettingReadsAsNcursesDoes) {
  struct Setting {
    const char* Text;
    std::optional<int> Milliseconds;
  };
  const Setting settings[] = {
      {"0", 0},
      {"250", 250},
      {"0x10", 16},
      {"010", 8},
      {"", std::nullopt},
      {"-5", std::nullopt},
      {"12ms", std::nullopt},
      {" ", std::nullopt},
      {"abc", std::nullopt},
      {"99999999999", std::nullopt},
      {"2147483648", std::nullopt},
  };
  for (const Setting& setting : settings) {
    auto delay = pc::Esc_Delay_Setting(setting.Text);
    std::optional<int> got;
    if (delay) got = static_cast<int>(delay->count());
    EXPECT_EQ(got, setting.Milliseconds) << "\"" << setting.Text << "\"";
  }
  EXPECT_FALSE(pc::Esc_Delay_Setting(nullptr).has_value());
}

// The Esc key has gone by when the rest of its sequence comes: that rest is never typed.
TEST(Key_Decoder_Escape, RestOfASequenceCutOffByAPauseIsNotTyped) {
  const Timed_Case cases[] = {
      {"an arrow", {{0ms, Esc}, {300ms, "[B"}, {900ms, "x"}}, Esc + "x"},
      {"in the same read as a key", {{0ms, Esc}, {300ms, "[1;5Dx"}}, Esc + "x"},
      // A rest in pieces cannot be told from typing "[1" and ";5D".
      {"split again, it is typing", {{0ms, Esc}, {300ms, "[1"}, {350ms, ";5D"}}, Esc + "[1;5D"},
      {"SS3 function key", {{0ms, Esc}, {300ms, "OP"}}, Esc},
      {"a mouse report still counts", {{0ms, Esc}, {200ms, "[<0;40;13M"}}, Esc + "M"},
      {"a bracket alone is typed", {{0ms, Esc}, {300ms, "["}}, Esc + "["},
      {"a letter O alone is typed", {{0ms, Esc}, {300ms, "Ok"}, {500ms, "x"}}, Esc + "x"},
      {"long after the Esc it is typing",
       {{0ms, Esc}, {Key_Decoder::Tail_Window + 1ms, "[B"}},
       Esc + "[B"},
      {"a key in between ends the chance", {{0ms, Esc}, {300ms, "x"}, {400ms, "[B"}}, Esc + "x[B"},
  };
  for (const Timed_Case& c : cases) {
    Key_Decoder decoder;
    Expect_Keys(c, decoder);
  }
}

// What a terminal answers to a query (a colour, a device status, a capability) is a string;
// none of it is typed, however it is split.
TEST(Key_Decoder_Escape, TerminalStringsAreDroppedWhole) {
  const std::string st = "\x1b\\";
  const Timed_Case cases[] = {
      {"OSC colour ended by ST", {{0ms, "\x1b]11;rgb:0000/0000/0000" + st + "x"}}, "x"},
      {"OSC ended by BEL", {{0ms, "\x1b]10;rgb:ffff/ffff/ffff\ax"}}, "x"},
      {"DCS", {{0ms, "\x1bP1+r736574726762=1B5B33386D" + st + "x"}}, "x"},
      {"APC", {{0ms, "\x1b_Gi=1;OK" + st + "x"}}, "x"},
      {"PM", {{0ms, "\x1b^private" + st + "x"}}, "x"},
      {"SOS", {{0ms, "\x1bXstring" + st + "x"}}, "x"},
      {"ST split from its Esc", {{0ms, "\x1b]11;rgb:0/0/0\x1b"}, {5ms, "\\x"}}, "x"},
      {"longer than any sequence",
       {{0ms, "\x1b]4;" + std::string(4000, '1') + "\a"}, {5ms, "x"}},
       "x"},
      {"long and ended by a split ST",
       {{0ms, "\x1b]4;" + std::string(4000, '1') + "\x1b"}, {5ms, "\\x"}},
       "x"},
      {"at most Max_String bytes",
       {{0ms, "\x1b]" + std::string(Key_Decoder::Max_String, '1') + "x\a"}},
       "x\a"},
      {"paused within the timeout, then its end",
       {{0ms, "\x1b]11;rgb:00"}, {Key_Decoder::Sequence_Timeout - 1ms, "00/0000/0000\ax"}},
       "x"},
      {"cut off by a pause, then a key",
       {{0ms, "\x1b]11;rgb:00"}, {Key_Decoder::Sequence_Timeout, "x"}},
       "x"},
      {"Ctrl-C ends it and counts", {{0ms, "\x1b]11;rgb:00\x03x"}}, "\x03x"},
      {"an Esc inside starts a key", {{0ms, "\x1b]11;rgb\x1b[Bx"}}, Down + "x"},
      {"the introducer alone stays Alt", {{0ms, "\x1bP"}, {300ms, "x"}}, Ext(25) + "x"},
  };
  for (const Timed_Case& c : cases) {
    Key_Decoder decoder;
    Expect_Keys(c, decoder);
    // Byte by byte, as a slow link delivers it, once the opening has come in one read.
    std::vector<Timed_Bytes> bytes;
    for (const Timed_Bytes& piece : c.Input) {
      std::size_t opening = &piece == &c.Input.front() ? 3 : 1;
      bytes.push_back({piece.At, piece.Bytes.substr(0, opening)});
      for (char ch : piece.Bytes.substr(std::min(opening, piece.Bytes.size()))) {
        bytes.push_back({piece.At, std::string(1, ch)});
      }
    }
    Key_Decoder slow;
    EXPECT_EQ(Shown(Keys_Of(slow, bytes)), Shown(c.Expected)) << c.Name << ", byte by byte";
  }
}

}  // namespace
