/*
 * Feeds terminal bytes to a Key_Decoder and compares the events it gives with the keys of a PC
 * keyboard. Bytes go in through Feed with the moment they arrived, and events come out of Next,
 * asked with a moment of its own; Deadline tells whether something still waits for time to pass.
 * Moments are passed in as values, so no test sleeps and limits can be checked to the microsecond.
 * Tables of input and expected bytes mostly go through Pc_Bytes, while tests of timing, mouse
 * reports and floods call the decoder directly.
 */
#include "terminal/key_decoder.h"

#include <gtest/gtest.h>

#include <map>
#include <random>

#include <tabrino/keys.h>
#include <tabrino/pc.h>

#include "terminal/key_decoder_test_bytes.h"

using namespace tabrino;

namespace {

using namespace key_decoder_test;

// Every key event of `bytes` as the PC keyboard bytes, a lone Esc resolved by waiting.
std::string Pc_Bytes(Key_Decoder& decoder, std::string_view bytes) {
  decoder.Feed(bytes, Start);
  std::string out;
  // A second after the input the wait is over for whatever is unfinished: a lone Esc comes out as
  // a key, a cut-off CSI such as Esc [1;5 gives nothing.
  while (auto event = decoder.Next(Start + 1s)) {
    if (event->What != Terminal_Event::Pc_Key) continue;
    out += static_cast<char>(event->Char);
    // A zero character announces an extended key and its scan code follows: F1 becomes the two
    // bytes 0 and 59, the form Ext builds.
    if (event->Char == 0) out += static_cast<char>(event->Scan);
  }
  return out;
}

std::string Pc_Bytes(std::string_view bytes) {
  Key_Decoder decoder;
  return Pc_Bytes(decoder, bytes);
}

// Input and Expected are std::string because they may hold zero bytes, where a C string would end.
struct Case {
  const char* Name;
  std::string Input;
  std::string Expected;
};

TEST(Key_Decoder, TerminalSequencesBecomePcKeys) {
  // Some literals are split after \x1b since a hex escape takes in every hex digit behind it:
  // unsplit, the d of Alt-D would become part of the escape.
  const Case cases[] = {
      {"printable", "aZ 9~", "aZ 9~"},
      {"e acute in UTF-8", "\xC3\xA9", "\x82"},
      {"box drawing in UTF-8", "\xE2\x94\x80", "\xC4"},
      {"nbsp", "\xC2\xA0", "\xFF"},
      {"no CP437 character (euro, emoji)", "\xE2\x82\xAC\xF0\x9F\x98\x80x",
       Ext(0xFF) + Ext(0xFF) + "x"},
      {"backspace ^H and DEL", "\x08\x7F", "\x08\x08"},
      {"tab", "\t", "\t"},
      {"enter CR and LF", "\r\n", "\r\r"},
      {"ctrl-c", "\x03", "\x03"},
      {"ctrl-a", "\x01", "\x01"},
      {"NUL is Ctrl-2", std::string(1, '\0'), Ext(3)},
      {"lone esc", "\x1b", "\x1b"},
      {"shift-tab", "\x1b[Z", Ext(15)},
      {"alt-d esc prefix",
       "\x1b"
       "d",
       Ext(32)},
      {"alt-E esc prefix upper",
       "\x1b"
       "E",
       Ext(18)},
      {"alt-1 alt-0 alt-minus",
       "\x1b"
       "1\x1b"
       "0\x1b-",
       Ext(120) + Ext(129) + Ext(130)},
      {"alt-enter", "\x1b\r", Ext(28)},
      {"alt-backspace", "\x1b\x7f", Ext(14)},
      {"no UTF-8 lead (C1) is unfit, never meta", "\xC1", Ext(0xFF)},
      {"a lone continuation (B1) is unfit", "\xB1", Ext(0xFF)},
      {"FA is no UTF-8 lead: unfit", "\xFA", Ext(0xFF)},
      {"E4 then x: broken UTF-8, x stays", "\xE4x", Ext(0xFF) + "x"},
      {"F1-F4 SS3", "\x1bOP\x1bOQ\x1bOR\x1bOS", Ext(59) + Ext(60) + Ext(61) + Ext(62)},
      {"F5-F12 xterm", "\x1b[15~\x1b[17~\x1b[18~\x1b[19~\x1b[20~\x1b[21~\x1b[23~\x1b[24~",
       Ext(63) + Ext(64) + Ext(65) + Ext(66) + Ext(67) + Ext(68) + Ext(133) + Ext(134)},
      {"F1-F5 Linux console", "\x1b[[A\x1b[[B\x1b[[C\x1b[[D\x1b[[E",
       Ext(59) + Ext(60) + Ext(61) + Ext(62) + Ext(63)},
      {"F1-F4 old xterm CSI n~", "\x1b[11~\x1b[14~", Ext(59) + Ext(62)},
      {"shift-F1 xterm", "\x1b[1;2P", Ext(84)},
      {"ctrl-F1 xterm", "\x1b[1;5P", Ext(94)},
      {"alt-F1 xterm", "\x1b[1;3P", Ext(104)},
      {"shift-F5 ctrl-F10 alt-F10", "\x1b[15;2~\x1b[21;5~\x1b[21;3~",
       Ext(88) + Ext(103) + Ext(113)},
      {"shift/ctrl/alt F11 F12", "\x1b[23;2~\x1b[24;2~\x1b[23;5~\x1b[24;5~\x1b[23;3~\x1b[24;3~",
       Ext(135) + Ext(136) + Ext(137) + Ext(138) + Ext(139) + Ext(140)},
      {"ctrl-shift-F2 is ctrl", "\x1b[1;6Q", Ext(95)},
      {"meta counts as alt", "\x1b[1;9P", Ext(104)},
      {"arrows CSI", "\x1b[A\x1b[B\x1b[C\x1b[D", Ext(72) + Ext(80) + Ext(77) + Ext(75)},
      {"arrows SS3 (application mode)", "\x1bOA\x1bOB\x1bOC\x1bOD",
       Ext(72) + Ext(80) + Ext(77) + Ext(75)},
      {"home end CSI and SS3", "\x1b[H\x1b[F\x1bOH\x1bOF", Ext(71) + Ext(79) + Ext(71) + Ext(79)},
      {"home end VT220/Linux/tmux", "\x1b[1~\x1b[4~", Ext(71) + Ext(79)},
      {"home end rxvt", "\x1b[7~\x1b[8~", Ext(71) + Ext(79)},
      {"ins del pgup pgdn", "\x1b[2~\x1b[3~\x1b[5~\x1b[6~", Ext(82) + Ext(83) + Ext(73) + Ext(81)},
      {"ctrl-left ctrl-right xterm", "\x1b[1;5D\x1b[1;5C", Ext(115) + Ext(116)},
      {"ctrl-left ctrl-right rxvt", "\x1bOd\x1bOc", Ext(115) + Ext(116)},
      {"ctrl-home end pgup pgdn", "\x1b[1;5H\x1b[1;5F\x1b[5;5~\x1b[6;5~",
       Ext(119) + Ext(117) + Ext(132) + Ext(118)},
      {"ctrl-home rxvt", "\x1b[7^", Ext(119)},
      {"shift-arrows are arrows", "\x1b[1;2A\x1b[a", Ext(72) + Ext(72)},
      {"alt-up xterm and rxvt", "\x1b[1;3A\x1b\x1b[A", Ext(152) + Ext(152)},
      {"keypad application mode", "\x1bOp\x1bOy\x1bOk\x1bOM", "09+\r"},
      {"unknown CSI dropped whole", "\x1b[99~\x1b[1;5u\x1b[?1;2c\x1b[Ix", "x"},
      {"unknown SS3 dropped whole", "\x1bOZx", "x"},
      {"X10 mouse report dropped", "\x1b[M !!x", "x"},
      {"alt with non-ASCII dropped", "\x1b\xC3\xA9x", "x"},
      {"control byte breaks a sequence", "\x1b[1;\x01", "\x01"},
      {"esc esc is the esc key", "\x1b\x1bx", "\x1b" + Ext(45)},
      {"ESC [ alone is alt-[", "\x1b[", Ext(26)},
      {"ESC O alone is alt-O", "\x1bO", Ext(24)},
      {"truncated CSI dropped", "\x1b[1;5", ""},
      {"truncated UTF-8 is unfit", "\xE2\x94", Ext(0xFF)},
      {"SGR mouse gives no key", "\x1b[<0;10;5M\x1b[<0;10;5m", ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Shown(Pc_Bytes(c.Input)), Shown(c.Expected)) << c.Name;
  }
}

// The codes the program sees, through its extended-key table.
TEST(Key_Decoder, KeysReachTheProgramWithTheirPcCodes) {
  // Scan codes below 128 come out with 128 added, as F10's 68 gives 196. Higher ones would not fit
  // in a byte that way: Ctrl-F11's 137 gives 143, the code Shift-Tab (15) has too.
  const std::pair<const char*, int> cases[] = {
      {"\x1b[21~", 196},
      {"\x1b[Z", 143},
      {"\x1b"
       "d",
       160},
      {"\x1b"
       "e",
       146},
      {"\x1b[A", 200},
      {"\x1b[B", 208},
      {"\x1b[D", 203},
      {"\x1b[C", 205},
      {"\x1b[H", 199},
      {"\x1b[F", 207},
      {"\x1b[2~", 210},
      {"\x1b[3~", 211},
      {"\x1b[1;5D", 243},
      {"\x1b[1;5C", 244},
      {"\x1b[23;5~", 143},
      {"\x1b[24;3~", 146},
  };
  for (auto [input, expected] : cases) {
    std::string bytes = Pc_Bytes(input);
    // A shorter result must stop the test before bytes[1] is read.
    ASSERT_EQ(bytes.size(), 2u) << Shown(input);
    // Without the cast a scan code above 127, such as 137, would be negative where char is signed.
    EXPECT_EQ(Extended_Key_Code(static_cast<std::uint8_t>(bytes[1])), expected) << Shown(input);
  }
}

// A character beyond ASCII comes with itself: its code page 437 byte where there is one, else
// the unfit scan code, and the Unicode character either way.
TEST(Key_Decoder, TypedCharactersComeWithTheirUnicodeCharacter) {
  struct Typed_Case {
    const char* Bytes;
    std::uint8_t Char, Scan;
    char32_t Typed;
  };
  const Typed_Case cases[] = {
      {"\u00E4", 0x84, 0, U'\u00E4'},
      {"\u2500", 0xC4, 0, U'\u2500'},
      {"\u0142", 0, pc::Unfit_Character_Scan, U'\u0142'},
      {"\u20AC", 0, pc::Unfit_Character_Scan, U'\u20AC'},
      {"\U0001F600", 0, pc::Unfit_Character_Scan, U'\U0001F600'},
  };
  for (const Typed_Case& c : cases) {
    pc::Key_Decoder decoder;
    decoder.Feed(c.Bytes, pc::Steady_Time{});
    std::optional<pc::Terminal_Event> event = decoder.Next(pc::Steady_Time{});
    ASSERT_TRUE(event) << c.Bytes;
    EXPECT_EQ(event->Char, c.Char) << c.Bytes;
    EXPECT_EQ(event->Scan, c.Scan) << c.Bytes;
    EXPECT_EQ(event->Typed, c.Typed) << c.Bytes;
  }
}

TEST(Key_Decoder, LoneEscWaitsForTheDelay) {
  Key_Decoder decoder;
  decoder.Feed("\x1b", Start);
  ASSERT_TRUE(decoder.Deadline().has_value());
  EXPECT_EQ(*decoder.Deadline(), Start + Key_Decoder::Esc_Delay);
  // The limit itself counts as expired: a microsecond before it Next gives nothing, at it the Esc
  // key. Taking the key clears the deadline, so a caller sleeping until then isn't woken for it
  // again.
  EXPECT_FALSE(decoder.Next(Start + Key_Decoder::Esc_Delay - 1us).has_value());
  auto event = decoder.Next(Start + Key_Decoder::Esc_Delay);
  ASSERT_TRUE(event.has_value());
  EXPECT_EQ(event->Char, 27);
  EXPECT_FALSE(decoder.Deadline().has_value());
}

TEST(Key_Decoder, BytesJustInsideTheDelayCompleteTheSequence) {
  Key_Decoder decoder;
  decoder.Feed("\x1b", Start);
  decoder.Feed("[", Start + 24ms);
  EXPECT_FALSE(decoder.Next(Start + 30ms).has_value());  // the delay runs from the last byte
  decoder.Feed("D", Start + 48ms);
  auto event = decoder.Next(Start + 48ms);
  ASSERT_TRUE(event.has_value());
  EXPECT_EQ(event->Scan, 75);
  // Even a second later nothing more comes, so neither the Esc nor the [ was kept to act as a key
  // of its own.
  EXPECT_FALSE(decoder.Next(Start + 1s).has_value());
}

TEST(Key_Decoder, BytesAfterTheDelayFollowTheEscKey) {
  Key_Decoder decoder;
  decoder.Feed("\x1b", Start);
  decoder.Feed("d", Start + Key_Decoder::Esc_Delay);  // too late to be Alt-D
  // Next is first asked after both feeds, so the decoder must tell from the times given to Feed
  // that the Esc had already expired.
  auto first = decoder.Next(Start + Key_Decoder::Esc_Delay);
  auto second = decoder.Next(Start + Key_Decoder::Esc_Delay);
  ASSERT_TRUE(first && second);
  EXPECT_EQ(first->Char, 27);
  EXPECT_EQ(second->Char, 'd');
}

TEST(Key_Decoder, SequenceSplitAcrossFeedsIsOneKey) {
  Key_Decoder decoder;
  std::string sequence = "\x1b[15;2~\xC3\xA9";
  // One byte a read, all at the same moment, cuts both the sequence and the two-byte UTF-8
  // character at every possible place.
  for (char ch : sequence) decoder.Feed(std::string_view(&ch, 1), Start);
  auto key = decoder.Next(Start);
  auto e_acute = decoder.Next(Start);
  ASSERT_TRUE(key && e_acute);
  EXPECT_EQ(key->Scan, 88);
  EXPECT_EQ(e_acute->Char, 0x82);
  EXPECT_FALSE(decoder.Deadline().has_value());
}

TEST(Key_Decoder, TerminfoStringsAddToTheBuiltInOnes) {
  // Names above kf12 stand for function keys with modifiers: kf13 comes out as 84, Shift-F1, and
  // kf63 as 106, two past the 104 of Alt-F1.
  std::map<std::string, std::string> terminfo = {{"kf1", "\x1b[[A"},   {"kf13", "\x1b[25~"},
                                                 {"kLFT5", "\x1b[5D"}, {"kcuu1", "\x1bOA"},
                                                 {"kbs", "\x7f"},      {"kf63", "\x1b[99;9~"}};
  Key_Decoder decoder;
  decoder.Load_Terminfo_Keys([&](const char* name) -> const char* {
    auto found = terminfo.find(name);
    // Terminfo's tigetstr answers -1 for a name that is no string capability and null for an
    // absent one. The lookup gives both, and neither may be read as a string.
    if (std::string(name) == "kf2") return reinterpret_cast<const char*>(-1);
    return found == terminfo.end() ? nullptr : found->second.c_str();
  });
  // The last sequence isn't in the map and still gives Ctrl-Left (115), as does the terminfo form
  // Esc [5D.
  EXPECT_EQ(Shown(Pc_Bytes(decoder, "\x1b[25~\x1b[5D\x1b[99;9~\x1bOA\x1b[[A\x1b[1;5D")),
            Shown(Ext(84) + Ext(115) + Ext(106) + Ext(72) + Ext(59) + Ext(115)));
}

TEST(Key_Decoder, SgrMouseReportsGiveCellsButtonsAndPresses) {
  Key_Decoder decoder;
  decoder.Feed(
      "\x1b[<35;10;5M\x1b[<0;11;6M\x1b[<32;12;6M\x1b[<2;12;6M\x1b[<0;12;6m"
      "\x1b[<2;12;6m\x1b[<64;1;1M",
      Start);
  struct Expected {
    int Column, Row;
    std::uint16_t Buttons, Pressed;
  };
  // Buttons is what is held after the report, 1 for left and 2 for right; Pressed is what went
  // down in it. Pressing right while left is held gives 3 and 2, and releasing left then leaves 2
  // and 0. The wheel report, code 64, leaves both at 0.
  const Expected expected[] = {{10, 5, 0, 0}, {11, 6, 1, 1}, {12, 6, 1, 0}, {12, 6, 3, 2},
                               {12, 6, 2, 0}, {12, 6, 0, 0}, {1, 1, 0, 0}};
  for (const Expected& e : expected) {
    auto event = decoder.Next(Start);
    ASSERT_TRUE(event.has_value());
    EXPECT_EQ(event->What, Terminal_Event::Mouse);
    EXPECT_EQ(event->Column, e.Column);
    EXPECT_EQ(event->Row, e.Row);
    EXPECT_EQ(event->Buttons, e.Buttons) << e.Column << "," << e.Row;
    EXPECT_EQ(event->Pressed, e.Pressed) << e.Column << "," << e.Row;
  }
  EXPECT_FALSE(decoder.Next(Start).has_value());
}

TEST(Key_Decoder, MalformedMouseReportsAreDropped) {
  // The reports have a zero column, a missing field, a field too many and a number beyond 32 bits.
  // None of their characters may come out as typed keys, and the x behind them must.
  EXPECT_EQ(Shown(Pc_Bytes("\x1b[<0;0;5M\x1b[<0;5M\x1b[<0;1;2;3M\x1b[<0;99999999999999;1Mx")), "x");
}

// Whatever arrives, the decoder ends without crashing, gives only PC key bytes and keeps no
// unbounded tail once the delay has passed.
TEST(Key_Decoder, RandomBytesNeverCrashOrHang) {
  std::mt19937 random(12345);
  // The sv suffix keeps the full length, so the zero byte inside doesn't end the alphabet. These
  // bytes open, continue or end sequences and UTF-8 characters, which evenly random bytes would
  // seldom line up.
  const std::string_view alphabet =
      "\x1b[O;<0123456789~ABCDPZMm$^\x80\xBF\xC3\xE2\xF0\xFF\x00\x7f"sv;
  for (int round = 0; round < 2000; ++round) {
    Key_Decoder decoder;
    pc::Steady_Time now = Start;
    for (int chunk = 0; chunk < 8; ++chunk) {
      std::string bytes;
      int length = static_cast<int>(random() % 12);
      for (int i = 0; i < length; ++i) {
        bytes += random() % 4 == 0 ? static_cast<char>(random() % 256)
                                   : alphabet[random() % alphabet.size()];
      }
      decoder.Feed(bytes, now);
      now += std::chrono::milliseconds(random() % 40);
      while (auto event = decoder.Next(now)) {
        if (event->What == Terminal_Event::Pc_Key && event->Char == 0) {
          EXPECT_NE(event->Scan, 0);
        }
      }
    }
    while (decoder.Next(now + 1s)) {
    }
    // A deadline left set with nothing to deliver would wake a waiting caller for no key.
    EXPECT_FALSE(decoder.Deadline().has_value());
  }
}

TEST(Key_Decoder, HugeSequenceIsDroppedWhole) {
  // No built-in integer type holds a number of 100000 digits. The ~ must go with it and not be
  // typed.
  std::string huge = "\x1b[" + std::string(100000, '1') + "~x";
  EXPECT_EQ(Pc_Bytes(huge), "x");
}

// A sequence longer than any terminal sends is dropped whole, however it is split, and what
// follows its end is decoded as usual.
TEST(Key_Decoder, OverlongSequencesAreDroppedWhereverTheyEnd) {
  const std::string padding(Key_Decoder::Max_Sequence, '0');
  // The first two rows sit on either side of the limit. Esc and [ are 2 bytes, substr(4) leaves
  // Max_Sequence - 4 zeros and 1~ adds 2: exactly Max_Sequence, and the leading zeros still make
  // it Home (71). With substr(3) it is one byte longer and only x is left.
  const Case cases[] = {
      {"Max_Sequence bytes is a key", "\x1b[" + padding.substr(4) + "1~x", Ext(71) + "x"},
      {"one byte more is dropped", "\x1b[" + padding.substr(3) + "1~x", "x"},
      {"SS3 the same", "\x1bO" + padding + "Px", "x"},
      {"rxvt alt prefix the same", "\x1b\x1b[" + padding + "Ax", "x"},
      {"a control byte ends it and counts", "\x1b[" + padding + "1;\x01x", "\x01x"},
      {"an Esc ends it and starts a key", "\x1b[" + padding + "\x1b[Dx", Ext(75) + "x"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Shown(Pc_Bytes(c.Input)), Shown(c.Expected)) << c.Name;
    // Fed again one byte a read, so the length has to be counted across reads; no single read is
    // too long here.
    Key_Decoder decoder;
    for (char ch : c.Input) decoder.Feed(std::string_view(&ch, 1), Start);
    std::string split;
    while (auto event = decoder.Next(Start + 1s)) {
      split += static_cast<char>(event->Char);
      if (event->Char == 0) split += static_cast<char>(event->Scan);
    }
    EXPECT_EQ(Shown(split), Shown(c.Expected)) << c.Name << ", fed byte by byte";
  }
}

// A flood of parameters with no final byte, as a hostile paste sends it: the key typed after
// a pause is a key, not the flood's final byte.
TEST(Key_Decoder, KeyAfterAnUnfinishedFloodIsRead) {
  Key_Decoder decoder;
  std::string chunk = "\x1b[";
  while (chunk.size() < 512) chunk += "1;";
  decoder.Feed(chunk, Start);
  // 2000 pieces of 510 bytes, about a million in all, arrive between 0 and 19 ms, as i / 100
  // rounds down.
  for (int i = 0; i < 2000; ++i) decoder.Feed(chunk.substr(2), Start + 1ms * (i / 100));
  EXPECT_FALSE(decoder.Next(Start + 20ms).has_value());
  EXPECT_FALSE(decoder.Deadline().has_value()) << "nothing of the flood is kept";
  // Counted from 20 ms, later than the last piece at 19 ms, so the full timeout has passed. Within
  // it x, a valid CSI final byte, would end the flood and be lost with it.
  const pc::Steady_Time after_pause = Start + 20ms + Key_Decoder::Sequence_Timeout;
  decoder.Feed("x", after_pause);
  auto key = decoder.Next(after_pause);
  ASSERT_TRUE(key.has_value());
  EXPECT_EQ(key->Char, 'x');
}

}  // namespace
