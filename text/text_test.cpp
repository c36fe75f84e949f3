/*
 * Runs tables of cases through the fitting and trimming functions and checks the last-position
 * search with direct calls. Each table row holds its input and the text it must give, and the
 * failure message prints the input, so a failing row can be told from its neighbours.
 */
#include <gtest/gtest.h>

#include <string>

#include <tabrino/fit.h>

using namespace tabrino;

namespace {

using Fit_Operation = Text (*)(const Text&, std::uint8_t, char);

struct Fit_Case {
  const char* Name;
  Fit_Operation Fit;
  std::string Input;
  std::uint8_t Width;
  char Fill;
  std::string Expected;
};

// Cutting keeps the left end even for Fit_Right: 12345 in width 4 gives 1234. Fit_Centre gives the
// odd cell to the right both ways. AB in 5 gets one fill before and two after; ABCDE in 2 loses
// one character on the left and two on the right, leaving BC.
TEST(Fitting, GivesExactlyTheWidthWithTheTextPlacedOrCut) {
  const std::string full(255, 'x');
  const Fit_Case cases[] = {
      {"left", Fit_Left, "ABCDEF", 4, ' ', "ABCD"},
      {"left", Fit_Left, "ABCDEF", 8, '.', "ABCDEF.."},
      {"left", Fit_Left, "", 3, '-', "---"},
      {"left", Fit_Left, "AB", 0, '-', ""},
      {"left", Fit_Left, full, 255, '-', full},
      {"centre", Fit_Centre, "", 3, '*', "***"},
      {"centre", Fit_Centre, "AB", 5, '*', "*AB**"},
      {"centre", Fit_Centre, "AB", 6, '*', "**AB**"},
      {"centre", Fit_Centre, "ABC", 4, '-', "ABC-"},
      {"centre", Fit_Centre, "ABCDE", 2, ' ', "BC"},
      {"centre", Fit_Centre, "ABCDEFG", 4, ' ', "BCDE"},
      {"centre", Fit_Centre, "ABCDEF", 4, ' ', "BCDE"},
      {"centre", Fit_Centre, "ABC", 0, ' ', ""},
      {"right", Fit_Right, "7", 4, '0', "0007"},
      {"right", Fit_Right, "12345", 4, '0', "1234"},
      {"right", Fit_Right, "1234", 4, '0', "1234"},
      {"right", Fit_Right, "", 2, '0', "00"},
      {"right", Fit_Right, "12", 0, '0', ""},
  };
  for (const Fit_Case& c : cases) {
    EXPECT_EQ(c.Fit(Text(c.Input), c.Width, c.Fill).Str(), c.Expected)
        << c.Name << " of \"" << c.Input << "\" in width " << int(c.Width);
  }
}

TEST(Fitting, FillCanBeAnyCodePageCharacter) {
  EXPECT_EQ(Fit_Left("A", 3, '\xC4').Str(), "A\xC4\xC4");
}

struct Trim_Case {
  char Mode;
  char Ch;
  std::string Input;
  std::string Expected;
};

// Mode letters work in either case, and a mode outside the known ones returns the text unchanged.
// Only A also removes matches inside the text.
TEST(Trim_Char, RemovesTheCharacterWhereTheModeSays) {
  const Trim_Case cases[] = {
      {'r', '0', "1.500", "1.5"},  {'R', '0', "000", ""},        {'l', ' ', "  a b ", "a b "},
      {'L', 'x', "xxxx", ""},      {'b', ' ', "  a b  ", "a b"}, {'B', '*', "*", ""},
      {'A', ' ', " a b ", "ab"},   {'a', 'a', "aaXaa", "X"},     {'A', 'z', "", ""},
      {'X', ' ', " a ", " a "},    {'\0', ' ', " a ", " a "},    {'l', ' ', "", ""},
      {'\xEC', ' ', " a ", " a "},  // only the letters a to z change case
  };
  for (const Trim_Case& c : cases) {
    EXPECT_EQ(Trim_Char(c.Mode, c.Ch, Text(c.Input)).Str(), c.Expected)
        << "mode '" << c.Mode << "' char '" << c.Ch << "' text \"" << c.Input << "\"";
  }
}

TEST(Last_Pos, CountsFromOneAndGivesZeroWhenAbsent) {
  EXPECT_EQ(Last_Pos('.', "1.2.3"), 4);
  EXPECT_EQ(Last_Pos('.', "123"), 0);
  EXPECT_EQ(Last_Pos('.', ""), 0);
  EXPECT_EQ(Last_Pos('1', "123"), 1);
  std::string full(255, 'a');
  EXPECT_EQ(Last_Pos('a', Text(full)), 255);
  // Now the only match is the first of 255 characters, the farthest one from the end.
  full[0] = 'b';
  EXPECT_EQ(Last_Pos('b', Text(full)), 1);
}

}  // namespace
