// How characters go out in the locale's character set: UTF-8 where the locale is UTF-8 or
// ASCII; in an 8-bit locale each character as the locale has it, the lines and blocks it lacks
// through the terminal's alternate character set, and ASCII stand-ins for the rest.

#include "terminal/terminal_glyphs.h"

#include <gtest/gtest.h>
#include <locale.h>

#include <cstdint>
#include <memory>
#include <string>

#include <tabrino/cp437.h>

#include "terminal/terminal_caps.h"
#include "terminal/terminal_codes.h"
#include "terminal/terminal_terminfo.h"

using namespace tabrino;

namespace {

constexpr const char* Latin1_Locale = "en_US.ISO-8859-1";
// The pairs of xterm's entry: no arrows, no solid block, no board of squares.
constexpr const char* Xterm_Acsc = "``aaffggiijjkkllmmnnooppqqrrssttuuvvwwxxyyzz{{||}}~~";

using Locale_Handle = std::unique_ptr<std::remove_pointer_t<locale_t>, decltype(&freelocale)>;

Locale_Handle Open(const char* name) {
  return {newlocale(LC_CTYPE_MASK, name, locale_t{}), freelocale};
}

bool Is_Control(unsigned char byte) {
  return byte < 0x20 || (byte >= 0x7F && byte < 0xA0);
}

struct Glyph_Case {
  std::uint8_t Ch;
  const char* Bytes;
  bool Alternate;
};

TEST(Eight_Bit_Glyphs, LatinOneHasItsOwnLettersAndDrawsLinesInTheAlternateSet) {
  Locale_Handle latin1 = Open(Latin1_Locale);
  if (!latin1) GTEST_SKIP() << Latin1_Locale << " is not installed";
  pc::Glyph_Table glyphs = pc::Eight_Bit_Glyphs(latin1.get(), Xterm_Acsc);
  const Glyph_Case cases[] = {
      {'A', "A", false},
      {' ', " ", false},
      {0x84, "\xE4", false},  // ä
      {0xE1, "\xDF", false},  // ß
      {0x9C, "\xA3", false},  // £
      {0xF8, "\xB0", false},  // °
      {0xF1, "\xB1", false},  // ±
      {0xFA, "\xB7", false},  // ·
      {0xAB, "\xBD", false},  // ½
      {0xFF, "\xA0", false},  // no-break space
      {0x15, "\xA7", false},  // §
      {0xC4, "q", true},
      {0xB3, "x", true},
      {0xDA, "l", true},
      {0xD9, "j", true},
      {0xC5, "n", true},
      {0xC3, "t", true},
      // Double and mixed lines are drawn single, by their shape.
      {0xC9, "l", true},
      {0xBC, "j", true},
      {0xCD, "q", true},
      {0xBA, "x", true},
      {0xD6, "l", true},
      {0xB5, "u", true},
      {0xD8, "n", true},
      {0xCB, "w", true},
      // Shades are the checker board.
      {0xB0, "a", true},
      {0xB1, "a", true},
      {0xB2, "a", true},
      {0xE3, "{", true},  // π
      {0xF3, "y", true},  // ≤
      {0x04, "`", true},  // ♦
      // Neither in Latin-1 nor in xterm's alternate set.
      {0xDB, "#", false},  // █
      {0xDC, "#", false},  // ▄
      {0x18, "^", false},  // ↑
      {0x9E, "P", false},  // ₧
      {0x9F, "f", false},  // ƒ
      {0xE0, "a", false},  // α
      {0xEA, "O", false},  // Ω
      {0x01, "o", false},  // ☺
      {0x7F, "^", false},  // ⌂
      {0xF0, "=", false},  // ≡
  };
  for (const Glyph_Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "character " << std::hex << int{c.Ch});
    EXPECT_EQ(glyphs.Bytes(pc::Cp437_To_Unicode(c.Ch)), c.Bytes);
    EXPECT_EQ(glyphs.Alternate(pc::Cp437_To_Unicode(c.Ch)), c.Alternate);
  }
}

