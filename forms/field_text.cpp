// A field's text from and to the UTF-8 text of a program.

#include "field_text.h"

#include <cstdint>
#include <optional>
#include <variant>

#include <tabrino/cp437.h>

#include "input_loop.h"

namespace tabrino {

namespace {

// The text stays empty, and callers tell a refusal only by a non-empty reason, so the reason given
// here must not be empty.
Typed_Text Refused(std::string why) {
  return {{}, std::move(why)};
}

std::string One_Character(char32_t point) {
  std::string text;
  Append_Utf8(text, point);
  return text;
}

// The text in code page 437, or why it cannot be.
Typed_Text To_Cp437(std::string_view text) {
  std::string bytes;
  char32_t point = 0;
  // The loop has no step of its own: Next_Utf8 moves the position past each character it reads.
  for (std::size_t at = 0; at < text.size();) {
    if (!Next_Utf8(text, at, point)) return Refused("Not UTF-8 text");
    const std::optional<std::uint8_t> code = Unicode_To_Cp437(point);
    if (!code) return Refused("Not a character this field can hold: " + One_Character(point));
    bytes.push_back(static_cast<char>(*code));
  }
  // Counted after conversion, at one byte a character, so "ä" counts once although its UTF-8 form
  // takes two bytes.
  if (bytes.size() > Screen_Text::Max_Length) return Refused("Too long for the field");
  return {Screen_Text(bytes), {}};
}

// Only a to z change; a code page 437 letter such as "ä" comes back as it was.
Key_Code Upper_Case(std::uint8_t ch) {
  return ch >= 'a' && ch <= 'z' ? static_cast<Key_Code>(ch - 'a' + 'A') : ch;
}

bool Same_Letters(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t at = 0; at < a.size(); ++at) {
    if (Upper_Case(static_cast<std::uint8_t>(a[at])) !=
        Upper_Case(static_cast<std::uint8_t>(b[at])))
      return false;
  }
  return true;
}

// A choice by its text (letter case aside when no text matches exactly) or its number from 1.
Typed_Text Choose(const Choice_Record& choice, std::string_view text) {
  // An empty text means no choice and is taken; whether the field may be empty is not checked
  // here.
  if (text.empty()) return {};
  const std::size_t count = choice.Texts.size();
  // Cells runs parallel to Texts, so one index serves both: matching is on the UTF-8 text, the
  // result is its code page form.
  auto pick = [&](std::size_t index) { return Typed_Text{choice.Cells[index], {}}; };
  for (std::size_t index = 0; index < count; ++index) {
    if (choice.Texts[index] == text) return pick(index);
  }
  // A second pass, so that an exact match further down the list wins: with "a" and "A", the text
  // "A" picks the second.
  for (std::size_t index = 0; index < count; ++index) {
    if (Same_Letters(choice.Texts[index], text)) return pick(index);
  }
  // Numbers come last, so a choice whose own text is "3" is found before the third one. With three
  // choices "3" gives index 2, while "0" and "4" are refused.
  if (std::optional<std::int32_t> number = Read_Long(text);
      number && *number >= 1 && static_cast<std::size_t>(*number) <= count) {
    return pick(static_cast<std::size_t>(*number - 1));
  }
  std::string why = "Not one of the choices";
  for (std::size_t index = 0; index < count; ++index) {
    why += (index == 0 ? ": " : ", ") + choice.Texts[index];
  }
  return Refused(why);
}

// A text written with the mask's literals in their places ("12/31/99" for "##/##/##") gives the
// characters of its input positions, as typing skips the literals.
Screen_Text Without_Literals(const Screen_Text& text, const Screen_Text& mask) {
  // A text of another length is taken as typed without literals: "010200" for "##/##/##" has 6
  // characters against 8 and passes unchanged.
  if (text.Length() != mask.Length()) return text;
  std::string typed;
  for (std::size_t at = 0; at < mask.Length(); ++at) {
    if (Is_Mask_Char(mask[at])) {
      typed.push_back(static_cast<char>(text[at]));
    } else if (text[at] != mask[at]) {
      // One literal that differs returns the whole text, not the part gathered so far.
      return text;
    }
  }
  return Screen_Text(typed);
}

// A real whose mask holds the point as a literal is typed as its digits with the mask's places
// of decimals: "12.5" into "#####.###" is "12500".
Typed_Text Real_Digits(const Screen_Text& text, const Screen_Text& mask) {
  const std::size_t point = mask.View().rfind('.');
  // An empty text must stay empty; the padding below would turn it into zeros.
  if (point == std::string_view::npos || text.Empty()) return {text, {}};
  const std::size_t places = Count_Input_Positions(Screen_Text(mask.View().substr(point + 1)));
  std::string_view whole = text.View(), fraction;
  if (const std::size_t dot = whole.find('.'); dot != std::string_view::npos) {
    fraction = whole.substr(dot + 1);
    whole = whole.substr(0, dot);
  }
  // Too many decimals are refused, not rounded, which also keeps the subtraction in the padding
  // from wrapping below zero.
  if (fraction.size() > places) {
    return Refused("At most " + std::to_string(places) + " decimals");
  }
  std::string digits(whole);
  digits += fraction;
  // With three places "-3" becomes "-3000", which the mask shows as "-3.000".
  digits.append(places - fraction.size(), '0');
  return {Screen_Text(digits), {}};
}

// Each character where typing puts it must suit its mask character and the field's sets.
Typed_Text Check_Typing(const Field_Record& field, const Screen_Text& mask, Screen_Text text) {
  std::string inputs;
  for (char ch : mask.View()) {
    if (Is_Mask_Char(static_cast<std::uint8_t>(ch))) inputs.push_back(ch);
  }
  if (text.Length() > inputs.size()) {
    return Refused("At most " + std::to_string(inputs.size()) + " characters");
  }
  // Text filled from the right is checked against the last input positions: 2 characters in 5
  // positions start at index 3. The length check above keeps this from wrapping.
  const std::size_t first = field.Right_To_Left ? inputs.size() - text.Length() : 0;
  std::string typed;
  for (std::size_t at = 0; at < text.Length(); ++at) {
    const auto mask_char = static_cast<std::uint8_t>(inputs[first + at]);
    Key_Code ch = text[at];
    // Raised before the checks, so the character sets, the refusal message and the resulting text
    // all see the capital.
    if (mask_char == '!' || mask_char == '&') ch = Upper_Case(ch);
    if (!Passes_Character_Sets(field, ch) || !Key_Suits_Mask(mask_char, ch, ch >= 0x80)) {
      return Refused("Not a character this field takes: " +
                     Cp437_Text_To_Utf8(std::string(1, static_cast<char>(ch))));
    }
    typed.push_back(static_cast<char>(ch));
  }
  return {Screen_Text(typed), {}};
}

}  // namespace

