// UTF-8 text fields: the whole text as characters, shown through the mask's input positions.

#include "utf8_field.h"

#include <algorithm>
#include <array>

#include <tabrino/cp437.h>
#include <tabrino/screen.h>
#include <tabrino/unicode.h>

#include "input_loop.h"

namespace tabrino {

namespace {

std::string To_Utf8(std::u32string_view text) {
  std::string bytes;
  for (char32_t ch : text) pc::Append_Utf8(bytes, ch);
  return bytes;
}

// The text's first 80 characters in code page 437, "?" for the others (and for code page
// 437's symbols in the control codes, which a field never takes).
Screen_Text Likeness(const Utf8_Text& text) {
  Screen_Text likeness;
  for (std::size_t i = 0; i < text.Value.size() && i < Screen_Text::Max_Length; ++i) {
    const std::uint8_t code = pc::Cell_Char_Cp437(text.Value[i]);
    likeness.Append(code < 0x20 || code == 0x7F ? std::uint8_t{'?'} : code);
  }
  return likeness;
}

// The mask indexes (from 0) of the input positions on the screen, without the heap.
class Positions {
 public:
  explicit Positions(const Field_Record& field) {
    const std::size_t length = Mask_Length_On_Screen(field);
    for (std::size_t index = 0; index < length; ++index) {
      if (Is_Mask_Char(field.Mask[index])) at_[count_++] = static_cast<std::uint8_t>(index);
    }
  }
  // First, Last and indexing need at least one position: on an empty list Last would wrap below
  // zero. Callers test Empty or Count first.
  std::size_t Count() const { return count_; }
  bool Empty() const { return count_ == 0; }
  std::size_t operator[](std::size_t i) const { return at_[i]; }
  std::size_t First() const { return at_[0]; }
  std::size_t Last() const { return at_[count_ - 1]; }

