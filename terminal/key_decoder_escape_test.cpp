// The escape side of the key decoder against what slow links and terminal replies send: the
// Esc delay and ESCDELAY, the rest of a sequence that a pause cut off, and strings.

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "terminal/key_decoder.h"
#include "terminal/key_decoder_test_bytes.h"

using namespace tabrino;

namespace {

using namespace key_decoder_test;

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

namespace {

const std::string F1 = Ext(59), F10 = Ext(68), Del = Ext(83), Up = Ext(72), Ctrl_Right = Ext(116);
const std::string Ctrl_C = "\x03";

// A pause anywhere inside a sequence that has begun (Esc [ or Esc O within the Esc delay) waits
// for the rest: the key, or nothing, never its bytes typed after "abc".
TEST(Key_Decoder_Escape, APauseInsideABegunSequenceKeepsItOneKey) {
  struct Cut_Case {
    const char* Name;
    std::string Before, After;  // the bytes before and after the pause
    std::string Expected;
  };
  const Cut_Case cases[] = {
      {"F10", "\x1b[2", "1~", F10},
      {"Del", "\x1b[3", "~", Del},
      {"Ctrl-Right", "\x1b[1;", "5C", Ctrl_Right},
      {"F1 by SS3", "\x1bO", "P", F1},
      {"a click", "\x1b[<0;4", "0;13M", "M"},
      {"an OSC colour reply", "\x1b]11;rgb", ":0000/0000/0000\a", ""},
      {"a DCS reply", "\x1bP1$r", "0m\x1b\\", ""},
      {"a mode reply, $ an intermediate byte", "\x1b[?2026;2$", "y", ""},
  };
  for (auto pause : {150ms, 900ms}) {
    for (const Cut_Case& c : cases) {
      Key_Decoder decoder;
      Expect_Keys(
          {c.Name, {{0ms, "abc"}, {50ms, c.Before}, {50ms + pause, c.After}}, "abc" + c.Expected},
          decoder);
    }
  }
  Key_Decoder decoder;
  Expect_Keys({"a mode reply in one piece", {{0ms, "abc\x1b[?2026;2$y"}}, "abc"}, decoder);
}

// Esc at the key box and then, once the form shows, a word typed one key a read: the word
// arrives whole, also when it begins with O or [.
TEST(Key_Decoder_Escape, TypingAfterALoneEscArrivesWhole) {
  for (std::string word : {"OFFICE", "[B]", "OP"}) {
    std::vector<Timed_Bytes> input = {{0ms, Esc}};
    auto at = 150ms;
    for (char ch : word) {
      input.push_back({at, std::string(1, ch)});
      at += 50ms;
    }
    Key_Decoder decoder;
    Expect_Keys({word.c_str(), input, Esc + word}, decoder);
  }
}

// Ctrl-C is Ctrl-Break wherever it stands, and an Esc before a mouse report is the Esc key.
TEST(Key_Decoder_Escape, NoKeyIsLostToWhatComesAroundIt) {
  const Timed_Case cases[] = {
      {"Ctrl-C within the Esc delay", {{0ms, Esc}, {50ms, Ctrl_C}}, Ctrl_C},
      {"Alt-Ctrl-C", {{0ms, Esc + Ctrl_C + "x"}}, Ctrl_C + "x"},
      {"Ctrl-C after Esc Esc", {{0ms, Esc + Esc + Ctrl_C}}, Esc + Ctrl_C},
      {"Ctrl-C inside a begun sequence", {{0ms, "\x1b[1;"}, {300ms, Ctrl_C}}, Ctrl_C},
      {"Ctrl-C inside an SS3", {{0ms, "\x1bO" + Ctrl_C}}, Ctrl_C},
      {"Ctrl-C inside a character", {{0ms, "\xE2\x94" + Ctrl_C}}, Ext(0xFF) + Ctrl_C},
      {"Ctrl-C inside a string", {{0ms, "\x1bP1$r"}, {300ms, Ctrl_C + "x"}}, Ctrl_C + "x"},
      {"Esc, then a mouse report within the delay",
       {{0ms, Esc}, {50ms, "\x1b[<35;41;13M"}},
       Esc + "M"},
      {"Esc and a mouse report in one read", {{0ms, Esc + "\x1b[<0;4;5M"}}, Esc + "M"},
      {"Esc and a mouse report split", {{0ms, Esc + "\x1b["}, {20ms, "<0;4;5M"}}, Esc + "M"},
      {"Esc and an X10 report", {{0ms, Esc + "\x1b[M !!x"}}, Esc + "x"},
      {"rxvt's Alt with a key stays", {{0ms, Esc + "\x1b[A"}}, Ext(152)},
  };
  for (const Timed_Case& c : cases) {
    Key_Decoder decoder;
    Expect_Keys(c, decoder);
  }
}

// A terminal whose key strings are Esc and a letter (vt52: the arrows Esc A to Esc D, F1 Esc
// P) gives those keys; any other Esc and letter is still Alt with it.
TEST(Key_Decoder_Escape, TheTerminalsOwnKeyStringsComeBeforeAlt) {
  const std::map<std::string, std::string> vt52 = {{"kcuu1",
                                                    "\x1b"
                                                    "A"},
                                                   {"kcud1",
                                                    "\x1b"
                                                    "B"},
                                                   {"kcub1",
                                                    "\x1b"
                                                    "D"},
                                                   {"kcuf1",
                                                    "\x1b"
                                                    "C"},
                                                   {"kf1", "\x1bP"},
                                                   {"ka1", "\x1b?q"}};
  const Timed_Case cases[] = {
      {"the arrows",
       {{0ms,
         "\x1b"
         "A\x1b"
         "B\x1b"
         "C\x1b"
         "D"}},
       Up + Ext(80) + Ext(77) + Ext(75)},
      {"F1, not Alt-P or a string", {{0ms, "\x1bPx"}}, F1 + "x"},
      {"a keypad key of three bytes", {{0ms, "\x1b?"}, {20ms, "q"}}, Ext(71)},
      {"split within the delay", {{0ms, Esc}, {50ms, "D"}}, Ext(75)},
      {"other letters are Alt",
       {{0ms,
         "\x1b"
         "d\x1b"
         "e"}},
       Ext(32) + Ext(18)},
      {"CSI keys still work", {{0ms, "\x1b[21~"}}, F10},
  };
  for (const Timed_Case& c : cases) {
    Key_Decoder decoder;
    decoder.Load_Terminfo_Keys([&](const char* name) -> const char* {
      auto found = vt52.find(name);
      return found == vt52.end() ? nullptr : found->second.c_str();
    });
    Expect_Keys(c, decoder);
  }
}

// Parameter bytes 30h-3Fh, intermediate bytes 20h-2Fh, one final byte 40h-7Eh; the 8-bit CSI
// opens one as Esc [ does.
TEST(Key_Decoder_Escape, ControlSequencesFollowTheirGrammar) {
  const Timed_Case cases[] = {
      {"a mode reply", {{0ms, "\x1b[?1;2$yx"}}, "x"},
      {"an intermediate before the final byte", {{0ms, "\x1b[1;2 Ax"}}, "x"},
      {"a parameter after an intermediate", {{0ms, "\x1b[1 2Ax"}}, "x"},
      {"a cursor report with intermediates split", {{0ms, "\x1b[2 "}, {300ms, "qx"}}, "x"},
      {"rxvt's Shift with Ins and Del", {{0ms, "\x1b[2$\x1b[3$x"}}, Ext(82) + Del + "x"},
      {"rxvt's Shift-F11", {{0ms, "\x1b[23$"}}, Ext(135)},
      {"8-bit CSI in UTF-8",
       {{0ms,
         "\xC2\x9B"
         "B\xC2\x9B"
         "21~"}},
       Ext(80) + F10},
      {"8-bit CSI as a raw byte",
       {{0ms,
         "\x9B"
         "C"}},
       Ext(77)},
      {"8-bit CSI cut by a pause",
       {{0ms,
         "\x9B"
         "2"},
        {300ms, "1~"}},
       F10},
      {"8-bit CSI alone is nothing", {{0ms, "\x9B"}, {2s, "x"}}, "x"},
      {"Esc before an 8-bit CSI",
       {{0ms, Esc + "\x9B"
                    "A"}},
       Esc + Up},
      {"a begun sequence ends after its timeout",
       {{0ms, "\x1b[1;"}, {Key_Decoder::Sequence_Timeout, "x"}},
       "x"},
      {"Esc [ alone is Alt-[ after the timeout", {{0ms, "\x1b["}, {2s, "x"}}, Ext(26) + "x"},
  };
  for (const Timed_Case& c : cases) {
    Key_Decoder decoder;
    Expect_Keys(c, decoder);
  }
}

// A string opens only with its introducer and more bytes in one read: Alt-P, Alt-X, Alt-],
// Alt-^ and Alt-_ typed alone do not swallow what is typed after them.
TEST(Key_Decoder_Escape, StringIntroducersTypedAloneAreAltKeys) {
  const std::pair<char, std::string> keys[] = {
      {'P', Ext(25)}, {'X', Ext(45)}, {']', Ext(27)}, {'^', ""}, {'_', ""}};
  for (const auto& [introducer, alt_key] : keys) {
    std::string name = std::string("Alt-") + introducer;
    Key_Decoder decoder;
    Expect_Keys({name.c_str(),
                 {{0ms, Esc + introducer}, {30ms, "a"}, {60ms, "b"}, {90ms, "\a"}},
                 alt_key + "ab\a"},
                decoder);
    Key_Decoder split;
    Expect_Keys({name.c_str(),
                 {{0ms, Esc}, {30ms, std::string(1, introducer)}, {60ms, "ab"}},
                 alt_key + "ab"},
                split);
  }
}

}  // namespace
