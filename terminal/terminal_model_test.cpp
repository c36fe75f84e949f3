// The renderer's bytes, for real terminfo entries, fed to a terminal emulator (libvterm): after
// every update the emulated terminal must show text memory cell for cell, in the colours and
// attributes that the PC attribute stands for, whatever the renderer saved on the way
// (attributes kept between updates, repeats, erases, the wrap at the right edge, skipped cells).

#include <gtest/gtest.h>
#include <locale.h>
#include <vterm.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <ostream>
#include <random>
#include <string>
#include <vector>

#include <tabrino/cp437.h>

#include "terminal/terminal_caps.h"
#include "terminal/terminal_codes.h"
#include "terminal/terminal_renderer.h"
#include "terminal/terminal_terminfo.h"

using namespace tabrino;

namespace {

using pc::Colour_Depth;
using pc::Terminal_Attributes;

struct Terminal_Type {
  const char* Name;
  Colour_Depth Depth;
};

void PrintTo(const Terminal_Type& type, std::ostream* out) {
  *out << type.Name;
}

const Terminal_Type Types[] = {
    {"xterm-256color", Colour_Depth::Sixteen},
    {"tmux-256color", Colour_Depth::Sixteen},
    {"linux", Colour_Depth::Eight},
    {"xterm-mono", Colour_Depth::None},
    // Their entries pad nearly every code with delays ("$<5>"), which must never reach the screen.
    {"vt100", Colour_Depth::None},
    {"vt102", Colour_Depth::None},
    // It wraps at once at the right edge, so the bottom right cell is pushed into place with an
    // inserted character. (sun's and cons25's entries need what this libvterm lacks: sun has no
    // bold, cons25 its own code for the default colours.)
    {"ansi", Colour_Depth::Eight},
};

// REP (ESC [ n b) by its definition: the preceding character n times more. This libvterm leaves
// its cursor wrongly after a repeat that ends one column short of the right edge (the next
// character goes to the next row), which xterm does not, so repeats are spelt out before the
// emulator sees them. A repeat of anything but printable ASCII fails the test: terminals inside
// terminals (tmux, GNU screen) that claim REP garble those.
std::string Expand_Repeats(const std::string& bytes) {
  std::string out;
  std::string last;
  for (std::size_t i = 0; i < bytes.size();) {
    unsigned char ch = static_cast<unsigned char>(bytes[i]);
    if (ch == 0x1B && i + 1 < bytes.size() && bytes[i + 1] == '[') {
      std::size_t end = i + 2;
      while (end < bytes.size() && (bytes[end] < 0x40 || bytes[end] > 0x7E)) ++end;
      if (end < bytes.size() && bytes[end] == 'b') {
        int count = std::atoi(bytes.substr(i + 2, end - i - 2).c_str());
        EXPECT_TRUE(last.size() == 1 && last[0] >= 0x20 && last[0] < 0x7F)
            << "a repeat of \"" << last << "\"";
        for (int n = 0; n < std::max(count, 1); ++n) out += last;
      } else {
        out += bytes.substr(i, end + 1 - i);
      }
      i = end + 1;
    } else if (ch >= 0x20 && ch != 0x7F) {
      std::size_t end = i + 1;
      while (end < bytes.size() && (static_cast<unsigned char>(bytes[end]) & 0xC0) == 0x80) ++end;
      last = bytes.substr(i, end - i);
      out += last;
      i = end;
    } else {
      out += bytes[i++];
    }
  }
  return out;
}

// An emulated terminal of the given size.
class Model {
 public:
  Model(int rows, int columns) : rows_(rows), columns_(columns), vt_(vterm_new(rows, columns)) {
    vterm_set_utf8(vt_, 1);
    screen_ = vterm_obtain_screen(vt_);
    vterm_screen_reset(screen_, 1);
  }
  ~Model() { vterm_free(vt_); }
  Model(const Model&) = delete;
  Model& operator=(const Model&) = delete;

  void Feed(const std::string& bytes) {
    EXPECT_EQ(bytes.find("$<"), std::string::npos) << "padding sent as text";
    std::string expanded = Expand_Repeats(bytes);
    vterm_input_write(vt_, expanded.data(), expanded.size());
  }
  VTermScreenCell Cell(int row, int column) const {
    VTermScreenCell cell{};
    vterm_screen_get_cell(screen_, VTermPos{row, column}, &cell);
    return cell;
  }
  VTermPos Cursor() const {
    VTermPos position{};
    vterm_state_get_cursorpos(vterm_obtain_state(vt_), &position);
    return position;
  }
  int Rows() const { return rows_; }
  int Columns() const { return columns_; }

