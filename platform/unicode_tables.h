#pragma once

// The character properties of platform/unicode_tables.cpp, which tools/make_unicode_tables.py
// makes from the Unicode character database: each table sorted by its first column.

#include <cstddef>

namespace tabrino {
inline namespace pc {
namespace unicode_tables {

struct Code_Range {
  char32_t First, Last;
};
struct Composition {
  char32_t Base, Mark, Composed;
};
struct Case_Pair {
  char32_t From, To;
};

extern const Code_Range Single_Width[];
extern const std::size_t Single_Width_Count;
extern const Code_Range Combining[];
extern const std::size_t Combining_Count;
extern const Composition Compositions[];
extern const std::size_t Compositions_Count;
extern const Case_Pair Uppers[];
extern const std::size_t Uppers_Count;

}  // namespace unicode_tables
}  // namespace pc
}  // namespace tabrino
