/*
 * Turns the text of a TOML form description into a checked form, or into one message that begins
 * with source, line and column. Load_Form_File swaps the characters the reader cannot handle, has
 * toml++ parse the result, and lets Loader copy the known keys into a Form_File. Text taken from
 * the parsed tree goes through Moved_Back before it is stored. A failed check throws Load_Fault,
 * so no half-built form leaves the loader. In a field the type is read first, then the other keys,
 * then mask, width and range are settled; placement is checked field by field, links once all the
 * fields exist.
 */
#include <toml++/toml.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <limits>
#include <set>
#include <utility>

#include <tabrino/cp437.h>
#include <tabrino/dates.h>
#include <tabrino/form_tool/form_file.h>

namespace tabrino {

namespace {

// Several fault messages further down spell out 80 and 25 as plain text, so a change to either
// limit has to be made there as well.
constexpr int Screen_Columns = 80;
constexpr int Screen_Rows = 25;
constexpr std::size_t Longest_Text = 255;
// Default_Mask takes the decimals out of 13 positions, so 11 decimals still leave two before the
// point.
constexpr std::uint8_t Most_Decimals = 11;

// The position in this list is the number of the Tool_Field_Type value: Field_Of casts an index to
// the type and Type_Name goes the other way. A new type must take the same place in both.
constexpr std::array<std::string_view, 9> Type_Names = {"text", "byte", "word",   "integer", "long",
                                                        "real", "date", "yes-no", "choice"};
// The index is the colour number that Colour_Number returns, so black is 0, blue 1 and white 15.
// Reordering the list would change the colours of every form.
constexpr std::array<std::string_view, 16> Colour_Names = {
    "black",     "blue",          "green",     "cyan",       "red",         "magenta",
    "brown",     "light-grey",    "dark-grey", "light-blue", "light-green", "light-cyan",
    "light-red", "light-magenta", "yellow",    "white"};
// Kept in the order of Date_Layout, whose value for the first of these is 1; Field_Of adds that 1
// to the index.
constexpr std::array<std::string_view, 6> Format_Names = {"MM/DD/YY", "MM/DD/YYYY", "MM/YY",
                                                          "MM/YYYY",  "DD/MM/YY",   "DD/MM/YYYY"};
// The three key lists serve the "unknown key" and "unknown colour" messages alone. The names a
// form may use are decided by the if chains in Loader, so a new key belongs in both places.
constexpr std::string_view Top_Keys =
    "title, help_row, help_column, help_width, picture, enter_accepts, colours, field";
constexpr std::string_view Field_Keys =
    "name, label, row, column, type, mask, help, length, min, max, decimals, format, choices, "
    "value, may_be_empty, blank_when_zero, right_to_left, erase_on_first_key, "
    "advance_when_full, up, down, tab";
constexpr std::string_view Colour_Keys = "picture, label, field, active, help, message";

// The TOML reader (toml++ 3.3) asks whether a character is a blank through a table that has no
// answer for three blocks of characters, U+00A1 to U+0499, U+2C5E to U+3057 and U+FB26 to
// U+FEFF but for the blanks U+3000 and U+FEFF: there it reaches a point it marks unreachable,
// which is undefined behaviour (an "ë" in a key is enough). Those characters go to the reader
// moved into the private use area, which it answers for, and come back in every text it gives.
constexpr char32_t Table_Step = 0x3FA;
// Block n starts at Table_Start + n * Table_Step and is Table_Step long. Block 11 starts at 0xA0 +
// 11 * 0x3FA = 0x2C5E and ends at 0x3057.
constexpr char32_t Table_Start = 0xA0;
constexpr std::array<char32_t, 3> Unanswered_Blocks = {0, 11, 63};
constexpr char32_t Moved_Base = 0xE000;

// These three lie inside the blocks but do have an answer as blanks. They must reach the reader
// unchanged, because a moved one would no longer count as a blank between tokens.
bool Is_Answered_Blank(char32_t c) {
  return c == 0xA0 || c == 0x3000 || c == 0xFEFF;
}

// The character's place among the unanswered ones, if it is one.
std::optional<char32_t> Unanswered_Index(char32_t c) {
  // Counts the characters of the blocks already passed, so the three blocks share one run of
  // indexes without gaps. U+00EB gives 0x4B; U+3001 gives 1018 + (0x3001 - 0x2C5E) = 1949.
  char32_t before = 0;
  for (char32_t block : Unanswered_Blocks) {
    char32_t first = Table_Start + block * Table_Step;
    // The third block would run on to U+FF1F by its length; it is cut at U+FEFF, which leaves it
    // 986 characters instead of 1018.
    char32_t last = std::min<char32_t>(first + Table_Step - 1, 0xFEFF);
    if (c >= first && c <= last) {
      if (Is_Answered_Blank(c)) return std::nullopt;
      return before + (c - first);
    }
    before += last - first + 1;
  }
  return std::nullopt;
}

// Three full blocks, although the third is cut short, so the reserved range U+E000 to U+EBED is
// slightly longer than the part in use. Load_Form_File names this range in its message, which has
// to follow if the count changes.
constexpr char32_t Moved_Count = 3 * Table_Step;

// The inverse of Unanswered_Index, and it must walk the same blocks in the same order. Index 1949
// is past the 1018 of the first block, leaves 931 for the second, and gives 0x2C5E + 931 = U+3001.
char32_t Unanswered_Character(char32_t index) {
  for (char32_t block : Unanswered_Blocks) {
    char32_t first = Table_Start + block * Table_Step;
    char32_t last = std::min<char32_t>(first + Table_Step - 1, 0xFEFF);
    if (index <= last - first) return first + index;
    index -= last - first + 1;
  }
  return index;
}

// The text with the unanswered characters moved; none when it holds one of the moved places
// already, with its line and column.
std::optional<std::string> Moved_For_Reader(std::string_view text, File_Place& clash) {
  std::string moved;
  File_Place place;
  std::size_t at = 0;
  while (at < text.size()) {
    std::size_t start = at;
    char32_t point = 0;
    bool valid = Next_Utf8(text, at, point);
    // A character that already sits in the reserved range could not be told from a moved one on
    // the way back, so the whole text is refused and the caller gets its place.
    if (valid && point >= Moved_Base && point < Moved_Base + Moved_Count) {
      clash = place;
      return std::nullopt;
    }
    auto index = valid ? Unanswered_Index(point) : std::nullopt;
    if (index) {
      Append_Utf8(moved, Moved_Base + *index);
    } else {
      // Everything else is copied byte for byte, including bytes that do not decode, which leaves
      // invalid UTF-8 for the reader to report.
      moved.append(text.substr(start, at - start));
    }
    // Columns count characters, not bytes. Each moved character is replaced by exactly one other,
    // so line and column in the moved text are also those of the text as written, even where the
    // byte length differs.
    place.Column = point == '\n' ? 1 : place.Column + 1;
    place.Line += point == '\n' ? 1 : 0;
  }
  return moved;
}

// A text the reader gave, with the moved characters back in their places.
std::string Moved_Back(std::string_view text) {
  std::string back;
  std::size_t at = 0;
  while (at < text.size()) {
    std::size_t start = at;
    char32_t point = 0;
    // Only the reserved range is translated; other characters and undecodable bytes pass through
    // as they are, so plain ASCII comes back unchanged.
    if (Next_Utf8(text, at, point) && point >= Moved_Base && point < Moved_Base + Moved_Count) {
      Append_Utf8(back, Unanswered_Character(point - Moved_Base));
    } else {
      back.append(text.substr(start, at - start));
    }
  }
  return back;
}

// The first fault found; the loader stops there.
struct Load_Fault {
  File_Place Where;
  std::string Message;
};

// A region without a position holds 0 for line and column; messages count from 1, so 0 is raised
// to 1.
File_Place Place_Of(const toml::source_region& region) {
  return {std::max<std::uint32_t>(region.begin.line, 1),
          std::max<std::uint32_t>(region.begin.column, 1)};
}

[[noreturn]] void Fail(const toml::source_region& region, std::string message) {
  throw Load_Fault{Place_Of(region), std::move(message)};
}

std::string Quoted(std::string_view text) {
  return "\"" + std::string(text) + "\"";
}

// What a message calls each kind of TOML value, in the order of toml::node_type.
constexpr std::array<std::string_view, 10> Kind_Names{
    "nothing",       "a table",       "an array", "a string", "an integer",
    "a real number", "true or false", "a date",   "a time",   "a date and time"};
// Kind_Name indexes the list with the node's type and has no range check of its own. A change in
// the number of kinds stops the build here instead of reading past the end.
static_assert(static_cast<std::size_t>(toml::node_type::date_time) + 1 == Kind_Names.size());

std::string_view Kind_Name(const toml::node& node) {
  return Kind_Names[static_cast<std::size_t>(node.type())];
}

// The key is moved back first since it may be one the form does not know: Read_Colours looks at a
// value before it looks at the name.
[[noreturn]] void Fail_Kind(const toml::key& key, const toml::node& node, std::string_view wanted) {
  Fail(node.source(), Quoted(Moved_Back(key.str())) + " must be " + std::string(wanted) + ", not " +
                          std::string(Kind_Name(node)));
}

std::string String_Of(const toml::key& key, const toml::node& node) {
  if (!node.is_string()) Fail_Kind(key, node, "a string");
  return Moved_Back(node.as_string()->get());
}

bool Bool_Of(const toml::key& key, const toml::node& node) {
  if (!node.is_boolean()) Fail_Kind(key, node, "true or false");
  return node.as_boolean()->get();
}

// Both ends are allowed. The callers that narrow the result to one byte pass limits of at most 80,
// so their casts lose nothing.
std::int64_t Integer_In(const toml::key& key, const toml::node& node, std::int64_t low,
                        std::int64_t high) {
  if (!node.is_integer()) Fail_Kind(key, node, "an integer");
  std::int64_t value = node.as_integer()->get();
  if (value < low || value > high) {
    Fail(node.source(), Quoted(key.str()) + " must be " + std::to_string(low) + " to " +
                            std::to_string(high) + ", not " + std::to_string(value));
  }
  return value;
}

// The text in code page 437, or a fault naming the first character it lacks.
void Check_Code_Page(const toml::node& node, std::string_view text, std::string_view what) {
  std::size_t at = 0;
  char32_t point = 0;
  while (at < text.size()) {
    if (!Next_Utf8(text, at, point)) Fail(node.source(), std::string(what) + " is not valid UTF-8");
    // A match in the code page is not enough: codes below 0x20 and 0x7F are refused too, as
    // control characters. An empty text has nothing to check and passes.
    auto code = Unicode_To_Cp437(point);
    if (!code || *code < 0x20 || *code == 0x7F) {
      std::string shown;
      Append_Utf8(shown, point);
      Fail(node.source(),
           std::string(what) + " holds " + Quoted(shown) +
               ", which the screen cannot show (code page 437, no control characters)");
    }
  }
}

// Counts characters, which on this screen equals cells, because each code page 437 character fills
// one. "é:" is three bytes but counts 2. Counting stops at the first invalid byte, so callers run
// Check_Code_Page on the text beforehand.
std::size_t Characters(std::string_view utf8) {
  std::size_t at = 0, count = 0;
  char32_t point = 0;
  while (at < utf8.size() && Next_Utf8(utf8, at, point)) ++count;
  return count;
}

// The ranges are written out for ASCII so that the locale has no say. "_x9" passes; "my-name",
// "9x" and an empty name do not.
bool Is_Shell_Name(std::string_view name) {
  auto letter = [](char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_'; };
  auto digit = [](char c) { return c >= '0' && c <= '9'; };
  if (name.empty() || !letter(name.front())) return false;
  return std::all_of(name.begin(), name.end(), [&](char c) { return letter(c) || digit(c); });
}

Colour_Pair Colour_Pair_Of(const toml::key& key, const toml::node& node) {
  std::string text = String_Of(key, node);
  // The separator is four characters with its blanks. In "yellow on blue" it is found at 6, so the
  // names are the first six characters and those from 10 on, giving 14 and 1. Names must match
  // exactly, so a second blank before "on" makes the pair a fault.
  auto on = text.find(" on ");
  std::optional<std::uint8_t> fg, bg;
  if (on != std::string::npos) {
    fg = Colour_Number(std::string_view(text).substr(0, on));
    bg = Colour_Number(std::string_view(text).substr(on + 4));
  }
  if (!fg || !bg) {
    Fail(
        node.source(), Quoted(key.str()) + " must be \"COLOUR on COLOUR\" with colours of: " + [] {
          std::string names;
          for (auto name : Colour_Names) names += (names.empty() ? "" : ", ") + std::string(name);
          return names;
        }() + ", not " + Quoted(text));
  }
  return {*fg, *bg};
}

struct Type_Limits {
  std::int64_t Low, High;
};

// No value means the type is not a whole number, and Read_Bound picks its branch by that. The
// limits are held in 64 bits so that a number too large for the field can still be compared and
// reported.
std::optional<Type_Limits> Whole_Limits(Tool_Field_Type type) {
  switch (type) {
    case Tool_Field_Type::Byte:
      return Type_Limits{0, 255};
    case Tool_Field_Type::Word:
      return Type_Limits{0, 65535};
    case Tool_Field_Type::Integer:
      return Type_Limits{-32768, 32767};
    case Tool_Field_Type::Long:
      return Type_Limits{std::numeric_limits<std::int32_t>::min(),
                         std::numeric_limits<std::int32_t>::max()};
    default:
      return std::nullopt;
  }
}

// Whole number masks are as wide as the longest value with its sign: 3 for 255, 6 for -32768, 11
// for -2147483648. An empty result, as for a text field, tells Finish_Field to build the mask from
// the length.
std::string Default_Mask(const Tool_Field& field) {
  switch (field.Type) {
    case Tool_Field_Type::Byte:
      return "###";
    case Tool_Field_Type::Word:
      return "#####";
    case Tool_Field_Type::Integer:
      return "######";
    case Tool_Field_Type::Long:
      return "###########";
    case Tool_Field_Type::Decimal:
      // With 0 or 2 decimals the mask has no fixed point. Any other count puts the point into it
      // and makes 14 cells in all: 3 decimals give ten positions, the point and three more.
      if (field.Decimals == 0) return std::string(13, '#');
      if (field.Decimals == 2) return std::string(14, '#');
      return std::string(13 - field.Decimals, '#') + "." + std::string(field.Decimals, '#');
    case Tool_Field_Type::Date:
      return Date_Mask(field.Format).Str();
    case Tool_Field_Type::Yes_No:
      return "&";
    default:
      return {};
  }
}

bool Is_Mask_Character(char c) {
  return c == '!' || c == '#' || c == '&' || c == '*' || c == '@';
}

// Which mask characters suit the type, or empty when every one does.
std::string_view Fitting_Mask_Characters(Tool_Field_Type type) {
  switch (type) {
    case Tool_Field_Type::String:
      return {};
    case Tool_Field_Type::Yes_No:
      return "&";
    default:
      return "#";
  }
}

// A TOML date as a day number, or a fault when it lies outside what a date field holds.
Day_Number Day_From(const toml::key& key, const toml::node& node) {
  if (!node.is_date()) Fail_Kind(key, node, "a date (YYYY-MM-DD)");
  const toml::date& date = node.as_date()->get();
  auto day = Calendar_Date_To_Day(Calendar_Date{date.year, date.month, date.day});
  // The calendar conversion may succeed with day 0, which is 1900-01-01, one day before the first
  // a date field takes. The last, 2079-06-06, is day 65535.
  if (!day || *day == 0) {
    Fail(node.source(), Quoted(key.str()) + " must be a date from 1900-01-02 to 2079-06-06");
  }
  return *day;
}

class Loader {
 public:
  Form_File Load(const toml::table& top) {
    Form_File file;
    const toml::node* fields = nullptr;
    toml::source_region fields_key{};
    // A toml++ table is walked in the order of its key names, not in the order of the file. With
    // several faults in one form, the one reported need not be the one nearest the top.
    for (auto&& [key, node] : top) {
      std::string_view name = key.str();
      if (name == "title") {
        file.Title = String_Of(key, node);
        Check_Code_Page(node, file.Title, "the title");
        if (Characters(file.Title) > Screen_Columns)
          Fail(node.source(), "the title is longer than 80 characters");
      } else if (name == "help_row") {
        file.Help_Row = static_cast<std::uint8_t>(Integer_In(key, node, 1, Screen_Rows));
      } else if (name == "help_column") {
        file.Help_Column = static_cast<std::uint8_t>(Integer_In(key, node, 1, Screen_Columns));
      } else if (name == "help_width") {
        file.Help_Width = static_cast<std::uint8_t>(Integer_In(key, node, 1, Screen_Columns));
      } else if (name == "picture") {
        file.Picture = Picture_Of(key, node);
      } else if (name == "enter_accepts") {
        file.Enter_Accepts = Bool_Of(key, node);
      } else if (name == "colours") {
        Read_Colours(key, node, file);
      } else if (name == "field") {
        // Only remembered here and read after the loop, so faults in the other top keys are found
        // before any field is looked at. The key's place is kept for the message about a wrongly
        // written "field".
        fields = &node;
        fields_key = key.source();
      } else {
        Fail(key.source(), "unknown key " + Quoted(Moved_Back(name)) + "; a form file takes " +
                               std::string(Top_Keys));
      }
    }
    if (fields == nullptr)
      Fail(top.source(), "no [[field]] table; a form needs at least one field");
    const toml::array* list = fields->as_array();
    // An empty array does not count as an array of tables, so past this point there is at least
    // one entry and as_table() on each entry cannot give null.
    if (list == nullptr || !list->is_array_of_tables()) {
      Fail(fields_key, "\"field\" must be an array of tables, written [[field]]");
    }
    for (const toml::node& entry : *list) {
      // Tested before the entry is read, so the fault points at the first field too many and its
      // contents no longer matter.
      if (file.Fields.size() == MaxInputFields) {
        Fail(entry.source(), "more than " + std::to_string(MaxInputFields) +
                                 " fields; a form holds at most " + std::to_string(MaxInputFields));
      }
      // One field is added per entry in list order, and Check_Links relies on equal indexes in
      // both. Check_Place then compares the newest field with the earlier ones, so each pair is
      // examined once.
      file.Fields.push_back(Field_Of(*entry.as_table()));
      Check_Place(file.Fields);
    }
    // Links wait until here because a field may name one that comes later in the file.
    Check_Links(file.Fields, *list);
    return file;
  }

 private:
  static std::vector<std::string> Picture_Of(const toml::key& key, const toml::node& node) {
    std::string text = String_Of(key, node);
    std::vector<std::string> lines;
    std::size_t start = 0;
    // The test is <= so that the piece after a final line break is seen too. An empty text yields
    // one empty line, and "a\n" yields "a" and an empty one; the empty lines at the end are
    // dropped again below the loop.
    while (start <= text.size()) {
      std::size_t end = text.find('\n', start);
      if (end == std::string::npos) end = text.size();
      std::string line = text.substr(start, end - start);
      // A text with CR LF line ends leaves the CR on each line, and the code page check would
      // refuse it as a control character.
      if (!line.empty() && line.back() == '\r') line.pop_back();
      Check_Code_Page(node, line, "picture line " + std::to_string(lines.size() + 1));
      if (Characters(line) > Screen_Columns) {
        Fail(node.source(),
             "picture line " + std::to_string(lines.size() + 1) + " is longer than 80 characters");
      }
      lines.push_back(std::move(line));
      start = end + 1;
    }
    while (!lines.empty() && lines.back().empty()) lines.pop_back();
    // Counted after the trailing empty lines are gone, so blank lines below the picture do not use
    // up rows. Empty lines inside it stay and keep the rows below them in place.
    if (lines.size() > Screen_Rows) Fail(node.source(), "the picture has more than 25 lines");
    return lines;
  }

  static void Read_Colours(const toml::key& key, const toml::node& node, Form_File& file) {
    if (!node.is_table()) Fail_Kind(key, node, "a table");
    for (auto&& [name, value] : *node.as_table()) {
      Colour_Pair pair = Colour_Pair_Of(name, value);
      std::string_view which = name.str();
      if (which == "picture") {
        file.Picture_Colours = pair;
      } else if (which == "label") {
        file.Label_Colours = pair;
      } else if (which == "field") {
        file.Field_Colours = pair;
      } else if (which == "active") {
        file.Active_Colours = pair;
      } else if (which == "help") {
        file.Help_Colours = pair;
      } else if (which == "message") {
        file.Message_Colours = pair;
      } else {
        Fail(name.source(), "unknown colour " + Quoted(Moved_Back(which)) + "; colours are " +
                                std::string(Colour_Keys));
      }
    }
  }

  Tool_Field Field_Of(const toml::table& table) {
    Tool_Field field;
    field.Where = Place_Of(table.source());
    // The type first: what the other keys may say depends on it.
    if (const toml::node* type = table.get("type")) {
      // Looking a key up gives the value without its key, so one is made here for the fault
      // message.
      std::string name = String_Of(toml::key("type"), *type);
      auto found = std::find(Type_Names.begin(), Type_Names.end(), name);
      if (found == Type_Names.end()) {
        Fail(type->source(),
             "unknown type " + Quoted(name) +
                 "; types are text, byte, word, integer, long, real, date, yes-no, choice");
      }
      field.Type = static_cast<Tool_Field_Type>(found - Type_Names.begin());
    }
    // Row and column are required, and these flags record that the file gave them, whatever values
    // a new Tool_Field starts with.
    bool has_row = false, has_column = false, has_name = false, blank_when_zero_given = false;
    for (auto&& [key, node] : table) {
      std::string_view name = key.str();
      if (name == "type") continue;
      if (name == "name") {
        field.Name = String_Of(key, node);
        if (!Is_Shell_Name(field.Name)) {
          Fail(node.source(),
               "the name " + Quoted(field.Name) +
                   " is not a shell name (a letter or _, then letters, digits or _)");
        }
        has_name = true;
      } else if (name == "label" || name == "help") {
        std::string text = String_Of(key, node);
        Check_Code_Page(node, text, "the " + std::string(name));
        if (Characters(text) > Screen_Columns)
          Fail(node.source(), "the " + std::string(name) + " is longer than 80 characters");
        (name == "label" ? field.Label : field.Help) = std::move(text);
      } else if (name == "row") {
        field.Row = static_cast<std::uint8_t>(Integer_In(key, node, 1, Screen_Rows));
        has_row = true;
      } else if (name == "column") {
        field.Column = static_cast<std::uint8_t>(Integer_In(key, node, 1, Screen_Columns));
        has_column = true;
      } else if (name == "mask") {
        // Refused at the key, before the value is looked at. Check_Mask therefore never meets a
        // choice field, whose width comes from its longest choice instead.
        if (field.Type == Tool_Field_Type::Choice)
          Fail(key.source(), "a choice field takes no mask: it shows the chosen text");
        field.Mask = String_Of(key, node);
        Check_Mask(node, field);
      } else if (name == "length") {
        Only_For(key, field, Tool_Field_Type::String);
        field.Length = static_cast<std::size_t>(Integer_In(key, node, 1, Longest_Text));
      } else if (name == "decimals") {
        Only_For(key, field, Tool_Field_Type::Decimal);
        field.Decimals = static_cast<std::uint8_t>(Integer_In(key, node, 0, Most_Decimals));
      } else if (name == "format") {
        Only_For(key, field, Tool_Field_Type::Date);
        std::string format = String_Of(key, node);
        auto found = std::find(Format_Names.begin(), Format_Names.end(), format);
        if (found == Format_Names.end()) {
          Fail(node.source(),
               "unknown date format " + Quoted(format) +
                   "; formats are MM/DD/YY, MM/DD/YYYY, MM/YY, MM/YYYY, DD/MM/YY, DD/MM/YYYY");
        }
        field.Format = static_cast<Date_Layout>(found - Format_Names.begin() + 1);
      } else if (name == "choices") {
        Only_For(key, field, Tool_Field_Type::Choice);
        Read_Choices(key, node, field);
      } else if (name == "min" || name == "max") {
        Read_Bound(key, node, field, name == "min");
      } else if (name == "value") {
        // The text of a date or real value depends on "format" and "decimals". Both have been read
        // by now, because the walk goes by key name and "value" sorts after them.
        field.Value = Value_Text(key, node, field);
      } else if (name == "may_be_empty" || name == "blank_when_zero" || name == "right_to_left" ||
                 name == "erase_on_first_key" || name == "advance_when_full") {
        // A rule given as false adds nothing, but blank_when_zero counts as given either way. A
        // field with may_be_empty = true and blank_when_zero = false therefore keeps showing its
        // zero.
        if (Bool_Of(key, node)) field.Rules = field.Rules | Rule_Of(name);
        blank_when_zero_given = blank_when_zero_given || name == "blank_when_zero";
      } else if (name == "up" || name == "down" || name == "tab") {
        std::string target = String_Of(key, node);
        (name == "up" ? field.Up : name == "down" ? field.Down : field.Tab) = std::move(target);
      } else {
        Fail(key.source(), "unknown key " + Quoted(Moved_Back(name)) + "; a field takes " +
                               std::string(Field_Keys));
      }
    }
    if (!has_name) Fail(table.source(), "this field has no \"name\"");
    if (!has_row) Fail(table.source(), "field " + Quoted(field.Name) + " has no \"row\"");
    if (!has_column) Fail(table.source(), "field " + Quoted(field.Name) + " has no \"column\"");
    // An empty number reads back as 0, which must show as empty again in a field that may be
    // empty, unless the file says otherwise.
    if (!blank_when_zero_given && Has_Rule(field.Rules, Field_Rule::May_Be_Empty)) {
      field.Rules = field.Rules | Field_Rule::Blank_When_Zero;
    }
    // Must come after the loop: the default mask needs the decimals or the date format, and the
    // range check needs both bounds.
    Finish_Field(table, field);
    return field;
  }

  // Turns one of the five rule keys into its flag. The last return stands for "advance_when_full",
  // the one name left, so a new rule key needs a line of its own above it.
  static Field_Rule Rule_Of(std::string_view name) {
    if (name == "may_be_empty") return Field_Rule::May_Be_Empty;
    if (name == "blank_when_zero") return Field_Rule::Blank_When_Zero;
    if (name == "right_to_left") return Field_Rule::Right_To_Left;
    if (name == "erase_on_first_key") return Field_Rule::Erase_On_First_Key;
    return Field_Rule::Advance_When_Full;
  }

  static void Only_For(const toml::key& key, const Tool_Field& field, Tool_Field_Type type) {
    if (field.Type != type) {
      Fail(key.source(), Quoted(key.str()) + " is for " + std::string(Type_Name(type)) +
                             " fields, not " + std::string(Type_Name(field.Type)) + " fields");
    }
  }

  static void Check_Mask(const toml::node& node, const Tool_Field& field) {
    const std::string& mask = field.Mask;
    if (mask.size() > Screen_Columns) Fail(node.source(), "the mask is longer than 80 characters");
    Check_Code_Page(node, mask, "the mask");
    // A mask mixes input positions with fixed characters: "##/##/####" has eight positions in ten
    // cells. At least one position is needed, so "--" is refused.
    std::size_t positions = std::count_if(mask.begin(), mask.end(), Is_Mask_Character);
    if (positions == 0)
      Fail(node.source(), "the mask " + Quoted(mask) + " has no input position (! # & * @)");
    std::string_view fitting = Fitting_Mask_Characters(field.Type);
    if (fitting.empty()) return;
    for (char c : mask) {
      if (Is_Mask_Character(c) && fitting.find(c) == std::string_view::npos) {
        Fail(node.source(),
             "the mask " + Quoted(mask) + " does not suit a " + std::string(Type_Name(field.Type)) +
                 " field: its input positions must be \"" + std::string(fitting) + "\"");
      }
    }
  }

  static void Read_Choices(const toml::key& key, const toml::node& node, Tool_Field& field) {
    const toml::array* list = node.as_array();
    if (list == nullptr) Fail_Kind(key, node, "an array of strings");
    for (const toml::node& choice : *list) {
      if (!choice.is_string())
        Fail(choice.source(), "a choice must be a string, not " + std::string(Kind_Name(choice)));
      std::string text = Moved_Back(choice.as_string()->get());
      Check_Code_Page(choice, text, "the choice");
      if (text.empty()) Fail(choice.source(), "a choice must not be empty");
      if (Characters(text) > Screen_Columns)
        Fail(choice.source(), "a choice is longer than 80 characters");
      // Texts are compared as written, so "Red" and "red" are two choices. The list itself may
      // still be empty here; Finish_Field reports that.
      if (std::find(field.Choices.begin(), field.Choices.end(), text) != field.Choices.end()) {
        Fail(choice.source(), "the choice " + Quoted(text) + " is given twice");
      }
      field.Choices.push_back(std::move(text));
    }
  }

  // Stores the bound in the member that suits the field's type, so a field has whole, real or day
  // bounds but never a mixture. Whether min lies above max is left to Check_Range, as the other
  // bound may not have been read yet.
  static void Read_Bound(const toml::key& key, const toml::node& node, Tool_Field& field,
                         bool is_min) {
    if (auto limits = Whole_Limits(field.Type)) {
      if (!node.is_integer()) Fail_Kind(key, node, "an integer");
      std::int64_t value = node.as_integer()->get();
      if (value < limits->Low || value > limits->High) {
        Fail(node.source(), "a " + std::string(Type_Name(field.Type)) + " field holds " +
                                std::to_string(limits->Low) + " to " +
                                std::to_string(limits->High) + ", not " + std::to_string(value));
      }
      (is_min ? field.Min_Whole : field.Max_Whole) = value;
    } else if (field.Type == Tool_Field_Type::Decimal) {
      if (!node.is_number()) Fail_Kind(key, node, "a number");
      double value = node.is_integer() ? static_cast<double>(node.as_integer()->get())
                                       : node.as_floating_point()->get();
      // TOML allows inf and nan, which have no digits to show, so they are refused along with 1e12
      // and above; 999999999999 is still accepted.
      if (!std::isfinite(value) || std::fabs(value) >= 1e12) {
        Fail(node.source(), "a real field holds numbers of at most 12 digits before the point");
      }
      (is_min ? field.Min_Real : field.Max_Real) = value;
    } else if (field.Type == Tool_Field_Type::Date) {
      (is_min ? field.Min_Day : field.Max_Day) = Day_From(key, node);
    } else {
      Fail(key.source(), Quoted(key.str()) + " is for number and date fields, not " +
                             std::string(Type_Name(field.Type)) + " fields");
    }
  }

  // The first value as the text a user would type into the field.
  static std::string Value_Text(const toml::key& key, const toml::node& node,
                                const Tool_Field& field) {
    switch (field.Type) {
      case Tool_Field_Type::String:
      case Tool_Field_Type::Choice:
        // A choice field also takes an integer, which is turned into its digits: value = 2 becomes
        // "2". A text field takes nothing but a string.
        if (node.is_integer() && field.Type == Tool_Field_Type::Choice)
          return std::to_string(node.as_integer()->get());
        return String_Of(key, node);
      case Tool_Field_Type::Yes_No:
        if (node.is_string()) return String_Of(key, node);
        return Bool_Of(key, node) ? "Y" : "N";
      case Tool_Field_Type::Date:
        if (node.is_string()) return String_Of(key, node);
        return Day_To_Date_Text(Day_From(key, node), field.Format).Str();
      case Tool_Field_Type::Decimal:
        // A real number is written with the field's decimals, or with 2 when that count is 0. An
        // integer in a real field falls through and keeps its plain form, so 5 becomes "5".
        if (node.is_floating_point()) {
          return Real_To_Text(node.as_floating_point()->get(),
                              field.Decimals == 0 ? 2 : field.Decimals)
              .Str();
        }
        [[fallthrough]];
      default:
        if (node.is_string()) return String_Of(key, node);
        if (!node.is_integer()) Fail_Kind(key, node, "a number");
        return std::to_string(node.as_integer()->get());
    }
  }

  static void Finish_Field(const toml::table& table, Tool_Field& field) {
    if (field.Type == Tool_Field_Type::Choice) {
      if (field.Choices.empty())
        Fail(table.source(), "the choice field " + Quoted(field.Name) + " has no \"choices\"");
      // The longest choice sets the width, counted in characters. Each has at most 80, so the
      // narrowing below is exact.
      std::size_t widest = 0;
      for (const auto& choice : field.Choices) widest = std::max(widest, Characters(choice));
      field.Width = static_cast<std::uint8_t>(widest);
      return;
    }
    // A mask from the file wins over the type's default. What is still empty after this is a text
    // field without a mask, which must have a length.
    if (field.Mask.empty()) field.Mask = Default_Mask(field);
    if (field.Mask.empty()) {
      if (field.Length == 0) {
        Fail(table.source(),
             "the text field " + Quoted(field.Name) + " needs a \"mask\" or a \"length\"");
      }
      // The mask stops at the right edge even if the length is greater: at column 71 with length
      // 30 it gets 80 - 71 + 1 = 10 positions, and Length stays 30.
      field.Mask =
          std::string(std::min<std::size_t>(field.Length, Screen_Columns - field.Column + 1), '*');
    }
    field.Width = static_cast<std::uint8_t>(Characters(field.Mask));
    Check_Range(table, field);
  }

  static void Check_Range(const toml::table& table, const Tool_Field& field) {
    // Bounds are compared only when both are given, and equal ones are allowed. At most one of the
    // three pairs can be filled.
    bool reversed = (field.Min_Whole && field.Max_Whole && *field.Min_Whole > *field.Max_Whole) ||
                    (field.Min_Real && field.Max_Real && *field.Min_Real > *field.Max_Real) ||
                    (field.Min_Day && field.Max_Day && *field.Min_Day > *field.Max_Day);
    if (reversed)
      Fail(table.source(), "field " + Quoted(field.Name) + " has \"min\" above \"max\"");
  }

  // The field's cells and its label's must lie on the screen and off every other field's.
  static void Check_Place(const std::vector<Tool_Field>& fields) {
    const Tool_Field& field = fields.back();
    const toml::source_region region{{field.Where.Line, field.Where.Column}, {}, {}};
    // The last cell is column + width - 1: a 5-cell field at column 76 ends on 80 and fits, while
    // one at column 78 would end on 82.
    if (field.Column + field.Width - 1 > Screen_Columns) {
      Fail(region, "field " + Quoted(field.Name) + " runs past column 80 (column " +
                       std::to_string(field.Column) + ", " + std::to_string(field.Width) +
                       " cells wide)");
    }
    std::size_t label = Characters(field.Label);
    // A label needs its own cells, one blank and a start at column 1 or later. "Name:" takes 5
    // cells, so its field can start at column 7 at the earliest.
    if (label > 0 && label + 1 >= field.Column) {
      Fail(region, "the label of field " + Quoted(field.Name) + " does not fit left of column " +
                       std::to_string(field.Column));
    }
    for (std::size_t other = 0; other + 1 < fields.size(); ++other) {
      const Tool_Field& before = fields[other];
      if (before.Name == field.Name) Fail(region, "two fields are named " + Quoted(field.Name));
      if (before.Row == field.Row && Overlap(before, field)) {
        Fail(region, "field " + Quoted(field.Name) + " overlaps field " + Quoted(before.Name) +
                         " on row " + std::to_string(field.Row));
      }
    }
  }

  // The cells a field takes with its label: the label, a blank, the field.
  static std::pair<int, int> Span(const Tool_Field& field) {
    int label = static_cast<int>(Characters(field.Label));
    // Without a label there is no blank to reserve either. Label "B" with the field at column 14
    // starts at 14 - 1 - 1 = 12.
    int first = label > 0 ? field.Column - label - 1 : field.Column;
    return {first, field.Column + field.Width - 1};
  }

  static bool Overlap(const Tool_Field& a, const Tool_Field& b) {
    auto [a_first, a_last] = Span(a);
    auto [b_first, b_last] = Span(b);
    // Both ends belong to the span, so sharing a single cell is an overlap: 10 to 12 meets 12 to
    // 16, while 13 to 16 would lie directly beside it.
    return a_first <= b_last && b_first <= a_last;
  }

  static void Check_Links(const std::vector<Tool_Field>& fields, const toml::array& list) {
    for (std::size_t at = 0; at < fields.size(); ++at) {
      const toml::table& table = *list[at].as_table();
      for (const char* link : {"up", "down", "tab"}) {
        // Read from the table again and not from the field, because the fault needs the place of
        // the value. Field_Of has already made sure it is a string, so as_string() is not null.
        const toml::node* node = table.get(link);
        if (node == nullptr) continue;
        std::string target = Moved_Back(node->as_string()->get());
        // A field may link to itself. An empty target is a fault, as no field can have an empty
        // name.
        bool known = std::any_of(fields.begin(), fields.end(),
                                 [&](const Tool_Field& f) { return f.Name == target; });
        if (!known)
          Fail(node->source(),
               Quoted(link) + " names " + Quoted(target) + ", which is no field of this form");
      }
    }
  }
};

}  // namespace

std::string_view Type_Name(Tool_Field_Type type) {
  return Type_Names[static_cast<std::size_t>(type)];
}

std::optional<std::uint8_t> Colour_Number(std::string_view name) {
  auto found = std::find(Colour_Names.begin(), Colour_Names.end(), name);
  if (found == Colour_Names.end()) return std::nullopt;
  return static_cast<std::uint8_t>(found - Colour_Names.begin());
}

// Returns the form or the fault text in the one result, and faults in the form text do not leave
// as exceptions. The order is fixed: the characters must be moved before toml++ sees the text.
Load_Result Load_Form_File(std::string_view text, std::string_view source) {
  auto fault_text = [&](File_Place where, std::string_view message) {
    return std::string(source) + ":" + std::to_string(where.Line) + ":" +
           std::to_string(where.Column) + ": " + std::string(message);
  };
  try {
    File_Place clash;
    std::optional<std::string> moved = Moved_For_Reader(text, clash);
    if (!moved) return fault_text(clash, "a character of the private use area (U+E000 to U+EBED)");
    toml::table top = toml::parse(*moved, source);
    Form_File file = Loader().Load(top);
    file.Source = std::string(source);
    return file;
  } catch (const toml::parse_error& error) {
    // The reader's message may quote part of the moved text, so it is moved back as well. Its
    // position can be used as it is.
    return fault_text(Place_Of(error.source()), Moved_Back(error.description()));
  } catch (const Load_Fault& fault) {
    return fault_text(fault.Where, fault.Message);
  }
}

}  // namespace tabrino
