/*
 * Checks the drawing functions by reading back the cells they leave in a virtual machine's text
 * memory. The fixture builds a machine with a console on it and runs Detect_Display; each test
 * then draws through the public functions and compares characters, as code page 437 codes, and
 * attributes. Untouched cells are blanks with attribute 07h, so checks just beside a drawing show
 * that it went no further. Mode and adapter settings take effect only at the next Detect_Display.
 */
#include <gtest/gtest.h>

#include <string>

#include <tabrino/console.h>
#include <tabrino/cp437.h>
#include <tabrino/screen.h>
#include <tabrino/virtual_machine.h>

using namespace tabrino;

namespace {

class Screen : public ::testing::Test {
 protected:
  void SetUp() override { Detect_Display(); }
  void Use_Mode(std::uint8_t mode) {
    machine.Set_Video_Mode(mode);
    Detect_Display();
  }
  pc::Cell At(int column, int row) const { return machine.Cell_At(column, row); }
  // One byte for each cell, so position n of the string is column n + 1, and frame characters
  // appear as their code page bytes.
  std::string Ascii_Row(int row) const {
    std::string text;
    for (int column = 1; column <= 80; ++column)
      text += static_cast<char>(pc::Cell_Char_Cp437(At(column, row).Ch));
    return text;
  }