 private:
  int rows_;
  int columns_;
  VTerm* vt_;
  VTermScreen* screen_;
};

int Colour_Of(const VTermColor& colour, bool foreground) {
  bool is_default =
      foreground ? VTERM_COLOR_IS_DEFAULT_FG(&colour) : VTERM_COLOR_IS_DEFAULT_BG(&colour);
  if (is_default) return pc::Default_Colour;
  return VTERM_COLOR_IS_INDEXED(&colour) ? colour.indexed.idx : 1000;
}

// What a terminal shows in a cell, reduced to what the eye tells apart: a blank shows only its
// colour (which bold may brighten in reverse video), an underline and a blink. (This libvterm
// keeps no concealed flag in its cells, so concealment is left out.)
std::string Appearance(char32_t ch, const Terminal_Attributes& look) {
  if (ch == U' ' || ch == 0) {
    int colour = look.Reverse ? look.Foreground : look.Background;
    return "blank colour " + std::to_string(colour) + (look.Reverse ? " (reverse)" : "") +
           (look.Reverse && look.Bold ? " bold" : "") + (look.Underline ? " underlined" : "") +
           (look.Blink ? " blinking" : "");
  }
  std::string text = "U+" + std::to_string(static_cast<unsigned>(ch)) + " fg " +
                     std::to_string(look.Foreground) + " bg " + std::to_string(look.Background);
  if (look.Bold) text += " bold";
  if (look.Underline) text += " underline";
  if (look.Reverse) text += " reverse";
  if (look.Blink) text += " blink";
  return text;
}

std::string Shown_At(const Model& model, int row, int column) {
  VTermScreenCell cell = model.Cell(row, column);
  Terminal_Attributes look;
  look.Foreground = Colour_Of(cell.fg, true);
  look.Background = Colour_Of(cell.bg, false);
  look.Bold = cell.attrs.bold != 0;
  look.Underline = cell.attrs.underline != 0;
  look.Reverse = cell.attrs.reverse != 0;
  look.Blink = cell.attrs.blink != 0;
  return Appearance(cell.chars[0], look);
}

class Terminal_Model_Test : public ::testing::TestWithParam<Terminal_Type> {
 protected:
  void SetUp() override {
    std::string error;
    ASSERT_TRUE(pc::terminfo::Load_Type(GetParam().Name, error)) << error;
    codes = pc::Read_Renderer_Codes(GetParam().Depth);
    has_blink = !pc::terminfo::String("blink").empty();
    has_invisible = !pc::terminfo::String("invis").empty();
    memory->fill(pc::Cp437_Cell(0x20, 0x07));
  }

  // What text memory's cell should look like on this terminal.
  std::string Expected(pc::Cell cell) const {
    return Expected(cell, pc::Cp437_To_Unicode(pc::Cell_Char_Cp437(cell.Ch)));
  }
  // The same for a terminal that shows the cell's character as `ch`.
  std::string Expected(pc::Cell cell, char32_t ch) const {
    Terminal_Attributes look = pc::Map_Attribute(cell.Attr, GetParam().Depth);
    look.Blink = look.Blink && has_blink;
    if (look.Invisible && !has_invisible) {
      look.Invisible = false;
      ch = U' ';
    }
    return Appearance(ch, look);
  }

  void Expect_Shows_Memory(const Model& model, const std::string& when) const {
    int failures = 0;
    for (int row = 0; row < 25 && failures < 5; ++row) {
      for (int column = 0; column < 80 && failures < 5; ++column) {
        std::string expected = Expected((*memory)[row * 80 + column]);
        std::string shown = Shown_At(model, row, column);
        if (expected == shown) continue;
        ++failures;
        ADD_FAILURE() << GetParam().Name << ", " << when << ": row " << row << " column " << column
                      << " shows " << shown << ", expected " << expected;
      }
    }
  }

  void Update(pc::Screen_Renderer& renderer, Model& model) {
    model.Feed(renderer.Update(*memory, model.Rows(), model.Columns()));
  }

