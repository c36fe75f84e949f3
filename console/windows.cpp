#include "console/windows.h"

#include "console/keys.h"
#include "console/screen.h"

void Init_Windows() {}
std::uint16_t Window_Status() { return 0; }
std::uint8_t Shadow_Colour() { return 7; }
int Open_Window_Count() { return 0; }
void Open_Window(std::int16_t, std::int16_t, std::int16_t, std::int16_t, std::uint8_t,
                 std::uint8_t, std::int16_t) {}
void Close_Window() {}
std::uint8_t Message_Box(std::int16_t, std::int16_t, std::uint8_t, std::uint8_t, std::int16_t,
                         const Text&) {
  return Get_Key();
}
std::uint8_t Prompt_Line(std::int16_t, std::int16_t, std::uint8_t, std::uint8_t, const Text&) {
  return Get_Key();
}
void Save_Region(std::uint8_t, std::uint8_t, std::uint8_t, std::uint8_t, pc::Cell*) {}
void Restore_Region(std::uint8_t, std::uint8_t, std::uint8_t, std::uint8_t, const pc::Cell*) {}
void Set_Cursor_Shape(std::uint8_t start, std::uint8_t end) {
  pc::The_Machine().Set_Cursor_Shape(start, end);
}
void Hide_Cursor() { Set_Cursor_Shape(14, 0); }
void Line_Cursor() { Is_Colour_Display() ? Set_Cursor_Shape(6, 7) : Set_Cursor_Shape(12, 13); }
void Block_Cursor() { Is_Colour_Display() ? Set_Cursor_Shape(0, 7) : Set_Cursor_Shape(0, 13); }
void Move_Cursor(std::uint8_t x, std::uint8_t y) {
  pc::The_Machine().Set_Cursor_Position(static_cast<std::uint8_t>(x - 1),
                                        static_cast<std::uint8_t>(y - 1));
}
void Read_Cursor(std::uint8_t& x, std::uint8_t& y, std::uint8_t& start, std::uint8_t& end) {
  pc::Cursor_State cursor = pc::The_Machine().Read_Cursor();
  x = static_cast<std::uint8_t>(cursor.Column + 1);
  y = static_cast<std::uint8_t>(cursor.Row + 1);
  start = cursor.Start_Line & 0x0F;
  end = cursor.End_Line & 0x0F;
}
