#pragma once

// A stack of saved screen regions for pop-up boxes, the prompt line, and the cursor.
//
// State: the stack of open windows (each with the cells and the cursor it covered), the status
// of the last window operation and the shadow colour, all in windows.cpp and reached only
// through the functions below; Init_Windows empties the stack.

#include <cstdint>

#include <tabrino/pc.h>
#include <tabrino/short_string.h>

// A shared build of the library exports what its public headers declare, and nothing else.
#pragma GCC visibility push(default)
namespace tabrino {

constexpr int Max_Windows = 10;

void Init_Windows();
std::uint16_t Window_Status();
std::uint8_t Shadow_Colour();
int Open_Window_Count();

void Open_Window(std::int16_t x1, std::int16_t y1, std::int16_t x2, std::int16_t y2,
                 std::uint8_t fore, std::uint8_t back, std::int16_t style);
void Close_Window();
std::uint8_t Message_Box(std::int16_t x, std::int16_t y, std::uint8_t fore, std::uint8_t back,
                         std::int16_t style, const Text& text);
std::uint8_t Prompt_Line(std::int16_t x, std::int16_t y, std::uint8_t fore, std::uint8_t back,
                         const Text& text);
void Save_Region(std::uint8_t x1, std::uint8_t y1, std::uint8_t x2, std::uint8_t y2,
                 pc::Cell* buffer);
void Restore_Region(std::uint8_t x1, std::uint8_t y1, std::uint8_t x2, std::uint8_t y2,
                    const pc::Cell* buffer);

void Set_Cursor_Shape(std::uint8_t start, std::uint8_t end);
void Hide_Cursor();
void Line_Cursor();
void Block_Cursor();
void Move_Cursor(std::uint8_t x, std::uint8_t y);
void Read_Cursor(std::uint8_t& x, std::uint8_t& y, std::uint8_t& start, std::uint8_t& end);

}  // namespace tabrino
#pragma GCC visibility pop
