#pragma once

// A form file: the fields of one screen form, their labels, types, masks, ranges and rules,
// written in TOML and read into a Form_File that a Tool_Form is built from. Every fault of a
// file is one line, "FILE:LINE:COLUMN: what was expected".

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include <tabrino/dates.h>
#include <tabrino/forms.h>

namespace tabrino {

// By their names in a file: "text", "byte", "word", "integer", "long", "real", "date",
// "yes-no", "choice".
enum class Tool_Field_Type : std::uint8_t {
  String,
  Byte,
  Word,
  Integer,
  Long,
  Decimal,
  Date,
  Yes_No,
  Choice
};

// The type's name in a form file ("text", "yes-no", ...).
std::string_view Type_Name(Tool_Field_Type type);

struct Colour_Pair {
  std::uint8_t Fg = 7;
  std::uint8_t Bg = 0;
  bool operator==(const Colour_Pair&) const = default;
};

// Where a key or a table stands in the file, counted from 1.
struct File_Place {
  std::uint32_t Line = 1;
  std::uint32_t Column = 1;
};

struct Tool_Field {
  std::string Name;
  std::string Label;  // UTF-8
  std::string Help;   // UTF-8
  Tool_Field_Type Type = Tool_Field_Type::String;
  std::uint8_t Row = 1;
  std::uint8_t Column = 1;
  std::string Mask;        // the engine's mask characters; empty: the type's own
  std::uint8_t Width = 0;  // the cells the field takes on its row
  std::size_t Length = 0;  // text: the most characters; 0: the mask's positions
  // The range, for numbers as read; for dates as day numbers.
  std::optional<std::int64_t> Min_Whole, Max_Whole;
  std::optional<long double> Min_Real, Max_Real;
  std::optional<Day_Number> Min_Day, Max_Day;
  std::uint8_t Decimals = 0;
  Date_Layout Format = Date_Layout::Mm_Dd_Yy;
  std::vector<std::string> Choices;  // UTF-8
  std::optional<std::string> Value;  // the first value, as a user would type it
  Field_Rule Rules = Field_Rule::None;
  std::optional<std::string> Up, Down, Tab;  // links by field name
  File_Place Where;
};

struct Form_File {
  std::string Source;  // the file's name as messages give it
  std::string Title;   // UTF-8
  std::optional<std::uint8_t> Help_Row;
  // Where the help line starts and how wide it is (its text centred in it); by default the
  // row inside the frame, or the whole row over a picture.
  std::optional<std::uint8_t> Help_Column, Help_Width;
  std::vector<std::string> Picture;  // up to 25 lines, UTF-8
  bool Enter_Accepts = false;        // Enter on the last field accepts as F10 does
  Colour_Pair Picture_Colours{7, 0};
  Colour_Pair Field_Colours{1, 7};
  Colour_Pair Active_Colours{15, 1};
  Colour_Pair Help_Colours{11, 1};
  Colour_Pair Message_Colours{14, 4};
  Colour_Pair Label_Colours{7, 0};
  std::vector<Tool_Field> Fields;
};

// The file read, or its first fault as "SOURCE:LINE:COLUMN: message".
using Load_Result = std::variant<Form_File, std::string>;
Load_Result Load_Form_File(std::string_view text, std::string_view source);

// The colour names a file may give, 0 to 15: "black", "blue", ... "white".
std::optional<std::uint8_t> Colour_Number(std::string_view name);

}  // namespace tabrino
