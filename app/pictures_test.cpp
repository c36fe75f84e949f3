#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include <tabrino/app/pictures.h>
#include <tabrino/console.h>
#include <tabrino/cp437.h>
#include <tabrino/screen.h>
#include <tabrino/virtual_machine.h>

using namespace tabrino;

namespace {

// What no picture writes, to tell written cells from untouched ones.
constexpr pc::Cell Sentinel{0x01, 0xCC};

constexpr std::uint8_t Pattern = 0xB0;
constexpr std::uint8_t Block = 0xDB;
constexpr std::uint8_t Pattern_Attribute = 0x0F;
constexpr std::uint8_t Shadow_Attribute = 0x07;

std::string Describe(pc::Cell cell) {
  std::ostringstream text;
  text << std::hex << "{ch " << static_cast<unsigned>(pc::Cell_Char_Cp437(cell.Ch)) << ", attr "
       << static_cast<unsigned>(cell.Attr) << "}";
  return text.str();
}

// ---------------------------------------------------------------------------------------------
// The decoder on its own, into a text memory of its own.

// A code page 437 byte in an attribute.
struct Byte_Cell {
  std::uint8_t Ch;
  std::uint8_t Attr;
};

struct Written {
  std::size_t First;
  std::size_t Count;
  Byte_Cell Cell;
};

struct Decoding_Case {
  const char* Name;
  std::vector<std::uint8_t> Image;
  std::vector<Written> Expected;  // every other cell keeps the sentinel
};

class Unpack_Screen_Test : public ::testing::Test {
 protected:
  // On the heap, so that a write past the end is caught by the address sanitizer.
  std::unique_ptr<pc::Text_Memory> memory = Filled_Memory();
  std::unique_ptr<pc::Text_Memory> expected_memory = Filled_Memory();

  static std::unique_ptr<pc::Text_Memory> Filled_Memory() {
    auto memory = std::make_unique<pc::Text_Memory>();
    memory->fill(Sentinel);
    return memory;
  }

  void Reset() {
    memory = Filled_Memory();
    expected_memory = Filled_Memory();
  }

  void Unpack(const std::vector<std::uint8_t>& image) {
    Unpack_Screen(image, *memory, static_cast<std::uint16_t>(image.size()));
  }

