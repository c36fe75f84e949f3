#pragma once

// The character set of a locale, as the terminal back end reads it.

#include <locale.h>

#include <string_view>

namespace tabrino {
inline namespace pc {

// Whether a character set name, as nl_langinfo(CODESET) gives it, is plain 7-bit ASCII: the
// set of the C and POSIX locales, and of a locale that is not installed.
bool Is_Ascii_Charset(std::string_view codeset);
// Whether the locale's character set (LC_CTYPE) is plain ASCII; null asks of the thread's own.
bool Locale_Is_Ascii(locale_t locale);
// A locale that reads UTF-8 (LC_CTYPE), opened once for the whole run; null where the C library
// has none.
locale_t Utf8_Ctype_Locale();

}  // namespace pc
}  // namespace tabrino