  pc::Renderer_Codes codes;
  bool has_blink = false;
  bool has_invisible = false;
  std::unique_ptr<pc::Text_Memory> memory = std::make_unique<pc::Text_Memory>();
};

// Characters that matter to the renderer: blanks, NUL, one-byte and three-byte UTF-8.
const std::uint8_t Characters[] = {0x20, 0x20, 0x20, 0x00, 'A', 'z', '7', 0xB0, 0xB0, 0xDB, 0xC4};

struct Screen_Maker {
  std::mt19937 Random;
  std::vector<std::uint8_t> Attributes;

  explicit Screen_Maker(unsigned seed) : Random(seed) {
    // A few attributes, as a real screen has, and now and then any other.
    Attributes = {0x07, 0x0F, 0x1F, 0x1A, 0x10, 0x70, 0x4F, 0x00, 0x01, 0x87};
  }
  int Below(int limit) { return static_cast<int>(Random() % static_cast<unsigned>(limit)); }
  std::uint8_t Attribute() {
    if (Below(8) == 0) return static_cast<std::uint8_t>(Below(256));
    return Attributes[Below(static_cast<int>(Attributes.size()))];
  }
  std::uint8_t Character() {
    if (Below(10) == 0) return static_cast<std::uint8_t>(Below(256));
    return Characters[Below(static_cast<int>(std::size(Characters)))];
  }
  // Rectangles, runs and single cells over what is there, as screens change.
  void Change(pc::Text_Memory& memory) {
    int kind = Below(5);
    int row = Below(25);
    int column = Below(80);
    pc::Cell cell = pc::Cp437_Cell(Character(), Attribute());
    if (kind == 0) {  // a filled rectangle
      int height = 1 + Below(25 - row);
      int width = 1 + Below(80 - column);
      for (int r = row; r < row + height; ++r) {
        for (int c = column; c < column + width; ++c) memory[r * 80 + c] = cell;
      }
    } else if (kind == 1) {  // a run of one cell, wrapping into the next rows
      int length = 1 + Below(200);
      for (int i = row * 80 + column; i < std::min(2000, row * 80 + column + length); ++i) {
        memory[i] = cell;
      }
    } else if (kind == 2) {  // a text of mixed characters in one attribute
      int length = 1 + Below(30);
      for (int i = row * 80 + column; i < std::min(2000, row * 80 + column + length); ++i) {
        memory[i] = pc::Cp437_Cell(Character(), cell.Attr);
      }
    } else if (kind == 3) {  // attributes only, as a shadow paints them
      int length = 1 + Below(40);
      for (int i = row * 80 + column; i < std::min(2000, row * 80 + column + length); ++i) {
        memory[i].Attr = cell.Attr;
      }
    } else {  // one cell
      memory[row * 80 + column] = cell;
    }
  }
};

TEST_P(Terminal_Model_Test, RandomScreensAndChangesShowAsInTextMemory) {
  for (unsigned seed = 1; seed <= 12; ++seed) {
    Screen_Maker maker(seed);
    Model model(25, 80);
    pc::Screen_Renderer renderer(codes);
    memory->fill(pc::Cp437_Cell(0x20, 0x07));
    // Half of the runs start on a terminal cleared the way the program clears it, the others
    // on one whose state is unknown.
    if (seed % 2 == 0) {
      model.Feed(pc::terminfo::String("sgr0") + pc::terminfo::String("clear"));
      renderer.Cleared(25, 80);
    }
    for (int i = 0; i < 2000; ++i) maker.Change(*memory);
    Update(renderer, model);
    Expect_Shows_Memory(model, "seed " + std::to_string(seed) + ", first screen");
    for (int step = 0; step < 60 && !HasFailure(); ++step) {
      for (int changes = maker.Below(4); changes >= 0; --changes) maker.Change(*memory);
      Update(renderer, model);
      Expect_Shows_Memory(model, "seed " + std::to_string(seed) + ", step " + std::to_string(step));
      // The cursor as the program places it between updates.
      int row = maker.Below(25);
      int column = maker.Below(80);
      model.Feed(renderer.Cursor_Placement(row, column));
      VTermPos cursor = model.Cursor();
      ASSERT_EQ(cursor.row * 100 + cursor.col, row * 100 + column) << "seed " << seed;
    }
  }
}

TEST_P(Terminal_Model_Test, ClearedAndMostlyBlankScreensShowAsInTextMemory) {
  // The screens that erases draw: all blank, blank below a line, "Bye!" on a cleared screen,
  // and a blank screen in a colour.
  Model model(25, 80);
  pc::Screen_Renderer renderer(codes);
  Screen_Maker maker(99);
  for (int i = 0; i < 2000; ++i) maker.Change(*memory);
  Update(renderer, model);
  for (std::uint8_t attribute :
       {std::uint8_t{0x07}, std::uint8_t{0x1F}, std::uint8_t{0x70}, std::uint8_t{0x00}}) {
    memory->fill(pc::Cp437_Cell(0x20, attribute));
    Update(renderer, model);
    Expect_Shows_Memory(model, "all blank");
    for (int i = 0; i < 300; ++i) maker.Change(*memory);
    Update(renderer, model);
    for (int i = 12 * 80; i < 2000; ++i) (*memory)[i] = pc::Cp437_Cell(0x20, attribute);
    Update(renderer, model);
    Expect_Shows_Memory(model, "blank below row 12");
  }
  memory->fill(pc::Cp437_Cell(0x20, 0x07));
  for (int i = 0; i < 4; ++i)
    (*memory)[11 * 80 + 37 + i] = pc::Cp437_Cell(static_cast<std::uint8_t>("Bye!"[i]), 0x0F);
  Update(renderer, model);
  Expect_Shows_Memory(model, "Bye!");
}

TEST_P(Terminal_Model_Test, TheExitLookShowsTheClearedScreenInTheTerminalsOwnColours) {
  Model model(25, 80);
  pc::Screen_Renderer renderer(codes);
  Screen_Maker maker(7);
  for (int i = 0; i < 2000; ++i) maker.Change(*memory);
  Update(renderer, model);
  memory->fill(pc::Cp437_Cell(0x20, 0x07));
  for (int i = 0; i < 4; ++i)
    (*memory)[11 * 80 + 37 + i] = pc::Cp437_Cell(static_cast<std::uint8_t>("Bye!"[i]), 0x0F);
  renderer.Change_Look(0x07, Terminal_Attributes{});
  std::string out = renderer.Update(*memory, 25, 80);
  model.Feed(out);
  EXPECT_LE(out.size(), 300u);
  for (int row = 0; row < 25; ++row) {
    for (int column = 0; column < 80; ++column) {
      std::string expected = row == 11 && column >= 37 && column < 41
                                 ? Expected((*memory)[row * 80 + column])
                                 : Appearance(U' ', Terminal_Attributes{});
      ASSERT_EQ(Shown_At(model, row, column), expected) << "row " << row << " column " << column;
    }
  }
}

TEST_P(Terminal_Model_Test, ASmallTerminalShowsWhatFitsAndTheNoticeInReverseVideo) {
  Screen_Maker maker(5);
  for (int i = 0; i < 2000; ++i) maker.Change(*memory);
  struct Size {
    int Rows, Columns;
  };
  for (Size size : {Size{12, 40}, Size{25, 60}, Size{20, 80}, Size{30, 50}}) {
    Model model(size.Rows, size.Columns);
    pc::Screen_Renderer renderer(codes);
    for (int step = 0; step < 20; ++step) {
      maker.Change(*memory);
      Update(renderer, model);
    }
    std::string notice = pc::Screen_Renderer::Too_Small_Notice(size.Rows, size.Columns);
    ASSERT_LE(static_cast<int>(notice.size()), size.Columns);
    Terminal_Attributes reverse;
    reverse.Reverse = true;
    for (int column = 0; column < size.Columns; ++column) {
      char ch = column < static_cast<int>(notice.size()) ? notice[column] : ' ';
      ASSERT_EQ(Shown_At(model, size.Rows - 1, column),
                Appearance(static_cast<char32_t>(ch), reverse))
          << size.Rows << "x" << size.Columns << " column " << column;
    }
    for (int row = 0; row < std::min(size.Rows - 1, 25); ++row) {
      for (int column = 0; column < size.Columns; ++column) {
        ASSERT_EQ(Shown_At(model, row, column), Expected((*memory)[row * 80 + column]))
            << size.Rows << "x" << size.Columns << " row " << row << " column " << column;
      }
    }
  }
}

TEST_P(Terminal_Model_Test, RandomSizesForgettingAndClearingShowWhatFits) {
  for (unsigned seed = 1; seed <= 10; ++seed) {
    Screen_Maker maker(seed);
    int rows = 5 + maker.Below(40);
    int columns = 20 + maker.Below(110);
    Model model(rows, columns);
    pc::Screen_Renderer renderer(codes);
    for (int i = 0; i < 500; ++i) maker.Change(*memory);
    int shown_rows = rows < 25 || columns < 80 ? std::min(rows - 1, 25) : 25;
    for (int step = 0; step < 30 && !HasFailure(); ++step) {
      for (int changes = maker.Below(4); changes >= 0; --changes) maker.Change(*memory);
      if (maker.Below(10) == 0) renderer.Forget();
      if (maker.Below(15) == 0) {
        model.Feed(pc::terminfo::String("sgr0") + pc::terminfo::String("clear"));
        renderer.Cleared(rows, columns);
      }
      Update(renderer, model);
      for (int row = 0; row < shown_rows; ++row) {
        for (int column = 0; column < std::min(columns, 80); ++column) {
          ASSERT_EQ(Shown_At(model, row, column), Expected((*memory)[row * 80 + column]))
              << rows << "x" << columns << ", seed " << seed << ", step " << step << ", row " << row
              << " column " << column;
        }
      }
    }
  }
}

// A terminal set to Latin-1: each byte from A0h is its Latin-1 character, each from 80h to 9Fh
// a C1 control, as ESC and the byte 40h lower. (This libvterm reads ISO 8859 only as ASCII, so
// the bytes go to it in UTF-8, which shows the same.)
std::string Latin1_As_Terminal_Reads(const std::string& bytes) {
  std::string out;
  for (char byte : bytes) {
    auto code = static_cast<unsigned char>(byte);
    if (code >= 0xA0) {
      pc::Append_Utf8(out, code);
    } else if (code >= 0x80) {
      out += '\x1b';
      out += static_cast<char>(code - 0x40);
    } else {
      out += byte;
    }
  }
  return out;
}

// What the line drawing set of VT100 (and of xterm) shows for code page 437's lines and
// shades, double lines drawn single, and for the signs it has that Latin-1 lacks (this libvterm
// draws less-or-equal and greater-or-equal slanted).
const char* const Drawn_By_Line_Set[][2] = {
    {"┌", "┌"}, {"╔", "┌"}, {"╒", "┌"}, {"╓", "┌"}, {"┐", "┐"}, {"╗", "┐"}, {"╕", "┐"},
    {"╖", "┐"}, {"└", "└"}, {"╚", "└"}, {"╘", "└"}, {"╙", "└"}, {"┘", "┘"}, {"╝", "┘"},
    {"╛", "┘"}, {"╜", "┘"}, {"─", "─"}, {"═", "─"}, {"│", "│"}, {"║", "│"}, {"├", "├"},
    {"╠", "├"}, {"╞", "├"}, {"╟", "├"}, {"┤", "┤"}, {"╣", "┤"}, {"╡", "┤"}, {"╢", "┤"},
    {"┴", "┴"}, {"╩", "┴"}, {"╧", "┴"}, {"╨", "┴"}, {"┬", "┬"}, {"╦", "┬"}, {"╤", "┬"},
    {"╥", "┬"}, {"┼", "┼"}, {"╬", "┼"}, {"╪", "┼"}, {"╫", "┼"}, {"░", "▒"}, {"▒", "▒"},
    {"▓", "▒"}, {"π", "π"}, {"≤", "⩽"}, {"≥", "⩾"}, {"♦", "◆"}, {"•", "·"}, {"∙", "·"},
};

// The character a Latin-1 terminal shows for a code page 437 character; 0 where any printable
// ASCII character may stand in.
char32_t Latin1_Shows(std::uint8_t ch) {
  char32_t point = pc::Cp437_To_Unicode(ch);
  if (ch == 0) return U' ';
  if ((point >= 0x20 && point < 0x7F) || (point >= 0xA0 && point <= 0xFF)) return point;
  for (const auto& drawn : Drawn_By_Line_Set) {
    std::size_t at = 0;
    char32_t from = 0;
    char32_t to = 0;
    pc::Next_Utf8(drawn[0], at, from);
    at = 0;
    pc::Next_Utf8(drawn[1], at, to);
    if (from == point) return to;
  }
  return 0;
}

class Latin1_Model_Test : public Terminal_Model_Test {
 protected:
  void SetUp() override {
    Terminal_Model_Test::SetUp();
    locale_t latin1 = newlocale(LC_CTYPE_MASK, Latin1_Locale, locale_t{});
    if (latin1 == locale_t{}) GTEST_SKIP() << Latin1_Locale << " is not installed";
    freelocale(latin1);
    pc::Display_Profile profile;
    profile.Depth = GetParam().Depth;
    codes = pc::Read_Renderer_Codes(profile, Latin1_Locale);
  }

