// Terminals that wrap at once (am without xenl: sun, ansi, cons25): after a character in the
// last column the cursor stands at the start of the next row, and on the last row the whole
// screen scrolls up a row. The renderer's bytes for their entries, fed to a model of such a
// terminal, must never scroll it, and must show text memory's characters in every cell.

#include <gtest/gtest.h>
#include <locale.h>

#include <cstdint>
#include <memory>
#include <ostream>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include <tabrino/cp437.h>

#include "terminal/terminal_caps.h"
#include "terminal/terminal_codes.h"
#include "terminal/terminal_renderer.h"
#include "terminal/terminal_terminfo.h"

using namespace tabrino;

namespace {

// The characters of the screen, the cursor, insert mode and automatic margins, as ECMA-48
// and the three entries define the codes they use; any other code is a fault of the test.
class Wrapping_Terminal {
 public:
  // Set to Latin-1, the terminal takes each byte as a character (80h to 9Fh are controls no
  // code here may send), and in the PC font that SGR 11 chooses (and 10 or a reset leaves) as
  // code page 437.
  enum class Character_Set : std::uint8_t { Utf8, Latin1 };

  Wrapping_Terminal(int rows, int columns, Character_Set set = Character_Set::Utf8)
      : rows_(rows),
        columns_(columns),
        latin1_(set == Character_Set::Latin1),
        cells_(static_cast<std::size_t>(rows * columns), U' ') {}

  void Feed(std::string_view bytes) {
    for (std::size_t at = 0; at < bytes.size();) {
      auto byte = static_cast<unsigned char>(bytes[at]);
      if (byte == 0x1B) {
        at = Escape(bytes, at);
      } else if (byte < 0x20) {
        Control(byte);
        ++at;
      } else if (latin1_) {
        if (byte >= 0x80 && byte < 0xA0) Unknown("the C1 control " + std::to_string(byte));
        Print(pc_font_ ? pc::Cp437_To_Unicode(byte) : char32_t{byte});
        ++at;
      } else {
        char32_t point = 0;
        if (!Next_Utf8(bytes, at, point)) Unknown("a byte that is not UTF-8");
        Print(point);
      }
    }
  }

  char32_t At(int row, int column) const { return cells_[row * columns_ + column]; }
  int Row() const { return row_; }
  int Column() const { return column_; }
  int Scrolls() const { return scrolls_; }
  const std::vector<std::string>& Unknown_Codes() const { return unknown_; }

 private:
  void Unknown(std::string what) { unknown_.push_back(std::move(what)); }

  std::size_t Escape(std::string_view bytes, std::size_t at) {
    if (at + 1 >= bytes.size() || bytes[at + 1] != '[') {
      Unknown("ESC " + std::string(bytes.substr(at + 1, 1)));
      return at + 2;
    }
    std::size_t end = at + 2;
    while (end < bytes.size() && (bytes[end] < 0x40 || bytes[end] > 0x7E)) ++end;
    if (end >= bytes.size()) {
      Unknown("a cut CSI");
      return end;
    }
    Csi(bytes.substr(at + 2, end - at - 2), bytes[end]);
    return end + 1;
  }

  static std::vector<int> Numbers(std::string_view parameters) {
    std::vector<int> numbers{0};
    for (char ch : parameters) {
      if (ch == ';') {
        numbers.push_back(0);
      } else if (ch >= '0' && ch <= '9') {
        numbers.back() = numbers.back() * 10 + (ch - '0');
      }
    }
    return numbers;
  }

