#pragma once

// The system's text type: Short_String, a length-counted text of code page 437 bytes with a
// fixed capacity that cuts every value to fit, and its two common sizes, Text (255, the result
// of the text utilities) and Screen_Text (80, for screen texts, field texts and masks).

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

// A shared build of the library exports what its public headers declare, and nothing else.
#pragma GCC visibility push(default)
namespace tabrino {

// A length-counted text of single-byte (code page 437) characters with a fixed capacity.
// Every way of giving it a value cuts the value to the capacity, so no caller can overfill it.
template <std::size_t Capacity>
class Short_String {
  static_assert(Capacity >= 1 && Capacity <= 255, "a short string holds at most 255 characters");

 public:
  // The most characters the text holds.
  static constexpr std::size_t Max_Length = Capacity;

  // Empty, or a copy of the text cut to the capacity.
  Short_String() = default;
  Short_String(std::string_view text) { Assign(text); }  // NOLINT: cutting conversion is the point
  Short_String(const char* text) : Short_String(std::string_view(text)) {}  // NOLINT
  template <std::size_t Other>
  Short_String(const Short_String<Other>& other) {  // NOLINT
    Assign(other.View());
  }

  // Replaces the value with the text, cut to the capacity.
  void Assign(std::string_view text) {
    length_ = static_cast<std::uint8_t>(std::min(text.size(), Capacity));
    std::memcpy(chars_, text.data(), length_);
  }
  void Clear() { length_ = 0; }

  // The value as it stands; Data is not terminated by a NUL.
  std::size_t Length() const { return length_; }
  bool Empty() const { return length_ == 0; }
  std::string_view View() const { return {chars_, length_}; }
  std::string Str() const { return std::string(View()); }
  const char* Data() const { return chars_; }

  // 0-based access; characters read as unsigned code page 437 codes.
  std::uint8_t operator[](std::size_t index) const {
    return static_cast<std::uint8_t>(chars_[index]);
  }
  // Replaces the character at a 0-based index; an index past the end is ignored.
  void Set(std::size_t index, std::uint8_t ch) {
    if (index < length_) chars_[index] = static_cast<char>(ch);
  }

  // Appending beyond the capacity drops what does not fit.
  void Append(std::uint8_t ch) {
    if (length_ < Capacity) chars_[length_++] = static_cast<char>(ch);
  }
  void Append(std::string_view text) {
    std::size_t room = Capacity - length_;
    std::size_t count = std::min(room, text.size());
    std::memcpy(chars_ + length_, text.data(), count);
    length_ = static_cast<std::uint8_t>(length_ + count);
  }
  // Puts ch before the 0-based index (at most the length); a full text loses its last character.
  void Insert(std::size_t index, std::uint8_t ch) {
    if (index > length_ || index >= Capacity) return;
    std::size_t last = std::min<std::size_t>(length_, Capacity - 1);
    for (std::size_t i = last; i > index; --i) chars_[i] = chars_[i - 1];
    chars_[index] = static_cast<char>(ch);
    length_ = static_cast<std::uint8_t>(last + 1);
  }
  // Removes up to count characters from the 0-based index; an index past the end does nothing.
  void Erase(std::size_t index, std::size_t count = 1) {
    if (index >= length_) return;
    count = std::min<std::size_t>(count, length_ - index);
    std::size_t end = std::min<std::size_t>(length_, Capacity);  // tells the optimiser the bound
    for (std::size_t i = index; i + count < end; ++i) chars_[i] = chars_[i + count];
    length_ = static_cast<std::uint8_t>(length_ - count);
  }
  // Cuts the text to at most length characters.
  void Truncate(std::size_t length) {
    if (length < length_) length_ = static_cast<std::uint8_t>(length);
  }

  // Equal when the characters are, whatever the capacities.
  template <std::size_t Other>
  bool operator==(const Short_String<Other>& other) const {
    return View() == other.View();
  }
  bool operator==(std::string_view other) const { return View() == other; }
  bool operator==(const char* other) const { return View() == std::string_view(other); }

 private:
  char chars_[Capacity] = {};
  std::uint8_t length_ = 0;
};

// The results of the text utilities have the largest capacity.
using Text = Short_String<255>;
// Screen texts, field texts and masks.
using Screen_Text = Short_String<80>;

}  // namespace tabrino
#pragma GCC visibility pop
