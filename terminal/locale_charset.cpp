#include "locale_charset.h"

#include <langinfo.h>

namespace tabrino {
inline namespace pc {

bool Is_Ascii_Charset(std::string_view codeset) {
  // glibc, musl and the BSDs name it differently.
  for (std::string_view ascii : {"ANSI_X3.4-1968", "ASCII", "US-ASCII", "646"}) {
    if (codeset == ascii) return true;
  }
  return false;
}

bool Locale_Is_Ascii(locale_t locale) {
  const char* codeset = locale ? nl_langinfo_l(CODESET, locale) : nl_langinfo(CODESET);
  return codeset != nullptr && Is_Ascii_Charset(codeset);
}

locale_t Utf8_Ctype_Locale() {
  static const locale_t utf8 = [] {
    // C.UTF-8 is built into glibc 2.35 and later; the others are where it is not.
    for (const char* name : {"C.UTF-8", "C.utf8", "UTF-8", "en_US.UTF-8"}) {
      if (locale_t locale = newlocale(LC_CTYPE_MASK, name, locale_t{})) return locale;
    }
    return locale_t{};
  }();
  return utf8;
}

}  // namespace pc
}  // namespace tabrino
