#pragma once

// The whole program on the virtual back end, driven by a fuzz target's input and checked all
// the way: after every key step of the form the current field is a field of the form with the
// cursor on it, no pop-up window is left open, every field text is within its capacity; every
// label line printed is the one an independent formatting of the settings gives; and the
// program ends with an exit code its input can explain. A broken rule aborts, so that the
// fuzzer reports the input.
//
// A target derives from Checked_Machine and supplies the input: Feed puts the next keys (or
// mouse readings) in place and answers false once its input is used up; from then on the
// machine presses Esc until the program ends.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include <tabrino/app/label_settings.h>
#include <tabrino/virtual_machine.h>

using namespace tabrino;

namespace whole_program {

void Check(bool condition, const char* rule);

// Checks the label oracle (app/label_test_oracle.h) against the worked examples; a target calls
// it once.
void Check_Formatter();

class Checked_Machine : public pc::Virtual_Machine {
 public:
  Checked_Machine();
  ~Checked_Machine() override;

  // What the input may explain at the end.
  void Allow_Ctrl_Break() { ctrl_break_sent_ = true; }
  void Set_Largest_Free_Block_Checked(std::uint32_t bytes);
  void Fail_Open(pc::Dos_Error code);
  void Fail_Write_From(long line_index, pc::Dos_Error code);

  // Runs the whole program to its end and checks how it ended.
  void Run();

  // Checked after every key step (from the form's key hook).
  void Check_Key_Step();

  bool Key_Available() override;
  pc::Dos_Error Open_Printer() override;
  pc::Dos_Error Write_Printer(std::string_view bytes) override;

 protected:
  // Puts more input in place; false once there is none left.
  virtual bool Feed() = 0;
  // Whether to feed even with keys waiting: while a mouse button is held, the keys wait
  // behind the button's key, and only more input can let it go.
  virtual bool Input_Wanted() const { return false; }
  bool Input_Used_Up() const { return used_up_; }
  pc::Key_Press Next_Key() override;
  // Whether a key waits to be read; a target with keys of its own adds them.
  virtual bool Keys_Waiting() const { return Keys_Left() != 0 && !Scan_Awaited(); }
  // The next key, once one waits.
  virtual pc::Key_Press Take_Next_Key() { return Virtual_Machine::Next_Key(); }

 private:
  void Feed_Or_Press_Esc();
  void Watch_For_New_Form();
  void Check_Printing_Complete();
  void Check_Ending(int code);

  bool used_up_ = false;
  int escapes_after_input_ = 0;
  bool ctrl_break_sent_ = false;
  bool memory_ever_short_ = false;
  pc::Dos_Error open_error_ = 0;
  long failing_line_;
  pc::Dos_Error write_error_;
  bool printer_failed_ = false;
  pc::Dos_Error printer_error_seen_ = 0;
  // The print run under way: the settings at its first line and the lines checked so far.
  bool printing_ = false;
  Label_Settings_Record printed_settings_{};
  long lines_printed_ = 0;
  long lines_total_ = 0;
  std::array<std::string, 6> label_body_;  // lines 2 to 6, the same on every label
  long lines_printed_all_ = 0;
  long key_steps_ = 0;
  int show_ = 0;
  bool form_seen_ = false;
};

}  // namespace whole_program