  void Csi(std::string_view parameters, char final) {
    std::vector<int> n = Numbers(parameters);
    int first = std::max(n[0], 1);
    int second = n.size() > 1 ? std::max(n[1], 1) : 1;
    switch (final) {
      case 'H':
        Place(first - 1, second - 1);
        return;
      case 'G':
      case '`':
        Place(row_, first - 1);
        return;
      case 'C':
        Place(row_, std::min(column_ + first, columns_ - 1));
        return;
      case 'K':
        if (n[0] == 0) return Blank(row_ * columns_ + column_, (row_ + 1) * columns_);
        break;
      case 'J':
        if (n[0] == 0) return Blank(row_ * columns_ + column_, rows_ * columns_);
        break;
      case '@':
        for (int i = 0; i < first; ++i) Insert_Blank();
        return;
      case 'b':
        for (int i = 0; i < first; ++i) Print(last_);
        return;
      case 'm':
        for (int number : n) {
          if (number == 0 || number == 10) pc_font_ = false;
          if (number == 11) pc_font_ = true;
        }
        return;
      case 'x':  // cons25's own colours
        return;
      case 'h':
      case 'l':
        if (parameters == "4") {
          inserting_ = final == 'h';
          return;
        }
        if (parameters == "?7") {
          margins_ = final == 'h';
          return;
        }
        break;
      default:
        break;
    }
    Unknown("CSI " + std::string(parameters) + final);
  }

  void Control(unsigned char byte) {
    if (byte == '\r') {
      column_ = 0;
    } else if (byte == '\n') {
      Down();
    } else if (byte == '\b') {
      column_ = std::max(column_ - 1, 0);
    } else if (byte == '\f') {  // sun's clear
      Blank(0, rows_ * columns_);
      Place(0, 0);
    } else {
      Unknown("control " + std::to_string(byte));
    }
  }

  void Place(int row, int column) {
    row_ = std::clamp(row, 0, rows_ - 1);
    column_ = std::clamp(column, 0, columns_ - 1);
  }
  void Blank(int from, int end) { std::fill(cells_.begin() + from, cells_.begin() + end, U' '); }
  void Insert_Blank() {
    auto row = cells_.begin() + row_ * columns_;
    std::copy_backward(row + column_, row + columns_ - 1, row + columns_);
    row[column_] = U' ';
  }
  void Down() {
    if (row_ < rows_ - 1) {
      ++row_;
      return;
    }
    ++scrolls_;
    std::copy(cells_.begin() + columns_, cells_.end(), cells_.begin());
    Blank((rows_ - 1) * columns_, rows_ * columns_);
  }
  void Print(char32_t point) {
    if (inserting_) Insert_Blank();
    cells_[row_ * columns_ + column_] = point;
    last_ = point;
    if (column_ < columns_ - 1) {
      ++column_;
    } else if (margins_) {
      column_ = 0;
      Down();
    }
  }

  int rows_, columns_;
  bool latin1_;
  bool pc_font_ = false;
  std::vector<char32_t> cells_;
  int row_ = 0;
  int column_ = 0;
  bool inserting_ = false;
  bool margins_ = true;
  char32_t last_ = U' ';
  int scrolls_ = 0;
  std::vector<std::string> unknown_;
};

enum class Bottom_Right_Way : std::uint8_t { As_Entry, Insert_Mode, Left_Alone };

struct Wrap_Case {
  const char* Term;
  Bottom_Right_Way Way;
};

void PrintTo(const Wrap_Case& c, std::ostream* out) {
  const char* ways[] = {"as its entry says", "insert mode", "nothing to write it"};
  *out << c.Term << ", " << ways[static_cast<int>(c.Way)];
}

class Wrap_Model_Test : public ::testing::TestWithParam<Wrap_Case> {
 protected:
  void SetUp() override {
    std::string error;
    ASSERT_TRUE(pc::terminfo::Load_Type(GetParam().Term, error)) << error;
    codes = pc::Read_Renderer_Codes(pc::Colour_Depth::Eight);
    ASSERT_TRUE(codes.Wraps_At_Once);
    Bottom_Right_Way way = GetParam().Way;
    if (way != Bottom_Right_Way::As_Entry) codes.Insert_One.clear();
    if (way == Bottom_Right_Way::Insert_Mode) {
      codes.Insert_On = "\x1b[4h";
      codes.Insert_Off = "\x1b[4l";
    }
    memory->fill(pc::Cp437_Cell(0x20, 0x07));
  }

