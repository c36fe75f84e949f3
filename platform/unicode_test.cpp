// The character properties of text fields and the screen: which characters take one cell,
// which marks compose with the character before them, and the simple capitals.

#include <gtest/gtest.h>

#include <string>

#include <tabrino/unicode.h>

using namespace tabrino;

namespace {

TEST(Is_Single_Width, PrintableOneCellCharactersOnly) {
  struct Case {
    char32_t Ch;
    bool Single;
  };
  // The first four rows take one cell, the rest none or two, or are no printable character. U+0141
  // and U+2588 are answered by the range shortcuts and U+20AC by the table; U+00AD is the one
  // exception inside a shortcut, and U+0301 lies just past the end of that same range.
  const Case cases[] = {
      {U'A', true},           {U' ', true},           {U'~', true},       {U'\u00A0', true},
      {U'\u0141', true},      {U'\u0159', true},      {U'\u015F', true},  {U'\u00D8', true},
      {U'\u20AC', true},      {U'\u0395', true},      {U'\u0416', true},  {U'\u2500', true},
      {U'\u2588', true},      {U'\u05D0', true},      {U'\u0E01', true},  {U'\uFFFD', true},
      {U'\0', false},         {U'\t', false},         {U'\x1B', false},   {U'\x7F', false},
      {U'\u0085', false},     {U'\u009B', false},     {U'\u00AD', false}, {U'\u0301', false},
      {U'\u20DD', false},     {U'\u200B', false},     {U'\u200D', false}, {U'\u2028', false},
      {U'\uFEFF', false},     {U'\u4E2D', false},     {U'\uAC00', false}, {U'\u3000', false},
      {U'\uFF21', false},     {U'\U0001F600', false}, {U'\u1160', false}, {U'\uE000', false},
      {U'\U000E0001', false}, {U'\U0010FFFF', false}, {U'\u0378', false},
  };
  for (const Case& c : cases) {
    // The cast makes a failure show the code point as a hexadecimal number.
    EXPECT_EQ(pc::Is_Single_Width(c.Ch), c.Single) << "U+" << std::hex << int(c.Ch);
  }
}

TEST(Compose, CanonicalPairsOnly) {
  struct Case {
    char32_t Base, Mark;
    char32_t Composed;  // 0: none
  };
  // Compose takes one pair at a time, so a letter with two marks appears here with its first mark
  // already merged into the base. U+20DD is a combining mark that has no pair with e.
  const Case cases[] = {
      {U'e', U'\u0301', U'\u00E9'},
      {U'E', U'\u0301', U'\u00C9'},
      {U'r', U'\u030C', U'\u0159'},
      {U's', U'\u0327', U'\u015F'},
      {U'\u00EA', U'\u0301', U'\u1EBF'},  // ê and acute: ế, composed once more
      {U'\u0395', U'\u0301', U'\u0388'},  // Greek Έ
      {U'\u0418', U'\u0306', U'\u0419'},  // Cyrillic Й
      {U'x', U'\u0301', 0},               // no precomposed x with acute
      {U'e', U'\u20DD', 0},
      {U'\u0344', U'\u0301', 0},  // excluded from composition
  };
  for (const Case& c : cases) {
    std::optional<char32_t> composed = pc::Compose(c.Base, c.Mark);
    // Turns "no composition" into the 0 of the table; no row expects U+0000 as a real result, so
    // the two cannot be confused.
    EXPECT_EQ(composed.value_or(0), c.Composed)
        << "U+" << std::hex << int(c.Base) << " U+" << int(c.Mark);
  }
  // The last two characters lie below U+0300 and are refused before the search; the first two have
  // to be found in the table of marks.
  EXPECT_TRUE(pc::Is_Combining_Mark(U'\u0301'));
  EXPECT_TRUE(pc::Is_Combining_Mark(U'\u0903'));  // a spacing mark
  EXPECT_FALSE(pc::Is_Combining_Mark(U'e'));
  EXPECT_FALSE(pc::Is_Combining_Mark(U'\u00B4'));  // the spacing acute accent
}

TEST(Simple_Upper, OneCharacterForOne) {
  // ASCII letters move by 20h without a search, the rest go through the table: U+00FF to U+0178
  // shows that no fixed distance would do. A character without an entry, such as U+20AC, comes
  // back unchanged.
  const std::pair<char32_t, char32_t> cases[] = {
      {U'a', U'A'},           {U'z', U'Z'},           {U'A', U'A'},
      {U'1', U'1'},           {U'\u00E4', U'\u00C4'}, {U'\u0142', U'\u0141'},
      {U'\u0159', U'\u0158'}, {U'\u015F', U'\u015E'}, {U'\u00F8', U'\u00D8'},
      {U'\u03B5', U'\u0395'}, {U'\u03AD', U'\u0388'}, {U'\u0436', U'\u0416'},
      {U'\u00DF', U'\u00DF'},  // no single capital: stays
      {U'\u00FF', U'\u0178'}, {U'\u20AC', U'\u20AC'}, {U'\u01C6', U'\u01C4'},
  };
  for (const auto& [lower, upper] : cases) {
    EXPECT_EQ(pc::Simple_Upper(lower), upper) << "U+" << std::hex << int(lower);
  }
}

TEST(Screen_Characters, OneCellACharacterComposedAndStoodIn) {
  struct Case {
    const char* Text;
    std::u32string Cells;
  };
  // A mark with no cell before it, or with no pair for that cell, shows as '?'. Bytes that do not
  // decode give one '?' each here, so the cut-off E2 82 fills two cells and a lone C3 one. Text is
  // measured up to its first zero byte, so a case with a zero inside would be cut short.
  const Case cases[] = {
      {"\u0141\u00F3d\u017A", U"\u0141\u00F3d\u017A"},
      {"e\u0301", U"\u00E9"},
      {"e\u0302\u0301", U"\u1EBF"},
      {"x\u0301", U"x?"},
      {"\u0301a", U"?a"},
      {"\u4E2D!", U"?!"},
      {"a\tb\x1B", U"a?b?"},
      {"\xC3", U"?"},
      {"\xE2\x82", U"??"},
      {"\xC0\xAF", U"??"},
      {"", U""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(pc::Screen_Characters(c.Text), c.Cells) << c.Text;
  }
}

}  // namespace
