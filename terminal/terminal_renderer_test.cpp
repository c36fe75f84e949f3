#include "terminal/terminal_renderer.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <tabrino/cp437.h>

#include "terminal/terminal_renderer_test_codes.h"

using namespace tabrino;

namespace {

class Screen_Renderer_Test : public ::testing::Test {
 protected:
  Screen_Renderer_Test() { Blank_Screen(0x07); }

  void Blank_Screen(std::uint8_t attribute) { memory->fill(pc::Cp437_Cell(0x20, attribute)); }
  void Put(int column, int row, std::string_view text, std::uint8_t attribute) {
    for (char ch : text) {
      (*memory)[(row - 1) * pc::Columns + (column++ - 1)] =
          pc::Cp437_Cell(static_cast<std::uint8_t>(ch), attribute);
    }
  }
  // A renderer on a terminal just cleared, whose screen already shows text memory, with the
  // cursor at the top left.
  std::unique_ptr<pc::Screen_Renderer> Showing_Memory(const pc::Renderer_Codes& with) {
    auto renderer = std::make_unique<pc::Screen_Renderer>(with);
    renderer->Cleared(25, 80);
    renderer->Update(*memory, 25, 80);
    renderer->Cursor_Placement(0, 0);
    return renderer;
  }
  // An "x" in the attribute at the top left goes out after the code given.
  struct Attribute_Step {
    std::uint8_t Attribute;
    std::string Code;
  };
  void Expect_Codes(pc::Screen_Renderer& renderer, const std::vector<Attribute_Step>& steps,
                    std::string_view round = "") {
    for (const Attribute_Step& step : steps) {
      Put(1, 1, "x", step.Attribute);
      EXPECT_EQ(renderer.Update(*memory, 25, 80), step.Code + "x")
          << round << "attribute " << std::hex << int{step.Attribute};
      renderer.Cursor_Placement(0, 0);
    }
  }

