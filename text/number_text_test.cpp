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

struct Long_Case {
  std::string Input;
  std::optional<std::int32_t> Expected;
};

TEST(Read_Long, FollowsTheNumberTextRules) {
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
  std::string nines(300, '9');
  std::optional<Real> large = Read_Real(nines);
  ASSERT_TRUE(large.has_value());
  EXPECT_NEAR(static_cast<double>(*large / 1e300L), 1.0, 1e-15);
  std::string tiny = "0." + std::string(299, '0') + "1";
  ASSERT_TRUE(Read_Real(tiny).has_value());
  EXPECT_NEAR(static_cast<double>(*Read_Real(tiny) * 1e300L), 1.0, 1e-15);
  EXPECT_FALSE(Read_Real(std::string(5000, '9')).has_value()) << "beyond the real type";
}

TEST(Text_To_Real, PreparesTheTextThenReadsIt) {
  const std::pair<const char*, Real> cases[] = {
      {"1.239", 1.23L}, {".5", 0.5}, {"-.5", -0.5}, {"7.", 7},   {"15E2", 1500},   {"1.5E3", 0},
      {"abc", 0},       {"", 0},     {".", 0},      {"-.", 0},   {"-", 0},         {"+.5", 0.5},
      {" 2.5", 2.5},    {"2.5 ", 0}, {"1.2.3", 0},  {"12.", 12}, {"0.999", 0.99L},
  };
  for (auto [input, expected] : cases)
    EXPECT_EQ(Text_To_Real(input), expected) << '"' << input << '"';
}

TEST(Text_To_Real, CutsAFullTextAfterPrefixingItsPoint) {
  std::string text = "." + std::string(254, '5');
  EXPECT_EQ(Text_To_Real(Text(text)), 0.55L);
}

struct Write_Case {
  Real Value;
  std::uint8_t Decimals;
  std::string Expected;
};

TEST(Real_To_Text, RoundsHalfUpAndTidiesTwoDecimals) {
  const Write_Case cases[] = {
      {0, 2, "0"},
      {100, 2, "100"},
      {0.125L, 2, "0.13"},
      {0.375L, 2, "0.38"},
      {-0.125L, 2, "-0.13"},
      {-3.5L, 1, "-3.5"},
      {12.5L, 2, "12.5"},
      {3, 2, "3"},
      {1234.5678L, 2, "1234.57"},
      {12.5L, 3, "12.500"},
      {2.5L, 0, "3"},
      {0.5L, 0, "1"},
      {0.49L, 0, "0"},
      {0.05L, 1, "0.1"},
      {9.995L, 2, "10"},
      {99.96L, 1, "100.0"},
      {1.005L, 2, "1.01"},
      {1.005, 2, "1.01"},
      {2.675, 2, "2.68"},
      {0.1L + 0.2L, 2, "0.3"},
      {-0.001L, 2, "0"},
      {-0.0L, 2, "0"},
      {-0.4L, 0, "0"},
      {5, 0, "5"},
      {5, 1, "5.0"},
      {1.0L / 3, 11, "0.33333333333"},
      {2.0L / 3, 11, "0.66666666667"},
      {2.0L / 3, 200, "0.66666666667"},
      {1e-12L, 11, "0.00000000000"},
      {6e-12L, 11, "0.00000000001"},
      {123456789.123456789L, 5, "123456789.12300"},
      {123456789012345678.0L, 0, "123456789012000000"},
      {1234567890125.0L, 0, "1234567890130"},
      {999999999999.5L, 0, "1000000000000"},
      {1e20L, 2, "100000000000000000000"},
      {4294967296.0L, 1, "4294967296.0"},
      {std::numeric_limits<Real>::denorm_min(), 11, "0.00000000000"},
      {std::numeric_limits<Real>::infinity(), 2, "INF"},
      {-std::numeric_limits<Real>::infinity(), 2, "-INF"},
      {std::numeric_limits<Real>::quiet_NaN(), 2, "NAN"},
  };
  for (const Write_Case& c : cases) {
    EXPECT_EQ(Real_To_Text(c.Value, c.Decimals).Str(), c.Expected)
        << std::setprecision(21) << c.Value << " with " << int(c.Decimals) << " decimals";
  }
}

// Writes thousandths as the hundredths they round to, half up, with the two-decimal tidying.
std::string Hundredths_Text(int thousandths) {
  int hundredths = (thousandths + 5) / 10;
  std::string text = std::to_string(hundredths / 100);
  int cents = hundredths % 100;
  if (cents != 0) {
    text += '.';
    text += char('0' + cents / 10);
    if (cents % 10 != 0) text += char('0' + cents % 10);
  }
  return text;
}

TEST(Real_To_Text, DecimalTiesRoundUpAlthoughTheirBinaryValueLiesBelow) {
  for (int thousandths = 0; thousandths <= 200000; ++thousandths) {
    Real value = thousandths / 1000.0L;
    ASSERT_EQ(Real_To_Text(value, 2).Str(), Hundredths_Text(thousandths)) << value;
  }
}

TEST(Real_To_Text, LargestValueKeepsTwelveDigitsAndIsCutToTheCapacity) {
  Text text = Real_To_Text(std::numeric_limits<Real>::max(), 2);
  ASSERT_EQ(text.Length(), 255u);
  EXPECT_EQ(text.Str(), "118973149536" + std::string(243, '0'));
  Text negative = Real_To_Text(-std::numeric_limits<Real>::max(), 0);
  EXPECT_EQ(negative.Str().substr(0, 13), "-118973149536");
}

TEST(Real_To_Text, ReadsBackWhatItWrites) {
  for (Real value : {0.01L, 1.5L, -2.25L, 1234567.89L, 99999999.99L}) {
    EXPECT_EQ(Text_To_Real(Real_To_Text(value, 2)), value) << std::setprecision(21) << value;
  }
}

}  // namespace
