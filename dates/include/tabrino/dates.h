#pragma once

// Dates as day numbers (days after 1 January 1900, in 16 bits, up to 6 June 2079) and as texts
// in six formats: converting both ways, checking that a text names a real date, today's date,
// and the digits of a date text. The conversions trust their input; only the check refuses.

#include <cstdint>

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

}  // namespace tabrino
#pragma GCC visibility pop
