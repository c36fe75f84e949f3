/*
 * Tests the date library by comparing it with an independent reference, the std::chrono calendar.
 * Small helpers turn a chrono date into the day number, the text or the verdict that the library
 * should give, and the tests check the library's answer against that. Hand-written tables pin odd
 * and boundary inputs with EXPECT, so one run shows each failing row. Sweeps over day numbers and
 * date parts use ASSERT and stop at the first mismatch. Tests of the current date first install an
 * in-memory machine and set its date.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <climits>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>

#include <tabrino/dates.h>
#include <tabrino/virtual_machine.h>

using namespace tabrino;

namespace {

using namespace std::chrono;

// The origin of the day numbers. sys_days counts from 1 January 1970, so this constant is -25567
// inside, and subtracting it moves a date to the library's count.
constexpr sys_days Day_Zero = sys_days{1900y / January / 1};

// The result is a signed int and is not cut to 16 bits: 31 December 1899 gives -1 and 7 June 2079
// gives 65536. The range check in Calendar_Day_Count depends on seeing such values unwrapped.
int Day_Count(year_month_day date) {
  return static_cast<int>((sys_days{date} - Day_Zero).count());
}

// Writes the tens and the units and drops the hundreds, so the text is two characters long for any
// value: 7 gives "07" and 100 gives "00".
std::string Two_Digits(unsigned value) {
  return {char('0' + value / 10 % 10), char('0' + value % 10)};
}

// A date written in one of the six formats, from the parts of a calendar date.
std::string Written(year_month_day date, Date_Format format) {
  std::string day = Two_Digits(unsigned(date.day()));
  std::string month = Two_Digits(unsigned(date.month()));
  int full_year = int(date.year());
  // The odd formats 1, 3 and 5 carry a two-digit year and the even ones the full year: 1991 is
  // "91" in format 1 and "1991" in format 2.
  std::string year =
      format % 2 == 1 ? Two_Digits(unsigned(full_year % 100)) : std::to_string(full_year);
  switch (format) {
    case 1:
    case 2:
      return month + "/" + day + "/" + year;
    case 3:
    case 4:
      return month + "/" + year;
    // Formats 5 and 6 land here. The tests call this helper with formats 1 to 6 only, so an
    // unknown number never gets a day-first text by accident.
    default:
      return day + "/" + month + "/" + year;
  }
}

struct Text_Case {
  std::string Input;
  Date_Format Format;
  int Expected;
};

TEST(Date_Text_To_Day, ReadsTheNamedDigitsWithoutChecking) {
  // Several rows show what an unchecked reading gives. 31 April 1991 runs on into 1 May, and both
  // give 33357. 7 June 2079 lies 65536 days after day 0, which 16 bits keep as 0; 31 December 1899
  // is day -1 and comes out as 65535, the number of 6 June 2079. A caller that needs to tell these
  // apart must use Date_Text_Is_Valid first. Two-digit 78 is 1978, while 2078 written in full
  // stays 2078.
  const Text_Case cases[] = {
      {"03/01/00", 1, 36584},   {"02/29/1900", 2, 59},    {"03/01/1900", 2, 59},
      {"01/01/1900", 2, 0},     {"01/02/1900", 2, 1},     {"02/01/1900", 2, 31},
      {"01/01/00", 1, 36524},   {"01/01/91", 1, 33237},   {"01/01/0091", 2, 33237},
      {"010191", 1, 33237},     {"01/91", 3, 33237},      {"01/1991", 4, 33237},
      {"01/01/91", 5, 33237},   {"01/01/1991", 6, 33237}, {"04/31/91", 1, 33357},
      {"05/01/91", 1, 33357},   {"06/06/2079", 2, 65535}, {"06/07/2079", 2, 0},
      {"12/31/1899", 2, 65535}, {"1225", 1, 56971},       {"12/25/", 1, 36883},
      {"12/25/2000", 2, 36883}, {"31/12/78", 5, 28853},   {"12/31/2078", 2, 65378},
  };
  for (const Text_Case& c : cases) {
    // The format is cast to int for the message because Date_Format is an 8-bit type, which a
    // stream would print as a character.
    EXPECT_EQ(Date_Text_To_Day(Text(c.Input), c.Format), c.Expected)
        << "\"" << c.Input << "\" in format " << int(c.Format);
  }
}

struct Valid_Case {
  std::string Input;
  Date_Format Format;
  bool Expected;
};

// The accepted range differs from the day numbers at both ends: 1 January 1900 is valid although
// its number is 0, and 1 January 2079 is refused although numbers run on to 6 June 2079.
TEST(Date_Text_Is_Valid, AcceptsRealDatesFrom1900To2078) {
  // Slashes may be missing: "1291" in format 3 is December 1991, and "1391" fails for its month
  // 13. 29 February passes for 2000 and 1996 but not for 1900, which is no leap year. A year
  // written "0096" counts as 1996, hence its 29 February passes.
  const Valid_Case cases[] = {
      {"02/29/00", 1, true},   {"02/29/1900", 2, false}, {"02/28/1900", 2, true},
      {"12/31/2078", 2, true}, {"01/01/2079", 2, false}, {"12/31/1899", 2, false},
      {"01/01/1900", 2, true}, {"13/01/91", 1, false},   {"00/01/91", 1, false},
      {"01/00/91", 1, false},  {"31/04/91", 5, false},   {"30/04/91", 5, true},
      {"1291", 3, true},       {"1391", 3, false},       {"1225", 1, true},
      {"12/25/", 1, true},     {"", 1, false},           {"ab/cd/ef", 1, false},
      {"02/29/1996", 2, true}, {"02/29/1997", 2, false}, {"02/29/0096", 2, true},
      {"12/1991", 4, true},    {"12/31/77", 1, true},    {"12/31/78", 1, true},
  };
  for (const Valid_Case& c : cases) {
    EXPECT_EQ(Date_Text_Is_Valid(Text(c.Input), c.Format), c.Expected)
        << "\"" << c.Input << "\" in format " << int(c.Format);
  }
}

TEST(Day_To_Date_Text, DayZeroGivesTheBlankTextOfEachFormat) {
  // Indexed by format number less one, so the order must stay that of the formats. Four blanks
  // follow the last slash where the year has four digits.
  const char* blanks[] = {"  /  /  ", "  /  /    ", "  /  ", "  /    ", "  /  /  ", "  /  /    "};
  for (Date_Format format = 1; format <= 6; ++format) {
    EXPECT_EQ(Day_To_Date_Text(0, format).Str(), blanks[format - 1]) << int(format);
  }
}

TEST(Day_To_Date_Text, EveryDayNumberMatchesTheCalendar) {
  // The counter is an int because a 16-bit one would wrap from 65535 to 0 and the loop would never
  // end. It starts at 1 since day 0 gives blanks instead of a date.
  for (int day = 1; day <= 65535; ++day) {
    year_month_day date{Day_Zero + days{day}};
    for (Date_Format format = 1; format <= 6; ++format) {
      // ASSERT ends the test at the first wrong text; with 393,210 comparisons, one systematic
      // error would otherwise flood the report.
      ASSERT_EQ(Day_To_Date_Text(static_cast<Day_Number>(day), format).Str(), Written(date, format))
          << "day " << day << " in format " << int(format);
    }
  }
}

// What the calendar says of a day, month and year typed into a date text.
bool Calendar_Accepts(int day, int month, int year) {
  // Building a year_month_day from month 13 or day 0 neither throws nor corrects the parts; it
  // only makes ok() false. That lets the sweeps pass parts just outside the calendar.
  year_month_day date{std::chrono::year{year}, std::chrono::month(unsigned(month)),
                      std::chrono::day(unsigned(day))};
  return date.ok() && year >= 1900 && year <= 2078;
}

TEST(Date_Text_Is_Valid, AgreesWithTheCalendarForEveryPartInRange) {
  // Each range runs past its valid end on both sides, so the refusals are tested too: years before
  // 1900 and after 2078, months 0 and 13, days 0 and 32.
  for (int year = 1890; year <= 2090; ++year) {
    for (int month = 0; month <= 13; ++month) {
      for (int day = 0; day <= 32; ++day) {
        std::string dd = Two_Digits(unsigned(day)), mm = Two_Digits(unsigned(month));
        std::string yyyy = std::to_string(year);
        bool expected = Calendar_Accepts(day, month, year);
        ASSERT_EQ(Date_Text_Is_Valid(Text(mm + "/" + dd + "/" + yyyy), 2), expected)
            << mm << dd << yyyy;
        ASSERT_EQ(Date_Text_Is_Valid(Text(dd + "/" + mm + "/" + yyyy), 6), expected)
            << dd << mm << yyyy;
        // Format 4 has no day, so its text is checked once per month, on the pass whose expected
        // verdict is that of the first of the month.
        if (day == 1) {
          ASSERT_EQ(Date_Text_Is_Valid(Text(mm + "/" + yyyy), 4), expected) << mm << yyyy;
        }
      }
    }
  }
}

TEST(Date_Text_Is_Valid, TwoDigitYearsFrom78AreTheNineteenHundreds) {
  for (int yy = 0; yy <= 99; ++yy) {
    // The century turns at 78: 77 is 2077 and 78 is 1978. The years therefore run from 1978 to
    // 2077, all inside the accepted range, and the verdict hangs on the month and day alone.
    int year = yy >= 78 ? 1900 + yy : 2000 + yy;
    for (int month = 0; month <= 13; ++month) {
      for (int day = 0; day <= 32; ++day) {
        std::string dd = Two_Digits(unsigned(day)), mm = Two_Digits(unsigned(month));
        std::string y2 = Two_Digits(unsigned(yy));
        bool expected = Calendar_Accepts(day, month, year);
        ASSERT_EQ(Date_Text_Is_Valid(Text(mm + "/" + dd + "/" + y2), 1), expected)
            << mm << dd << y2;
        ASSERT_EQ(Date_Text_Is_Valid(Text(dd + "/" + mm + "/" + y2), 5), expected)
            << dd << mm << y2;
        if (day == 1) {
          ASSERT_EQ(Date_Text_Is_Valid(Text(mm + "/" + y2), 3), expected) << mm << y2;
        }
      }
    }
  }
}

TEST(Date_Texts, FourDigitTextsOfEveryValidDateComeBack) {
  // Only four-digit formats make this round trip, because a two-digit year loses its century: 1
  // January 1900 written "01/01/00" would read as 2000. The sweep ends where Date_Text_Is_Valid
  // does.
  for (sys_days day = Day_Zero; day <= sys_days{2078y / December / 31}; day += days{1}) {
    year_month_day date{day};
    int count = Day_Count(date);
    for (Date_Format format : {Date_Format{2}, Date_Format{4}, Date_Format{6}}) {
      // A text without a day reads as the first of its month, so 15 March 1991 written "03/1991"
      // would come back as 1 March. Only first days can match their own count.
      if (format == 4 && date.day() != 1d) continue;
      std::string text = Written(date, format);
      ASSERT_EQ(Date_Text_To_Day(Text(text), format), count) << text << " format " << int(format);
      // 1 January 1900 is day 0, which stands for no date.
      std::string back = count == 0 ? Day_To_Date_Text(0, format).Str() : text;
      ASSERT_EQ(Day_To_Date_Text(static_cast<Day_Number>(count), format).Str(), back) << text;
    }
  }
}

// Installs a machine of the fixture's own before each test body, so the date given to Set_Date is
// the one Today_Day reads.
class Today : public ::testing::Test {
 protected:
  void SetUp() override { pc::Install(machine); }
  pc::Virtual_Machine machine;
};

TEST_F(Today, PassesTheYearThroughItsLastTwoDigits) {
  struct Case {
    pc::System_Date System;
    year_month_day Expected;
  };
  // Years from 1978 to 2077 survive the cut to two digits. 2078 becomes 78, which reads as 1978,
  // so the last row's day number is 36525 lower than the calendar's.
  const Case cases[] = {
      {{1978, 1, 1}, 1978y / January / 1},    {{2026, 12, 22}, 2026y / December / 22},
      {{2000, 2, 29}, 2000y / February / 29}, {{2077, 12, 31}, 2077y / December / 31},
      {{2078, 3, 15}, 1978y / March / 15},  // a century early
  };
  for (const Case& c : cases) {
    machine.Set_Date(c.System);
    EXPECT_EQ(Today_Day(), Day_Count(c.Expected))
        << c.System.Year << "-" << int(c.System.Month) << "-" << int(c.System.Day);
  }
}

TEST(Keep_Digits, DropsEverythingButDigits) {
  // The digits keep their order and leading zeros, and input without any digit gives the empty
  // text.
  const std::pair<const char*, const char*> cases[] = {
      {"12/25/91", "122591"}, {"ab", ""}, {"", ""}, {"1a2b3", "123"}, {"//", ""}, {"007", "007"},
  };
  for (auto [input, expected] : cases) EXPECT_EQ(Keep_Digits(input).Str(), expected) << input;
}

TEST(Date_Format_Name, NamesTheSixFormats) {
  const char* names[] = {"MM/DD/YY", "MM/DD/YYYY", "MM/YY", "MM/YYYY", "DD/MM/YY", "DD/MM/YYYY"};
  for (Date_Format format = 1; format <= 6; ++format) {
    EXPECT_EQ(Date_Format_Name(format).Str(), names[format - 1]) << int(format);
  }
}

TEST(Date_Formats, AnUnknownFormatIsHarmless) {
  // 0 and 7 are the neighbours of the valid range and 255 is the largest number the type holds.
  for (Date_Format format : {Date_Format{0}, Date_Format{7}, Date_Format{255}}) {
    EXPECT_EQ(Date_Format_Name(format).Str(), "") << int(format);
    // Day 100 is a real day, so the empty text comes from the unknown format; day 0 in a known
    // format would give blanks and slashes.
    EXPECT_EQ(Day_To_Date_Text(100, format).Str(), "") << int(format);
    EXPECT_EQ(Date_Text_To_Day("01/01/91", format), 0) << int(format);
    EXPECT_FALSE(Date_Text_Is_Valid("01/01/91", format)) << int(format);
  }
}

// The calendar's own answer: the day number of a date, none outside 2 January 1900 to
// 6 June 2079 or for a date that does not exist.
std::optional<int> Calendar_Day_Count(int year, int month, int day) {
  // Refuses wild parts before the chrono types are built: those store a month or day in a small
  // unsigned type, where -1 or a huge value would not survive the conversion.
  if (month < 1 || month > 12 || day < 1 || day > 31) return std::nullopt;
  year_month_day date{std::chrono::year{year}, std::chrono::month(unsigned(month)),
                      std::chrono::day(unsigned(day))};
  // Must come before Day_Count, because converting 30 February to sys_days runs on into March and
  // would yield a plausible number.
  if (!date.ok()) return std::nullopt;
  int count = Day_Count(date);
  if (count < 1 || count > 65535) return std::nullopt;
  return count;
}

// "YYYY-MM-DD" by the C library's formatter.
std::string Iso_Written(year_month_day date) {
  // Room for the ten characters of a date with a four-digit year and the closing null.
  char text[16];
  std::snprintf(text, sizeof text, "%04d-%02u-%02u", int(date.year()), unsigned(date.month()),
                unsigned(date.day()));
  return text;
}

TEST(Calendar_Dates, EveryDayNumberIsItsCalendarDateAndBack) {
  for (int day = 1; day <= 65535; ++day) {
    year_month_day date{Day_Zero + days{day}};
    // chrono's month and day convert explicitly to unsigned only, and the braces forbid narrowing,
    // hence the two casts to reach int.
    Calendar_Date expected{int(date.year()), int(unsigned(date.month())),
                           int(unsigned(date.day()))};
    auto number = static_cast<Day_Number>(day);
    // An optional compared with a plain value is unequal when it is empty, so a wrongly refused
    // day fails here as well.
    ASSERT_EQ(Day_To_Calendar_Date(number), expected) << "day " << day;
    ASSERT_EQ(Calendar_Date_To_Day(expected), number) << Iso_Written(date);
    ASSERT_EQ(Day_To_Iso_Text(number).Str(), Iso_Written(date)) << "day " << day;
    // Iso_Text_To_Day takes a view; the temporary string behind it lives until the end of the full
    // expression, so the view stays good for the call.
    ASSERT_EQ(Iso_Text_To_Day(Iso_Written(date)), number) << Iso_Written(date);
  }
}

TEST(Calendar_Dates, DayZeroIsNoDate) {
  // Unlike Day_To_Date_Text, which writes blanks and slashes for day 0, these conversions give
  // none and an empty text.
  EXPECT_EQ(Day_To_Calendar_Date(0), std::nullopt);
  EXPECT_EQ(Day_To_Iso_Text(0).Str(), "");
}

TEST(Calendar_Dates, AnyPartsOutsideTheNumberedDaysGiveNone) {
  // The parts of a Calendar_Date are signed ints, so months and days start at -1 here, and the
  // years reach past both ends of the numbered days.
  for (int year = 1895; year <= 2085; ++year) {
    for (int month = -1; month <= 13; ++month) {
      for (int day = -1; day <= 32; ++day) {
        std::optional<int> expected = Calendar_Day_Count(year, month, day);
        std::optional<Day_Number> got = Calendar_Date_To_Day({year, month, day});
        ASSERT_EQ(got.has_value(), expected.has_value()) << year << "-" << month << "-" << day;
        // Presence was asserted equal just above, so a value in `got` means `expected` holds one
        // too and both can be read.
        if (got) {
          ASSERT_EQ(*got, *expected) << year << "-" << month << "-" << day;
        }
      }
    }
  }
}

TEST(Calendar_Dates, LeapYearsAndTheEndsOfTheRange) {
  struct Case {
    Calendar_Date Date;
    std::optional<int> Expected;
  };
  // The upper rows can be checked by hand: 31 December 2078 is 65378, and 6 June is the 157th day
  // of 2079, which makes 65535. The INT_MIN and INT_MAX rows need a refusal, not a value cut to a
  // smaller type.
  const Case cases[] = {
      {{1900, 1, 1}, std::nullopt},  // would be day 0, which is no date
      {{1900, 1, 2}, 1},
      {{1900, 2, 28}, 58},
      {{1900, 2, 29}, std::nullopt},  // 1900 is no leap year
      {{1900, 3, 1}, 59},
      {{2000, 1, 1}, 36524},
      {{2000, 2, 29}, Calendar_Day_Count(2000, 2, 29)},
      {{2076, 2, 29}, Calendar_Day_Count(2076, 2, 29)},
      {{2078, 2, 29}, std::nullopt},
      {{2078, 12, 31}, 65378},
      {{2079, 6, 6}, 65535},
      {{2079, 6, 7}, std::nullopt},  // beyond 16 bits
      {{2079, 12, 31}, std::nullopt},
      {{1899, 12, 31}, std::nullopt},
      {{1999, 4, 31}, std::nullopt},
      {{1999, 2, 30}, std::nullopt},
      {{INT_MIN, INT_MIN, INT_MIN}, std::nullopt},
      {{INT_MAX, INT_MAX, INT_MAX}, std::nullopt},
      {{2000, 1, INT_MAX}, std::nullopt},
      {{2000, INT_MIN, 1}, std::nullopt},
      {{}, std::nullopt},
  };
  for (const Case& c : cases) {
    std::optional<Day_Number> got = Calendar_Date_To_Day(c.Date);
    std::optional<Day_Number> expected;
    // The cast loses nothing, since the expected numbers lie between 1 and 65535. Where the row
    // expects none, `expected` stays empty and the comparison demands a refusal.
    if (c.Expected) expected = static_cast<Day_Number>(*c.Expected);
    EXPECT_EQ(got, expected) << c.Date.Year << "-" << c.Date.Month << "-" << c.Date.Day;
  }
  // Ties the two public constants to the ends of the numbering, so changing either one alone fails
  // here.
  EXPECT_EQ(Calendar_Date_To_Day(First_Numbered_Date), 1);
  EXPECT_EQ(Calendar_Date_To_Day(Last_Numbered_Date), 65535);
}

TEST(Iso_Text_To_Day, ReadsExactlyFourTwoAndTwoDigitsOfANumberedDate) {
  struct Case {
    // A view keeps its own length, which lets one row carry a null character after a complete
    // date. Built from the bare literal, it would stop at the null and hold a valid text.
    std::string_view Text;
    std::optional<int> Expected;
  };
  // The refused rows fall into kinds: well-formed dates that do not exist or have no number, texts
  // with a character too many or too few, and texts of the right length with a sign, letter, blank
  // or slash in a wrong place.
  const Case cases[] = {
      {"1999-12-31", Calendar_Day_Count(1999, 12, 31)},
      {"1900-01-02", 1},
      {"1900-03-01", 59},
      {"2000-01-01", 36524},
      {"2000-02-29", Calendar_Day_Count(2000, 2, 29)},
      {"2079-06-06", 65535},
      {"1900-01-01", std::nullopt},
      {"1900-02-29", std::nullopt},
      {"2078-02-29", std::nullopt},
      {"2079-06-07", std::nullopt},
      {"1899-12-31", std::nullopt},
      {"0000-01-01", std::nullopt},
      {"9999-12-31", std::nullopt},
      {"1999-02-30", std::nullopt},
      {"1999-04-31", std::nullopt},
      {"1999-00-10", std::nullopt},
      {"1999-13-01", std::nullopt},
      {"1999-12-00", std::nullopt},
      {"1999-12-32", std::nullopt},
      {"1999-2-31", std::nullopt},
      {"1999-02-3", std::nullopt},
      {"99-12-31", std::nullopt},
      {"01999-12-31", std::nullopt},
      {"1999-12-31x", std::nullopt},
      {"1999-12-31 ", std::nullopt},
      {" 1999-12-31", std::nullopt},
      {"1999-12-31T00:00", std::nullopt},
      {std::string_view("1999-12-31\0", 11), std::nullopt},
      {"", std::nullopt},
      {"1999/12/31", std::nullopt},
      {"1999-12/31", std::nullopt},
      {"19991231", std::nullopt},
      {"+999-12-31", std::nullopt},
      {"1999-1a-01", std::nullopt},
      {"1999--1-01", std::nullopt},
      {"          ", std::nullopt},
  };
  for (const Case& c : cases) {
    std::optional<Day_Number> expected;
    if (c.Expected) expected = static_cast<Day_Number>(*c.Expected);
    EXPECT_EQ(Iso_Text_To_Day(c.Text), expected) << "\"" << c.Text << "\"";
  }
}

TEST(Date_Layout, EachLayoutIsItsFormatNumber) {
  struct Case {
    Date_Layout Layout;
    Date_Format Format;
    const char* Name;
    const char* Text_Of_33237;  // 1 January 1991
  };
  // 1 January 1991 reads back as 33237 in all six layouts, even those without a day, which mean
  // the first of the month. Since day and month are both 01, the rows cannot show a swap of the
  // two; the 25 December check after the loop does.
  const Case cases[] = {
      {Date_Layout::Mm_Dd_Yy, 1, "MM/DD/YY", "01/01/91"},
      {Date_Layout::Mm_Dd_Yyyy, 2, "MM/DD/YYYY", "01/01/1991"},
      {Date_Layout::Mm_Yy, 3, "MM/YY", "01/91"},
      {Date_Layout::Mm_Yyyy, 4, "MM/YYYY", "01/1991"},
      {Date_Layout::Dd_Mm_Yy, 5, "DD/MM/YY", "01/01/91"},
      {Date_Layout::Dd_Mm_Yyyy, 6, "DD/MM/YYYY", "01/01/1991"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Date_Format_Of(c.Layout), c.Format) << c.Name;
    EXPECT_EQ(Date_Layout_Of(c.Format), c.Layout) << c.Name;
    EXPECT_EQ(Date_Format_Name(c.Layout).Str(), c.Name);
    EXPECT_EQ(Day_To_Date_Text(33237, c.Layout).Str(), c.Text_Of_33237) << c.Name;
    EXPECT_EQ(Date_Text_To_Day(c.Text_Of_33237, c.Layout), 33237) << c.Name;
    EXPECT_TRUE(Date_Text_Is_Valid(c.Text_Of_33237, c.Layout)) << c.Name;
  }
  // The day and the month trade places between the American and the European layouts.
  EXPECT_EQ(
      Day_To_Date_Text(Date_Text_To_Day("12/25/91", Date_Layout::Mm_Dd_Yy), Date_Layout::Dd_Mm_Yyyy)
          .Str(),
      "25/12/1991");
  // Read day first, this is day 12 of month 25, so the same text that is valid month first is
  // refused.
  EXPECT_FALSE(Date_Text_Is_Valid("12/25/91", Date_Layout::Dd_Mm_Yy));
  EXPECT_EQ(Day_To_Date_Text(0, Date_Layout::Mm_Yy).Str(), "  /  ");
}

TEST(Date_Layout, NumbersOutsideOneToSixHaveNoLayout) {
  for (Date_Format format : {Date_Format{0}, Date_Format{7}, Date_Format{255}}) {
    // Numbers without a layout give none instead of an enum value outside the six, so a caller has
    // to test the result before using it.
    EXPECT_EQ(Date_Layout_Of(format), std::nullopt) << int(format);
  }
}

}  // namespace
