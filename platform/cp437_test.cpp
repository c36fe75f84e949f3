#include <gtest/gtest.h>

#include <optional>
#include <set>

#include <tabrino/cp437.h>

using namespace tabrino;

namespace {

TEST(Cp437_To_Unicode, SpotChecksOverTheWholeTable) {
  struct Case {
    std::uint8_t Code;
    char32_t Unicode;
  };
  const Case cases[] = {
      {0x00, U' '},      {0x01, U'\u263A'}, {0x03, U'\u2665'}, {0x0F, U'\u263C'}, {0x10, U'\u25BA'},
      {0x1A, U'\u2192'}, {0x1F, U'\u25BC'}, {0x20, U' '},      {0x41, U'A'},      {0x7E, U'~'},
      {0x7F, U'\u2302'}, {0x80, U'\u00C7'}, {0x82, U'\u00E9'}, {0x9B, U'\u00A2'}, {0xB0, U'\u2591'},
      {0xB1, U'\u2592'}, {0xB2, U'\u2593'}, {0xB3, U'\u2502'}, {0xC4, U'\u2500'}, {0xC9, U'\u2554'},
      {0xCD, U'\u2550'}, {0xD5, U'\u2552'}, {0xDA, U'\u250C'}, {0xDB, U'\u2588'}, {0xDF, U'\u2580'},
      {0xE1, U'\u00DF'}, {0xE3, U'\u03C0'}, {0xF8, U'\u00B0'}, {0xFE, U'\u25A0'}, {0xFF, U'\u00A0'},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(pc::Cp437_To_Unicode(c.Code), c.Unicode) << "code " << std::hex << int{c.Code};
  }
}

TEST(Cp437_To_Unicode, EveryCodeOtherThanBlankAndNulIsItsOwnCharacter) {
  std::set<char32_t> seen;
  for (int code = 1; code < 256; ++code) {
    if (code == 0x20) continue;
    char32_t unicode = pc::Cp437_To_Unicode(static_cast<std::uint8_t>(code));
    EXPECT_TRUE(seen.insert(unicode).second) << "code " << code << " repeats a character";
    EXPECT_NE(unicode, U' ') << "code " << code;
  }
}

// A typed character to its code page 437 byte: printable ASCII as itself, the upper half by
// the code page, and nothing for what the code page lacks or shows only as a cell's symbol
// (the smileys and arrows of the control codes, the house of 7Fh).
TEST(Unicode_To_Cp437, EachCharacterOfTheCodePageAndNothingElse) {
  struct Case {
    char32_t Unicode;
    std::optional<std::uint8_t> Code;
  };
  const Case cases[] = {
      {U' ', 0x20},      {U'A', 0x41},      {U'~', 0x7E},        {U'\u00C7', 0x80},
      {U'\u00E9', 0x82}, {U'\u00A2', 0x9B}, {U'\u0192', 0x9F},   {U'\u2591', 0xB0},
      {U'\u2500', 0xC4}, {U'\u2588', 0xDB}, {U'\u03B1', 0xE0},   {U'\u00DF', 0xE1},
      {U'\u2265', 0xF2}, {U'\u00B0', 0xF8}, {U'\u25A0', 0xFE},   {U'\u00A0', 0xFF},
      {0, {}},           {U'\x1F', {}},     {U'\x7F', {}},       {U'\u0080', {}},
      {U'\u00A4', {}},   {U'\u20AC', {}},   {U'\u263A', {}},     {U'\u2302', {}},
      {U'\u2599', {}},   {U'\uFFFF', {}},   {U'\U0001F600', {}}, {0x10FFFF, {}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(pc::Unicode_To_Cp437(c.Unicode), c.Code)
        << "U+" << std::hex << static_cast<std::uint32_t>(c.Unicode);
  }
  for (int code = 0x80; code <= 0xFF; ++code) {
    const char32_t unicode = pc::Cp437_To_Unicode(static_cast<std::uint8_t>(code));
    EXPECT_EQ(pc::Unicode_To_Cp437(unicode), code) << "code " << std::hex << code;
  }
}

// Text of the engine, in code page 437 bytes, to and from UTF-8: characters the code page lacks
// and bytes that are not UTF-8 become "?", one for each character or stray byte.
TEST(Cp437_Text, ConvertsFromAndToUtf8) {
  struct Case {
    const char* Utf8;
    const char* Cp437;
  };
  const Case both_ways[] = {
      {"Label 12", "Label 12"},
      {"Gr\u00FC\u00DFe \u00E4\u00F6",
       "Gr\x81\xE1"
       "e \x84\x94"},                                    // Grüße äö
      {"\u2500\u2502\u2591\u00BD", "\xC4\xB3\xB0\xAB"},  // ─│░½
  };
  for (const Case& c : both_ways) {
    SCOPED_TRACE(c.Utf8);
    EXPECT_EQ(Utf8_Text_To_Cp437(c.Utf8), c.Cp437);
    EXPECT_EQ(Cp437_Text_To_Utf8(c.Cp437), c.Utf8);
  }
  const Case to_code_page[] = {
      {"\u20AC 5", "? 5"},    // the euro sign is not in code page 437
      {"\U0001F600!", "?!"},  // nor an emoji (four UTF-8 bytes, one "?")
      {"a\xFF"
       "b",
       "a?b"},                    // a byte that is never UTF-8
      {"a\xC3", "a?"},            // a sequence cut at the end
      {"\xC0\xAF", "??"},         // an overlong "/" : two stray bytes
      {"\xED\xA0\x80x", "???x"},  // a surrogate
  };
  for (const Case& c : to_code_page) {
    SCOPED_TRACE(c.Cp437);
    EXPECT_EQ(Utf8_Text_To_Cp437(c.Utf8), c.Cp437);
  }
}

// Digits are the ten ASCII ones only: not the superscript two (FDh), the fractions (ABh, ACh)
// or any byte from 80h up, which is negative as a char.
TEST(Is_Digit, OnlyTheTenDigitsOfAscii) {
  constexpr std::string_view Digits = "0123456789";
  for (int code = 0; code < 256; ++code) {
    const char ch = static_cast<char>(code);
    EXPECT_EQ(pc::Is_Digit(ch), Digits.find(ch) != std::string_view::npos) << "code " << code;
  }
}

}  // namespace

namespace {

// Every byte goes into a cell as a character and reads back as itself, NUL included (it shows
// as a blank but is not one); a character code page 437 lacks reads back as "?".
TEST(Cp437_Cell_Char, EveryByteReadsBackAsItself) {
  for (int code = 0; code < 256; ++code) {
    auto byte = static_cast<std::uint8_t>(code);
    char32_t ch = pc::Cp437_Cell_Char(byte);
    EXPECT_EQ(pc::Cell_Char_Cp437(ch), byte) << "code " << code;
    EXPECT_EQ(ch, code == 0 ? U'\0' : pc::Cp437_To_Unicode(byte)) << "code " << code;
  }
  for (char32_t missing : {U'\u0141', U'\u20AC', U'\u4E2D', U'\U0001F600', U'\u0301'}) {
    EXPECT_EQ(pc::Cell_Char_Cp437(missing), '?') << std::hex << static_cast<int>(missing);
  }
}

TEST(Cell, IsFourBytesAndHoldsAnyUnicodeCharacter) {
  static_assert(sizeof(pc::Cell) == 4);
  const pc::Cell cell{U'\U0010FFFF', 0xFF};
  EXPECT_EQ(cell.Ch, U'\U0010FFFF');
  EXPECT_EQ(cell.Attr, 0xFF);
  EXPECT_EQ(pc::Cell{}, pc::Cp437_Cell(0x20, 0x07));
}

}  // namespace
