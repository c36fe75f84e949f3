#include <algorithm>
#include <array>
#include <memory>
#include <vector>

#include <tabrino/keys.h>
#include <tabrino/screen.h>
#include <tabrino/unicode.h>
#include <tabrino/windows.h>

#include "console_state.h"

namespace tabrino {

namespace {

constexpr std::uint16_t Status_Done = 0, Status_Stack_Full = 2, Status_Memory_Short = 3;
constexpr std::size_t Prompt_Cells = 80;

std::uint8_t U8(int value) {
  return static_cast<std::uint8_t>(value);
}

// The cells a region covers, with the 8-bit width its copies use.
struct Region_Size {
  int Width;
  int Rows;
  std::size_t Cells() const { return static_cast<std::size_t>(Width) * Rows; }
};
Region_Size Size_Of(std::uint8_t x1, std::uint8_t y1, std::uint8_t x2, std::uint8_t y2) {
  return {U8(x2 - x1 + 1), y2 >= y1 ? y2 - y1 + 1 : 0};
}

// The part of a run of `count` cells from linear cell `start` that lies in text memory.
struct Span {
  long First;  // offset into the run
  long Count;
};
Span Inside_Memory(long start, long count) {
  long first = std::clamp(-start, 0L, count);
  long end = std::clamp(static_cast<long>(pc::Segment_Cells) - start, first, count);
  return {first, end - first};
}

// Calls copy(buffer offset, screen cell x, y, span of the row inside text memory) per row.
template <typename Copy_Row>
void For_Each_Row(std::uint8_t x1, std::uint8_t y1, std::uint8_t x2, std::uint8_t y2,
                  Copy_Row copy_row) {
  Region_Size size = Size_Of(x1, y1, x2, y2);
  if (size.Width == 0) return;
  for (int row = 0; row < size.Rows; ++row) {
    int y = y1 + row;
    std::size_t offset = static_cast<std::size_t>(row) * size.Width;
    copy_row(offset, y, size.Width, Inside_Memory(Cell_Offset(x1, y), size.Width));
  }
}

Window_State& Windows() {
  return Console_In_Use().Windows;
}

pc::Cell* Screen_Cells(int x, int y, Span span) {
  Console_State& console = Console_In_Use();
  // The offset first: the row's start may lie before text memory while the span does not.
  return console.Machine.Segment(console.Display.Segment).data() + (Cell_Offset(x, y) + span.First);
}

bool Is_Window_Shadow_Style(std::int16_t style) {
  int low = style & 0xFF;
  return low >= 5 && low <= 9;
}

// Saves the region under a window with the cursor, unless the stack or the memory is short.
std::uint16_t Push_Window(std::uint8_t x1, std::uint8_t y1, std::uint8_t x2, std::uint8_t y2) {
  Console_State& console = Console_In_Use();
  pc::Machine& machine = console.Machine;
  Window_State& windows = console.Windows;
  if (windows.Count == Max_Windows) return Status_Stack_Full;
  if (machine.Largest_Free_Block() < sizeof(Window_Record)) return Status_Memory_Short;
  Region_Size size = Size_Of(x1, y1, x2, y2);
  if (machine.Largest_Free_Block() < size.Cells() * 2) return Status_Memory_Short;
  auto record = std::make_unique<Window_Record>();
  record->Saved_Cells.resize(size.Cells());
  Save_Region(x1, y1, x2, y2, record->Saved_Cells.data());
  record->X1 = x1;
  record->Y1 = y1;
  record->X2 = x2;
  record->Y2 = y2;
  Read_Cursor(record->Cursor_Column, record->Cursor_Row, record->Cursor_Start, record->Cursor_End);
  windows.Records[windows.Count++] = std::move(record);
  return Status_Done;
}

}  // namespace

void Init_Windows() {
  Windows() = Window_State{};
}

std::uint16_t Window_Status() {
  return Windows().Status;
}
std::uint8_t Shadow_Colour() {
  return Windows().Shadow_Colour;
}
int Open_Window_Count() {
  return Windows().Count;
}

void Save_Region(std::uint8_t x1, std::uint8_t y1, std::uint8_t x2, std::uint8_t y2,
                 pc::Cell* buffer) {
  For_Each_Row(x1, y1, x2, y2, [&](std::size_t offset, int y, int width, Span span) {
    pc::Cell* line = buffer + offset;
    if (Retrace_Wait()) {  // one cell at a time, each read in a retrace
      for (int i = 0; i < width; ++i) line[i] = Read_Screen_Cell(x1 + i, y);
    } else if (span.Count > 0) {
      std::copy_n(Screen_Cells(x1, y, span), span.Count, line + span.First);
    }
  });
}

void Restore_Region(std::uint8_t x1, std::uint8_t y1, std::uint8_t x2, std::uint8_t y2,
                    const pc::Cell* buffer) {
  For_Each_Row(x1, y1, x2, y2, [&](std::size_t offset, int y, int width, Span span) {
    const pc::Cell* line = buffer + offset;
    if (Retrace_Wait()) {
      for (int i = 0; i < width; ++i) Write_Screen_Cell(x1 + i, y, line[i]);
    } else if (span.Count > 0) {
      std::copy_n(line + span.First, span.Count, Screen_Cells(x1, y, span));
    }
  });
}

void Open_Window(std::int16_t x1, std::int16_t y1, std::int16_t x2, std::int16_t y2,
                 std::uint8_t fore, std::uint8_t back, std::int16_t style) {
  // Shadowed styles cast their shadow to the lower right, which the window saves and restores.
  // Other styles of 5 and more get the box writer's shadow to the lower left, saved as well.
  bool window_shadow = Is_Window_Shadow_Style(style);
  bool left_shadow = !window_shadow && style >= 5;
  int save_x1 = left_shadow ? x1 - 1 : x1;
  int save_x2 = window_shadow ? x2 + 1 : x2;
  int save_y2 = window_shadow || left_shadow ? y2 + 1 : y2;
  Window_State& windows = Windows();
  windows.Status = Push_Window(U8(save_x1), U8(y1), U8(save_x2), U8(save_y2));
  if (!window_shadow) {
    Draw_Shadowed_Box(x1, y1, x2, y2, fore, back, style);
    return;
  }
  Draw_Shadowed_Box(x1, y1, x2, y2, fore, back, static_cast<std::int16_t>((style & 0xFF) - 5));
  Paint_Attribute(U8(x1 + 1), U8(y2 + 1), U8(x2 + 1), U8(y2 + 1), windows.Shadow_Colour, 0);
  Paint_Attribute(U8(x2 + 1), U8(y1 + 1), U8(x2 + 1), U8(y2 + 1), windows.Shadow_Colour, 0);
}

void Close_Window() {
  Window_State& windows = Windows();
  windows.Status = Status_Done;
  if (windows.Count == 0) return;
  std::unique_ptr<Window_Record> record = std::move(windows.Records[--windows.Count]);
  Restore_Region(record->X1, record->Y1, record->X2, record->Y2, record->Saved_Cells.data());
  Console_In_Use().Machine.Set_Cursor_Position(U8(record->Cursor_Column - 1),
                                               U8(record->Cursor_Row - 1));
  Set_Cursor_Shape(record->Cursor_Start, record->Cursor_End);
}

namespace {

// Opens a three-row box for a text of `length` cells (x 0 centres it), writes the text with
// `write` at the box's inside, waits for a key, closes the box and returns the key.
template <typename Write>
std::uint8_t Box_Until_Key(std::int16_t x, std::int16_t y, std::uint8_t fore, std::uint8_t back,
                           std::int16_t style, int length, Write write) {
  if (x == 0) x = static_cast<std::int16_t>(39 - length / 2);
  Window_State& windows = Windows();
  int windows_before = windows.Count;
  Open_Window(x, y, static_cast<std::int16_t>(x + length + 1), static_cast<std::int16_t>(y + 2),
              fore, back, style);
  bool saved = windows.Count > windows_before;
  write(U8(x + 1), U8(y + 1));
  Key_Code key = Get_Key();
  // A box that could not save what lay beneath must not close an older window instead.
  if (saved) Close_Window();
  windows.Status = Status_Done;
  return key;
}

}  // namespace

std::uint8_t Message_Box(std::int16_t x, std::int16_t y, std::uint8_t fore, std::uint8_t back,
                         std::int16_t style, const Text& text) {
  Screen_Text message = text;
  return Box_Until_Key(
      x, y, fore, back, style, static_cast<int>(message.Length()),
      [&](std::uint8_t at_x, std::uint8_t at_y) { Put_Text_At(at_x, at_y, fore, back, message); });
}

std::uint8_t Utf8_Message_Box(std::int16_t x, std::int16_t y, std::uint8_t fore, std::uint8_t back,
                              std::int16_t style, std::string_view text) {
  std::u32string message = pc::Screen_Characters(text);
  if (message.size() > Screen_Text::Max_Length) message.resize(Screen_Text::Max_Length);
  return Box_Until_Key(x, y, fore, back, style, static_cast<int>(message.size()),
                       [&](std::uint8_t at_x, std::uint8_t at_y) {
                         Write_Characters(at_x, at_y, Make_Attribute(fore, back), message);
                       });
}

std::uint8_t Prompt_Line(std::int16_t x, std::int16_t y, std::uint8_t fore, std::uint8_t back,
                         const Text& text) {
  Screen_Text question = text;
  int length = static_cast<int>(question.Length());
  if (x == 0) x = static_cast<std::int16_t>(40 - length / 2);
  std::array<pc::Cell, Prompt_Cells> saved{};
  Save_Region(U8(x), U8(y), U8(x + length - 1), U8(y), saved.data());
  Put_Text_At(U8(x), U8(y), fore, back, question);
  Key_Code key = Get_Key();
  Restore_Region(U8(x), U8(y), U8(x + length - 1), U8(y), saved.data());
  Windows().Status = Status_Done;
  return key;
}

void Set_Cursor_Shape(std::uint8_t start, std::uint8_t end) {
  Console_In_Use().Machine.Set_Cursor_Lines(start, end);
}

void Hide_Cursor() {
  Set_Cursor_Shape(14, 0);
}

void Line_Cursor() {
  if (Is_Colour_Display()) {
    Set_Cursor_Shape(6, 7);
  } else {
    Set_Cursor_Shape(12, 13);
  }
}

void Block_Cursor() {
  if (Is_Colour_Display()) {
    Set_Cursor_Shape(0, 7);
  } else {
    Set_Cursor_Shape(0, 13);
  }
}

void Move_Cursor(std::uint8_t x, std::uint8_t y) {
  Console_In_Use().Machine.Set_Cursor_Position(U8(x - 1), U8(y - 1));
}

void Read_Cursor(std::uint8_t& x, std::uint8_t& y, std::uint8_t& start, std::uint8_t& end) {
  pc::Cursor_State cursor = Console_In_Use().Machine.Cursor();
  x = U8(cursor.Column + 1);
  y = U8(cursor.Row + 1);
  start = cursor.Start_Line & 0x0F;
  end = cursor.End_Line & 0x0F;
}

}  // namespace tabrino
