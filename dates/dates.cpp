#include "dates/dates.h"

Day_Number Date_Text_To_Day(const Text&, Date_Format) { return 0; }
Text Day_To_Date_Text(Day_Number, Date_Format) { return {}; }
bool Date_Text_Is_Valid(const Text&, Date_Format) { return false; }
Day_Number Today_Day() { return 0; }
Text Keep_Digits(const Text& text) { return text; }
Text Date_Format_Name(Date_Format) { return {}; }