  void Expect_Written(const std::vector<Written>& written) {
    for (const Written& run : written) {
      for (std::size_t index = run.First; index < run.First + run.Count; ++index) {
        (*expected_memory)[index] = pc::Cp437_Cell(run.Cell.Ch, run.Cell.Attr);
      }
    }
    for (std::size_t index = 0; index < memory->size(); ++index) {
      if ((*memory)[index] != (*expected_memory)[index]) {
        ADD_FAILURE() << "cell " << index << ": " << Describe((*memory)[index]) << ", want "
                      << Describe((*expected_memory)[index]);
        return;
      }
    }
  }
};

TEST_F(Unpack_Screen_Test, EachCodeWritesAndColoursCellsAsCoded) {
  const std::vector<Decoding_Case> cases = {
      {"plain character, attribute starts black on black", {'A'}, {{0, 1, {'A', 0x00}}}},
      {"run of one blank", {25, 0}, {{0, 1, {' ', 0x00}}}},
      {"run of 256 blanks", {25, 255}, {{0, 256, {' ', 0x00}}}},
      {"run of one character", {26, 0, 'x'}, {{0, 1, {'x', 0x00}}}},
      {"run of 256 characters", {26, 255, 0xB0}, {{0, 256, {0xB0, 0x00}}}},
      {"a run writes characters below 28",
       {26, 1, 0, 26, 2, 24},
       {{0, 2, {0, 0}}, {2, 3, {24, 0}}}},
      {"foreground", {0x0E, 'a'}, {{0, 1, {'a', 0x0E}}}},
      {"background keeps the foreground", {0x0E, 0x11, 'a'}, {{0, 1, {'a', 0x1E}}}},
      {"foreground keeps the background", {0x13, 0x0E, 'a'}, {{0, 1, {'a', 0x3E}}}},
      {"highest background", {0x17, 'a'}, {{0, 1, {'a', 0x70}}}},
      {"blink toggles on", {27, 'a'}, {{0, 1, {'a', 0x80}}}},
      {"blink toggles off again", {27, 27, 'a'}, {{0, 1, {'a', 0x00}}}},
      {"foreground clears blink", {0x14, 27, 0x0F, 'a'}, {{0, 1, {'a', 0x4F}}}},
      {"background keeps blink", {27, 0x12, 'a'}, {{0, 1, {'a', 0xA0}}}},
      {"attribute holds over cells and runs",
       {0x0F, 0x17, 'a', 25, 1, 26, 0, 'b'},
       {{0, 1, {'a', 0x7F}}, {1, 2, {' ', 0x7F}}, {3, 1, {'b', 0x7F}}}},
      {"line end moves to the next row", {'a', 24, 'b'}, {{0, 1, {'a', 0}}, {80, 1, {'b', 0}}}},
      {"two line ends", {24, 24, 'c'}, {{160, 1, {'c', 0}}}},
      // Cells run on past column 80; a line end then goes back to the row below the line
      // start, not below the write position.
      {"line end after a wrapped run", {25, 99, 24, 'b'}, {{0, 100, {' ', 0}}, {80, 1, {'b', 0}}}},
  };
  for (const Decoding_Case& c : cases) {
    SCOPED_TRACE(c.Name);
    Reset();
    Unpack(c.Image);
    Expect_Written(c.Expected);
  }
}

TEST_F(Unpack_Screen_Test, CodesFrom28UpAreCellsOfThatCharacter) {
  std::vector<std::uint8_t> image;
  std::vector<Written> expected;
  for (unsigned code = 28; code <= 255; ++code) {
    image.push_back(static_cast<std::uint8_t>(code));
    expected.push_back({code - 28, 1, {static_cast<std::uint8_t>(code), 0x00}});
  }
  Unpack(image);
  Expect_Written(expected);
}

TEST_F(Unpack_Screen_Test, ReadsExactlyTheGivenLength) {
  const std::vector<std::uint8_t> image = {'a', 'b', 'c'};
  Unpack_Screen(image, *memory, 2);
  Expect_Written({{0, 1, {'a', 0}}, {1, 1, {'b', 0}}});

  Reset();
  Unpack_Screen(image, *memory, 0);
  Expect_Written({});
}

TEST_F(Unpack_Screen_Test, LengthBeyondTheImageStopsAtItsEnd) {
  const std::vector<std::uint8_t> bytes = {'a', 'b', 'c'};
  Unpack_Screen(std::span(bytes).first(1), *memory, 3);
  Expect_Written({{0, 1, {'a', 0}}});
}

TEST_F(Unpack_Screen_Test, TruncatedOperandEndsTheImage) {
  for (const std::vector<std::uint8_t>& image :
       std::vector<std::vector<std::uint8_t>>{{'a', 25}, {'a', 26}, {'a', 26, 5}}) {
    SCOPED_TRACE(::testing::PrintToString(image));
    Reset();
    Unpack(image);
    Expect_Written({{0, 1, {'a', 0}}});
  }
}

TEST_F(Unpack_Screen_Test, NothingIsWrittenPastTheEndOfTextMemory) {
  // The last line start inside memory has 64 cells left; the run of 256 is cut there.
  constexpr std::size_t Line_Ends = pc::Segment_Cells / pc::Columns;
  constexpr std::size_t Last_Line_Start = Line_Ends * pc::Columns;
  std::vector<std::uint8_t> image(Line_Ends, 24);
  image.insert(image.end(), {25, 255, 24, 26, 255, 'x', 'y'});
  for (int line = 0; line < 1000; ++line) image.insert(image.end(), {24, 26, 255, 'z'});
  Unpack(image);
  Expect_Written({{Last_Line_Start, pc::Segment_Cells - Last_Line_Start, {' ', 0}}});
}

// ---------------------------------------------------------------------------------------------
// The four pictures on the virtual machine.

struct Version {
  const char* Name;
  bool Colour;
  bool Title;
  // Attributes where the two versions differ.
  std::uint8_t Bar_Start;  // the blank start of row 1
  std::uint8_t Bar;        // the rest of row 1
  std::uint8_t Box;        // the form's box
  std::uint8_t Notice_1;   // column 1 of row 25
  std::uint8_t Notice;     // the rest of row 25
  std::uint8_t Banner;     // the title's block letters
};

constexpr Version Colour_Form{"ColourForm", true, false, 0x10, 0x1F, 0x1F, 0x1F, 0x1F, 0x1A};
constexpr Version Mono_Form{"MonoForm", false, false, 0x70, 0x70, 0x70, 0x7F, 0x70, 0x0F};
constexpr Version Colour_Title{"ColourTitle", true, true, 0x10, 0x1F, 0x1F, 0x1F, 0x1F, 0x1A};
constexpr Version Mono_Title{"MonoTitle", false, true, 0x70, 0x70, 0x70, 0x7F, 0x70, 0x0F};

void PrintTo(const Version& version, std::ostream* out) {
  *out << version.Name;
}

// The screen a picture must give, cells counted from 1.
class Screen_Model {
 public:
  pc::Cell& At(int column, int row) { return cells_[row - 1][column - 1]; }
  void Fill(int row, int first, int last, std::uint8_t ch, std::uint8_t attribute) {
    for (int column = first; column <= last; ++column)
      At(column, row) = pc::Cp437_Cell(ch, attribute);
  }
  void Text(int row, int column, std::string_view text, std::uint8_t attribute) {
    for (char ch : text)
      At(column++, row) = pc::Cp437_Cell(static_cast<std::uint8_t>(ch), attribute);
  }

