#pragma once

// Dates as day numbers (days after 1 January 1900, in 16 bits, up to 6 June 2079) and as texts
// in six formats: converting both ways, checking that a text names a real date, today's date,
// and the digits of a date text. The conversions trust their input; only the check refuses.
// For new code beside them: a day number as a calendar date and as ISO 8601 text, which refuse
// what is no date or lies outside the day numbers, and the six formats as an enum class.

#include <cstdint>
#include <optional>
#include <string_view>

#include <tabrino/short_string.h>

// A shared build of the library exports what its public headers declare, and nothing else.
#pragma GCC visibility push(default)
namespace tabrino {

// Days after 1 January 1900; 0 means no date.
using Day_Number = std::uint16_t;
// 1 MM/DD/YY, 2 MM/DD/YYYY, 3 MM/YY, 4 MM/YYYY, 5 DD/MM/YY, 6 DD/MM/YYYY.
using Date_Format = std::uint8_t;

// The day a text names, read from its digits alone; not checked (31 April reads as 1 May).
Day_Number Date_Text_To_Day(const Text& text, Date_Format format);
// The date text of a day, or the format's blanks and slashes for day 0.
Text Day_To_Date_Text(Day_Number day, Date_Format format);
// True when the text names a real date of the years 1900 to 2078.
bool Date_Text_Is_Valid(const Text& text, Date_Format format);
// Today's day number from the system date (its year passes through two digits).
Day_Number Today_Day();
// The text with every character but "0" to "9" removed.
Text Keep_Digits(const Text& text);
// The name of a format as messages show it, "MM/DD/YY" and so on.
Text Date_Format_Name(Date_Format format);

// The six formats by name, for new code: each is the format number it stands for. The four
// operations above take either; for every other place a number is wanted (`Bind_Date_Field`,
// `Date_Range::Date_Format`) `Date_Format_Of` gives it, and `Date_Layout_Of` goes back.
enum class Date_Layout : Date_Format {
  Mm_Dd_Yy = 1,
  Mm_Dd_Yyyy = 2,
  Mm_Yy = 3,
  Mm_Yyyy = 4,
  Dd_Mm_Yy = 5,
  Dd_Mm_Yyyy = 6,
};

constexpr Date_Format Date_Format_Of(Date_Layout layout) {
  return static_cast<Date_Format>(layout);
}
// The layout of a format number; none for a number outside 1 to 6.
constexpr std::optional<Date_Layout> Date_Layout_Of(Date_Format format) {
  if (format < 1 || format > 6) return std::nullopt;
  return static_cast<Date_Layout>(format);
}

inline Day_Number Date_Text_To_Day(const Text& text, Date_Layout layout) {
  return Date_Text_To_Day(text, Date_Format_Of(layout));
}
inline Text Day_To_Date_Text(Day_Number day, Date_Layout layout) {
  return Day_To_Date_Text(day, Date_Format_Of(layout));
}
inline bool Date_Text_Is_Valid(const Text& text, Date_Layout layout) {
  return Date_Text_Is_Valid(text, Date_Format_Of(layout));
}
inline Text Date_Format_Name(Date_Layout layout) {
  return Date_Format_Name(Date_Format_Of(layout));
}
// The mask of a date field in a layout: "#" for each digit of its text, the slashes as they
// stand ("##/##/##" for MM/DD/YY); the empty text for a value that is no layout.
Text Date_Mask(Date_Layout layout);

// A day of the Gregorian calendar: year, month 1 to 12, day of the month from 1.
struct Calendar_Date {
  int Year = 0;
  int Month = 0;
  int Day = 0;
  friend bool operator==(const Calendar_Date&, const Calendar_Date&) = default;
};

// The first and the last date that have a day number: 1 January 1900 would be day 0, which
// means no date.
inline constexpr Calendar_Date First_Numbered_Date{1900, 1, 2};
inline constexpr Calendar_Date Last_Numbered_Date{2079, 6, 6};

// The calendar date of a day; none for day 0 (no date). Every other day has one.
std::optional<Calendar_Date> Day_To_Calendar_Date(Day_Number day);
// The day number of a date; none when the date does not exist (month 13, 30 February,
// 29 February 1900) or lies outside `First_Numbered_Date` to `Last_Numbered_Date`.
std::optional<Day_Number> Calendar_Date_To_Day(const Calendar_Date& date);

// The ISO 8601 text of a day, "1999-12-31"; the empty text for day 0 (no date).
Text Day_To_Iso_Text(Day_Number day);
// The day an ISO 8601 text names; none unless the text is exactly "YYYY-MM-DD" (four, two and
// two digits, nothing before or after) and names a date that `Calendar_Date_To_Day` takes.
// The empty text, which `Day_To_Iso_Text` gives for day 0, is refused like any other.
std::optional<Day_Number> Iso_Text_To_Day(std::string_view text);

}  // namespace tabrino
#pragma GCC visibility pop
