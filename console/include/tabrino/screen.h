#pragma once

// Direct output to the PC text screen: attributes, texts, filled areas, frames and shadows.
// Columns 1 to 80 and rows from 1, column first; colours 0 to 15 of the PC palette; box styles
// 0 to 4 (blank, single, double, double verticals, double horizontals), 5 to 9 with a shadow.
//
// State, in the console in use (console.h): the display kind Detect_Display found (colour or
// monochrome, and so the screen segment), whether cells wait for a retrace, and the row count;
// callers ask Is_Colour_Display, Screen_Segment, Retrace_Wait and Screen_Rows.

#include <cstdint>
#include <string>
#include <string_view>

#include <tabrino/cell.h>
#include <tabrino/short_string.h>

// A shared build of the library exports what its public headers declare, and nothing else.
#pragma GCC visibility push(default)
namespace tabrino {

// Start-up, once: finds the display kind, whether writes wait for a retrace, and the rows.
void Detect_Display();
// True when the screen is the colour text memory (any video mode but 7).
bool Is_Colour_Display();
// Asks the video BIOS whether the adapter is an EGA or a VGA.
bool Has_Ega_Or_Vga();
// True on a colour adapter that is neither EGA nor VGA: each cell waits for a retrace.
bool Retrace_Wait();
// The text rows the console reported at start-up (25 on a standard screen).
std::uint8_t Screen_Rows();
// The segment that is the screen: B000h on a monochrome display, B800h otherwise.
std::uint16_t Screen_Segment();

// The attribute byte back * 16 | fore, cut to 8 bits (a background of 8 to 15 blinks).
std::uint8_t Make_Attribute(std::uint8_t fore, std::uint8_t back);
// Count copies of ch; a count above 80 gives a single ch.
Screen_Text Repeat_Char(std::uint8_t count, char ch);
// Writes the text's first 80 characters from (x, y), running on into the next row.
void Put_Text_At(std::uint8_t x, std::uint8_t y, std::uint8_t fore, std::uint8_t back,
                 const Text& text);
// Writes the text on row y from column 40 - length / 2.
void Put_Text_Centred(std::uint8_t y, std::uint8_t fore, std::uint8_t back, const Text& text);
// The same for UTF-8 text, for programs whose texts are not code page 437: each character one
// cell, a combining mark composed with the character before it, "?" for what a cell cannot
// show (tabrino/unicode.h, Screen_Characters); cut to 80 characters.
void Put_Utf8_Text_At(std::uint8_t x, std::uint8_t y, std::uint8_t fore, std::uint8_t back,
                      std::string_view text);
void Put_Utf8_Text_Centred(std::uint8_t y, std::uint8_t fore, std::uint8_t back,
                           std::string_view text);
// The count cells from (x, y) as UTF-8 text, running on into the next rows; a cell outside
// text memory reads as nothing.
std::string Read_Utf8_Text(int x, int y, int count);
// Blanks the rectangle in the colours; a right edge past 80 counts as 80.
void Clear_Area(std::int16_t x1, std::int16_t y1, std::int16_t x2, std::int16_t y2,
                std::uint8_t fore, std::uint8_t back);
// Draws the frame of the style around the rectangle and leaves its inside alone.
void Draw_Box(std::int16_t x1, std::int16_t y1, std::int16_t x2, std::int16_t y2, std::uint8_t fore,
              std::uint8_t back, std::int16_t style);
// Draw_Box with a cleared inside; a style of 5 or more is the style 5 lower with a shadow.
void Draw_Shadowed_Box(std::int16_t x1, std::int16_t y1, std::int16_t x2, std::int16_t y2,
                       std::uint8_t fore, std::uint8_t back, std::int16_t style);
// Recolours the rectangle's cells and keeps their characters.
void Paint_Attribute(std::uint8_t x1, std::uint8_t y1, std::uint8_t x2, std::uint8_t y2,
                     std::uint8_t fore, std::uint8_t back);

// The two inner writers. Cells run on past column 80 into the next row; a cell that would
// fall outside text memory is not written.
// The characters of the text, each in the attribute, in consecutive cells from (x, y).
void Write_Cells(int x, int y, std::uint8_t attribute, std::string_view text);
// The characters in the attribute in consecutive cells from (x, y).
void Write_Characters(int x, int y, std::uint8_t attribute, std::u32string_view characters);
// The attribute in count consecutive cells from (x, y), characters untouched.
void Write_Attributes(int x, int y, std::uint8_t attribute, std::uint16_t count);

// One cell of the screen as it is, for the window layer's copies (retrace-timed when needed).
pc::Cell Read_Screen_Cell(int x, int y);
// Puts one whole cell back on the screen, as the window layer restores it.
void Write_Screen_Cell(int x, int y, pc::Cell cell);

}  // namespace tabrino
#pragma GCC visibility pop