  void Feed(Model& model, const std::string& bytes) {
    for (char byte : bytes) {
      auto code = static_cast<unsigned char>(byte);
      ASSERT_FALSE(code >= 0x80 && code < 0xA0) << "a C1 control " << int{code} << " sent";
    }
    model.Feed(Latin1_As_Terminal_Reads(bytes));
  }

  // Cell for cell as text memory in Latin-1, with its colours and attributes.
  void Expect_Shows_Memory_In_Latin1(const Model& model, const std::string& when) {
    int failures = 0;
    for (int row = 0; row < 25 && failures < 5; ++row) {
      for (int column = 0; column < 80 && failures < 5; ++column) {
        pc::Cell cell = (*memory)[row * 80 + column];
        char32_t wanted = Latin1_Shows(pc::Cell_Char_Cp437(cell.Ch));
        char32_t shown = model.Cell(row, column).chars[0];
        bool stand_in = wanted == 0 && shown > 0x20 && shown < 0x7F;
        std::string expected = Expected(cell, stand_in ? shown : wanted);
        if (Shown_At(model, row, column) == expected) continue;
        ++failures;
        ADD_FAILURE() << GetParam().Name << ", " << when << ": row " << row << " column " << column
                      << " shows " << Shown_At(model, row, column) << ", expected " << expected
                      << " for character " << int{pc::Cell_Char_Cp437(cell.Ch)};
      }
    }
  }