TEST(Eight_Bit_Glyphs, EveryCharacterIsOneByteAndNeverAControl) {
  Locale_Handle latin1 = Open(Latin1_Locale);
  if (!latin1) GTEST_SKIP() << Latin1_Locale << " is not installed";
  // The alternate sets of xterm, of ansi (whose pairs name control and C1 bytes, and 9Ch,
  // which is ST in an 8-bit terminal) and of none.
  std::string ansi = "+\020,\021-\030.\0310\333`\004a\261j\331k\277l\332m\300q\304x\263}\234";
  for (const std::string& acsc : {std::string(Xterm_Acsc), ansi, std::string()}) {
    pc::Glyph_Table glyphs = pc::Eight_Bit_Glyphs(latin1.get(), acsc);
    for (int ch = 0; ch < 256; ++ch) {
      const std::string bytes = glyphs.Bytes(pc::Cp437_To_Unicode(static_cast<std::uint8_t>(ch)));
      ASSERT_EQ(bytes.size(), 1u) << "character " << ch;
      EXPECT_FALSE(Is_Control(static_cast<unsigned char>(bytes[0])))
          << "character " << ch << " goes out as byte "
          << int{static_cast<unsigned char>(bytes[0])};
      if (acsc.empty()) {
        EXPECT_FALSE(glyphs.Alternate(pc::Cp437_To_Unicode(static_cast<std::uint8_t>(ch))))
            << "character " << ch;
      }
    }
    if (acsc == ansi) {
      EXPECT_EQ(glyphs.Bytes(pc::Cp437_To_Unicode(0xDB)),
                "\xDB");  // the PC's own block, in its alternate set
      EXPECT_TRUE(glyphs.Alternate(pc::Cp437_To_Unicode(0xDB)));
      EXPECT_EQ(glyphs.Bytes(pc::Cp437_To_Unicode(0x18)),
                "^");  // its alternate up arrow is a control byte
      EXPECT_FALSE(glyphs.Alternate(pc::Cp437_To_Unicode(0x18)));
    }
  }
}

TEST(Ascii_Stand_In, IsPrintableAsciiForEveryCharacter) {
  for (int ch = 0; ch < 256; ++ch) {
    char stand_in = pc::Ascii_Stand_In(static_cast<std::uint8_t>(ch));
    EXPECT_TRUE(stand_in >= 0x20 && stand_in < 0x7F) << "character " << ch;
    if (ch >= 0x20 && ch < 0x7F) {
      EXPECT_EQ(stand_in, static_cast<char>(ch));
    }
  }
}

// Read for a real entry in a named locale: the C locale, a missing one and a UTF-8 one write
// UTF-8; Latin-1 writes Latin-1 with xterm's alternate set.
TEST(Read_Renderer_Codes, CharactersGoOutInTheLocalesCharacterSet) {
  std::string error;
  ASSERT_TRUE(pc::terminfo::Load_Type("xterm-256color", error)) << error;
  pc::Display_Profile profile;
  profile.Depth = pc::Colour_Depth::Sixteen;
  pc::Glyph_Table utf8 = pc::Utf8_Glyphs();
  EXPECT_EQ(utf8.Bytes(pc::Cp437_To_Unicode(0xC4)), "\u2500");
  EXPECT_EQ(utf8.Bytes(pc::Cp437_To_Unicode(0x84)), "\u00E4");
  for (const char* name : {"C", "POSIX", "C.UTF-8", "xx_XX.UTF-8", "xx_XX.ISO-8859-1"}) {
    pc::Renderer_Codes codes = pc::Read_Renderer_Codes(profile, name);
    for (int ch = 0; ch < 256; ++ch) {
      char32_t point = pc::Cp437_To_Unicode(static_cast<std::uint8_t>(ch));
      EXPECT_EQ(codes.Glyphs.Bytes(point), utf8.Bytes(point)) << name << " character " << ch;
    }
    EXPECT_FALSE(codes.Glyphs.Uses_Alternate()) << name;
  }
  Locale_Handle latin1 = Open(Latin1_Locale);
  if (!latin1) GTEST_SKIP() << Latin1_Locale << " is not installed";
  pc::Renderer_Codes codes = pc::Read_Renderer_Codes(profile, Latin1_Locale);
  EXPECT_EQ(codes.Glyphs.Bytes(pc::Cp437_To_Unicode(0x84)), "\xE4");
  EXPECT_EQ(codes.Glyphs.Bytes(pc::Cp437_To_Unicode(0xC4)), "q");
  EXPECT_TRUE(codes.Glyphs.Alternate(pc::Cp437_To_Unicode(0xC4)));
  EXPECT_EQ(codes.Alternate_On, "\x1b(0");
  EXPECT_EQ(codes.Alternate_Off, "\x1b(B");
  // xterm's sgr0 switches to the normal set too; the reset must not.
  EXPECT_EQ(codes.Reset, "\x1b[m");
  EXPECT_FALSE(codes.Alternate_By_Sgr);
}

