#include <tabrino/keys.h>
#include <tabrino/pc.h>

#include "console_state.h"

namespace tabrino {

void No_Idle() {}
void No_Key_Change(Key_Code&) {}

namespace {

// The pointer's rest position: the last pixel of the cell at column 40, row 13.
constexpr std::int16_t Rest_X = 40 * 8 - 1;
constexpr std::int16_t Rest_Y = 13 * 8 - 1;
constexpr std::uint16_t Button_Repeat_Ms = 200;

// A held button gives its key after a pause; presses made meanwhile are dropped.
Key_Code Button_Key(pc::Machine& machine, Key_Code key, pc::Mouse_Button button) {
  machine.Wait_Ms(Button_Repeat_Ms);
  while (machine.Mouse_Press_Count(button) != 0) {
  }
  return key;
}

// One look at the mouse: a movement key, a button key, or 0.
Key_Code Poll_Mouse(pc::Machine& machine, std::int16_t x_threshold) {
  pc::Mouse_Reading reading = machine.Mouse_Read();
  int column = reading.X / 8;
  int row = reading.Y / 8;
  Key_Code key = 0;
  switch (reading.Buttons & 3) {
    case 1:
      key = Button_Key(machine, keys::Left_Button, pc::Mouse_Button::Left);
      break;
    case 2:
      key = Button_Key(machine, keys::Right_Button, pc::Mouse_Button::Right);
      break;
    default:
      break;  // none, or both together: no key
  }
  if (row - 13 > 1) return keys::Mouse_Down;
  if (13 - row > 1) return keys::Mouse_Up;
  if (column - 40 > x_threshold) return keys::Mouse_Right;
  if (40 - column > x_threshold) return keys::Mouse_Left;
  return key;
}

// A key from the keyboard; extended keys the table ignores are skipped.
Key_Event Read_Keyboard(pc::Machine& machine) {
  for (;;) {
    pc::Key_Press press = machine.Read_Key_Press();
    if (press.Char != 0) return {press.Char, true, press.Typed};
    if (press.Scan == pc::Unfit_Character_Scan) return {keys::Unfit_Character, true, press.Typed};
    Key_Code key = Extended_Key_Code(press.Scan);
    if (key != 0) return {key, false, 0};
  }
}

}  // namespace

Idle_Procedure& Idle_Hook_In_Use() {
  return Console_In_Use().Keys.Idle_Hook;
}
Key_Read_Procedure& Key_Read_Hook_In_Use() {
  return Console_In_Use().Keys.Key_Read_Hook;
}

void Init_Keys() {
  Console_State& console = Console_In_Use();
  pc::Machine& machine = console.Machine;
  bool mouse = machine.Mouse_Vector_Set() && machine.Mouse_Reset();
  Key_State keys;
  keys.Mouse_Present = mouse;
  keys.Mouse_X_Threshold = static_cast<std::int16_t>(mouse ? 1 : 0);
  console.Keys = keys;
}

bool Mouse_Present() {
  return Console_In_Use().Keys.Mouse_Present;
}
std::int16_t Mouse_X_Threshold() {
  return Console_In_Use().Keys.Mouse_X_Threshold;
}

Key_Code Extended_Key_Code(std::uint8_t scan_code) {
  int scan = scan_code;
  bool shifted_by_128 = (scan >= 16 && scan <= 25) || (scan >= 30 && scan <= 38) ||
                        (scan >= 44 && scan <= 50) || (scan >= 59 && scan <= 68) ||
                        (scan >= 71 && scan <= 73) || scan == 75 || scan == 77 ||
                        (scan >= 79 && scan <= 127);
  if (scan == 15) return keys::Shift_Tab;
  if (shifted_by_128) return static_cast<Key_Code>(scan + 128);
  if (scan >= 128 && scan <= 140) return static_cast<Key_Code>(scan + 6);
  return 0;
}

Key_Event Get_Key_Event() {
  Key_State& state = Console_In_Use().Keys;
  pc::Machine& machine = Console_In_Use().Machine;
  Key_Code key = 0;
  bool mouse_key = false;
  if (state.Mouse_Present) machine.Mouse_Set_Position(Rest_X, Rest_Y);
  for (bool done = false; !done;) {
    // Read afresh on each pass: the idle procedure may set another one, or none.
    if (Idle_Procedure idle = state.Idle_Hook) idle();
    if (state.Mouse_Present) {
      key = Poll_Mouse(machine, state.Mouse_X_Threshold);
      mouse_key = key != 0;
    }
    done = machine.Key_Available() || mouse_key;
    // With no idle procedure to call, nothing can happen before the next input: sleep.
    if (!done && (state.Idle_Hook == No_Idle || state.Idle_Hook == nullptr)) {
      machine.Wait_For_Input();
    }
  }
  Key_Event event{key, false, 0};
  if (!mouse_key) event = Read_Keyboard(machine);
  state.Last_Key = event;
  if (Key_Read_Procedure key_read = state.Key_Read_Hook) key_read(event.Code);
  if (event.Code != state.Last_Key.Code) event = {event.Code, false, 0};
  state.Last_Key = event;
  return event;
}

Key_Code Get_Key() {
  return Get_Key_Event().Code;
}

bool Is_Printable_Key(Key_Code key) {
  return key >= 32 && key <= 126;
}

bool Last_Key_Is_Character() {
  return Console_In_Use().Keys.Last_Key.Is_Character;
}

Key_Event Last_Key_Event() {
  return Console_In_Use().Keys.Last_Key;
}

}  // namespace tabrino
