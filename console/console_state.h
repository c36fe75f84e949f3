#pragma once

// What one console holds, for the console's own sources: the display Detect_Display found, the
// stack of open windows and the key layer's state and hooks, with the machine it runs on. The
// console operations reach the console in use through Console_In_Use().

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include <tabrino/console.h>
#include <tabrino/keys.h>
#include <tabrino/pc.h>
#include <tabrino/windows.h>

namespace tabrino {

// The offset in text memory of the cell at column x, row y, both counted from 1; it lies
// outside text memory for a column or row of 0 or past the memory's end.
constexpr long Cell_Offset(int x, int y) {
  return static_cast<long>(y - 1) * pc::Columns + (x - 1);
}

struct Display_State {
  std::uint16_t Segment = pc::Colour_Segment;
  bool Retrace_Wait = false;
  std::uint8_t Rows = pc::Standard_Rows;
};

struct Window_Record {
  std::vector<pc::Cell> Saved_Cells;
  std::uint8_t X1, Y1, X2, Y2;
  std::uint8_t Cursor_Column, Cursor_Row;
  std::uint8_t Cursor_Start, Cursor_End;
};

// The stack, the last operation's status and the shadow colour.
struct Window_State {
  std::array<std::unique_ptr<Window_Record>, Max_Windows> Records;
  int Count = 0;
  std::uint16_t Status = 0;
  std::uint8_t Shadow_Colour = 7;
};

// The procedures the hooks hold while nobody has set them.
void No_Idle();
void No_Key_Change(Key_Code& key);

// The mouse as Init_Keys found it, what the last key was, and the two hooks.
struct Key_State {
  bool Mouse_Present = false;
  std::int16_t Mouse_X_Threshold = 0;
  Key_Event Last_Key;
  Idle_Procedure Idle_Hook = No_Idle;
  Key_Read_Procedure Key_Read_Hook = No_Key_Change;
};

struct Console_State {
  explicit Console_State(pc::Machine& machine)
      : Machine(machine), Screen(machine), Input(machine), Devices(machine), Old_Pc(machine) {}
  // The machine the console installs, and the parts of it the console's operations use.
  pc::Machine& Machine;
  pc::Pc_Display& Screen;
  pc::Pc_Input& Input;
  pc::Pc_Devices& Devices;
  pc::Emulated_Pc& Old_Pc;
  Display_State Display;
  Window_State Windows;
  Key_State Keys;
  // The console that was in use before this one came, and the machine installed then.
  Console_State* Previous = nullptr;
  pc::Machine* Previous_Machine = nullptr;
};

namespace console_detail {
extern Console_State* in_use;
}  // namespace console_detail

// The console of the session running now; without one the program aborts with a message.
inline Console_State& Console_In_Use() {
  return In_Use_Or_Abort(console_detail::in_use, "console", "console");
}

}  // namespace tabrino
