/*
 * Builds the fixed-width and trimmed texts. The three fitting functions only work out where the
 * text starts, and one shared helper lays it over a row of fill characters and cuts it. Trimming
 * picks one of three helpers by mode, each working on its own copy, so the caller's text stays as
 * it was.
 */
#include <tabrino/fit.h>

namespace tabrino {

namespace {

// Width copies of fill with `part` copied over them from `position` (0-based); whatever of
// `part` passes the width is cut.
Text Fill_And_Place(std::string_view part, std::uint8_t width, char fill, std::size_t position) {
  Text result;
  for (std::size_t index = 0; index < width; ++index)
    result.Append(static_cast<std::uint8_t>(fill));
  // The bound on position + index does the cutting: Set would ignore an index past the end anyway,
  // but the loop stops there.
  for (std::size_t index = 0; index < part.size() && position + index < width; ++index) {
    result.Set(position + index, static_cast<std::uint8_t>(part[index]));
  }
  return result;
}

char Upper_Case_Letter(char mode) {
  return (mode >= 'a' && mode <= 'z') ? char(mode - 'a' + 'A') : mode;
}

Text Trim_Left(char ch, Text text) {
  // For an empty text or one without a leading ch, count stays 0 and Erase removes nothing.
  std::size_t count = 0;
  while (count < text.Length() && text.View()[count] == ch) ++count;
  text.Erase(0, count);
  return text;
}

Text Trim_Right(char ch, Text text) {
  std::size_t length = text.Length();
  while (length > 0 && text.View()[length - 1] == ch) --length;
  text.Truncate(length);
  return text;
}

Text Trim_All(char ch, const Text& text) {
  Text result;
  for (char c : text.View()) {
    if (c != ch) result.Append(static_cast<std::uint8_t>(c));
  }
  return result;
}

}  // namespace

Text Fit_Left(const Text& text, std::uint8_t width, char fill) {
  return Fill_And_Place(text.View(), width, fill, 0);
}

Text Fit_Centre(const Text& text, std::uint8_t width, char fill) {
  std::size_t length = text.Length();
  // The division rounds down, so an odd spare goes right: 2 characters in a width of 5 start at
  // index 1, with one fill before and two after.
  if (length <= width) return Fill_And_Place(text.View(), width, fill, (width - length) / 2);
  // An odd surplus loses its extra character on the right.
  return Fill_And_Place(text.View().substr((length - width) / 2), width, fill, 0);
}

Text Fit_Right(const Text& text, std::uint8_t width, char fill) {
  std::size_t length = text.Length();
  // A text too long keeps its beginning, as in Fit_Left.
  std::size_t position = length <= width ? width - length : 0;
  return Fill_And_Place(text.View(), width, fill, position);
}

Text Trim_Char(char mode, char ch, const Text& text) {
  switch (Upper_Case_Letter(mode)) {
    case 'L':
      return Trim_Left(ch, text);
    case 'R':
      return Trim_Right(ch, text);
    case 'B':
      return Trim_Right(ch, Trim_Left(ch, text));
    case 'A':
      return Trim_All(ch, text);
    default:
      return text;
  }
}

std::uint8_t Last_Pos(char ch, const Text& text) {
  std::size_t position = text.View().rfind(ch);
  // The largest capacity is 255, so the last index is 254 and the position from 1 still fits eight
  // bits.
  return position == std::string_view::npos ? 0 : static_cast<std::uint8_t>(position + 1);
}

}  // namespace tabrino
