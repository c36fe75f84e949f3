#pragma once

// Text fields bound to a std::string of UTF-8, for the form object: any script, each character
// one cell, a text longer than the field's mask (up to 255 characters) scrolled through the
// mask's input positions with a mark where more lies beyond. The engine keeps such a field's
// whole text here; the record's Value_Text holds its code page 437 likeness ("?" for the rest)
// for the checks that only ask whether it is empty.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include <tabrino/forms.h>

namespace tabrino {

struct Utf8_Text {
  std::string* Variable = nullptr;
  // What was loaded from the variable, as it stood and as characters: stored back unchanged
  // unless edited, so that a character no cell shows is not lost by passing through.
  std::string Loaded;
  std::u32string Loaded_Value;
  std::u32string Mask;   // the mask's characters, for its literals
  std::u32string Value;  // the whole text
  std::size_t Max_Length = 0;
  std::size_t Cursor = 0;  // in Value: 0 to the length, below Max_Length
  std::size_t Scroll = 0;  // the first character shown
};

// The most characters a UTF-8 text field holds.
constexpr std::size_t Max_Utf8_Text_Length = 255;
// The marks in the first and last input position while the text goes on beyond them.
constexpr char32_t More_Before_Mark = U'\u25C4';  // ◄
constexpr char32_t More_After_Mark = U'\u25BA';   // ►

// Binds a text field to the variable; max_length 0 is as many as the mask's positions, and
// more than 255 is 255.
void Bind_Utf8_Text_Field(Field_ID id, std::string& variable, std::string_view mask,
                          std::size_t max_length);
// The text from the variable, into the field's own text; the likeness for Value_Text.
Screen_Text Load_Utf8_Text(const Field_Record& field);
void Store_Utf8_Text(const Field_Record& field);
void Clear_Utf8_Text(Field_Record& field);
// The cursor after the text (on the last character when the field is full).
void Place_Utf8_Cursor(Field_Record& field);
void Draw_Utf8_Field(const Field_Record& field, std::uint8_t attribute);
// The editing keys and typed characters of a UTF-8 field; false for a key it leaves to the
// engine (moving between fields, Esc, Alt-D, Ins and the rest).
bool Utf8_Field_Key(Field_ID id, const Key_Event& event, Key_Code key);
// Puts a UTF-8 text into the field as typing it leaves it (each character checked by the mask
// and the field's sets, a combining mark composed with the one before it); the field's text
// and likeness unchanged and the reason given when a character is refused.
std::optional<std::string> Set_Utf8_Text(Field_Record& field, std::string_view text);
// The field's whole text, as UTF-8.
std::string Utf8_Field_Value(const Field_Record& field);
// Full: as many characters as it holds, the cursor on the last.
bool Utf8_Field_Full(const Field_Record& field);

}  // namespace tabrino
