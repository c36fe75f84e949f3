#pragma once

// How Test_Driver::Keys tells a key name from typed text.

#include <string_view>

namespace tabrino {

bool Is_Key_Name(std::string_view item);
// Shaped like a key name (a capitalised word, F and a number, a modifier prefix).
bool Looks_Like_Key_Name(std::string_view item);

}  // namespace tabrino