 private:
  std::array<std::array<pc::Cell, pc::Columns>, pc::Standard_Rows> cells_{};
};

// A picture source (app/pictures/NAME.txt) as it is written: the characters layer cell by cell
// (each cell the UTF-8 text of its character), and each cell's attribute from the colour or the
// mono layer through the legend. Read here on its own, not through the build's picture coder.
class Picture_Source {
 public:
  explicit Picture_Source(const std::string& name) {
    const auto path = std::filesystem::path(__FILE__).parent_path() / "pictures" / name;
    std::ifstream input(path);
    if (!input) {
      ADD_FAILURE() << "cannot read " << path;
      return;
    }
    std::string section;
    for (std::string line; std::getline(input, line);) {
      if (line.empty() || line[0] == '#') continue;
      if (line[0] != '|') {
        if (section == "legend" && line.size() > 4 && line[1] == ' ') {
          legend_[line[0]] = static_cast<std::uint8_t>(std::stoi(line.substr(2, 2), nullptr, 16));
        } else {
          section = line;
        }
        continue;
      }
      const std::string row = line.substr(1, line.size() - 2);  // between the bars
      if (section == "characters") characters_.push_back(Glyphs(row));
      if (section == "colour") colour_.push_back(row);
      if (section == "mono") mono_.push_back(row);
    }
    EXPECT_EQ(characters_.size(), 25U) << name;
    EXPECT_EQ(colour_.size(), 25U) << name;
    EXPECT_EQ(mono_.size(), 25U) << name;
  }

  // The cell's character as UTF-8, and its attribute; cells counted from 1.
  std::string Glyph(int column, int row) const {
    if (row < 1 || row > static_cast<int>(characters_.size())) return {};
    const auto& cells = characters_[static_cast<std::size_t>(row - 1)];
    return column >= 1 && column <= static_cast<int>(cells.size())
               ? cells[static_cast<std::size_t>(column - 1)]
               : std::string();
  }
  std::uint8_t Attribute(int column, int row, bool colour) const {
    const auto& layer = colour ? colour_ : mono_;
    const char letter =
        layer.at(static_cast<std::size_t>(row - 1)).at(static_cast<std::size_t>(column - 1));
    EXPECT_TRUE(legend_.contains(letter)) << "letter " << letter;
    return legend_.contains(letter) ? legend_.at(letter) : 0;
  }