  // Declared before the console, which is built on it: members are constructed in this order and
  // destroyed in reverse.
  pc::Virtual_Machine machine;
  Console console{machine};
};

TEST_F(Screen, MakeAttributeCombinesBackgroundAndForeground) {
  struct Case {
    std::uint8_t Fore, Back, Expected;
  };
  // Back 17 is 110h after the multiplication and keeps only 10h in the byte; fore 17 sets a
  // background bit itself. Both end as 11h.
  for (Case c : {Case{15, 1, 0x1F}, Case{14, 9, 0x9E}, Case{1, 17, 0x11}, Case{17, 1, 0x11},
                 Case{128, 0, 0x80}, Case{0, 0, 0x00}}) {
    EXPECT_EQ(Make_Attribute(c.Fore, c.Back), c.Expected)
        << "fore " << int(c.Fore) << " back " << int(c.Back);
  }
}

TEST_F(Screen, RepeatCharGivesOneCharacterAboveEighty) {
  struct Case {
    std::uint8_t Count;
    std::size_t Length;
  };
  for (Case c : {Case{0, 0}, Case{1, 1}, Case{80, 80}, Case{81, 1}, Case{255, 1}}) {
    Screen_Text run = Repeat_Char(c.Count, '*');
    EXPECT_EQ(run.Length(), c.Length) << "count " << int(c.Count);
    EXPECT_EQ(run.View().find_first_not_of('*'), std::string_view::npos);
  }
}

TEST_F(Screen, PutTextAtCutsToEightyAndRunsOnIntoTheNextRow) {
  // Of 100 characters 80 are written, exactly a row; the blank at the start of row 4 proves the
  // cut.
  Put_Text_At(1, 3, 15, 1, Text(std::string(100, 'x')));
  EXPECT_EQ(Ascii_Row(3), std::string(80, 'x'));
  EXPECT_EQ(At(1, 4), (pc::Cp437_Cell(0x20, 0x07)));

  // Columns 75 to 80 take six digits and the other four go on in row 6, with their colour.
  Put_Text_At(75, 5, 14, 4, "0123456789");
  EXPECT_EQ(Ascii_Row(5).substr(74), "012345");
  EXPECT_EQ(Ascii_Row(6).substr(0, 5), "6789 ");
  EXPECT_EQ(At(80, 5).Attr, 0x4E);
  EXPECT_EQ(At(4, 6).Attr, 0x4E);
  EXPECT_EQ(At(5, 6).Attr, 0x07);
}

TEST_F(Screen, OutOfScreenCellsAreNeverWrittenOutsideTextMemory) {
  Put_Text_At(0, 1, 15, 0, "AB");  // column 0 of row 1 lies before text memory
  EXPECT_EQ(pc::Cell_Char_Cp437(At(1, 1).Ch), 'B');
  Put_Text_At(1, 255, 15, 0, Text(std::string(80, 'z')));
  // The largest count from the last column of the last row a byte can name: checking only the
  // first cell of the run would not be enough.
  Write_Attributes(80, 255, 0x70, 65535);
  Draw_Shadowed_Box(1, 1, 10, 5, 15, 1, 6);  // shadow column 0 left of the screen
  EXPECT_EQ(pc::Cell_Char_Cp437(At(1, 1).Ch), 0xDA);
  EXPECT_EQ(Read_Screen_Cell(0, 0), pc::Cell{});
}

TEST_F(Screen, PutTextCentredStartsAtFortyLessHalfTheLength) {
  Put_Text_Centred(12, 15, 0, "Bye!");
  // The start is 40 - 4 / 2 = 38, which is position 37 here; the blanks at columns 37 and 42 fix
  // both ends.
  EXPECT_EQ(Ascii_Row(12).substr(37, 4), "Bye!");
  EXPECT_EQ(pc::Cell_Char_Cp437(At(37, 12).Ch), 0x20);
  EXPECT_EQ(At(38, 12).Attr, 0x0F);
  EXPECT_EQ(pc::Cell_Char_Cp437(At(42, 12).Ch), 0x20);
}

TEST_F(Screen, ClearAreaStopsAtColumnEighty) {
  Put_Text_At(1, 3, 7, 0, Text(std::string(80, '#')));
  // A mark just past the end of row 3: if column 100 were not cut to 80, the blanks would run over
  // it.
  Put_Text_At(1, 4, 7, 0, "#");
  Clear_Area(70, 3, 100, 3, 0, 7);
  EXPECT_EQ(Ascii_Row(3), std::string(69, '#') + std::string(11, ' '));
  EXPECT_EQ(At(80, 3).Attr, 0x70);
  EXPECT_EQ(pc::Cell_Char_Cp437(At(1, 4).Ch), '#');
  Clear_Area(1, 5, 10, 4, 0, 7);  // no rows when Y1 > Y2
  EXPECT_EQ(pc::Cell_Char_Cp437(At(1, 4).Ch), '#');
}

TEST_F(Screen, DrawBoxWritesFrameInEveryStyleAndLeavesTheInside) {
  struct Case {
    std::int16_t Style;
    std::string Corners;  // top left, top right, bottom left, bottom right, horizontal, vertical
  };
  // The codes stand in the order of Line_Style's fields. Style 219 is outside the table and fills
  // the whole frame with its own character.
  const Case cases[] = {
      {0, "\x20\x20\x20\x20\x20\x20"}, {1, "\xDA\xBF\xC0\xD9\xC4\xB3"},
      {2, "\xC9\xBB\xC8\xBC\xCD\xBA"}, {3, "\xD6\xB7\xD3\xBD\xC4\xBA"},
      {4, "\xD5\xB8\xD4\xBE\xCD\xB3"}, {219, "\xDB\xDB\xDB\xDB\xDB\xDB"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("style " + std::to_string(c.Style));
    // Written anew for each style, inside the coming frame; its text and colour have to survive
    // Draw_Box.
    Put_Text_At(11, 11, 7, 0, "in");
    Draw_Box(10, 10, 20, 14, 15, 1, c.Style);
    // A plain char may be signed; the cast lets codes above 7Fh compare equal.
    auto ch = [&](int i) { return static_cast<std::uint8_t>(c.Corners[i]); };
    EXPECT_EQ(pc::Cell_Char_Cp437(At(10, 10).Ch), ch(0));
    EXPECT_EQ(pc::Cell_Char_Cp437(At(20, 10).Ch), ch(1));
    EXPECT_EQ(pc::Cell_Char_Cp437(At(10, 14).Ch), ch(2));
    EXPECT_EQ(pc::Cell_Char_Cp437(At(20, 14).Ch), ch(3));
    for (int x = 11; x <= 19; ++x) EXPECT_EQ(pc::Cell_Char_Cp437(At(x, 14).Ch), ch(4));
    for (int y = 11; y <= 13; ++y) EXPECT_EQ(pc::Cell_Char_Cp437(At(20, y).Ch), ch(5));
    EXPECT_EQ(At(10, 12).Attr, 0x1F);
    EXPECT_EQ(pc::Cell_Char_Cp437(At(11, 11).Ch), 'i');
    EXPECT_EQ(At(11, 11).Attr, 0x07);
  }
}

TEST_F(Screen, NarrowBoxHasCornersAndSidesOnly) {
  // Columns 5 and 6 leave 6 - 5 - 1 = 0 cells between the corners, so no horizontal line is drawn.
  Draw_Box(5, 5, 6, 7, 15, 1, 1);
  EXPECT_EQ(Ascii_Row(5).substr(3, 4), " \xDA\xBF ");
  EXPECT_EQ(Ascii_Row(6).substr(3, 4), " \xB3\xB3 ");
  EXPECT_EQ(Ascii_Row(7).substr(3, 4), " \xC0\xD9 ");
}

TEST_F(Screen, ShadowedBoxPaintsLeftColumnAndBottomRowKeepingCharacters) {
  // Fills the screen with a visible character in 2Fh, so a shadow cell must show a new attribute
  // with the old character.
  for (int y = 1; y <= 25; ++y)
    Put_Text_At(1, static_cast<std::uint8_t>(y), 15, 2, Text(std::string(80, '\xB0')));
  Draw_Shadowed_Box(10, 5, 20, 8, 14, 4, 6);
  EXPECT_EQ(pc::Cell_Char_Cp437(At(10, 5).Ch), 0xDA);
  EXPECT_EQ(At(15, 6), (pc::Cp437_Cell(0x20, 0x4E)));  // inside cleared
  for (int y = 6; y <= 9; ++y) {
    EXPECT_EQ(At(9, y), (pc::Cp437_Cell(0xB0, 0x07))) << "left shadow row " << y;
  }
  // The shadow starts one row below the top of the box, so the cell beside the corner keeps its
  // colour.
  EXPECT_EQ(At(9, 5).Attr, 0x2F);
  for (int x = 10; x <= 19; ++x) {
    EXPECT_EQ(At(x, 9), (pc::Cp437_Cell(0xB0, 0x07))) << "bottom shadow column " << x;
  }
  // The bottom shadow ends at column 19, one short of the right edge, and the right side has none.
  EXPECT_EQ(At(20, 9).Attr, 0x2F);
  EXPECT_EQ(At(21, 6).Attr, 0x2F);
}

TEST_F(Screen, PaintAttributeChangesAttributesOnly) {
  Put_Text_At(1, 2, 7, 0, "abcdef");
  Paint_Attribute(2, 2, 4, 3, 0, 7);
  EXPECT_EQ(At(1, 2), (pc::Cp437_Cell('a', 0x07)));
  EXPECT_EQ(At(2, 2), (pc::Cp437_Cell('b', 0x70)));
  EXPECT_EQ(At(4, 2), (pc::Cp437_Cell('d', 0x70)));
  // No text was written in row 3, yet its blanks take the new attribute as well.
  EXPECT_EQ(At(4, 3), (pc::Cp437_Cell(0x20, 0x70)));
  EXPECT_EQ(At(5, 2).Attr, 0x07);
}

TEST_F(Screen, DisplayDetectionFollowsModeAndAdapter) {
  Use_Mode(pc::Mono_Mode);
  EXPECT_FALSE(Is_Colour_Display());
  EXPECT_FALSE(Retrace_Wait());
  EXPECT_EQ(Screen_Segment(), pc::Mono_Segment);

  Use_Mode(3);
  EXPECT_TRUE(Is_Colour_Display());
  EXPECT_FALSE(Retrace_Wait());

  machine.Set_Adapter_Answers(false, false, true);
  Detect_Display();
  EXPECT_FALSE(Retrace_Wait()) << "an EGA answers the information call";

  machine.Set_Adapter_Answers(false, false, false);
  Detect_Display();
  EXPECT_TRUE(Retrace_Wait());

  // The row count comes from the machine's report at detection, without a change of mode.
  machine.Set_Font_Rows(43);
  Detect_Display();
  EXPECT_EQ(Screen_Rows(), 43);
}

TEST_F(Screen, MonochromeOutputGoesToSegmentB000) {
  Use_Mode(pc::Mono_Mode);
  Put_Text_At(1, 1, 15, 0, "M");
  // Reads both segments directly, so a letter sent to the wrong one, or to both, is noticed.
  EXPECT_EQ(pc::Cell_Char_Cp437(machine.Segment(pc::Mono_Segment)[0].Ch), 'M');
  EXPECT_EQ(pc::Cell_Char_Cp437(machine.Segment(pc::Colour_Segment)[0].Ch), 0x20);
}

TEST_F(Screen, RetraceWaitReadsTheStatusPortForEveryCell) {
  machine.Set_Adapter_Answers(false, false, false);
  Detect_Display();
  // First cell: drawing (bit 0 clear), then a horizontal retrace starts.
  // Second cell: a horizontal retrace already under way, then vertical retrace.
  for (std::uint8_t status : std::initializer_list<std::uint8_t>{0x00, 0x00, 0x01, 0x01, 0x08})
    machine.Push_Display_Status(status);
  Put_Text_At(1, 1, 7, 0, "ab");
  // The first cell takes three reads: 00h shows drawing, then 00h and 01h until the retrace
  // starts. The second takes two: 01h is refused as already under way, 08h accepted.
  EXPECT_EQ(machine.Display_Status_Reads(), 5);
  EXPECT_EQ(pc::Cell_Char_Cp437(At(2, 1).Ch), 'b');

  machine.Set_Adapter_Answers(true, true, true);
  Detect_Display();
  // Reads are counted from the start of the test, so the number is noted before the writes that
  // must not add to it.
  int reads = machine.Display_Status_Reads();
  Put_Text_At(1, 1, 7, 0, "abc");
  Paint_Attribute(1, 1, 3, 1, 0, 7);
  EXPECT_EQ(machine.Display_Status_Reads(), reads) << "a VGA needs no waiting";
}

}  // namespace
