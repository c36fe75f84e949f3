#pragma once

// Direct output to the PC text screen: attributes, texts, filled areas, frames and shadows.
//
// State: the display kind Detect_Display found (colour or monochrome, and so the screen segment),
// whether cells wait for a retrace, and the row count, in screen.cpp; callers ask
// Is_Colour_Display, Screen_Segment, Retrace_Wait and Screen_Rows.

#include <cstdint>

#include <tabrino/pc.h>
#include <tabrino/short_string.h>

// A shared build of the library exports what its public headers declare, and nothing else.
#pragma GCC visibility push(default)
namespace tabrino {

void Detect_Display();
bool Is_Colour_Display();
bool Has_Ega_Or_Vga();
bool Retrace_Wait();
std::uint8_t Screen_Rows();
// The segment that is the screen: B000h on a monochrome display, B800h otherwise.
std::uint16_t Screen_Segment();

std::uint8_t Make_Attribute(std::uint8_t fore, std::uint8_t back);
Screen_Text Repeat_Char(std::uint8_t count, char ch);
void Put_Text_At(std::uint8_t x, std::uint8_t y, std::uint8_t fore, std::uint8_t back,
                 const Text& text);
void Put_Text_Centred(std::uint8_t y, std::uint8_t fore, std::uint8_t back, const Text& text);
void Clear_Area(std::int16_t x1, std::int16_t y1, std::int16_t x2, std::int16_t y2,
                std::uint8_t fore, std::uint8_t back);
void Draw_Box(std::int16_t x1, std::int16_t y1, std::int16_t x2, std::int16_t y2, std::uint8_t fore,
              std::uint8_t back, std::int16_t style);
void Draw_Shadowed_Box(std::int16_t x1, std::int16_t y1, std::int16_t x2, std::int16_t y2,
                       std::uint8_t fore, std::uint8_t back, std::int16_t style);
void Paint_Attribute(std::uint8_t x1, std::uint8_t y1, std::uint8_t x2, std::uint8_t y2,
                     std::uint8_t fore, std::uint8_t back);

// The two inner writers. Cells run on past column 80 into the next row; a cell that would
// fall outside text memory is not written.
void Write_Cells(int x, int y, std::uint8_t attribute, std::string_view text);
void Write_Attributes(int x, int y, std::uint8_t attribute, std::uint16_t count);

// One cell of the screen as it is, for the window layer's copies (retrace-timed when needed).
pc::Cell Read_Screen_Cell(int x, int y);
void Write_Screen_Cell(int x, int y, pc::Cell cell);

}  // namespace tabrino
#pragma GCC visibility pop
