// What a program of ours says when an exception escapes: the standard library's own report
// names the exception's type, which takes its demangler (a sixth of a program's size) along
// for a message no user should ever see. This one says what() and ends the same way.

#include <cstdio>
#include <cstdlib>
#include <exception>

namespace tabrino {
inline namespace pc {

[[noreturn]] void Report_Uncaught_Exception() noexcept;

void Report_Uncaught_Exception() noexcept {
  std::fputs("terminate called after throwing an exception\n", stderr);
  if (auto thrown = std::current_exception()) {
    try {
      std::rethrow_exception(thrown);
    } catch (const std::exception& error) {
      std::fprintf(stderr, "  what():  %s\n", error.what());
    } catch (...) {
    }
  }
  std::abort();
}

}  // namespace pc
}  // namespace tabrino
