#pragma once

// Checks for the fixed-size tables of the terminal back end (kept fixed so that signal
// handlers can use them). Overflowing one is a fault of the program: a debug build stops
// with a message; a release build keeps what fits and goes on.

#include <array>
#include <cstddef>
#include <cstdio>
#include <cstdlib>

namespace tabrino {
inline namespace pc {

// `fits` as given; false only in a release build.
inline bool Within_Capacity(bool fits, const char* table) {
#ifndef NDEBUG
  if (!fits) {
    std::fprintf(stderr, "fatal: %s is full\n", table);
    std::abort();
  }
#else
  (void)table;
#endif
  return fits;
}

// A list of at most N items in place; items past the Nth are dropped in a release build.
template <typename T, std::size_t N>
class Fixed_List {
 public:
  explicit Fixed_List(const char* name) : name_(name) {}
  void Add(const T& item) {
    if (Within_Capacity(count_ < N, name_)) items_[count_++] = item;
  }
  std::size_t Size() const { return count_; }
  const T& operator[](std::size_t index) const { return items_[index]; }

 private:
  const char* name_;
  std::array<T, N> items_{};
  std::size_t count_ = 0;
};

}  // namespace pc
}  // namespace tabrino