  bool Left_Alone() const { return GetParam().Way == Bottom_Right_Way::Left_Alone; }

  // Every cell shows text memory's character, but a bottom right cell that nothing can write
  // without scrolling, which keeps the blank of the cleared terminal.
  void Expect_Shows_Memory(const Wrapping_Terminal& terminal, int rows, int columns,
                           const std::string& when, int terminal_rows = 25) {
    EXPECT_EQ(terminal.Scrolls(), 0) << when;
    EXPECT_TRUE(terminal.Unknown_Codes().empty())
        << when << ": " << terminal.Unknown_Codes().front();
    int failures = 0;
    for (int row = 0; row < std::min(rows, 25) && failures < 5; ++row) {
      for (int column = 0; column < std::min(columns, 80) && failures < 5; ++column) {
        std::uint8_t ch = pc::Cell_Char_Cp437((*memory)[row * 80 + column].Ch);
        char32_t expected = ch == 0 ? U' ' : pc::Cp437_To_Unicode(ch);
        if (Left_Alone() && row == terminal_rows - 1 && column == columns - 1) expected = U' ';
        if (terminal.At(row, column) == expected) continue;
        ++failures;
        ADD_FAILURE() << when << ": row " << row << " column " << column << " shows U+" << std::hex
                      << static_cast<unsigned>(terminal.At(row, column)) << ", expected U+"
                      << static_cast<unsigned>(expected);
      }
    }
  }