 private:
  std::array<std::uint8_t, Screen_Text::Max_Length> at_{};
  std::size_t count_ = 0;
};

// The first character shown, so that the cursor stands in the view and not under a mark:
// moved as little as it can be, and never leaving room at the end while text lies before.
std::size_t Scroll_For(const Utf8_Text& text, std::size_t shown) {
  const std::size_t length = text.Value.size();
  const std::size_t cursor = text.Cursor;
  // The view may run one cell past the text, where the cursor stands to append: 60 characters in
  // 20 positions allow a scroll of up to 41. When text is deleted this limit falls and pulls the
  // view back.
  std::size_t scroll = std::min(text.Scroll, length + 1 > shown ? length + 1 - shown : 0);
  // Marks need more than two positions, or they would leave no cell for text. Draw_Utf8_Field
  // tests the same limit, and the two must agree or the cursor could end up under a mark.
  const bool marks = shown > 2;
  auto first = [&](std::size_t s) { return s + (marks && s > 0 ? 1 : 0); };
  // With 60 characters, 20 positions and the cursor at 30, last(11) is 29 because the right mark
  // takes a cell, so the loop goes on to scroll 12, where the cursor has the cell before the mark.
  auto last = [&](std::size_t s) { return s + shown - 1 - (marks && length > s + shown ? 1 : 0); };
  // Going left, the cursor lands just after the mark, which is why the view starts one character
  // before it.
  if (cursor < first(scroll)) scroll = marks && cursor > 0 ? cursor - 1 : cursor;
  while (shown > 0 && cursor > last(scroll)) ++scroll;
  return scroll;
}

// After an edit or a move: the view, and the record's cursor column and position.
void Follow_Cursor(Field_Record& field) {
  Utf8_Text& text = *field.Utf8;
  const Positions positions(field);
  // Set before the early return, so that checks for an empty field hold even where the mask has no
  // input position.
  field.Value_Text = Likeness(text);
  if (positions.Empty()) return;
  text.Scroll = Scroll_For(text, positions.Count());
  const std::size_t at = std::min(text.Cursor - text.Scroll, positions.Count() - 1);
  // The column counts literals, Cursor_Index does not. With mask "##-##" and "12" typed, the
  // cursor is at 2, the third position, which is mask index 3: the column is X + 3 and the index
  // 3.
  field.Cursor_X = static_cast<std::uint8_t>(field.X + positions[at]);
  field.Cursor_Index = static_cast<std::uint8_t>(at + 1);
}

// The mask character of the input position the cursor stands on; 0 for none.
std::uint8_t Mask_Char_At_Cursor(const Field_Record& field) {
  const Positions positions(field);
  const Utf8_Text& text = *field.Utf8;
  if (positions.Empty()) return 0;
  // The subtraction is unsigned and relies on Scroll not being past Cursor, which Follow_Cursor
  // sees to after each key handled.
  const std::size_t at = std::min(text.Cursor - text.Scroll, positions.Count() - 1);
  return field.Mask[positions[at]];
}

// The sets are looked up by code only for ASCII. A character beyond it passes only when the field
// has no allowed set, and the refused set is not asked about it.
bool Passes_Sets(const Field_Record& field, char32_t ch) {
  if (ch >= 0x80) return field.Allowed_Chars == No_Restriction;
  const auto code = static_cast<std::size_t>(ch);
  const bool refused = field.Refused_Chars != No_Restriction && field.Refused_Chars.test(code);
  return (field.Allowed_Chars == No_Restriction || field.Allowed_Chars.test(code)) && !refused;
}

// A combining mark joins the character before the cursor where the two make one that the
// position takes; anything else is refused with the beep.
void Compose_Before_Cursor(Field_Record& field, char32_t mark) {
  Utf8_Text& text = *field.Utf8;
  // While the first key is pending, a mark may not alter the text that was there before.
  if (text.Cursor == 0 || The_Form().First_Key_Pending) return Error_Beep();
  std::optional<char32_t> composed = pc::Compose(text.Value[text.Cursor - 1], mark);
  if (!composed || !pc::Is_Single_Width(*composed)) return Error_Beep();
  text.Value[text.Cursor - 1] = *composed;
}

// Needs Max_Length above 0, or `last` wraps. In a full field the cursor rests on the last
// character: with insert off, typing replaces that character; in insert mode it beeps, except that
// a field of one character swaps it.
void Put_Character(Field_Record& field, char32_t ch) {
  Utf8_Text& text = *field.Utf8;
  const std::size_t last = text.Max_Length - 1;
  if (!Active_Form_Table().Insert_Mode && text.Cursor < text.Value.size()) {
    text.Value[text.Cursor] = ch;
  } else if (text.Value.size() < text.Max_Length) {
    text.Value.insert(text.Cursor, 1, ch);
  } else if (text.Max_Length == 1) {
    text.Value.assign(1, ch);
  } else {
    return Error_Beep();
  }
  text.Cursor = std::min(text.Cursor + 1, last);
}

void Type_Character(Field_ID id, Field_Record& field, char32_t ch) {
  if (Positions(field).Empty()) return Error_Beep();
  const std::uint8_t mask_char = Mask_Char_At_Cursor(field);
  // Capitals come before the checks, so the sets and the mask judge the character that would be
  // stored. "!" uses Unicode's simple mapping, "&" changes only a to z.
  if (mask_char == '!') ch = pc::Simple_Upper(ch);
  if (mask_char == '&' && ch >= 'a' && ch <= 'z') ch -= 'a' - 'A';
  if (pc::Is_Combining_Mark(ch)) return Compose_Before_Cursor(field, ch);
  if (!Passes_Sets(field, ch)) return;  // dropped without a sound, as in every field
  if (!Character_Suits_Mask(mask_char, ch)) return Error_Beep();
  if (The_Form().First_Key_Pending) {
    // Erasing waits until the character has passed the sets and the mask, so a key refused there
    // leaves the old text and the pending state as they were.
    if (field.Erase_On_First_Key) Clear_Field(id);
    The_Form().First_Key_Pending = false;
  }
  Put_Character(field, ch);
}

// The mask character a text's character at `index` is typed under: its own position, and the
// last one for what scrolls on past the mask.
std::uint8_t Mask_Char_For(const Field_Record& field, const Positions& positions,
                           std::size_t index) {
  // Needs at least one position. In a mask of 20 positions, the character at index 45 is checked
  // under the position at index 19.
  return field.Mask[positions[std::min(index, positions.Count() - 1)]];
}

// The character `ch` as a field of this mask character takes it, or the reason it does not.
std::optional<std::string> Take_Character(const Field_Record& field, std::uint8_t mask_char,
                                          char32_t& ch) {
  if (mask_char == '!') ch = pc::Simple_Upper(ch);
  if (mask_char == '&' && ch >= 'a' && ch <= 'z') ch -= 'a' - 'A';
  if (Passes_Sets(field, ch) && Character_Suits_Mask(mask_char, ch)) return std::nullopt;
  return "Not a character this field takes: " + To_Utf8(std::u32string(1, ch));
}

}  // namespace

std::optional<std::string> Set_Utf8_Text(Field_Record& field, std::string_view bytes) {
  const Positions positions(field);
  const Utf8_Text& text = *field.Utf8;
  std::u32string value;
  // Next_Utf8 moves `at` on itself. The text is built in a local value, so each refusal returns
  // with the field untouched.
  for (std::size_t at = 0; at < bytes.size();) {
    char32_t ch = 0;
    if (!pc::Next_Utf8(bytes, at, ch)) return "Not UTF-8 text";
    // Marks come before the length check because they add no character: "Nguyen" with two marks on
    // the e is eight code points but six characters, and fits a field of six.
    if (pc::Is_Combining_Mark(ch)) {
      std::optional<char32_t> composed =
          value.empty() ? std::nullopt : pc::Compose(value.back(), ch);
      if (!composed || !pc::Is_Single_Width(*composed)) {
        return "Not a character this field can hold: " + To_Utf8(std::u32string(1, ch));
      }
      value.back() = *composed;
      continue;
    }
    // The test for no positions must also stay ahead of Mask_Char_For, which would index an empty
    // list.
    if (value.size() >= text.Max_Length || positions.Empty()) {
      return "At most " + std::to_string(text.Max_Length) + " characters";
    }
    if (!pc::Is_Single_Width(ch)) {
      return "Not a character this field can hold: " + To_Utf8(std::u32string(1, ch));
    }
    // Take_Character may change `ch` to its capital, and that is what gets stored. value.size() is
    // the index the character will have.
    if (auto refusal = Take_Character(field, Mask_Char_For(field, positions, value.size()), ch)) {
      return refusal;
    }
    value.push_back(ch);
  }
  // Cursor is not moved here; Place_Utf8_Cursor puts it after the new text.
  field.Utf8->Value = std::move(value);
  field.Utf8->Scroll = 0;
  field.Value_Text = Likeness(*field.Utf8);
  return std::nullopt;
}

std::string Utf8_Field_Value(const Field_Record& field) {
  return To_Utf8(field.Utf8->Value);
}

void Bind_Utf8_Text_Field(Field_ID id, std::string& variable, std::string_view mask,
                          std::size_t max_length) {
  // The engine's own binding gets an empty variable, since the text lives in the Utf8 part. It
  // comes first because it sets up the record whose Input_Positions gives the default length
  // below.
  Bind_Text_Field(id, Text_Variable(), Text(pc::Utf8_Text_To_Cp437(mask)));
  Field_Record& field = Field_Of(id);
  auto text = std::make_shared<Utf8_Text>();
  // Only the address is kept, and loading and storing go through it, so the variable must outlive
  // the binding.
  text->Variable = &variable;
  text->Mask = pc::Screen_Characters(mask);
  const std::size_t positions = field.Input_Positions;
  text->Max_Length = std::min(max_length == 0 ? positions : max_length, Max_Utf8_Text_Length);
  // Must be set before Load_Utf8_Text, which works through this pointer.
  field.Utf8 = std::move(text);
  field.Value_Text = Load_Utf8_Text(field);
  Place_Cursor(id);
}

// The record is const, but the text behind its pointer is not: this replaces Value and resets the
// view. The cursor is left for the caller to place.
Screen_Text Load_Utf8_Text(const Field_Record& field) {
  Utf8_Text& text = *field.Utf8;
  text.Loaded = *text.Variable;
  text.Value = pc::Screen_Characters(text.Loaded);
  if (text.Value.size() > text.Max_Length) text.Value.resize(text.Max_Length);
  // Taken after the cut to Max_Length, so that shortening a long text does not count as an edit.
  text.Loaded_Value = text.Value;
  text.Scroll = 0;
  return Likeness(text);
}

// Edited means that the characters differ now, not that keys were pressed: a letter typed and
// deleted again still stores the loaded bytes, including any part cut off for length.
void Store_Utf8_Text(const Field_Record& field) {
  const Utf8_Text& text = *field.Utf8;
  *text.Variable = text.Value == text.Loaded_Value ? text.Loaded : To_Utf8(text.Value);
}

void Clear_Utf8_Text(Field_Record& field) {
  field.Utf8->Value.clear();
  field.Utf8->Cursor = 0;
  field.Utf8->Scroll = 0;
}

void Place_Utf8_Cursor(Field_Record& field) {
  Utf8_Text& text = *field.Utf8;
  // The test for 0 keeps Max_Length - 1 from wrapping.
  text.Cursor = text.Max_Length == 0 ? 0 : std::min(text.Value.size(), text.Max_Length - 1);
  Follow_Cursor(field);
}

void Draw_Utf8_Field(const Field_Record& field, std::uint8_t attribute) {
  const Utf8_Text& text = *field.Utf8;
  const Form_Table* table = Find_Form_Table();
  const char32_t fill = static_cast<unsigned char>(table != nullptr ? table->Fill_Char : ' ');
  const std::size_t length = Mask_Length_On_Screen(field);
  std::array<char32_t, Screen_Text::Max_Length> line{};
  // The whole mask is laid down first, then the input positions are overwritten, which leaves just
  // the literals. They come from the UTF-8 mask, not from the record's code page copy.
  for (std::size_t i = 0; i < length; ++i) line[i] = i < text.Mask.size() ? text.Mask[i] : U' ';
  const Positions positions(field);
  for (std::size_t at = 0; at < positions.Count(); ++at) {
    const std::size_t index = text.Scroll + at;
    line[positions[at]] = index < text.Value.size() ? text.Value[index] : fill;
  }
  // Marks cover characters on the screen only; Value keeps them. At scroll 12 with 60 characters
  // and 20 positions both marks show, with characters 13 to 30 between them.
  if (positions.Count() > 2) {
    if (text.Scroll > 0) line[positions.First()] = More_Before_Mark;
    if (text.Value.size() > text.Scroll + positions.Count()) {
      line[positions.Last()] = More_After_Mark;
    }
  }
  Write_Characters(field.X, field.Y, attribute, std::u32string_view(line.data(), length));
}

bool Utf8_Field_Key(Field_ID id, const Key_Event& event, Key_Code key) {
  Field_Record& field = Field_Of(id);
  Utf8_Text& text = *field.Utf8;
  // For these the character is taken from the event, not from the key code; other printable keys
  // stand for their own code.
  const bool typed =
      event.Is_Character && event.Code == key && (key >= 0x80 || key == keys::Unfit_Character);
  if (typed || Is_Printable_Key(key)) {
    Type_Character(id, field, typed ? event.Character : char32_t{key});
  } else if (key == keys::Backspace) {
    if (text.Cursor > 0) text.Value.erase(--text.Cursor, 1);
  } else if (key == keys::Del) {
    if (text.Cursor < text.Value.size()) text.Value.erase(text.Cursor, 1);
  } else if (key == keys::Left) {
    if (text.Cursor > 0) --text.Cursor;
  } else if (key == keys::Right) {
    // The cursor may stand just after the text, but not beyond the last character the field can
    // hold.
    if (text.Cursor < text.Value.size() && text.Cursor + 1 < text.Max_Length) ++text.Cursor;
  } else if (key == keys::Home) {
    text.Cursor = 0;
  } else if (key == keys::End) {
    Place_Utf8_Cursor(field);
  } else {
    return false;
  }
  // Each key handled ends here, even a refused one, so the view, the likeness and the record's
  // cursor stay in step with the text.
  Follow_Cursor(field);
  return true;
}

bool Utf8_Field_Full(const Field_Record& field) {
  const Utf8_Text& text = *field.Utf8;
  // Without the first test, an empty field of length 0 would compare the cursor with a wrapped
  // Max_Length - 1.
  return text.Max_Length > 0 && text.Value.size() == text.Max_Length &&
         text.Cursor == text.Max_Length - 1;
}

}  // namespace tabrino
