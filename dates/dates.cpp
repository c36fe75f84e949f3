#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include <tabrino/cp437.h>
#include <tabrino/dates.h>
#include <tabrino/number_text.h>
#include <tabrino/pc.h>

namespace tabrino {

namespace {

// Which digits of a date text hold which part; digits count from 1, 0 means the part is absent.
struct Format_Layout {
  const char* Name;
  const char* Blank_Text;
  int Month_Digit;
  int Day_Digit;
  int Year_Digit;
  int Year_Digits;
};

constexpr Format_Layout Layouts[] = {
    {"MM/DD/YY", "  /  /  ", 1, 3, 5, 2}, {"MM/DD/YYYY", "  /  /    ", 1, 3, 5, 4},
    {"MM/YY", "  /  ", 1, 0, 3, 2},       {"MM/YYYY", "  /    ", 1, 0, 3, 4},
    {"DD/MM/YY", "  /  /  ", 3, 1, 5, 2}, {"DD/MM/YYYY", "  /  /    ", 3, 1, 5, 4},
};

// Formats outside 1 to 6 have no layout; they read as no date and write as the empty text.
const Format_Layout* Layout_Of(Date_Format format) {
  return format >= 1 && format <= 6 ? &Layouts[format - 1] : nullptr;
}

// The n-th digit of the text, or its last character when it has fewer digits (code 0 when
// it is empty): a short text repeats its last character into the missing places.
char Nth_Digit(const Text& text, int n) {
  std::string_view view = text.View();
  if (view.empty()) return '\0';
  int count = 0;
  for (char ch : view) {
    if (Is_Digit(ch) && ++count == n) return ch;
  }
  return view.back();
}

int Read_Part(const Text& text, int first_digit, int digits) {
  Text part;
  for (int n = first_digit; n < first_digit + digits; ++n) {
    part.Append(static_cast<std::uint8_t>(Nth_Digit(text, n)));
  }
  return Text_To_Int(part);
}

int Widen_Year(int year) {
  if (year < 78) return year + 2000;
  if (year < 1000) return year + 1900;
  return year;
}

struct Date_Parts {
  int Day;
  int Month;
  int Year;
};

Date_Parts Read_Parts(const Text& text, const Format_Layout& layout) {
  return {layout.Day_Digit == 0 ? 1 : Read_Part(text, layout.Day_Digit, 2),
          Read_Part(text, layout.Month_Digit, 2),
          Widen_Year(Read_Part(text, layout.Year_Digit, layout.Year_Digits))};
}

int Last_Day_Of_Month(int month, int year) {
  switch (month) {
    case 4:
    case 6:
    case 9:
    case 11:
      return 30;
    case 2:
      // Within 1900 to 2079 only 1900 is a year divisible by 4 without a 29 February.
      return year % 4 == 0 && year != 1900 ? 29 : 28;
    default:
      return 31;
  }
}

Date_Parts Parts_Of_Day(Day_Number day) {
  if (day <= 30) return {day + 1, 1, 1900};
  if (day <= 58) return {day - 30, 2, 1900};
  // Years counted from March, so that the leap day closes the year.
  std::int32_t shifted = 4 * std::int32_t{day} - 233;
  std::int32_t year = shifted / 1461 + 1900;
  std::int32_t in_year = 5 * ((shifted % 1461) / 4) + 2;
  std::int32_t month = in_year / 153;
  std::int32_t day_of_month = (in_year % 153) / 5 + 1;
  if (month < 10) return {day_of_month, month + 3, year};
  return {day_of_month, month - 9, year + 1};
}

// Not checked: parts that name no date still give the formula's value.
Day_Number Day_Of_Parts(const Date_Parts& parts) {
  auto [day, month, year] = parts;
  if (year == 1900 && month <= 2) {
    return static_cast<Day_Number>(month == 1 ? day - 1 : day + 30);
  }
  // Years counted from March, so that the leap day closes the year.
  std::int32_t march_month = month > 2 ? month - 3 : month + 9;
  std::int32_t march_year = (month > 2 ? year : year - 1) - 1900;
  std::int32_t days = (1461 * march_year) / 4 + (153 * march_month + 2) / 5 + day + 58;
  return static_cast<Day_Number>(days);  // kept modulo 65536
}

bool Is_Before(const Calendar_Date& a, const Calendar_Date& b) {
  if (a.Year != b.Year) return a.Year < b.Year;
  if (a.Month != b.Month) return a.Month < b.Month;
  return a.Day < b.Day;
}

// Compares before any arithmetic, so that no value of an int can overflow.
bool Has_Day_Number(const Calendar_Date& date) {
  if (date.Month < 1 || date.Month > 12 || date.Day < 1) return false;
  if (Is_Before(date, First_Numbered_Date) || Is_Before(Last_Numbered_Date, date)) return false;
  return date.Day <= Last_Day_Of_Month(date.Month, date.Year);
}

bool Is_Digit_Run(std::string_view text, std::size_t from, std::size_t count) {
  for (std::size_t i = from; i < from + count; ++i) {
    if (!Is_Digit(text[i])) return false;
  }
  return true;
}

int Digits_Value(std::string_view text, std::size_t from, std::size_t count) {
  int value = 0;
  for (std::size_t i = from; i < from + count; ++i) value = value * 10 + (text[i] - '0');
  return value;
}

void Append_Digits(Text& text, int value, int digits) {
  char written[4];
  for (int place = digits - 1; place >= 0; --place, value /= 10) {
    written[place] = static_cast<char>('0' + value % 10);
  }
  text.Append(std::string_view(written, static_cast<std::size_t>(digits)));
}

}  // namespace

Day_Number Date_Text_To_Day(const Text& text, Date_Format format) {
  const Format_Layout* layout = Layout_Of(format);
  if (layout == nullptr) return 0;
  return Day_Of_Parts(Read_Parts(text, *layout));
}

Text Day_To_Date_Text(Day_Number day, Date_Format format) {
  const Format_Layout* layout = Layout_Of(format);
  if (layout == nullptr) return {};
  if (day == 0) return layout->Blank_Text;
  Date_Parts parts = Parts_Of_Day(day);
  int year_digits = layout->Year_Digits;
  int year = year_digits == 2 ? parts.Year % 100 : parts.Year;
  Text text;
  if (layout->Day_Digit == 1) {
    Append_Digits(text, parts.Day, 2);
    text.Append('/');
  }
  Append_Digits(text, parts.Month, 2);
  text.Append('/');
  if (layout->Day_Digit == 3) {
    Append_Digits(text, parts.Day, 2);
    text.Append('/');
  }
  Append_Digits(text, year, year_digits);
  return text;
}

bool Date_Text_Is_Valid(const Text& text, Date_Format format) {
  const Format_Layout* layout = Layout_Of(format);
  if (layout == nullptr) return false;
  auto [day, month, year] = Read_Parts(text, *layout);
  if (month < 1 || month > 12 || year < 1900 || year > 2078) return false;
  return day >= 1 && day <= Last_Day_Of_Month(month, year);
}

Day_Number Today_Day() {
  // The year passes through its last two digits, as a typed date would.
  pc::System_Date today = pc::The_Machine().Today();
  Text text;
  Append_Digits(text, today.Month % 100, 2);
  text.Append('/');
  Append_Digits(text, today.Day % 100, 2);
  text.Append('/');
  Append_Digits(text, today.Year % 100, 2);
  return Date_Text_To_Day(text, 1);
}

Text Keep_Digits(const Text& text) {
  Text digits;
  for (char ch : text.View()) {
    if (Is_Digit(ch)) digits.Append(static_cast<std::uint8_t>(ch));
  }
  return digits;
}

Text Date_Format_Name(Date_Format format) {
  const Format_Layout* layout = Layout_Of(format);
  return layout == nullptr ? Text{} : Text{layout->Name};
}

Text Date_Mask(Date_Layout layout) {
  const Format_Layout* found = Layout_Of(Date_Format_Of(layout));
  if (found == nullptr) return {};
  std::string mask = found->Blank_Text;
  std::replace(mask.begin(), mask.end(), ' ', '#');
  return Text(mask);
}

std::optional<Calendar_Date> Day_To_Calendar_Date(Day_Number day) {
  if (day == 0) return std::nullopt;
  Date_Parts parts = Parts_Of_Day(day);
  return Calendar_Date{parts.Year, parts.Month, parts.Day};
}

std::optional<Day_Number> Calendar_Date_To_Day(const Calendar_Date& date) {
  if (!Has_Day_Number(date)) return std::nullopt;
  return Day_Of_Parts({date.Day, date.Month, date.Year});
}

Text Day_To_Iso_Text(Day_Number day) {
  if (day == 0) return {};
  Date_Parts parts = Parts_Of_Day(day);
  Text text;
  Append_Digits(text, parts.Year, 4);
  text.Append('-');
  Append_Digits(text, parts.Month, 2);
  text.Append('-');
  Append_Digits(text, parts.Day, 2);
  return text;
}

std::optional<Day_Number> Iso_Text_To_Day(std::string_view text) {
  if (text.size() != 10 || text[4] != '-' || text[7] != '-') return std::nullopt;
  if (!Is_Digit_Run(text, 0, 4) || !Is_Digit_Run(text, 5, 2) || !Is_Digit_Run(text, 8, 2)) {
    return std::nullopt;
  }
  return Calendar_Date_To_Day(
      {Digits_Value(text, 0, 4), Digits_Value(text, 5, 2), Digits_Value(text, 8, 2)});
}

}  // namespace tabrino
