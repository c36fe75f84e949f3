/*
 * Pins down the number conversions with tables of input and expected result, in both directions.
 * The strict readers Read_Long and Read_Real are checked for what they refuse, and the Text_To
 * functions for turning the same refusals into 0. Real_To_Text is checked by table, against a
 * separate integer calculation, at the largest value and by reading its output back. Reals are
 * mostly compared for exact equality, so a change in the order of scaling or rounding steps can
 * fail a test.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <iomanip>
#include <limits>
#include <string>

#include <tabrino/number_text.h>

using namespace tabrino;

namespace {

TEST(Int_To_Text, WritesPlainDecimal) {
  // INT32_MIN has no positive counterpart in 32 signed bits, so its digits must come from an
  // unsigned magnitude.
  const std::pair<std::int32_t, const char*> cases[] = {
      {0, "0"},
      {7, "7"},
      {-1, "-1"},
      {1234, "1234"},
      {INT32_MAX, "2147483647"},
      {INT32_MIN, "-2147483648"},
  };
  for (auto [value, expected] : cases) EXPECT_EQ(Int_To_Text(value).Str(), expected) << value;
}

// An Expected of {} means the text must be refused, which is different from reading as 0.
struct Long_Case {
  std::string Input;
  std::optional<std::int32_t> Expected;
};

TEST(Read_Long, FollowsTheNumberTextRules) {
  // The decimal limit of 2147483647 applies before the sign, so "-2147483648" is refused, while
  // "$80000000" reaches INT32_MIN as a bit pattern. The limits test the value and not the digit
  // count, so leading zeros are harmless.
  const Long_Case cases[] = {
      {"", {}},
      {"   ", {}},
      {" 12", 12},
      {"12 ", {}},
      {"+7", 7},
      {"-0", 0},
      {"  -12", -12},
      {"+-1", {}},
      {"-", {}},
      {"1 2", {}},
      {"\t1", {}},
      {"2147483647", INT32_MAX},
      {"2147483648", {}},
      {"-2147483647", -INT32_MAX},
      {"-2147483648", {}},
      {"99999999999999999999", {}},
      {"0000000000002147483647", INT32_MAX},
      {"$1F", 31},
      {"$ff", 255},
      {"-$10", -16},
      {"1F", {}},
      {"$", {}},
      {"$G", {}},
      {"$FFFFFFFF", -1},
      {"$80000000", INT32_MIN},
      {"-$80000000", INT32_MIN},
      {"$0000000FFFFFFFF", -1},
      {"$100000000", {}},
  };
  for (const Long_Case& c : cases) {
    EXPECT_EQ(Read_Long(c.Input), c.Expected) << "\"" << c.Input << "\"";
  }
}

TEST(Text_To_Int, TakesTheLowSixteenBitsAndReadsBadTextsAsZero) {
  // The value is read as 32 bits and then cut to 16: 70000 - 65536 gives 4464, and 40000 - 65536
  // gives -25536. "-32768" passes because its magnitude is far below the 32-bit limit.
  const std::pair<const char*, std::int16_t> cases[] = {
      {"", 0},          {" 12", 12},        {"12 ", 0},      {"+7", 7},         {"-0", 0},
      {"$1F", 31},      {"1F", 0},          {"70000", 4464}, {"40000", -25536}, {"-1", -1},
      {"32767", 32767}, {"-32768", -32768}, {"$FFFF", -1},   {"abc", 0},
  };
  for (auto [input, expected] : cases)
    EXPECT_EQ(Text_To_Int(input), expected) << '"' << input << '"';
}

TEST(Text_To_Long, ReadsBadTextsAsZero) {
  const std::pair<const char*, std::int32_t> cases[] = {
      {"2147483647", 2147483647}, {"2147483648", 0}, {"-2147483647", -2147483647},
      {"$FFFFFFFF", -1},          {"$100000000", 0}, {"", 0},
      {"70000", 70000},
  };
  for (auto [input, expected] : cases)
    EXPECT_EQ(Text_To_Long(input), expected) << '"' << input << '"';
}

struct Real_Case {
  std::string Input;
  std::optional<Real> Expected;
};

TEST(Read_Real, FollowsTheRealNumberRules) {
  // A lone point counts as 0, but a lone sign is refused. The exponent follows the integer rules,
  // so "1E$A" means ten to the 10th, and no blank may stand before it. Exponents beyond 63 either
  // way are refused.
  const Real_Case cases[] = {
      {"", {}},
      {"  ", {}},
      {"1.23", 1.23L},
      {" 5", 5},
      {"5 ", {}},
      {".5", 0.5},
      {"5.", 5},
      {".", 0},
      {"-.25", -0.25},
      {"+", {}},
      {"-", {}},
      {"+3", 3},
      {"1.5E3", 1500},
      {"15e2", 1500},
      {"2E-2", 0.02L},
      {"1E$A", 1e10L},
      {"1E+63", 1e63L},
      {"1E63", 1e63L},
      {"1E-63", 1e-63L},
      {"1E64", {}},
      {"1E-64", {}},
      {"1E", {}},
      {"1E+", {}},
      {"1E 5", {}},
      {"E5", {}},
      {".E1", 0},
      {"1.2.3", {}},
      {"$10", {}},
      {"abc", {}},
      {"123456789012.25", 123456789012.25L},
      {"0.000000000001", 1e-12L},
  };
  for (const Real_Case& c : cases) {
    EXPECT_EQ(Read_Real(c.Input), c.Expected) << "\"" << c.Input << "\"";
  }
}

TEST(Read_Real, LongTextsKeepTheirMagnitudeAndTooLargeIsBad) {
  // Only 19 of the 300 digits are stored; the other 281 each raise the exponent by one. The limit
  // of 63 binds a written exponent only, so it does not stop this text.
  std::string nines(300, '9');
  std::optional<Real> large = Read_Real(nines);
  ASSERT_TRUE(large.has_value());
  EXPECT_NEAR(static_cast<double>(*large / 1e300L), 1.0, 1e-15);
  // The zeros are not significant digits but still lower the exponent, so the final 1 is stored
  // with exponent -300.
  std::string tiny = "0." + std::string(299, '0') + "1";
  ASSERT_TRUE(Read_Real(tiny).has_value());
  EXPECT_NEAR(static_cast<double>(*Read_Real(tiny) * 1e300L), 1.0, 1e-15);
  EXPECT_FALSE(Read_Real(std::string(5000, '9')).has_value()) << "beyond the real type";
}

TEST(Text_To_Real, PreparesTheTextThenReadsIt) {
  // The cut after two decimals comes before reading and can remove part of an exponent: "1.5E3"
  // becomes "1.5E", which is bad and gives 0, while "15E2" has no point and stays whole. "-."
  // becomes "-0." and then "-0". "+.5" gets no zero put in, but the reader accepts it as it is.
  const std::pair<const char*, Real> cases[] = {
      {"1.239", 1.23L}, {".5", 0.5}, {"-.5", -0.5}, {"7.", 7},   {"15E2", 1500},   {"1.5E3", 0},
      {"abc", 0},       {"", 0},     {".", 0},      {"-.", 0},   {"-", 0},         {"+.5", 0.5},
      {" 2.5", 2.5},    {"2.5 ", 0}, {"1.2.3", 0},  {"12.", 12}, {"0.999", 0.99L},
  };
  for (auto [input, expected] : cases)
    EXPECT_EQ(Text_To_Real(input), expected) << '"' << input << '"';
}

TEST(Text_To_Real, CutsAFullTextAfterPrefixingItsPoint) {
  // The text fills all 255 characters, so putting "0" in front pushes out the last 5. The cut then
  // leaves "0.55", and the lost digit does not matter.
  std::string text = "." + std::string(254, '5');
  EXPECT_EQ(Text_To_Real(Text(text)), 0.55L);
}

struct Write_Case {
  Real Value;
  std::uint8_t Decimals;
  std::string Expected;
};

TEST(Real_To_Text, RoundsHalfUpAndTidiesTwoDecimals) {
  // Rounding happens twice, first to 12 significant digits and then at the last decimal. The first
  // pass turns the double 1.005, stored slightly below its decimal value, into 1.00500000000, so
  // the second gives 1.01. It also turns 1234567890125 into 1234567890130. Decimals above 11 count
  // as 11, a result of zero loses its sign, and only exactly two decimals drop trailing zeros, so
  // 12.5 with three stays "12.500".
  const Write_Case cases[] = {
      {.Value = 0, .Decimals = 2, .Expected = "0"},
      {.Value = 100, .Decimals = 2, .Expected = "100"},
      {.Value = 0.125L, .Decimals = 2, .Expected = "0.13"},
      {.Value = 0.375L, .Decimals = 2, .Expected = "0.38"},
      {.Value = -0.125L, .Decimals = 2, .Expected = "-0.13"},
      {.Value = -3.5L, .Decimals = 1, .Expected = "-3.5"},
      {.Value = 12.5L, .Decimals = 2, .Expected = "12.5"},
      {.Value = 3, .Decimals = 2, .Expected = "3"},
      {.Value = 1234.5678L, .Decimals = 2, .Expected = "1234.57"},
      {.Value = 12.5L, .Decimals = 3, .Expected = "12.500"},
      {.Value = 2.5L, .Decimals = 0, .Expected = "3"},
      {.Value = 0.5L, .Decimals = 0, .Expected = "1"},
      {.Value = 0.49L, .Decimals = 0, .Expected = "0"},
      {.Value = 0.05L, .Decimals = 1, .Expected = "0.1"},
      {.Value = 9.995L, .Decimals = 2, .Expected = "10"},
      {.Value = 99.96L, .Decimals = 1, .Expected = "100.0"},
      {.Value = 1.005L, .Decimals = 2, .Expected = "1.01"},
      {.Value = 1.005, .Decimals = 2, .Expected = "1.01"},
      {.Value = 2.675, .Decimals = 2, .Expected = "2.68"},
      {.Value = 0.1L + 0.2L, .Decimals = 2, .Expected = "0.3"},
      {.Value = -0.001L, .Decimals = 2, .Expected = "0"},
      {.Value = -0.0L, .Decimals = 2, .Expected = "0"},
      {.Value = -0.4L, .Decimals = 0, .Expected = "0"},
      {.Value = 5, .Decimals = 0, .Expected = "5"},
      {.Value = 5, .Decimals = 1, .Expected = "5.0"},
      {.Value = 1.0L / 3, .Decimals = 11, .Expected = "0.33333333333"},
      {.Value = 2.0L / 3, .Decimals = 11, .Expected = "0.66666666667"},
      {.Value = 2.0L / 3, .Decimals = 200, .Expected = "0.66666666667"},
      {.Value = 1e-12L, .Decimals = 11, .Expected = "0.00000000000"},
      {.Value = 6e-12L, .Decimals = 11, .Expected = "0.00000000001"},
      {.Value = 123456789.123456789L, .Decimals = 5, .Expected = "123456789.12300"},
      {.Value = 123456789012345678.0L, .Decimals = 0, .Expected = "123456789012000000"},
      {.Value = 1234567890125.0L, .Decimals = 0, .Expected = "1234567890130"},
      {.Value = 999999999999.5L, .Decimals = 0, .Expected = "1000000000000"},
      {.Value = 1e20L, .Decimals = 2, .Expected = "100000000000000000000"},
      {.Value = 4294967296.0L, .Decimals = 1, .Expected = "4294967296.0"},
      {.Value = std::numeric_limits<Real>::denorm_min(),
       .Decimals = 11,
       .Expected = "0.00000000000"},
      {.Value = std::numeric_limits<Real>::infinity(), .Decimals = 2, .Expected = "INF"},
      {.Value = -std::numeric_limits<Real>::infinity(), .Decimals = 2, .Expected = "-INF"},
      {.Value = std::numeric_limits<Real>::quiet_NaN(), .Decimals = 2, .Expected = "NAN"},
  };
  for (const Write_Case& c : cases) {
    EXPECT_EQ(Real_To_Text(c.Value, c.Decimals).Str(), c.Expected)
        << std::setprecision(21) << c.Value << " with " << int(c.Decimals) << " decimals";
  }
}

// Writes thousandths as the hundredths they round to, half up, with the two-decimal tidying.
std::string Hundredths_Text(int thousandths) {
  // Whole-number arithmetic keeps binary fractions out of the expected value: 1005 thousandths
  // give 1010 / 10 = 101 hundredths, written "1.01".
  int hundredths = (thousandths + 5) / 10;
  std::string text = std::to_string(hundredths / 100);
  int cents = hundredths % 100;
  if (cents != 0) {
    text += '.';
    text += char('0' + cents / 10);
    // The tens digit is written even when it is 0, so 5 cents give ".05", while 50 cents give
    // ".5".
    if (cents % 10 != 0) text += char('0' + cents % 10);
  }
  return text;
}

TEST(Real_To_Text, DecimalTiesRoundUpAlthoughTheirBinaryValueLiesBelow) {
  for (int thousandths = 0; thousandths <= 200000; ++thousandths) {
    Real value = thousandths / 1000.0L;
    // ASSERT stops at the first mismatch; otherwise one fault could print up to 200001 failures.
    ASSERT_EQ(Real_To_Text(value, 2).Str(), Hundredths_Text(thousandths)) << value;
  }
}

TEST(Real_To_Text, LargestValueKeepsTwelveDigitsAndIsCutToTheCapacity) {
  Text text = Real_To_Text(std::numeric_limits<Real>::max(), 2);
  ASSERT_EQ(text.Length(), 255u);
  // Twelve digits and 243 zeros fill the text before the point is reached. With no point in the
  // text, the two-decimal tidying must be skipped, or it would strip these zeros and change the
  // magnitude.
  EXPECT_EQ(text.Str(), "118973149536" + std::string(243, '0'));
  Text negative = Real_To_Text(-std::numeric_limits<Real>::max(), 0);
  EXPECT_EQ(negative.Str().substr(0, 13), "-118973149536");
}

TEST(Real_To_Text, ReadsBackWhatItWrites) {
  // These values have at most two decimals and ten significant digits, so neither the rounding on
  // writing nor the cut on reading loses anything.
  for (Real value : {0.01L, 1.5L, -2.25L, 1234567.89L, 99999999.99L}) {
    EXPECT_EQ(Text_To_Real(Real_To_Text(value, 2)), value) << std::setprecision(21) << value;
  }
}

}  // namespace