// Under GNU screen the entry's rep is left unused, whatever the entry says.
TEST(Read_Renderer_Codes, RepeatsOnlyWhereTheProfileAllows) {
  std::string error;
  ASSERT_TRUE(pc::terminfo::Load_Type("xterm-256color", error)) << error;
  pc::Display_Profile profile;
  EXPECT_TRUE(pc::Read_Renderer_Codes(profile, "C").Repeat_Last);
  profile.Repeats = false;
  EXPECT_FALSE(pc::Read_Renderer_Codes(profile, "C").Repeat_Last);
}

struct Wrap_Case {
  const char* Term;
  bool Wraps_Safely, Wraps_At_Once;
  const char* Insert_One;
};

TEST(Read_Renderer_Codes, TellsTerminalsThatWrapAtOnce) {
  const Wrap_Case cases[] = {
      {"xterm-256color", true, false, "\x1b[1@"},
      {"linux", true, false, "\x1b[@"},
      {"sun", false, true, "\x1b[@"},
      {"cons25", false, true, "\x1b[@"},
      {"ansi", false, true, "\x1b[1@"},  // no ich1: ich with a count of one
  };
  for (const Wrap_Case& c : cases) {
    std::string error;
    ASSERT_TRUE(pc::terminfo::Load_Type(c.Term, error)) << error;
    pc::Renderer_Codes codes = pc::Read_Renderer_Codes(pc::Colour_Depth::None);
    EXPECT_EQ(codes.Wraps_Safely, c.Wraps_Safely) << c.Term;
    EXPECT_EQ(codes.Wraps_At_Once, c.Wraps_At_Once) << c.Term;
    EXPECT_EQ(codes.Insert_One, c.Insert_One) << c.Term;
  }
}

}  // namespace

// Characters beyond code page 437 go out as themselves where the terminal's set has them; what
// no single cell shows (a control, a lone combining mark, a wide character) goes out as "?", so
// that the cursor never moves other than by one cell.
TEST(Glyph_Table, CharactersBeyondCodePage437) {
  struct Case {
    char32_t Ch;
    const char* Utf8;
    const char* Latin1;
  };
  const Case cases[] = {
      {U'\u0141', "\u0141", "?"},     // Ł: not in Latin-1
      {U'\u00F3', "\u00F3", "\xF3"},  // ó: in Latin-1, not in code page 437
      {U'\u00D8', "\u00D8", "\xD8"},  // Ø
      {U'\u20AC', "\u20AC", "?"},     // €
      {U'\u0416', "\u0416", "?"},     // Ж
      {U'\u0301', "?", "?"},          // a combining acute accent alone
      {U'\u4E2D', "?", "?"},          // 中, two cells wide
      {U'\U0001F600', "?", "?"},      // an emoji
      {U'\u0007', "?", "?"},          // controls: BEL, ESC, CSI
      {U'\u001B', "?", "?"},         {U'\u009B', "?", "?"},
      {U'\u200B', "?", "?"},  // a zero width space
  };
  pc::Glyph_Table utf8 = pc::Utf8_Glyphs();
  Locale_Handle latin1 = Open(Latin1_Locale);
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "U+" << std::hex << static_cast<int>(c.Ch));
    EXPECT_EQ(utf8.Bytes(c.Ch), c.Utf8);
    EXPECT_EQ(utf8.Size(c.Ch), std::string(c.Utf8).size());
    if (!latin1) continue;
    pc::Glyph_Table eight_bit = pc::Eight_Bit_Glyphs(latin1.get(), Xterm_Acsc);
    EXPECT_EQ(eight_bit.Bytes(c.Ch), c.Latin1);
    EXPECT_FALSE(eight_bit.Alternate(c.Ch));
  }
}
