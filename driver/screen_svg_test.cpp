// The screen as an SVG picture: cells of 10 by 20 pixels, each character placed at its cell's
// left edge with the text's baseline 16 pixels down its row, the VGA's 16 text colours (#0000AA
// blue, #FFFF55 yellow, ...), the cursor over the scan lines it is set to (8 a cell in colour, 14
// in monochrome).

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <tabrino/cp437.h>
#include <tabrino/pc.h>
#include <tabrino/test_driver.h>

using namespace tabrino;

namespace {

// Writes code page 437 bytes into text memory from a cell (from 1), all in one attribute.
void Put(Test_Driver& driver, int column, int row, std::string_view bytes, std::uint8_t attribute) {
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    const std::size_t at = static_cast<std::size_t>((row - 1) * pc::Columns + column - 1) + i;
    driver.Machine().Visible_Memory()[at] =
        pc::Cp437_Cell(static_cast<std::uint8_t>(bytes[i]), attribute);
  }
}

std::size_t Count(const std::string& text, const std::string& part) {
  std::size_t count = 0;
  for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) {
    ++count;
  }
  return count;
}

void Hide(Test_Driver& driver) {
  driver.Machine().Set_Cursor_Lines(0x20, 0);
}

TEST(Screen_Svg, CellsColoursAndCursorInPlace) {
  Test_Driver driver;
  Put(driver, 3, 2, "Hi", 0x1E);  // yellow on blue
  driver.Machine().Set_Cursor_Position(2, 1);
  driver.Machine().Set_Cursor_Lines(6, 7);
  const std::string svg = driver.Screen_Svg();

  EXPECT_TRUE(
      svg.starts_with("<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"800\" "
                      "height=\"500\" viewBox=\"0 0 800 500\""))
      << svg.substr(0, 200);
  EXPECT_TRUE(svg.ends_with("</svg>\n"));
  EXPECT_NE(svg.find("monospace"), std::string::npos);
  // Row 2: black, blue under the two cells, black again.
  EXPECT_NE(svg.find("<rect x=\"0\" y=\"20\" width=\"20\" height=\"20\" fill=\"#000000\"/>"),
            std::string::npos);
  EXPECT_NE(svg.find("<rect x=\"20\" y=\"20\" width=\"20\" height=\"20\" fill=\"#0000AA\"/>"),
            std::string::npos);
  EXPECT_NE(svg.find("<rect x=\"40\" y=\"20\" width=\"760\" height=\"20\" fill=\"#000000\"/>"),
            std::string::npos);
  EXPECT_NE(svg.find("<rect x=\"0\" y=\"480\" width=\"800\" height=\"20\" fill=\"#000000\"/>"),
            std::string::npos)
      << "a blank row is one rectangle";
  EXPECT_NE(svg.find("<text x=\"20 30\" y=\"36\" fill=\"#FFFF55\">Hi</text>"), std::string::npos);
  EXPECT_EQ(Count(svg, "<text"), 1u) << "blank cells draw no text";
  EXPECT_EQ(Count(svg, "<rect"), 25u + 2u + 1u) << "one per blank row, three on row 2, the cursor";
  EXPECT_NE(svg.find("<rect class=\"cursor blink\" x=\"20\" y=\"35\" width=\"10\" height=\"5\" "
                     "fill=\"#FFFF55\"/>"),
            std::string::npos);
  EXPECT_EQ(driver.Screen_Svg(), svg) << "the same screen gives the same bytes";
}

// What a row's cells become: each case puts bytes at column 1 of row 1 and names the elements
// that must be there (and, where given, one that must not).
TEST(Screen_Svg, CharactersAndRuns) {
  struct Case {
    const char* What;
    std::string Bytes;
    std::uint8_t Attribute;
    std::vector<std::string> Present;
    std::string Absent;
  };
  const std::vector<Case> cases = {
      {"markup is escaped",
       "a<b&c>",
       0x07,
       {"<text x=\"0 10 20 30 40 50\" y=\"16\" fill=\"#AAAAAA\">a&lt;b&amp;c&gt;</text>"},
       "<b&"},
      {"code page 437 as UTF-8",
       "\xC4\x84\x01",
       0x0F,
       {"<text x=\"0 10 20\" y=\"16\" fill=\"#FFFFFF\">─ä☺</text>"},
       ""},
      {"blanks join a run of one colour",
       "A  B",
       0x02,
       {"<text x=\"0 10 20 30\" y=\"16\" fill=\"#00AA00\">A  B</text>"},
       ""},
      {"a glyph in its background's colour is not drawn", "X", 0x44, {}, "<text"},
      {"a full block is a rectangle",
       "\xDB\xDF",
       0x0C,
       {"<rect x=\"0\" y=\"0\" width=\"10\" height=\"20\" fill=\"#FF5555\"/>",
        "<rect x=\"10\" y=\"0\" width=\"10\" height=\"10\" fill=\"#FF5555\"/>"},
       "<text"},
      {"the blink bit blinks the text",
       "B",
       0x8E,
       {"<text x=\"0\" y=\"16\" fill=\"#FFFF55\" class=\"blink\">B</text>"},
       ""},
      {"blink is not a background colour",
       "B",
       0xCE,
       {"<rect x=\"0\" y=\"0\" width=\"10\" height=\"20\" fill=\"#AA0000\"/>"},
       "#FF5555"},
  };
  for (const Case& c : cases) {
    Test_Driver driver;
    Hide(driver);
    Put(driver, 1, 1, c.Bytes, c.Attribute);
    const std::string svg = driver.Screen_Svg();
    for (const std::string& part : c.Present) {
      EXPECT_NE(svg.find(part), std::string::npos) << c.What << ": no " << part << "\n" << svg;
    }
    if (!c.Absent.empty()) {
      EXPECT_EQ(svg.find(c.Absent), std::string::npos) << c.What << ": " << c.Absent;
    }
  }
}

