#pragma once

// What the terminal shows: text memory and the cursor drawn by the screen renderer, the
// cursor's look (with its undo registered the first time it changes), and a clear and redraw
// after a resize, a continue or a refused write.

#include <poll.h>
#include <unistd.h>

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include <tabrino/pc.h>

#include "terminal_caps.h"
#include "terminal_fds.h"
#include "terminal_renderer.h"

namespace tabrino {
inline namespace pc {

// The terminal's output, which the writes below go to: standard output, or the controlling
// terminal where the machine was opened on it.
inline int Output_Fd() {
  return Terminal_Output_Fd();
}
// Writes to standard output. False when the terminal refused some of the bytes. A terminal that
// takes no bytes for a while (output stopped, a terminal that reads nothing) is waited for, but
// not past a Ctrl-Break, typed or from outside.
bool Write_All(std::string_view bytes);
// How Write_All waits for a terminal that takes no bytes: until `out` (standard output, for
// POLLOUT) may take some or input comes, which it takes in; a Ctrl-Break among that input cuts
// the write short. Without one set, the write waits for the terminal alone.
using Write_Wait = std::function<void(pollfd out)>;
void Set_Write_Wait(Write_Wait wait);
// A write did not get through by its deadline: the terminal reads nothing.
bool Output_Stalled();

class Terminal_Output {
 public:
  // Needs the terminfo entry loaded.
  explicit Terminal_Output(const Display_Profile& profile);

  // Reads the terminal's size; kept when the terminal gives none.
  void Measure();
  // Brings the terminal to text memory and the cursor. Leaving, the cursor goes where the
  // program left it even when hidden: what the shell or an error report writes next starts
  // there.
  void Show(const Text_Memory& memory, Cursor_State cursor, bool leaving = false);
  // The last picture in the terminal's own colours (the cleared screen's light grey on black),
  // without the small terminal's notice, cursor where the program left it.
  void Leave(const Text_Memory& memory, Cursor_State cursor);
  // Blank in the terminal's own colours, attributes off, cursor at the top left.
  void Start_Over();

 private:
  void Show_Cursor(std::string& out, Cursor_Look look);
  std::string Cursor_Look_Code(Cursor_Look look);

  Cursor_Control cursor_control_;
  Screen_Renderer renderer_;
  // False after a write the terminal refused: what it shows is then unknown.
  bool shown_ = true;
  int terminal_rows_ = Standard_Rows;
  int terminal_columns_ = Columns;
  // The cursor's look as last shown; none yet when the terminal's own cursor is untouched.
  std::optional<Cursor_Look> cursor_look_;
  bool cursor_hidden_once_ = false;
  bool cursor_styled_once_ = false;
};

}  // namespace pc
}  // namespace tabrino