 private:
  // A row cut into the UTF-8 sequences of its cells.
  static std::vector<std::string> Glyphs(const std::string& row) {
    std::vector<std::string> cells;
    for (std::size_t index = 0; index < row.size();) {
      const std::size_t start = index;
      char32_t ch = 0;
      EXPECT_TRUE(pc::Next_Utf8(row, index, ch)) << "not UTF-8 at byte " << start << ": " << row;
      cells.push_back(row.substr(start, index - start));
    }
    EXPECT_EQ(cells.size(), 80U) << row;
    return cells;
  }

  std::vector<std::vector<std::string>> characters_;
  std::vector<std::string> colour_, mono_;
  std::map<char, std::uint8_t> legend_;
};

class Picture_Test : public ::testing::Test {
 protected:
  void Show(const Version& version) {
    if (!version.Colour) machine.Set_Video_Mode(pc::Mono_Mode);
    Detect_Display();
    machine.Segment(pc::Mono_Segment).fill(Sentinel);
    machine.Segment(pc::Colour_Segment).fill(Sentinel);
    if (version.Title) {
      Show_Title_Screen();
    } else {
      Show_Form_Screen();
    }
  }

  pc::Cell At(int column, int row) const { return machine.Cell_At(column, row); }

  // Compares every cell; the notice's own text (columns 2 to 79 of row 25) is free.
  void Expect_Screen(Screen_Model& model) {
    int failures = 0;
    for (int row = 1; row <= pc::Standard_Rows; ++row) {
      for (int column = 1; column <= pc::Columns && failures < 10; ++column) {
        const bool free_text = row == 25 && column >= 2 && column <= 79;
        const pc::Cell want = model.At(column, row);
        const pc::Cell got = At(column, row);
        if (free_text ? got.Attr != want.Attr : got != want) {
          ADD_FAILURE() << "column " << column << ", row " << row << ": " << Describe(got)
                        << ", want " << Describe(want);
          ++failures;
        }
      }
    }
  }

  // The screen as drawn in the source, the character and the attribute of every cell.
  void Expect_As_Drawn(const Picture_Source& source, const Version& version) {
    int failures = 0;
    for (int row = 1; row <= pc::Standard_Rows; ++row) {
      std::string drawn;
      for (int column = 1; column <= pc::Columns; ++column) drawn += source.Glyph(column, row);
      EXPECT_EQ(machine.Row_Text(row), drawn) << "row " << row;
      for (int column = 1; column <= pc::Columns && failures < 10; ++column) {
        const std::uint8_t want = source.Attribute(column, row, version.Colour);
        if (At(column, row).Attr == want) continue;
        ADD_FAILURE() << "column " << column << ", row " << row << ": " << Describe(At(column, row))
                      << ", want attribute " << Describe({0, want});
        ++failures;
      }
    }
  }

  static void Model_Notice(Screen_Model& model, const Version& version) {
    model.Fill(25, 1, 80, ' ', version.Notice);
    model.At(1, 25).Attr = version.Notice_1;
  }

