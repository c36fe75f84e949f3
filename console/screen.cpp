/*
 * Draws text, frames, shadows and blank areas by writing cells straight into the text memory of
 * the console in use, and reads cells back. Detect_Display records the segment, the row count and
 * whether to wait for a retrace; the other functions look these up on each call, so it has to run
 * again after a change of mode. Callers' colours are packed into one attribute byte, and the
 * drawing functions pass down to a few writers that turn a column and row, both from 1, into an
 * index. Those writers check the index against the segment and not the row, so a long run goes on
 * in the next row.
 */
#include <algorithm>
#include <array>

#include <tabrino/cp437.h>
#include <tabrino/screen.h>
#include <tabrino/unicode.h>

#include "console_state.h"

namespace tabrino {

namespace {

// Code page 437 codes. The table below fills the fields by position, so their order must not
// change.
struct Line_Style {
  std::uint8_t Top_Left, Top_Right, Bottom_Left, Bottom_Right, Horizontal, Vertical;
};
// The index is the style: 0 blanks, 1 single lines, 2 double lines, 3 double sides with single top
// and bottom, 4 the reverse.
constexpr std::array<Line_Style, 5> Line_Styles = {{
    {0x20, 0x20, 0x20, 0x20, 0x20, 0x20},
    {0xDA, 0xBF, 0xC0, 0xD9, 0xC4, 0xB3},
    {0xC9, 0xBB, 0xC8, 0xBC, 0xCD, 0xBA},
    {0xD6, 0xB7, 0xD3, 0xBD, 0xC4, 0xBA},
    {0xD5, 0xB8, 0xD4, 0xBE, 0xCD, 0xB3},
}};

Line_Style Style_Characters(std::int16_t style) {
  if (style >= 0 && style < static_cast<std::int16_t>(Line_Styles.size())) {
    return Line_Styles[style];
  }
  // Any other style is itself the character for the whole frame: 219 gives DBh, the solid block,
  // at corners and sides alike.
  auto ch = static_cast<std::uint8_t>(style & 0xFF);
  return {ch, ch, ch, ch, ch, ch};
}

const Display_State& Display() {
  return Console_In_Use().Display;
}

pc::Text_Memory& Screen_Memory() {
  Console_State& console = Console_In_Use();
  return console.Machine.Segment(console.Display.Segment);
}

// Offset of a cell, or -1 when it lies outside text memory (a column or row of 0, say).
long Cell_Index(int x, int y) {
  long index = Cell_Offset(x, y);
  return index >= 0 && index < static_cast<long>(pc::Segment_Cells) ? index : -1;
}

// The colour adapter's snow avoidance: access a cell only in a retrace.
void Wait_For_Retrace() {
  pc::Machine& machine = Console_In_Use().Machine;
  for (;;) {
    std::uint8_t status = machine.Read_Display_Status();
    if (status & 0x08) return;
    // A horizontal retrace already under way may be nearly over, too short for an access, so it is
    // let pass.
    if (status & 0x01) continue;
    // The picture is being drawn; the wait ends just as the next retrace begins, which leaves its
    // full length for the cell.
    while (!(machine.Read_Display_Status() & 0x01)) {
    }
    return;
  }
}

void Write_Repeat(int x, int y, std::uint8_t attribute, std::int32_t count, std::uint8_t ch) {
  // Only the low byte of count reaches Repeat_Char, so a caller must keep it within 0 to 80 to get
  // that many cells.
  Screen_Text run = Repeat_Char(static_cast<std::uint8_t>(count), static_cast<char>(ch));
  Write_Cells(x, y, attribute, run.View());
}

void Write_One(int x, int y, std::uint8_t attribute, std::uint8_t ch) {
  char cell = static_cast<char>(ch);
  Write_Cells(x, y, attribute, std::string_view(&cell, 1));
}

// A UTF-8 text as the cells of one screen text: cut to 80 characters, as code page texts are.
std::u32string Screen_Line(std::string_view text) {
  // Converting before cutting makes the limit count characters, not bytes, and no UTF-8 sequence
  // is split.
  std::u32string line = pc::Screen_Characters(text);
  if (line.size() > Screen_Text::Max_Length) line.resize(Screen_Text::Max_Length);
  return line;
}

}  // namespace

void Detect_Display() {
  Console_State& console = Console_In_Use();
  Display_State& display = console.Display;
  pc::Machine& machine = console.Machine;
  if (machine.Video_Mode() == pc::Mono_Mode) {
    display.Segment = pc::Mono_Segment;
    display.Retrace_Wait = false;
  } else {
    display.Segment = pc::Colour_Segment;
    // Only a colour adapter that answers none of the EGA and VGA calls needs the wait, which is
    // costly because it comes before every cell.
    display.Retrace_Wait = !Has_Ega_Or_Vga();
  }
  display.Rows = machine.Reported_Rows();
}

bool Has_Ega_Or_Vga() {
  const pc::Machine& machine = Console_In_Use().Machine;
  return machine.Vga_State_Size_Answers() || machine.Vga_Addressing_Answers() ||
         machine.Ega_Info_Answers();
}

bool Is_Colour_Display() {
  return Display().Segment == pc::Colour_Segment;
}
bool Retrace_Wait() {
  return Display().Retrace_Wait;
}
std::uint8_t Screen_Rows() {
  return Display().Rows;
}
std::uint16_t Screen_Segment() {
  return Display().Segment;
}

std::uint8_t Make_Attribute(std::uint8_t fore, std::uint8_t back) {
  // Back 1 and fore 15 give 1Fh. Neither value is masked: a fore above 15 spills into the
  // background bits, and a back above 15 loses its high bits in the cast, so 17 acts as 1.
  return static_cast<std::uint8_t>((back * 16) | fore);
}

Screen_Text Repeat_Char(std::uint8_t count, char ch) {
  // A count above 80 gives a single character, not 80 of them.
  if (count > 80) count = 1;
  Screen_Text run;
  for (int i = 0; i < count; ++i) run.Append(static_cast<std::uint8_t>(ch));
  return run;
}

void Write_Cells(int x, int y, std::uint8_t attribute, std::string_view text) {
  pc::Text_Memory& memory = Screen_Memory();
  const bool retrace_wait = Display().Retrace_Wait;
  long start = Cell_Offset(x, y);
  for (std::size_t i = 0; i < text.size(); ++i) {
    long index = start + static_cast<long>(i);
    // Skips the cell instead of ending the loop, because a run that starts before the memory can
    // still enter it: "AB" at column 0 of row 1 loses A and shows B in the first cell.
    if (index < 0 || index >= static_cast<long>(pc::Segment_Cells)) continue;
    if (retrace_wait) Wait_For_Retrace();
    memory[index] = pc::Cell{pc::Cp437_Cell_Char(static_cast<std::uint8_t>(text[i])), attribute};
  }
}

void Write_Characters(int x, int y, std::uint8_t attribute, std::u32string_view characters) {
  pc::Text_Memory& memory = Screen_Memory();
  const bool retrace_wait = Display().Retrace_Wait;
  // Characters are stored as given, without the code page conversion of Write_Cells. With 80
  // columns, column 75 of row 5 is 4 * 80 + 74 = 394.
  long start = static_cast<long>(y - 1) * pc::Columns + (x - 1);
  for (std::size_t i = 0; i < characters.size(); ++i) {
    long index = start + static_cast<long>(i);
    if (index < 0 || index >= static_cast<long>(pc::Segment_Cells)) continue;
    if (retrace_wait) Wait_For_Retrace();
    memory[index] = pc::Cell{characters[i], attribute};
  }
}

void Write_Attributes(int x, int y, std::uint8_t attribute, std::uint16_t count) {
  pc::Text_Memory& memory = Screen_Memory();
  const bool retrace_wait = Display().Retrace_Wait;
  long start = Cell_Offset(x, y);
  // The counter is wider than count, so even 65535 ends the loop.
  for (long i = 0; i < count; ++i) {
    long index = start + i;
    if (index < 0 || index >= static_cast<long>(pc::Segment_Cells)) continue;
    if (retrace_wait) Wait_For_Retrace();
    memory[index].Attr = attribute;
  }
}

pc::Cell Read_Screen_Cell(int x, int y) {
  long index = Cell_Index(x, y);
  if (index < 0) return pc::Cell{};
  if (Display().Retrace_Wait) Wait_For_Retrace();
  return Screen_Memory()[index];
}

void Write_Screen_Cell(int x, int y, pc::Cell cell) {
  long index = Cell_Index(x, y);
  if (index < 0) return;
  if (Display().Retrace_Wait) Wait_For_Retrace();
  Screen_Memory()[index] = cell;
}

void Put_Text_At(std::uint8_t x, std::uint8_t y, std::uint8_t fore, std::uint8_t back,
                 const Text& text) {
  // The copy does the cutting: a Screen_Text holds at most 80 characters.
  Screen_Text cut = text;
  Write_Cells(x, y, Make_Attribute(fore, back), cut.View());
}

void Put_Text_Centred(std::uint8_t y, std::uint8_t fore, std::uint8_t back, const Text& text) {
  Screen_Text cut = text;
  // Four characters start at 40 - 2 = 38 and fill columns 38 to 41.
  int x = 40 - static_cast<int>(cut.Length() / 2);
  Write_Cells(x, y, Make_Attribute(fore, back), cut.View());
}

void Put_Utf8_Text_At(std::uint8_t x, std::uint8_t y, std::uint8_t fore, std::uint8_t back,
                      std::string_view text) {
  Write_Characters(x, y, Make_Attribute(fore, back), Screen_Line(text));
}

void Put_Utf8_Text_Centred(std::uint8_t y, std::uint8_t fore, std::uint8_t back,
                           std::string_view text) {
  std::u32string line = Screen_Line(text);
  // The length is in characters, so a letter of several UTF-8 bytes counts as one column.
  int x = 40 - static_cast<int>(line.size() / 2);
  Write_Characters(x, y, Make_Attribute(fore, back), line);
}

std::string Read_Utf8_Text(int x, int y, int count) {
  std::string text;
  for (int i = 0; i < count; ++i) {
    long index = Cell_Index(x + i, y);
    // Places outside text memory add nothing, so the result may hold fewer characters than count.
    if (index < 0) continue;
    if (Display().Retrace_Wait) Wait_For_Retrace();
    char32_t ch = Screen_Memory()[index].Ch;
    pc::Append_Utf8(text, ch == 0 ? U' ' : ch);
  }
  return text;
}

void Clear_Area(std::int16_t x1, std::int16_t y1, std::int16_t x2, std::int16_t y2,
                std::uint8_t fore, std::uint8_t back) {
  // Without this limit the blanks would run on into the next row. Columns 70 to 100 become 70 to
  // 80, 11 cells.
  x2 = std::min<std::int16_t>(x2, 80);
  std::uint8_t attribute = Make_Attribute(fore, back);
  for (int row = y1; row <= y2; ++row) Write_Repeat(x1, row, attribute, x2 - x1 + 1, ' ');
}

void Draw_Box(std::int16_t x1, std::int16_t y1, std::int16_t x2, std::int16_t y2, std::uint8_t fore,
              std::uint8_t back, std::int16_t style) {
  Line_Style chars = Style_Characters(style);
  std::uint8_t attribute = Make_Attribute(fore, back);
  Write_One(x1, y1, attribute, chars.Top_Left);
  // The cells between the corners: 10 to 20 leaves 9, and 5 to 6 leaves none.
  Write_Repeat(x1 + 1, y1, attribute, x2 - x1 - 1, chars.Horizontal);
  Write_One(x2, y1, attribute, chars.Top_Right);
  for (int row = y1 + 1; row <= y2 - 1; ++row) {
    Write_One(x1, row, attribute, chars.Vertical);
    Write_One(x2, row, attribute, chars.Vertical);
  }
  Write_One(x1, y2, attribute, chars.Bottom_Left);
  Write_Repeat(x1 + 1, y2, attribute, x2 - x1 - 1, chars.Horizontal);
  Write_One(x2, y2, attribute, chars.Bottom_Right);
}

void Draw_Shadowed_Box(std::int16_t x1, std::int16_t y1, std::int16_t x2, std::int16_t y2,
                       std::uint8_t fore, std::uint8_t back, std::int16_t style) {
  if (style <= 4) {
    Draw_Box(x1, y1, x2, y2, fore, back, style);
  } else {
    // Styles from 5 up are the plain styles plus 5, so 6 draws the single frame of style 1 with a
    // shadow.
    Draw_Box(x1, y1, x2, y2, fore, back, static_cast<std::int16_t>(style - 5));
    auto u8 = [](int value) { return static_cast<std::uint8_t>(value); };
    // The shadow falls to the left and below, changing attributes only. For a box from (10, 5) to
    // (20, 8) it takes column 9 in rows 6 to 9, then row 9 in columns 10 to 19.
    Paint_Attribute(u8(x1 - 1), u8(y1 + 1), u8(x1 - 1), u8(y2 + 1), 7, 0);
    Paint_Attribute(u8(x1), u8(y2 + 1), u8(x2 - 1), u8(y2 + 1), 7, 0);
  }
  // Draw_Box leaves the inside alone, so it is blanked here, one cell in from the frame on each
  // side.
  Clear_Area(static_cast<std::int16_t>(x1 + 1), static_cast<std::int16_t>(y1 + 1),
             static_cast<std::int16_t>(x2 - 1), static_cast<std::int16_t>(y2 - 1), fore, back);
}

void Paint_Attribute(std::uint8_t x1, std::uint8_t y1, std::uint8_t x2, std::uint8_t y2,
                     std::uint8_t fore, std::uint8_t back) {
  auto width = static_cast<std::uint8_t>(x2 - x1 + 1);
  std::uint8_t attribute = Make_Attribute(fore, back);
  // An int row can pass 255, so the loop ends even when y2 is 255.
  for (int row = y1; row <= y2; ++row) Write_Attributes(x1, row, attribute, width);
}

}  // namespace tabrino