TEST(Screen_Svg, ColoursOfAGlyphEndItsRun) {
  Test_Driver driver;
  Hide(driver);
  Put(driver, 1, 1, "ab", 0x07);
  Put(driver, 3, 1, "cd", 0x0E);
  const std::string svg = driver.Screen_Svg();
  EXPECT_NE(svg.find("<text x=\"0 10\" y=\"16\" fill=\"#AAAAAA\">ab</text>"), std::string::npos);
  EXPECT_NE(svg.find("<text x=\"20 30\" y=\"16\" fill=\"#FFFF55\">cd</text>"), std::string::npos);
}

// Mode 7: a lit background is reverse video, foreground 1 underlined, bit 3 bright, a dark
// foreground on black nothing; the cursor's scan lines are of a 14-line cell.
TEST(Screen_Svg, MonochromeScreenAsTheAdapterShowsIt) {
  Test_Driver driver;
  driver.Machine().Set_Video_Mode(pc::Mono_Mode);
  Put(driver, 1, 1, "R", 0x70);
  Put(driver, 2, 1, "U", 0x01);
  Put(driver, 3, 1, "W", 0x0F);
  Put(driver, 4, 1, "N", 0x08);
  driver.Machine().Set_Cursor_Position(0, 2);
  driver.Machine().Set_Cursor_Lines(12, 13);
  const std::string svg = driver.Screen_Svg();
  EXPECT_NE(svg.find("<rect x=\"0\" y=\"0\" width=\"10\" height=\"20\" fill=\"#AAAAAA\"/>"),
            std::string::npos);
  EXPECT_NE(svg.find("<text x=\"0\" y=\"16\" fill=\"#000000\">R</text>"), std::string::npos);
  EXPECT_NE(svg.find("text-decoration=\"underline\">U</text>"), std::string::npos);
  EXPECT_NE(svg.find("<text x=\"20\" y=\"16\" fill=\"#FFFFFF\">W</text>"), std::string::npos);
  EXPECT_EQ(svg.find(">N<"), std::string::npos);
  EXPECT_EQ(svg.find("#0000AA"), std::string::npos) << "no colour on a monochrome screen";
  // Row 3: 40 + 12 * 20 / 14 = 57, down to 40 + 14 * 20 / 14 = 60.
  EXPECT_NE(svg.find("<rect class=\"cursor blink\" x=\"0\" y=\"57\" width=\"10\" height=\"3\""),
            std::string::npos);
}

TEST(Screen_Svg, CursorShapes) {
  struct Case {
    std::uint8_t Start, End;
    std::string Rect;  // empty: no cursor drawn
  };
  const std::vector<Case> cases = {
      {0, 7, "x=\"790\" y=\"480\" width=\"10\" height=\"20\""},  // block
      {4, 7, "x=\"790\" y=\"490\" width=\"10\" height=\"10\""},  // half
      {6, 15, "x=\"790\" y=\"495\" width=\"10\" height=\"5\""},  // past the cell's last line
      {14, 0, ""},                                               // start past the end: hidden
      {0x26, 7, ""},                                             // bit 5: off
  };
  for (const Case& c : cases) {
    Test_Driver driver;
    driver.Machine().Set_Cursor_Position(79, 24);
    driver.Machine().Set_Cursor_Lines(c.Start, c.End);
    const std::string svg = driver.Screen_Svg();
    if (c.Rect.empty()) {
      EXPECT_EQ(svg.find("cursor"), std::string::npos) << int{c.Start} << "-" << int{c.End};
    } else {
      EXPECT_NE(svg.find("<rect class=\"cursor blink\" " + c.Rect), std::string::npos)
          << int{c.Start} << "-" << int{c.End} << "\n"
          << svg;
    }
  }
}

TEST(Screen_Svg, WrittenToAFile) {
  Test_Driver driver;
  Put(driver, 1, 1, "file", 0x07);
  const std::filesystem::path path =
      std::filesystem::temp_directory_path() / ("tabrino-svg-" + std::to_string(::getpid()));
  driver.Write_Screen_Svg(path.string());
  std::ifstream file(path, std::ios::binary);
  std::stringstream read;
  read << file.rdbuf();
  std::filesystem::remove(path);
  EXPECT_EQ(read.str(), driver.Screen_Svg());
  EXPECT_THROW(driver.Write_Screen_Svg("/nonexistent-folder/screen.svg"), std::runtime_error);
}

}  // namespace