  pc::Renderer_Codes codes;
  std::unique_ptr<pc::Text_Memory> memory = std::make_unique<pc::Text_Memory>();
};

// Runs and single cells, often on the last row and in the last column, in a few attributes
// that no terminal here shows as blanks.
struct Bottom_Changes {
  std::mt19937 Random;
  explicit Bottom_Changes(unsigned seed) : Random(seed) {}
  int Below(int limit) { return static_cast<int>(Random() % static_cast<unsigned>(limit)); }
  void Change(pc::Text_Memory& memory) {
    const std::uint8_t attributes[] = {0x07, 0x1F, 0x70, 0x4E, 0x0F};
    const std::uint8_t characters[] = {' ', 'A', 'x', 0xC4, 0xDB, 0xB0, 0x84, 0x00};
    pc::Cell cell = pc::Cp437_Cell(characters[Below(8)], attributes[Below(5)]);
    int row = Below(3) == 0 ? Below(25) : 24;
    int column = Below(2) == 0 ? Below(80) : 80 - 1 - Below(3);
    int length = Below(3) == 0 ? 1 + Below(120) : 1;
    for (int i = row * 80 + column; i < std::min(2000, row * 80 + column + length); ++i) {
      memory[i] = Below(4) == 0 ? pc::Cp437_Cell(characters[Below(8)], cell.Attr) : cell;
    }
  }
};

TEST_P(Wrap_Model_Test, TheScreenNeverScrollsAndShowsTextMemory) {
  struct Size {
    int Rows, Columns;
  };
  // The full screen, and a terminal of exactly 80 x 25 whose last row is the notice's.
  for (Size size : {Size{25, 80}, Size{24, 80}, Size{25, 60}}) {
    for (unsigned seed = 1; seed <= 6; ++seed) {
      std::string when = std::to_string(size.Rows) + "x" + std::to_string(size.Columns) +
                         ", seed " + std::to_string(seed);
      Bottom_Changes changes(seed);
      Wrapping_Terminal terminal(size.Rows, size.Columns);
      pc::Screen_Renderer renderer(codes);
      renderer.Cleared(size.Rows, size.Columns);
      memory->fill(pc::Cp437_Cell(0x20, 0x07));
      for (int step = 0; step < 40 && !HasFailure(); ++step) {
        for (int n = changes.Below(3); n >= 0; --n) changes.Change(*memory);
        terminal.Feed(renderer.Update(*memory, size.Rows, size.Columns));
        bool small = size.Rows < 25 || size.Columns < 80;
        // A small terminal's last row is the notice: its text memory rows are one fewer.
        Expect_Shows_Memory(terminal, small ? size.Rows - 1 : size.Rows, size.Columns,
                            when + ", step " + std::to_string(step), size.Rows);
        int row = changes.Below(std::min(size.Rows - 1, 25));
        int column = changes.Below(size.Columns);
        terminal.Feed(renderer.Cursor_Placement(row, column));
        ASSERT_EQ(terminal.Row() * 100 + terminal.Column(), row * 100 + column) << when;
      }
    }
  }
}

// The cell is written in the last column of the last row whatever is around it: a full
// screen of one character in one attribute (which repeats and erases would draw in few bytes).
TEST_P(Wrap_Model_Test, AFullScreenOfOneCharacterNeverScrolls) {
  for (std::uint8_t ch : {std::uint8_t{'#'}, std::uint8_t{0xB0}, std::uint8_t{' '}}) {
    Wrapping_Terminal terminal(25, 80);
    pc::Screen_Renderer renderer(codes);
    memory->fill(pc::Cp437_Cell(ch, 0x1F));
    terminal.Feed(renderer.Update(*memory, 25, 80));
    Expect_Shows_Memory(terminal, 25, 80, "character " + std::to_string(ch));
  }
}

const Wrap_Case Cases[] = {
    {"sun", Bottom_Right_Way::As_Entry},       {"ansi", Bottom_Right_Way::As_Entry},
    {"cons25", Bottom_Right_Way::As_Entry},    {"sun", Bottom_Right_Way::Insert_Mode},
    {"cons25", Bottom_Right_Way::Insert_Mode}, {"ansi", Bottom_Right_Way::Left_Alone},
};

std::string Case_Name(const ::testing::TestParamInfo<Wrap_Case>& info) {
  static const char* const suffixes[] = {"", "_insert_mode", "_left_alone"};
  return std::string(info.param.Term) + suffixes[static_cast<int>(info.param.Way)];
}

INSTANTIATE_TEST_SUITE_P(Terminals, Wrap_Model_Test, ::testing::ValuesIn(Cases), Case_Name);

// ansi's entry in a Latin-1 locale: its alternate set is the PC font, switched with SGR 11 and
// left with SGR 10, which its reset (SGR 0;10) leaves too. Letters show in Latin-1, lines in
// the PC font (double lines single, as the line drawing letters name them), the rest in ASCII;
// and nothing scrolls.
TEST(Wrap_Model_Latin1, AnsiDrawsLinesInThePcFontAndLettersInLatinOne) {
  constexpr const char* Latin1_Locale = "en_US.ISO-8859-1";
  locale_t latin1 = newlocale(LC_CTYPE_MASK, Latin1_Locale, locale_t{});
  if (latin1 == locale_t{}) GTEST_SKIP() << Latin1_Locale << " is not installed";
  freelocale(latin1);
  std::string error;
  ASSERT_TRUE(pc::terminfo::Load_Type("ansi", error)) << error;
  pc::Display_Profile profile;
  profile.Depth = pc::Colour_Depth::Eight;
  pc::Renderer_Codes codes = pc::Read_Renderer_Codes(profile, Latin1_Locale);
  ASSERT_TRUE(codes.Alternate_By_Sgr);
  // The characters the PC font shows them as: lines by their shape, shades as the medium one,
  // bullets as the square that ansi's entry names for them.
  const char32_t drawn[][2] = {
      {U'┌', U'┌'}, {U'╔', U'┌'}, {U'╒', U'┌'}, {U'╓', U'┌'}, {U'┐', U'┐'}, {U'╗', U'┐'},
      {U'╕', U'┐'}, {U'╖', U'┐'}, {U'└', U'└'}, {U'╚', U'└'}, {U'╘', U'└'}, {U'╙', U'└'},
      {U'┘', U'┘'}, {U'╝', U'┘'}, {U'╛', U'┘'}, {U'╜', U'┘'}, {U'─', U'─'}, {U'═', U'─'},
      {U'│', U'│'}, {U'║', U'│'}, {U'├', U'├'}, {U'╠', U'├'}, {U'╞', U'├'}, {U'╟', U'├'},
      {U'┤', U'┤'}, {U'╣', U'┤'}, {U'╡', U'┤'}, {U'╢', U'┤'}, {U'┴', U'┴'}, {U'╩', U'┴'},
      {U'╧', U'┴'}, {U'╨', U'┴'}, {U'┬', U'┬'}, {U'╦', U'┬'}, {U'╤', U'┬'}, {U'╥', U'┬'},
      {U'┼', U'┼'}, {U'╬', U'┼'}, {U'╪', U'┼'}, {U'╫', U'┼'}, {U'░', U'▒'}, {U'▒', U'▒'},
      {U'▓', U'▒'}, {U'█', U'█'}, {U'π', U'π'}, {U'≤', U'≤'}, {U'≥', U'≥'}, {U'•', U'■'},
      {U'∙', U'■'},
  };

  auto expected_at = [&](std::uint8_t ch, char32_t shown) {
    char32_t point = pc::Cp437_To_Unicode(ch);
    if (ch == 0) return U' ';
    if ((point >= 0x20 && point < 0x7F) || (point >= 0xA0 && point <= 0xFF)) return point;
    for (const auto& pair : drawn) {
      if (pair[0] == point) return pair[1];
    }
    // Any printable ASCII character may stand in for the rest.
    return shown > 0x20 && shown < 0x7F ? shown : char32_t{0xFFFD};
  };
  auto memory = std::make_unique<pc::Text_Memory>();
  memory->fill(pc::Cp437_Cell(0x20, 0x07));
  Wrapping_Terminal terminal(25, 80, Wrapping_Terminal::Character_Set::Latin1);
  pc::Screen_Renderer renderer(codes);
  Bottom_Changes changes(11);
  for (int step = 0; step < 30 && !::testing::Test::HasFailure(); ++step) {
    if (step == 0) {
      // Every character, in attributes that change every few cells; then lines whose attribute
      // changes at every cell, bold and not, so that resets come between line characters.
      for (int i = 0; i < 2000; ++i) {
        const std::uint8_t attributes[] = {0x07, 0x1F, 0x4E, 0x70};
        const std::uint8_t lines[] = {0xC4, 0xCD, 0xB3, 0xDB};
        (*memory)[i] =
            i < 1280 ? pc::Cp437_Cell(static_cast<std::uint8_t>(i % 256), attributes[(i / 5) % 4])
                     : pc::Cp437_Cell(lines[(i / 3) % 4], attributes[(i % 2) * 2 + 1]);
      }
    } else {
      changes.Change(*memory);
    }
    terminal.Feed(renderer.Update(*memory, 25, 80));
    EXPECT_EQ(terminal.Scrolls(), 0) << "step " << step;
    ASSERT_TRUE(terminal.Unknown_Codes().empty())
        << "step " << step << ": " << terminal.Unknown_Codes().front();
    for (int i = 0; i < 2000; ++i) {
      std::uint8_t ch = pc::Cell_Char_Cp437((*memory)[i].Ch);
      char32_t shown = terminal.At(i / 80, i % 80);
      ASSERT_EQ(shown, expected_at(ch, shown)) << "step " << step << ", row " << i / 80
                                               << " column " << i % 80 << ", character " << int{ch};
    }
  }
}

}  // namespace