  std::unique_ptr<pc::Text_Memory> memory = std::make_unique<pc::Text_Memory>();
  pc::Renderer_Codes codes = Ansi_Codes();
};

TEST_F(Screen_Renderer_Test, KeepsTheAttributeAndTheCursorFromOneUpdateToTheNext) {
  pc::Screen_Renderer renderer(codes);
  renderer.Cleared(25, 80);
  // The cleared terminal is in its own colours; 07h is light grey on black: one erase.
  EXPECT_EQ(renderer.Update(*memory, 25, 80), Csi("37;40m") + Csi("J"));
  Put(10, 5, "Code", 0x1F);
  EXPECT_EQ(renderer.Update(*memory, 25, 80), Csi("5;10H") + Csi("97;44m") + "Code");
  // The output left the cursor after the text: placing it there costs nothing.
  EXPECT_EQ(renderer.Cursor_Placement(4, 13), "");
  // A character typed at the cursor in the same attribute is the character alone.
  Put(14, 5, "X", 0x1F);
  EXPECT_EQ(renderer.Update(*memory, 25, 80), "X");
  EXPECT_EQ(renderer.Update(*memory, 25, 80), "");
  EXPECT_EQ(renderer.Cursor_Placement(0, 0), Csi("H"));
  EXPECT_EQ(renderer.Cursor_Placement(0, 30), Csi("31G"));
}

TEST_F(Screen_Renderer_Test, AnAttributeChangeCarriesOnlyWhatChangedInOneSequence) {
  auto renderer = Showing_Memory(codes);
  Expect_Codes(*renderer, {
                              {0x1F, Csi("97;44m")},    // from 07h: both colours
                              {0x1A, Csi("92m")},       // the foreground only
                              {0x9A, Csi("5m")},        // blink on
                              {0x1A, Csi("0;92;44m")},  // blink off: only a reset turns it off
                              {0x4A, Csi("41m")},       // the background only
                          });
}

// A change of attribute depends on where the terminal's attribute comes from: the same
// attribute is reached with other codes from another one, the same codes every time from the
// same one, and from a reset once the terminal's attribute is not known.
TEST_F(Screen_Renderer_Test, AChangeOfAttributeIsTheSameEachTimeFromTheSameAttribute) {
  const std::vector<Attribute_Step> steps = {
      {0x1F, Csi("97;44m")},  // from 07h: both colours
      {0x1A, Csi("92m")},
      {0x1F, Csi("97m")},  // the same attribute from 1Ah: the foreground only
      {0x07, Csi("37;40m")},
  };
  auto renderer = Showing_Memory(codes);
  Expect_Codes(*renderer, steps, "round 1, ");
  Expect_Codes(*renderer, steps, "round 2, ");
  Put(1, 1, "x", 0x1F);
  renderer->Forget();
  EXPECT_EQ(renderer->Update(*memory, 25, 80).substr(0, 14), Csi("H") + Csi("0;97;44m") + "x");
}

TEST_F(Screen_Renderer_Test, WithoutMergingTheChangesGoOutOneCodeAfterTheOther) {
  codes.Sgr_Merges = false;
  auto renderer = Showing_Memory(codes);
  Put(1, 1, "x", 0x9F);
  EXPECT_EQ(renderer->Update(*memory, 25, 80), Csi("5m") + Csi("97m") + Csi("44m") + "x");
  Put(1, 1, "y", 0x1F);
  renderer->Cursor_Placement(0, 0);
  EXPECT_EQ(renderer->Update(*memory, 25, 80), Csi("m") + Csi("97m") + Csi("44m") + "y");
}

TEST_F(Screen_Renderer_Test, RunsOfOnePrintableAsciiCharacterAreRepeatedWhereTheTerminalCan) {
  auto renderer = Showing_Memory(codes);
  Put(1, 1, std::string(80, '='), 0x0F);
  EXPECT_EQ(renderer->Update(*memory, 25, 80), Csi("97m") + "=" + Csi("79b"));

  codes.Repeat_Last = nullptr;
  Blank_Screen(0x07);
  renderer = Showing_Memory(codes);
  Put(1, 1, std::string(80, '='), 0x0F);
  EXPECT_EQ(renderer->Update(*memory, 25, 80), Csi("97m") + std::string(80, '='));
}

// Terminals inside terminals that claim rep (tmux and GNU screen under xterm's entry) repeat
// other characters wrongly, so they go out one by one: the shade, a block, a box line, the
// code page's picture of 01h and the house of 7Fh.
TEST_F(Screen_Renderer_Test, OtherCharactersAreNeverRepeated) {
  for (std::uint8_t ch : {std::uint8_t{0xB0}, std::uint8_t{0xDB}, std::uint8_t{0xC4},
                          std::uint8_t{0x01}, std::uint8_t{0x7F}}) {
    Blank_Screen(0x07);
    auto renderer = Showing_Memory(codes);
    for (int column = 0; column < 80; ++column) (*memory)[column] = pc::Cp437_Cell(ch, 0x0F);
    std::string glyph;
    pc::Append_Utf8(glyph, pc::Cp437_To_Unicode(ch));
    std::string all;
    for (int i = 0; i < 80; ++i) all += glyph;
    EXPECT_EQ(renderer->Update(*memory, 25, 80), Csi("97m") + all) << "character " << int{ch};
  }
}

TEST_F(Screen_Renderer_Test, BlanksToTheEndOfARowAreErasedWhereTheErasesColourFits) {
  Put(1, 3, std::string(80, 'x'), 0x1F);
  auto renderer = Showing_Memory(codes);
  Put(21, 3, std::string(60, ' '), 0x1F);
  EXPECT_EQ(renderer->Update(*memory, 25, 80), Csi("3;21H") + Csi("K"));
  // A terminal that erases in its own colours cannot draw blue blanks so.
  codes.Erase_Takes_Background = false;
  Put(1, 3, std::string(80, 'x'), 0x1F);
  renderer = Showing_Memory(codes);
  Put(21, 3, std::string(60, ' '), 0x1F);
  EXPECT_EQ(renderer->Update(*memory, 25, 80), Csi("3;21H") + Csi("97;44m") + " " + Csi("59b"));
}

TEST_F(Screen_Renderer_Test, AFullRowGoesOnToTheNextRowWithoutAMoveWhereWrappingIsSafe) {
  auto renderer = Showing_Memory(codes);
  std::string row1, row2;
  for (int i = 0; i < 80; ++i) row1 += static_cast<char>('a' + i % 26);
  for (int i = 0; i < 80; ++i) row2 += static_cast<char>('A' + i % 26);
  Put(1, 1, row1, 0x07);
  Put(1, 2, row2, 0x07);
  EXPECT_EQ(renderer->Update(*memory, 25, 80), row1 + row2);

  codes.Wraps_Safely = false;
  Blank_Screen(0x07);
  renderer = Showing_Memory(codes);
  Put(1, 1, row1, 0x07);
  Put(1, 2, row2, 0x07);
  EXPECT_EQ(renderer->Update(*memory, 25, 80), row1 + Csi("2;1H") + row2);
}

TEST_F(Screen_Renderer_Test, AShortGapInTheSameAttributeIsSentAgainRatherThanSkipped) {
  Put(1, 1, "abcdefghijklmnop", 0x07);
  auto renderer = Showing_Memory(codes);
  Put(2, 1, "B", 0x07);  // "a" before, and "c" between, are sent again: shorter than a move
  Put(4, 1, "D", 0x07);
  Put(13, 1, "M", 0x07);  // "e" to "l" between are skipped with a move forward
  EXPECT_EQ(renderer->Update(*memory, 25, 80), "aBcD" + Csi("8C") + "M");
  Put(30, 1, "x", 0x07);  // a move along the row is shorter than one to row and column
  EXPECT_EQ(renderer->Update(*memory, 25, 80), Csi("30G") + "x");
}

TEST_F(Screen_Renderer_Test, ATerminalThatCannotMoveWithAttributesOnGetsAResetBeforeEachMove) {
  codes.Moves_In_Standout = false;
  auto renderer = Showing_Memory(codes);
  Put(1, 1, "x", 0x1F);
  Put(10, 1, "y", 0x1F);
  EXPECT_EQ(renderer->Update(*memory, 25, 80),
            Csi("97;44m") + "x" + Csi("m") + Csi("8C") + Csi("97;44m") + "y");
}

TEST_F(Screen_Renderer_Test, CharactersGoOutAsUnicodeAndNulAndUnconcealableCellsAsBlanks) {
  codes.Looks[0x00].Invisible = true;  // the terminal has no code to conceal with
  Blank_Screen(0x1F);
  auto renderer = Showing_Memory(codes);
  (*memory)[0] = pc::Cp437_Cell(0xB0, 0x0F);
  (*memory)[1] = pc::Cp437_Cell(0xDB, 0x1A);
  (*memory)[2] = pc::Cp437_Cell(0x00, 0x1F);
  (*memory)[3] = pc::Cp437_Cell(0x01, 0x1F);
  (*memory)[4] = pc::Cp437_Cell('s', 0x00);
  EXPECT_EQ(renderer->Update(*memory, 25, 80), Csi("40m") + "\u2591" + Csi("92;44m") + "\u2588" +
                                                   " " + Csi("97m") + "\u263A" + Csi("30;40m") +
                                                   " ");
}

TEST_F(Screen_Renderer_Test, ForgettingTheTerminalSendsEverythingFromAReset) {
  Put(1, 1, "Title", 0x1F);
  auto renderer = Showing_Memory(codes);
  renderer->Forget();
  std::string out = renderer->Update(*memory, 25, 80);
  EXPECT_EQ(out.substr(0, 18), Csi("H") + Csi("0;97;44m") + "Title");
  EXPECT_EQ(renderer->Update(*memory, 25, 80), "");
}

TEST_F(Screen_Renderer_Test, ASmallTerminalShowsWhatFitsAndSaysWhatItNeeds) {
  pc::Screen_Renderer renderer(codes);
  renderer.Cleared(12, 40);
  Put(1, 1, std::string(80, 'a'), 0x1F);
  std::string out = renderer.Update(*memory, 12, 40);
  EXPECT_EQ(out.substr(0, 8 + 1 + 5), Csi("97;44m") + "a" + Csi("39b"));
  std::string notice = "Needs 80x25, is 40x12";
  EXPECT_EQ(pc::Screen_Renderer::Too_Small_Notice(12, 40), notice);
  EXPECT_EQ(pc::Screen_Renderer::Too_Small_Notice(24, 80),
            "Needs a terminal of at least 80x25; this one is 80x24");
  EXPECT_NE(out.find(Csi("12;1H") + Csi("0;7m") + notice + " " + Csi("18b")), std::string::npos)
      << out;
  EXPECT_TRUE(renderer.Shows(10, 39));
  EXPECT_FALSE(renderer.Shows(11, 0));  // the notice's row
  EXPECT_FALSE(renderer.Shows(0, 40));
}

}  // namespace