  static constexpr const char* Latin1_Locale = "en_US.ISO-8859-1";
};

TEST_P(Latin1_Model_Test, EveryCharacterShowsInLatinOneAndLinesInTheLineSet) {
  Model model(25, 80);
  pc::Screen_Renderer renderer(codes);
  // The whole character set in three attributes, then screens of lines, letters and shades.
  for (int ch = 0; ch < 256; ++ch) {
    std::uint8_t attributes[] = {0x07, 0x1F, 0x70};
    (*memory)[ch] = pc::Cp437_Cell(static_cast<std::uint8_t>(ch), attributes[(ch / 7) % 3]);
  }
  Feed(model, renderer.Update(*memory, 25, 80));
  Expect_Shows_Memory_In_Latin1(model, "every character");
  Screen_Maker maker(3);
  for (int step = 0; step < 40 && !HasFailure(); ++step) {
    for (int changes = maker.Below(4); changes >= 0; --changes) maker.Change(*memory);
    std::string out = renderer.Update(*memory, 25, 80);
    Feed(model, out);
    Expect_Shows_Memory_In_Latin1(model, "step " + std::to_string(step));
    // Between updates the terminal is in its normal set: what writes next writes letters.
    std::size_t on = out.rfind(codes.Alternate_On);
    if (on != std::string::npos) {
      EXPECT_NE(out.find(codes.Alternate_Off, on + codes.Alternate_On.size()), std::string::npos)
          << "step " << step << " ends in the line drawing set";
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Terminals, Latin1_Model_Test,
                         ::testing::Values(Terminal_Type{"xterm-256color", Colour_Depth::Sixteen},
                                           Terminal_Type{"vt100", Colour_Depth::None}),
                         [](const auto& type) {
                           std::string name = type.param.Name;
                           for (char& ch : name) {
                             if (ch == '-') ch = '_';
                           }
                           return name;
                         });

INSTANTIATE_TEST_SUITE_P(Terminals, Terminal_Model_Test, ::testing::ValuesIn(Types),
                         [](const auto& type) {
                           std::string name = type.param.Name;
                           for (char& ch : name) {
                             if (ch == '-') ch = '_';
                           }
                           return name;
                         });

}  // namespace
