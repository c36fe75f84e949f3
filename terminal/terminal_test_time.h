#pragma once

// How many times slower than a quiet machine this one may run the tests: TABRINO_TIME_SCALE, a
// whole number from 1 to 99 (1 unless set), as the end-to-end tests read it. A deadline that a
// timed check holds the program to is multiplied by it. Read it in the test itself, not in a
// child process, where a failure would not be seen.

#include <gtest/gtest.h>

#include <charconv>
#include <cstdlib>
#include <string_view>
#include <system_error>

namespace tabrino::terminal_test {

inline int Time_Scale() {
  const char* value = std::getenv("TABRINO_TIME_SCALE");
  if (value == nullptr || *value == '\0') return 1;
  const std::string_view text(value);
  int scale = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), scale);
  if (error == std::errc{} && end == text.data() + text.size() && scale >= 1 && scale <= 99) {
    return scale;
  }
  ADD_FAILURE() << "TABRINO_TIME_SCALE must be a whole number from 1 to 99, not '" << text << "'";
  return 1;
}

}  // namespace tabrino::terminal_test
