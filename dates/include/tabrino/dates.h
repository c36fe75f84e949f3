#pragma once

#include <cstdint>

#include <tabrino/short_string.h>

// A shared build of the library exports what its public headers declare, and nothing else.
#pragma GCC visibility push(default)
namespace tabrino {

// Days after 1 January 1900; 0 means no date.
using Day_Number = std::uint16_t;
// 1 MM/DD/YY, 2 MM/DD/YYYY, 3 MM/YY, 4 MM/YYYY, 5 DD/MM/YY, 6 DD/MM/YYYY.
using Date_Format = std::uint8_t;

Day_Number Date_Text_To_Day(const Text& text, Date_Format format);
Text Day_To_Date_Text(Day_Number day, Date_Format format);
bool Date_Text_Is_Valid(const Text& text, Date_Format format);
Day_Number Today_Day();
Text Keep_Digits(const Text& text);
// The name of a format as messages show it, "MM/DD/YY" and so on.
Text Date_Format_Name(Date_Format format);

}  // namespace tabrino
#pragma GCC visibility pop
