#pragma once

// The printer bytes the labels of a Label_Settings_Record must give, written out here from the
// description of a label, without the program's own printing or text code.

#include <chrono>
#include <cstdio>
#include <string>

#include "app/label_settings.h"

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

inline std::string Oracle_Centred(const std::string& text, std::size_t width) {
  std::size_t left = (width - text.size()) / 2;
  return std::string(left, ' ') + text + std::string(width - text.size() - left, ' ');
}

inline std::string Expected_Labels(const Label_Settings_Record& s) {
  if (s.Text_Line[0].Empty() && s.Text_Line[1].Empty()) return "";
  if (s.End_Num < s.Start_Num) return "";
  // Column - 1 in 8 bits; a count above 80 gives one character.
  std::size_t margin_count = static_cast<std::uint8_t>(s.Column - 1);
  if (margin_count > 80) margin_count = 1;
  const std::string margin(margin_count, ' ');
  const std::string date = Oracle_Date_Text(s.Date);
  std::string lines_2_to_6;
  for (const auto& line : s.Text_Line) {
    lines_2_to_6 += margin + Oracle_Centred(line.Str(), 30) + "\r\n";
  }
  lines_2_to_6 += "\r\n";
  std::string out;
  for (int n = s.Start_Num; n <= s.End_Num; ++n) {
    char number[8];
    std::snprintf(number, sizeof number, "%04d", n);
    std::string code_and_number = s.Code.Str() + number;
    code_and_number.resize(20, ' ');
    out += margin + code_and_number + std::string(10 - date.size(), ' ') + date + "\r\n";
    out += lines_2_to_6;
  }
  return out;
}