  pc::Virtual_Machine machine;
  Console console{machine};
};

std::string Version_Name(const ::testing::TestParamInfo<Version>& version) {
  return version.param.Name;
}

class Every_Picture_Test : public Picture_Test, public ::testing::WithParamInterface<Version> {};

TEST_P(Every_Picture_Test, WritesAllCellsOfItsOwnMemoryOnlyAndLeavesTheCursor) {
  machine.Set_Cursor_Position(33, 11);
  Show(GetParam());
  const pc::Text_Memory& used =
      machine.Segment(GetParam().Colour ? pc::Colour_Segment : pc::Mono_Segment);
  const pc::Text_Memory& other =
      machine.Segment(GetParam().Colour ? pc::Mono_Segment : pc::Colour_Segment);
  constexpr std::size_t Screen_Cells = pc::Columns * pc::Standard_Rows;
  for (std::size_t index = 0; index < pc::Segment_Cells; ++index) {
    ASSERT_EQ(used[index] == Sentinel, index >= Screen_Cells) << "cell " << index;
    ASSERT_EQ(other[index], Sentinel) << "other memory, cell " << index;
  }
  EXPECT_EQ(machine.Cursor().Column, 33);
  EXPECT_EQ(machine.Cursor().Row, 11);
}

TEST_P(Every_Picture_Test, EndsEveryRowWithALineEnd) {
  const Version& version = GetParam();
  const auto image = version.Title ? (version.Colour ? Title_Image_Colour() : Title_Image_Mono())
                                   : (version.Colour ? Form_Image_Colour() : Form_Image_Mono());
  ASSERT_FALSE(image.empty());
  EXPECT_LE(image.size(), 0xFFFFU);
  EXPECT_EQ(image.back(), 24);
}

TEST_P(Every_Picture_Test, NoticeRowIsTheSameInBothPictures) {
  Show(GetParam());
  const std::string text = machine.Row_Text(25);
  std::vector<pc::Cell> cells;
  for (int column = 1; column <= pc::Columns; ++column) cells.push_back(At(column, 25));
  EXPECT_NE(text.find_first_not_of(' '), std::string::npos);

  Version other = GetParam();
  other.Title = !other.Title;
  Show(other);
  for (int column = 1; column <= pc::Columns; ++column) {
    EXPECT_EQ(At(column, 25), cells[column - 1]) << "column " << column;
  }
}

INSTANTIATE_TEST_SUITE_P(Pictures, Every_Picture_Test,
                         ::testing::Values(Colour_Form, Mono_Form, Colour_Title, Mono_Title),
                         Version_Name);

// ---------------------------------------------------------------------------------------------
// The form picture.

class Form_Picture_Test : public Picture_Test, public ::testing::WithParamInterface<Version> {
 protected:
  Picture_Source source{"form.txt"};
};

// The picture as drawn in app/pictures/form.txt, read here on its own: a changed form is drawn
// there alone, and this catches a coding fault that would move or recolour any cell of it.
TEST_P(Form_Picture_Test, MatchesTheFormCellForCell) {
  Show(GetParam());
  Expect_As_Drawn(source, GetParam());
}

// The label form writes its fields and help line into these cells; the picture leaves them
// blank in the box's colours.
TEST_P(Form_Picture_Test, FieldCellsAreBlankInsideTheBox) {
  struct Area {
    const char* Name;
    int Column, Row, Width;
  };
  Show(GetParam());
  for (Area area : {Area{"Code", 24, 6, 16}, Area{"Date", 60, 6, 8}, Area{"Start Num", 24, 8, 4},
                    Area{"End Num", 24, 9, 4}, Area{"Column", 60, 8, 2}, Area{"Text 1", 24, 11, 30},
                    Area{"Text 2", 24, 12, 30}, Area{"Text 3", 24, 13, 30},
                    Area{"Text 4", 24, 14, 30}, Area{"Help line", 12, 17, 57}}) {
    for (int column = area.Column; column < area.Column + area.Width; ++column) {
      EXPECT_EQ(At(column, area.Row), (pc::Cp437_Cell(' ', GetParam().Box)))
          << area.Name << ", column " << column;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Pictures, Form_Picture_Test, ::testing::Values(Colour_Form, Mono_Form),
                         Version_Name);

// ---------------------------------------------------------------------------------------------
// The title picture.

constexpr int Banner_Top = 7, Banner_Bottom = 13, Banner_Left = 16, Banner_Right = 64;

class Title_Picture_Test : public Picture_Test, public ::testing::WithParamInterface<Version> {
 protected:
  bool Is_Block(int column, int row) const {
    return pc::Cell_Char_Cp437(At(column, row).Ch) == Block;
  }
  // Where the picture as drawn has a block.
  bool Drawn_Block(int column, int row) const { return source.Glyph(column, row) == "\u2588"; }

  Picture_Source source{"title.txt"};
};

TEST_P(Title_Picture_Test, MatchesTheTitleCellForCell) {
  const Version& version = GetParam();
  Show(version);
  Screen_Model model;
  model.Fill(1, 1, 80, ' ', version.Bar);
  model.Fill(1, 1, 11, ' ', version.Bar_Start);
  model.Text(1, 12, "T a b r i n o   V e r s i o n   O n e   P o i n t   O h !", version.Bar);
  for (int row = 2; row <= 24; ++row) model.Fill(row, 1, 80, Pattern, Pattern_Attribute);

  // The letter shapes are the picture's as drawn; every block stays inside the banner and
  // casts its shadow one row down and one column right, unless a block stands there.
  for (int row = Banner_Top; row <= Banner_Bottom; ++row) {
    for (int column = Banner_Left; column <= Banner_Right; ++column) {
      if (Drawn_Block(column, row)) model.At(column, row) = pc::Cp437_Cell(Block, version.Banner);
    }
  }
  for (int row = Banner_Top; row <= Banner_Bottom; ++row) {
    for (int column = Banner_Left; column <= Banner_Right; ++column) {
      if (Drawn_Block(column, row) && !Drawn_Block(column + 1, row + 1)) {
        model.At(column + 1, row + 1).Attr = Shadow_Attribute;
      }
    }
  }

  Model_Notice(model, version);
  Expect_Screen(model);
}

// Seven letters seven rows high, six to eight columns wide, one or two columns apart, filling
// columns 16 to 64.
TEST_P(Title_Picture_Test, BannerHoldsSevenBlockLetters) {
  Show(GetParam());
  struct Letter {
    int Left, Right;
  };
  std::vector<Letter> letters;
  for (int column = Banner_Left - 1; column <= Banner_Right + 1; ++column) {
    bool any = false;
    for (int row = Banner_Top; row <= Banner_Bottom; ++row) any = any || Is_Block(column, row);
    if (!any) continue;
    if (!letters.empty() && letters.back().Right == column - 1) {
      letters.back().Right = column;
    } else {
      letters.push_back({column, column});
    }
  }
  ASSERT_EQ(letters.size(), 7U);
  EXPECT_EQ(letters.front().Left, Banner_Left);
  EXPECT_EQ(letters.back().Right, Banner_Right);
  for (std::size_t index = 0; index < letters.size(); ++index) {
    const Letter letter = letters[index];
    SCOPED_TRACE("letter " + std::to_string(index + 1));
    EXPECT_GE(letter.Right - letter.Left + 1, 6);
    EXPECT_LE(letter.Right - letter.Left + 1, 8);
    bool top = false, bottom = false;
    for (int column = letter.Left; column <= letter.Right; ++column) {
      top = top || Is_Block(column, Banner_Top);
      bottom = bottom || Is_Block(column, Banner_Bottom);
    }
    EXPECT_TRUE(top && bottom) << "seven rows high";
    if (index > 0) {
      const int gap = letter.Left - letters[index - 1].Right - 1;
      EXPECT_GE(gap, 1);
      EXPECT_LE(gap, 2);
    }
  }
}

// The picture as drawn in app/pictures/title.txt, character and attribute of every cell; this
// catches a coding fault that would change the letters' shapes or their colours.
TEST_P(Title_Picture_Test, LooksAsDrawn) {
  Show(GetParam());
  Expect_As_Drawn(source, GetParam());
}

INSTANTIATE_TEST_SUITE_P(Pictures, Title_Picture_Test, ::testing::Values(Colour_Title, Mono_Title),
                         Version_Name);

}  // namespace
