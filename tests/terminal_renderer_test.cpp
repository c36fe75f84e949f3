/*
 * Tests the renderer that turns text memory into terminal output, and the code page 437 table
 * behind its characters. The fixture holds one memory and one renderer with readable codes, so the
 * expected output can be spelled out as a string. The renderer remembers what it has sent; most
 * tests therefore call Update once to get the full screen out of the way, change some cells with
 * Put and compare the next Update.
 */
#include "platform/terminal_renderer.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <set>
#include <string>

#include "platform/cp437.h"

namespace {

// Readable stand-ins for the terminal's codes: <A1F> selects attribute 1Fh, <row,column>
// moves the cursor.
pc::Renderer_Codes Fake_Codes() {
  pc::Renderer_Codes codes;
  for (int attribute = 0; attribute < 256; ++attribute) {
    char text[8];
    std::snprintf(text, sizeof text, "<A%02X>", attribute);
    codes.Attribute[attribute] = text;
  }
  // Only attribute 00h is marked as one the terminal cannot hide by itself.
  codes.Blanked[0x00] = true;
  codes.Move_To = [](int row, int column) {
    return "<" + std::to_string(row) + "," + std::to_string(column) + ">";
  };
  return codes;
}

class Screen_Renderer_Test : public ::testing::Test {
 protected:
  Screen_Renderer_Test() { memory->fill(pc::Cell{0x20, 0x07}); }

  // Columns and rows count from 1 here but from 0 in the move codes: text put at 38, 12 is
  // expected after <11,37>. Text running past the last column would continue in the next row.
  void Put(int column, int row, std::string_view text, std::uint8_t attribute) {
    for (char ch : text) {
      (*memory)[(row - 1) * pc::Columns + (column++ - 1)] =
          pc::Cell{static_cast<std::uint8_t>(ch), attribute};
    }
  }
  std::string Update(int rows = 25, int columns = 80) {
    return renderer.Update(*memory, rows, columns);
  }

  std::unique_ptr<pc::Text_Memory> memory = std::make_unique<pc::Text_Memory>();
  pc::Screen_Renderer renderer{Fake_Codes()};
};

TEST_F(Screen_Renderer_Test, FirstUpdateSendsAllCellsRowByRow) {
  std::string out = Update();
  // One move per row (the cursor waits at the right edge) and one attribute choice in all.
  std::string blank_row = std::string(80, ' ');
  // Five characters of move, five of attribute and 80 blanks make the 90.
  EXPECT_EQ(out.substr(0, 90), "<0,0><A07>" + blank_row);
  EXPECT_EQ(out.substr(90, 6), "<1,0> ");
  // One attribute code of 5, 2000 cells, ten moves of 5 characters for rows 0 to 9 and fifteen of
  // 6 for rows 10 to 24: 2145 in all.
  EXPECT_EQ(out.size(), 5 + 25u * 80 + 10 * 5 + 15 * 6);
}

TEST_F(Screen_Renderer_Test, SendsOnlyTheCellsThatChanged) {
  Update();
  EXPECT_EQ(Update(), "");
  Put(38, 12, "Bye!", 0x0F);
  Put(80, 25, "x", 0x07);
  EXPECT_EQ(Update(), "<11,37><A0F>Bye!<24,79><A07>x");
  EXPECT_EQ(Update(), "");
}

TEST_F(Screen_Renderer_Test, NeighbouringChangesShareOneMoveAndAttribute) {
  Update();
  Put(10, 3, "ab", 0x1F);
  Put(12, 3, "c", 0x1A);
  Put(14, 3, "d", 0x1A);
  // The c follows b directly and needs only its attribute. Column 13 is unchanged, so d needs a
  // move, but its attribute is still selected.
  EXPECT_EQ(Update(), "<2,9><A1F>ab<A1A>c<2,13>d");
}

TEST_F(Screen_Renderer_Test, CharactersGoOutAsUnicodeAndNulAsBlank) {
  Update();
  (*memory)[0] = pc::Cell{0xB0, 0x0F};
  (*memory)[1] = pc::Cell{0xDB, 0x1A};
  (*memory)[2] = pc::Cell{0x00, 0x1F};
  (*memory)[3] = pc::Cell{0x01, 0x1F};
  // NUL goes out as a blank in its own attribute, which the next cell shares, so 1F is selected
  // once.
  EXPECT_EQ(Update(), "<0,0><A0F>\u2591<A1A>\u2588<A1F> \u263A");
}

TEST_F(Screen_Renderer_Test, ConcealedAttributesTheTerminalCannotHideGoOutAsBlanks) {
  Update();
  Put(1, 1, "secret", 0x00);
  // The attribute is still selected, but six blanks replace the six letters.
  EXPECT_EQ(Update(), "<0,0><A00>      ");
}

TEST_F(Screen_Renderer_Test, ASmallerTerminalGetsThePartThatFits) {
  Put(1, 1, "abcdefgh", 0x1F);
  Put(1, 10, "hidden row", 0x1F);
  std::string out = Update(3, 5);
  // Three rows of five cells: row 1 is cut after e, row 10 is left out, and the third row needs no
  // attribute code because 07 is still in force.
  EXPECT_EQ(out, "<0,0><A1F>abcde<1,0><A07>     <2,0>     ");
}

TEST_F(Screen_Renderer_Test, ForgetRepaintsEverything) {
  std::string first = Update();
  EXPECT_EQ(Update(), "");
  renderer.Forget();
  // Equality with the first output means that the cursor position and the attribute are forgotten
  // too, not just the cells.
  EXPECT_EQ(Update(), first);
}

TEST(Cp437_To_Unicode, SpotChecksOverTheWholeTable) {
  struct Case {
    std::uint8_t Code;
    char32_t Unicode;
  };
  const Case cases[] = {
      {0x00, U' '},      {0x01, U'\u263A'}, {0x03, U'\u2665'}, {0x0F, U'\u263C'}, {0x10, U'\u25BA'},
      {0x1A, U'\u2192'}, {0x1F, U'\u25BC'}, {0x20, U' '},      {0x41, U'A'},      {0x7E, U'~'},
      {0x7F, U'\u2302'}, {0x80, U'\u00C7'}, {0x82, U'\u00E9'}, {0x9B, U'\u00A2'}, {0xB0, U'\u2591'},
      {0xB1, U'\u2592'}, {0xB2, U'\u2593'}, {0xB3, U'\u2502'}, {0xC4, U'\u2500'}, {0xC9, U'\u2554'},
      {0xCD, U'\u2550'}, {0xD5, U'\u2552'}, {0xDA, U'\u250C'}, {0xDB, U'\u2588'}, {0xDF, U'\u2580'},
      {0xE1, U'\u00DF'}, {0xE3, U'\u03C0'}, {0xF8, U'\u00B0'}, {0xFE, U'\u25A0'}, {0xFF, U'\u00A0'},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(pc::Cp437_To_Unicode(c.Code), c.Unicode) << "code " << std::hex << int{c.Code};
  }
}

TEST(Cp437_To_Unicode, EveryCodeOtherThanBlankAndNulIsItsOwnCharacter) {
  std::set<char32_t> seen;
  // Codes 00h and 20h both map to the blank, so they are left out; the other 254 must all differ.
  for (int code = 1; code < 256; ++code) {
    if (code == 0x20) continue;
    char32_t unicode = pc::Cp437_To_Unicode(static_cast<std::uint8_t>(code));
    EXPECT_TRUE(seen.insert(unicode).second) << "code " << code << " repeats a character";
    EXPECT_NE(unicode, U' ') << "code " << code;
  }
}

}  // namespace
