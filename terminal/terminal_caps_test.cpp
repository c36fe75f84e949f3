/*
 * Checks the colour swap, the choice of profile, the attribute mapping at each of the three
 * depths, and the cursor shapes, without a terminal. Most tests walk a table of inputs and
 * expected results. The attribute tests build their expected looks by hand and pass each row to
 * Expect_Mapping, which compares whole structures, so an attribute that is set by mistake fails as
 * surely as a missing one.
 */
#include "terminal/terminal_caps.h"

#include <gtest/gtest.h>

#include <cstdint>

using namespace tabrino;

namespace {

using pc::Colour_Depth;
using pc::Cursor_Look;
using pc::Default_Colour;
using pc::Terminal_Attributes;

// The index is the PC colour and the value the ANSI one: 1 gives 4 and 4 gives 1, while 0, 2, 5
// and 7 map to themselves. The second half repeats the first with 8 added on both sides.
TEST(Ansi_Colour, SwapsRedAndBlueInBothHalves) {
  // PC order: black blue green cyan red magenta brown grey, then the bright ones.
  const int expected[16] = {0, 4, 2, 6, 1, 5, 3, 7, 8, 12, 10, 14, 9, 13, 11, 15};
  for (int pc_colour = 0; pc_colour < 16; ++pc_colour) {
    EXPECT_EQ(pc::Ansi_Colour(pc_colour), expected[pc_colour]) << "PC colour " << pc_colour;
  }
}

// Holds no expectation for Repeats: the cases that use it are all outside GNU screen, so the loop
// expects true for each.
struct Profile_Case {
  const char* Name;
  pc::Terminal_Capabilities Caps;
  Colour_Depth Depth;
  std::uint8_t Video_Mode;
  pc::Cursor_Control Cursor;
  bool Mouse;
};

TEST(Choose_Display_Profile, FollowsColoursCursorStylesAndMouse) {
  using pc::Cursor_Control;
  // The inner braces fill Terminal_Capabilities in the order its fields are declared;
  // Inside_Gnu_Screen is left out and keeps its default, false. Colour needs both a count of at
  // least 8 and the ANSI codes, so 8 without them gives None, and so does 4 with them. The cursor
  // does not depend on the depth: the case with 4 colours still gets Styles.
  const Profile_Case cases[] = {
      {"256 colours, Ss, mouse",
       {256, true, true, true, true},
       Colour_Depth::Sixteen,
       3,
       Cursor_Control::Styles,
       true},
      {"16 colours",
       {16, true, false, true, false},
       Colour_Depth::Sixteen,
       3,
       Cursor_Control::Visibility,
       false},
      {"8 colours",
       {8, true, false, false, true},
       Colour_Depth::Eight,
       3,
       Cursor_Control::Visibility,
       true},
      {"no colours",
       {-1, false, false, false, true},
       Colour_Depth::None,
       7,
       Cursor_Control::Visibility,
       true},
      {"colours but no setaf",
       {8, false, false, false, false},
       Colour_Depth::None,
       7,
       Cursor_Control::Visibility,
       false},
      {"too few colours",
       {4, true, true, false, false},
       Colour_Depth::None,
       7,
       Cursor_Control::Styles,
       false},
  };
  for (const Profile_Case& c : cases) {
    // Adds the case's name to any failure reported in this pass of the loop.
    SCOPED_TRACE(c.Name);
    pc::Display_Profile profile = pc::Choose_Display_Profile(c.Caps);
    EXPECT_EQ(profile.Depth, c.Depth);
    EXPECT_EQ(profile.Video_Mode, c.Video_Mode);
    EXPECT_EQ(profile.Cursor, c.Cursor);
    EXPECT_EQ(profile.Mouse, c.Mouse);
    EXPECT_TRUE(profile.Repeats);
  }
}

// Inside GNU screen, whatever the entry claims, neither the mouse nor rep; the rest as outside.
TEST(Choose_Display_Profile, InsideGnuScreenNeitherMouseNorRepeats) {
  // The first claim has a mouse to lose; the second has none even outside, so there only Repeats
  // changes.
  const pc::Terminal_Capabilities claims[] = {{256, true, true, true, true},
                                              {8, true, false, false, false}};
  // Taken by value, because the flag is set on the copy and the array is const.
  for (pc::Terminal_Capabilities caps : claims) {
    pc::Display_Profile outside = pc::Choose_Display_Profile(caps);
    caps.Inside_Gnu_Screen = true;
    pc::Display_Profile inside = pc::Choose_Display_Profile(caps);
    EXPECT_FALSE(inside.Mouse);
    EXPECT_FALSE(inside.Repeats);
    // With the two fields that may differ made equal, the comparison below covers the depth, the
    // video mode and the cursor, and would also cover a field added later.
    inside.Mouse = outside.Mouse;
    inside.Repeats = outside.Repeats;
    EXPECT_EQ(inside, outside);
  }
}

// Takes ANSI numbers, not PC ones: PC blue, 1, is written 4 here. The flags stay false, so a case
// that expects blink or bold has to set it on the result.
Terminal_Attributes Colours(int foreground, int background) {
  Terminal_Attributes look;
  look.Foreground = foreground;
  look.Background = background;
  return look;
}

struct Attribute_Case {
  std::uint8_t Attribute;
  Colour_Depth Depth;
  Terminal_Attributes Expected;
};

// EXPECT_EQ does not end the test, so the remaining rows are still checked after a mismatch.
void Expect_Mapping(const Attribute_Case& c) {
  Terminal_Attributes got = pc::Map_Attribute(c.Attribute, c.Depth);
  // The attribute is widened to int because a std::uint8_t would be printed as a character.
  EXPECT_EQ(got, c.Expected) << "attribute " << std::hex << int{c.Attribute} << " depth "
                             << static_cast<int>(c.Depth) << ": fg " << std::dec << got.Foreground
                             << " bg " << got.Background << " bold " << got.Bold << " ul "
                             << got.Underline << " rev " << got.Reverse << " blink " << got.Blink
                             << " invis " << got.Invisible;
}

TEST(Map_Attribute, SixteenColoursGiveEveryForegroundAndEightBackgrounds) {
  Terminal_Attributes bright_white_on_blue = Colours(15, 4);
  Terminal_Attributes blinking_yellow_on_red = Colours(11, 1);
  blinking_yellow_on_red.Blink = true;
  Terminal_Attributes blinking_grey_on_black = Colours(7, 0);
  blinking_grey_on_black.Blink = true;
  // In 0x4E | 0x80 the low four bits are 14, which becomes 11, and bits 4 to 6 are 4, which
  // becomes 1. The top bit shows as Blink and leaves the background dark.
  const Attribute_Case cases[] = {
      {0x1F, Colour_Depth::Sixteen, bright_white_on_blue},
      {0x10, Colour_Depth::Sixteen, Colours(0, 4)},
      {0x1A, Colour_Depth::Sixteen, Colours(10, 4)},  // light green on blue
      {0x0F, Colour_Depth::Sixteen, Colours(15, 0)},  // "Bye!": bright white on black
      {0x4E | 0x80, Colour_Depth::Sixteen, blinking_yellow_on_red},
      {0x61, Colour_Depth::Sixteen, Colours(4, 3)},  // blue on brown
      {0x00, Colour_Depth::Sixteen, Colours(0, 0)},
      // Light grey on black, as shadows and the cleared screen are, whatever the terminal's
      // own colours.
      {0x07, Colour_Depth::Sixteen, Colours(7, 0)},
      {0x87, Colour_Depth::Sixteen, blinking_grey_on_black},
      {0x17, Colour_Depth::Sixteen, Colours(7, 4)},
  };
  for (const Attribute_Case& c : cases) Expect_Mapping(c);
}

TEST(Map_Attribute, EightColoursShowABrightForegroundAsBold) {
  Terminal_Attributes bold_white_on_blue = Colours(7, 4);
  bold_white_on_blue.Bold = true;
  Terminal_Attributes bold_cyan_on_blue = Colours(6, 4);
  bold_cyan_on_blue.Bold = true;
  Terminal_Attributes bold_white_on_black = Colours(7, 0);
  bold_white_on_black.Bold = true;
  // 0x1B has foreground 11: its low three bits, 3, become 6, and the bright bit becomes Bold. 0x16
  // has foreground 6, which becomes 3 with no Bold.
  const Attribute_Case cases[] = {
      {0x1F, Colour_Depth::Eight, bold_white_on_blue},
      {0x1B, Colour_Depth::Eight, bold_cyan_on_blue},  // the colour help line
      {0x0F, Colour_Depth::Eight, bold_white_on_black},
      {0x16, Colour_Depth::Eight, Colours(3, 4)},  // brown on blue: not bright, not bold
      {0x07, Colour_Depth::Eight, Colours(7, 0)},
  };
  for (const Attribute_Case& c : cases) Expect_Mapping(c);
}

TEST(Map_Attribute, MonochromeFollowsTheMonochromeAdapter) {
  // Left as constructed, with both colours at Default_Colour: a monochrome mapping sets flags
  // only, and the looks below are built up from the same defaults.
  Terminal_Attributes normal;
  Terminal_Attributes bold;
  bold.Bold = true;
  Terminal_Attributes reverse;
  reverse.Reverse = true;
  Terminal_Attributes bold_reverse = reverse;
  bold_reverse.Bold = true;
  Terminal_Attributes underline;
  underline.Underline = true;
  Terminal_Attributes bold_underline = underline;
  bold_underline.Bold = true;
  Terminal_Attributes invisible;
  invisible.Invisible = true;
  Terminal_Attributes blinking = normal;
  blinking.Blink = true;
  Terminal_Attributes blinking_reverse = reverse;
  blinking_reverse.Blink = true;
  // Bright and blink combine with the other looks: 0x09 is foreground 1 plus the bright bit, so
  // bold and underlined, and 0xF0 is reversed and blinking. 0x02 shows as normal because, on
  // black, only foregrounds 0 and 1 have a look of their own.
  const Attribute_Case cases[] = {
      {0x07, Colour_Depth::None, normal},
      {0x0F, Colour_Depth::None, bold},
      {0x70, Colour_Depth::None, reverse},
      {0x7F, Colour_Depth::None, bold_reverse},  // column 1 of the monochrome notice row
      {0x01, Colour_Depth::None, underline},
      {0x09, Colour_Depth::None, bold_underline},
      {0x00, Colour_Depth::None, invisible},
      {0x87, Colour_Depth::None, blinking},
      {0xF0, Colour_Depth::None, blinking_reverse},
      {0x02, Colour_Depth::None, normal},
  };
  for (const Attribute_Case& c : cases) Expect_Mapping(c);
}

TEST(Cursor_Look_Of, ScanLinesGiveHiddenUnderlineOrBlock) {
  struct Case {
    std::uint8_t Start, End;
    Cursor_Look Look;
  };
  const Case cases[] = {
      {14, 0, Cursor_Look::Hidden},    // the hidden shape
      {0x20, 7, Cursor_Look::Hidden},  // the BIOS's cursor-off bit
      {6, 7, Cursor_Look::Underline}, {12, 13, Cursor_Look::Underline}, {0, 7, Cursor_Look::Block},
      {0, 13, Cursor_Look::Block},    {7, 7, Cursor_Look::Underline},   {3, 7, Cursor_Look::Block},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(pc::Cursor_Look_Of(c.Start, c.End), c.Look)
        << "lines " << int{c.Start} << " to " << int{c.End};
  }
}

}  // namespace