// Works out the text without changing the field. Ranges and required values are not checked here,
// only what can be typed.
Typed_Text Type_Into_Field(const Field_Record& field, std::string_view text) {
  if (const auto* choice = std::get_if<Choice_Record>(&field.Type)) {
    return Choose(*choice, text);
  }
  Typed_Text typed = To_Cp437(text);
  if (!typed.Refusal.empty()) return typed;
  const Screen_Text mask = Mask_On_Screen(field);
  typed.Text = Without_Literals(typed.Text, mask);
  if (field.Field_Type() == Real_Type) {
    typed = Real_Digits(typed.Text, mask);
    if (!typed.Refusal.empty()) return typed;
  }
  return Check_Typing(field, mask, typed.Text);
}

std::string Shown_Field_Text(const Field_Record& field) {
  // A choice is given back in its original UTF-8 text; a value that matches none falls through to
  // the mask.
  if (const auto* choice = std::get_if<Choice_Record>(&field.Type)) {
    const std::size_t index = choice->Index_Of(field.Value_Text);
    if (index < choice->Texts.size()) return choice->Texts[index];
  }
  const Screen_Text mask = Mask_On_Screen(field);
  const std::size_t length = field.Value_Text.Length();
  const std::size_t inputs = Count_Input_Positions(mask);
  // The input positions, counted from 1, that hold the text's characters.
  const std::size_t first = field.Right_To_Left && inputs > length ? inputs - length + 1 : 1;
  std::string shown;
  std::size_t input = 0;
  for (char ch : mask.View()) {
    if (!Is_Mask_Char(static_cast<std::uint8_t>(ch))) {
      // An empty field gives an empty text, not its bare literals.
      if (length != 0) shown.push_back(ch);
      continue;
    }
    ++input;
    // The first test must come first, as the subtraction is unsigned and would wrap for positions
    // before the text.
    if (input >= first && input - first < length)
      shown.push_back(static_cast<char>(field.Value_Text[input - first]));
  }
  return Cp437_Text_To_Utf8(shown);
}

}  // namespace tabrino
