#pragma once

// Key input: ordinary keys as their character, extended keys as one byte, and the mouse's
// movement and buttons as the pseudo-keys 128 to 133. A typed character and a key with the
// same code are told apart by Last_Key_Is_Character.
//
// State, in the console in use (console.h): whether a mouse is present and the pointer's
// sideways threshold (both set by Init_Keys), whether the last key was a typed character, and
// the two hooks below, which are the caller's to set.

#include <cstdint>

// A shared build of the library exports what its public headers declare, and nothing else.
#pragma GCC visibility push(default)
namespace tabrino {

// One key as the program sees it: a character, an extended key or a mouse pseudo-key.
using Key_Code = std::uint8_t;

using Idle_Procedure = void (*)();
using Key_Read_Procedure = void (*)(Key_Code& key);

// The hook slots of the console in use.
Idle_Procedure& Idle_Hook_In_Use();
Key_Read_Procedure& Key_Read_Hook_In_Use();

// A hook of the console in use, read, set and called by name as if it were a variable of its
// procedure type: `Idle_Hook = Blink;`, `Idle_Hook = nullptr;`, `Idle_Hook()`. It holds
// nothing itself, so a new console starts with an empty hook whatever the last one held.
template <typename Procedure, Procedure& (*Slot)()>
class Console_Hook {
 public:
  const Console_Hook& operator=(Procedure procedure) const {
    Slot() = procedure;
    return *this;
  }
  operator Procedure() const { return Slot(); }
  template <typename... Arguments>
  void operator()(Arguments&&... arguments) const {
    Slot()(static_cast<Arguments&&>(arguments)...);
  }
};

// Called again and again while Get_Key waits; does nothing until the caller sets it.
inline constexpr Console_Hook<Idle_Procedure, Idle_Hook_In_Use> Idle_Hook{};
// Sees every key before Get_Key returns it and may change it; leaves it alone until set.
inline constexpr Console_Hook<Key_Read_Procedure, Key_Read_Hook_In_Use> Key_Read_Hook{};

// Start-up, once: looks for a mouse and empties both hooks.
void Init_Keys();
// Whether Init_Keys found a mouse driver with a mouse.
bool Mouse_Present();
// How many cells sideways the pointer may stray before it counts as a move (1 with a mouse).
std::int16_t Mouse_X_Threshold();
// One key as it came, from the back end to the engine and its hooks: its key code, whether it
// is a character typed at the keyboard, and which character (Unicode; 0 for a key), so that a
// character code page 437 lacks arrives whole where the code can only say keys::Unfit_Character.
struct Key_Event {
  Key_Code Code = 0;
  bool Is_Character = false;
  char32_t Character = 0;
  bool operator==(const Key_Event&) const = default;
};
// Waits for the next key or mouse event; ignored extended keys never come. A key the
// Key_Read_Hook changes comes as that key code, no character.
Key_Event Get_Key_Event();
// The key code of Get_Key_Event, for the callers that need only the one byte.
Key_Code Get_Key();
// The codes 32 to 126: the printable ASCII characters, which no other key shares.
bool Is_Printable_Key(Key_Code key);
// True when the key Get_Key returned last is a character typed at the keyboard, as it came:
// its code is then the character's code page 437 code, 128 to 255 included, where extended
// keys and mouse pseudo-keys have the same codes; keys::Unfit_Character stands for a character
// code page 437 does not have. False after an extended key, a mouse key, and a key that the
// Key_Read_Hook changed: the code it left is a key code like any other. The Key_Read_Hook
// itself sees the answer for the key it is given.
bool Last_Key_Is_Character();
// The whole of the key Get_Key_Event (or Get_Key) returned last.
Key_Event Last_Key_Event();
// The key code of an extended key's scan code, or 0 when the scan code is ignored.
Key_Code Extended_Key_Code(std::uint8_t scan_code);

// The key codes the engine acts on, by name.
namespace keys {
// With Last_Key_Is_Character: a typed character that code page 437 does not have.
constexpr Key_Code Unfit_Character = 0;
constexpr Key_Code Backspace = 8, Tab = 9, Enter = 13, Esc = 27;
constexpr Key_Code Mouse_Up = 128, Mouse_Down = 129, Mouse_Left = 130, Mouse_Right = 131;
constexpr Key_Code Right_Button = 132, Left_Button = 133;
constexpr Key_Code Shift_Tab = 143, Alt_E = 146, Alt_D = 160, F1 = 187, F10 = 196, Home = 199,
                   Up = 200, Page_Up = 201;
constexpr Key_Code Left = 203, Right = 205, End = 207, Down = 208, Page_Down = 209;
constexpr Key_Code Ins = 210, Del = 211, Ctrl_Left = 243, Ctrl_Right = 244;
}  // namespace keys

}  // namespace tabrino
#pragma GCC visibility pop
