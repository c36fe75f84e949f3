#pragma once

// A stack of saved screen regions for pop-up boxes, the prompt line, and the cursor.
//
// State, in the console in use (console.h): the stack of open windows (each with the cells and
// the cursor it covered), the status of the last window operation and the shadow colour, reached
// only through the functions below; Init_Windows empties the stack.

#include <cstdint>
#include <string_view>

#include <tabrino/cell.h>
#include <tabrino/short_string.h>

// A shared build of the library exports what its public headers declare, and nothing else.
#pragma GCC visibility push(default)
namespace tabrino {

// The most windows the stack holds; a window opened beyond them is drawn but not saved.
constexpr int Max_Windows = 10;

// Start-up, once: an empty stack, status 0 and the shadow colour 7.
void Init_Windows();
// The last window operation's outcome: 0 done, 2 stack full, 3 memory short.
std::uint16_t Window_Status();
// The foreground colour of window shadows (their background is always black).
std::uint8_t Shadow_Colour();
// How many saved windows the stack holds.
int Open_Window_Count();

// Saves the region (and its shadow for styles 5 to 9) with the cursor, then draws the box.
void Open_Window(std::int16_t x1, std::int16_t y1, std::int16_t x2, std::int16_t y2,
                 std::uint8_t fore, std::uint8_t back, std::int16_t style);
// Puts back the newest saved region and the cursor it covered; no window, no change.
void Close_Window();
// Shows the text in a three-row box (x 0 centres it), waits for a key, closes it and returns
// the key.
std::uint8_t Message_Box(std::int16_t x, std::int16_t y, std::uint8_t fore, std::uint8_t back,
                         std::int16_t style, const Text& text);
// The same for a UTF-8 text, each character one cell as Put_Utf8_Text_At writes it.
std::uint8_t Utf8_Message_Box(std::int16_t x, std::int16_t y, std::uint8_t fore, std::uint8_t back,
                              std::int16_t style, std::string_view text);
// Writes the text over row y (x 0 centres it), waits for a key, restores the row and returns
// the key; no frame, and the cursor stays as it was.
std::uint8_t Prompt_Line(std::int16_t x, std::int16_t y, std::uint8_t fore, std::uint8_t back,
                         const Text& text);
// Save_Region copies the rectangle's cells, row after row, into a buffer that holds them all;
// Restore_Region puts them back.
void Save_Region(std::uint8_t x1, std::uint8_t y1, std::uint8_t x2, std::uint8_t y2,
                 pc::Cell* buffer);
void Restore_Region(std::uint8_t x1, std::uint8_t y1, std::uint8_t x2, std::uint8_t y2,
                    const pc::Cell* buffer);

// The cursor covers scan lines start to end of its cell.
void Set_Cursor_Shape(std::uint8_t start, std::uint8_t end);
// Hidden, a line at the cell's foot, or the whole cell, for the display in use.
void Hide_Cursor();
void Line_Cursor();
void Block_Cursor();
// Puts the cursor at column x, row y (from 1); a place off the screen is ignored.
void Move_Cursor(std::uint8_t x, std::uint8_t y);
// The cursor's column and row (from 1) and its scan lines.
void Read_Cursor(std::uint8_t& x, std::uint8_t& y, std::uint8_t& start, std::uint8_t& end);

}  // namespace tabrino
#pragma GCC visibility pop
