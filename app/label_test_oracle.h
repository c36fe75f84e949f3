#pragma once

// The printer bytes the labels of a Label_Settings_Record must give, written out here from the
// description of a label, without the program's own printing or text code. The one description
// of a label for every test: line by line for checks that follow each write, whole for the rest.

#include <chrono>
#include <cstdio>
#include <string>
#include <string_view>

#include <tabrino/app/label_settings.h>

using namespace tabrino;

constexpr int Oracle_Lines_Per_Label = 6;

// A day number as MM/DD/YY, or the blank template for no date.
inline std::string Oracle_Date_Text(Day_Number day) {
  if (day == 0) return "  /  /  ";
  using namespace std::chrono;
  year_month_day date{sys_days{year{1900} / January / 1} + days{day}};
  char text[16];
  std::snprintf(text, sizeof text, "%02u/%02u/%02d", unsigned(date.month()), unsigned(date.day()),
                int(date.year()) % 100);
  return text;
}

inline std::string Oracle_Centred(std::string_view text, std::size_t width) {
  std::size_t left = (width - text.size()) / 2;
  return std::string(left, ' ') + std::string(text) + std::string(width - text.size() - left, ' ');
}

// Column - 1 blanks, counted in 8 bits; a count above 80 gives one blank.
inline std::string Oracle_Margin(std::uint8_t column) {
  std::size_t count = static_cast<std::uint8_t>(column - 1);
  return std::string(count > 80 ? 1 : count, ' ');
}

// Nothing prints without text on one of the first two lines or with the numbers the wrong way.
inline long Expected_Line_Count(const Label_Settings_Record& s) {
  if (s.Text_Line[0].Empty() && s.Text_Line[1].Empty()) return 0;
  if (s.End_Num < s.Start_Num) return 0;
  return (static_cast<long>(s.End_Num) - s.Start_Num + 1) * Oracle_Lines_Per_Label;
}

// Line `line_index` (from 0) of the whole run, CR LF included.
inline std::string Expected_Line(const Label_Settings_Record& s, long line_index) {
  const long number = s.Start_Num + line_index / Oracle_Lines_Per_Label;
  const int line = static_cast<int>(line_index % Oracle_Lines_Per_Label);
  if (line == Oracle_Lines_Per_Label - 1) return "\r\n";
  std::string text = Oracle_Margin(s.Column);
  if (line == 0) {
    char digits[24];
    std::snprintf(digits, sizeof digits, "%04ld", number);
    std::string code_and_number = s.Code.Str() + digits;
    code_and_number.resize(20, ' ');
    const std::string date = Oracle_Date_Text(s.Date);
    text += code_and_number + std::string(10 - date.size(), ' ') + date;
  } else {
    text += Oracle_Centred(s.Text_Line[static_cast<std::size_t>(line - 1)].View(), 30);
  }
  return text + "\r\n";
}

inline std::string Expected_Labels(const Label_Settings_Record& s) {
  std::string out;
  for (long line = 0; line < Expected_Line_Count(s); ++line) out += Expected_Line(s, line);
  return out;
}
