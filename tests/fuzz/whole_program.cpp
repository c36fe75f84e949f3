/*
 * Runs the label program on a virtual machine whose overrides both supply its input and check its
 * behaviour. Calls for keys arrive in Key_Available and Next_Key, which draw on the target's Feed
 * and then on Esc. Key_Available also puts a hook into each new form, through which every key step
 * reaches Check_Key_Step. Write_Printer compares each line with the oracle, and the flags gathered
 * on the way let Check_Ending judge the exit code that Run catches.
 */
#include "tests/fuzz/whole_program.h"

#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>

#include <tabrino/app/tabrino.h>
#include <tabrino/console.h>
#include <tabrino/forms.h>
#include <tabrino/keys.h>
#include <tabrino/windows.h>

#include "app/label_test_oracle.h"
#include "forms/form_state.h"

using namespace tabrino;

namespace whole_program {

namespace {

constexpr int Lines_Per_Label = Oracle_Lines_Per_Label;
constexpr std::uint32_t Ample_Memory = 65536;
// The 20th Esc still passes; the 21st aborts, so a program that will not end becomes a finding
// instead of a hang.
constexpr int Escapes_Enough = 20;
// The virtual printer's paper: 100 labels, then it is out (159), so that no single input
// prints for seconds; a longer run is the same loop again.
constexpr long Paper_Lines = 600;
constexpr pc::Dos_Error Out_Of_Paper = 159;

// The key hook is a plain function with no machine among its parameters, so it finds the machine
// here. The constructor sets it and the destructor clears it, so only one machine may exist at a
// time.
Checked_Machine* running = nullptr;

void Checking_Key_Hook(Key_Code& key, Field_ID& field, Refresh_Code& refresh) {
  // Checked before the default hook sees the key, so the state is the one the previous step left.
  running->Check_Key_Step();
  Default_Key_Hook(key, field, refresh);
}

}  // namespace

// Unlike assert, this stays active when NDEBUG is defined. It does not return on a broken rule, so
// callers may use a pointer straight after checking it.
void Check(bool condition, const char* rule) {
  if (condition) return;
  std::fprintf(stderr, "whole program: broken rule: %s\n", rule);
  std::abort();
}

void Check_Formatter() {
  // The worked example of the label layout: code AB, label 7, 15 March 1991, column 3.
  Label_Settings_Record settings;
  settings.Code = "AB";
  settings.Date = 33310;
  settings.Start_Num = 7;
  settings.End_Num = 7;
  settings.Column = 3;
  settings.Text_Line[0] = "HELLO";
  Check(Expected_Line_Count(settings) == 6, "the example prints one label");
  // Column 3 gives two blanks of margin. The six characters of AB0007 are filled up to 20, and the
  // date stands at the right of the last 10, so text takes 30 columns after the margin.
  Check(Expected_Line(settings, 0) == "  AB0007" + std::string(14, ' ') + "  03/15/91\r\n",
        "the example's first line");
  // 30 - 5 leaves 25 blanks: 12 go left and the odd one goes right.
  Check(Expected_Line(settings, 1) ==
            "  " + std::string(12, ' ') + "HELLO" + std::string(13, ' ') + "\r\n",
        "the example's second line");
  Check(Expected_Line(settings, 2) == std::string(32, ' ') + "\r\n", "the example's third line");
  Check(Expected_Line(settings, 5) == "\r\n", "the example's last line");
  settings.Column = 0;
  // 31 blanks are the 30 of an empty text line and a margin of one.
  Check(Expected_Line(settings, 4) == std::string(31, ' ') + "\r\n", "column 0's margin");
  // Day 59 is 1 March because 1900 had no 29 February; 36524 is 100 * 365 + 24 leap days, the
  // start of 2000; 65535 is the largest 16-bit day.
  Check(Oracle_Date_Text(1) == "01/02/00" && Oracle_Date_Text(59) == "03/01/00" &&
            Oracle_Date_Text(36524) == "01/01/00" && Oracle_Date_Text(65535) == "06/06/79",
        "day numbers of the date table");
}

Checked_Machine::Checked_Machine() : failing_line_(Paper_Lines), write_error_(Out_Of_Paper) {
  running = this;
  // TABRINO_FUZZ_SHOW=1 tells how an input ends, 2 with the last screen, 3 with the first
  // key steps: for looking at a seed or a finding.
  if (const char* show = std::getenv("TABRINO_FUZZ_SHOW")) show_ = std::atoi(show);
}

Checked_Machine::~Checked_Machine() {
  running = nullptr;
}

void Checked_Machine::Set_Largest_Free_Block_Checked(std::uint32_t bytes) {
  // Stays set even if a later call gives ample memory again, since the shortage may already have
  // caused exit code 10.
  if (bytes < Ample_Memory) memory_ever_short_ = true;
  Set_Largest_Free_Block(bytes);
}

void Checked_Machine::Fail_Open(pc::Dos_Error code) {
  open_error_ = code;
}

void Checked_Machine::Fail_Write_From(long line_index, pc::Dos_Error code) {
  // The earliest failure wins, together with its code. An index of 2 lets two more writes pass and
  // fails the third; one of 600 or more changes nothing on a fresh machine, as the paper runs out
  // first.
  if (line_index >= failing_line_) return;
  failing_line_ = line_index;
  write_error_ = code;
}

void Checked_Machine::Run() {
  // Both stand outside the try, so they are still alive when Check_Ending counts the open windows.
  Console console(*this);
  Form_Context engine;
  try {
    Run_Tabrino();
  } catch (const pc::Program_Exit& exit) {
    if (show_ > 0) {
      std::fprintf(stderr, "exit code %d, %ld key steps, %ld label lines, %zu sounds\n", exit.Code,
                   key_steps_, lines_printed_all_, Sounds().size());
      if (show_ == 2) std::fprintf(stderr, "%s\n", To_String().c_str());
    }
    Check_Ending(exit.Code);
    return;
  }
  Check(false, "the program returned instead of ending through the machine");
}

void Checked_Machine::Check_Key_Step() {
  ++key_steps_;
  if (show_ == 3 && key_steps_ < 60) {
    std::fprintf(stderr, "step %ld: last key %d, field %d, used up %d\n", key_steps_,
                 The_Form().Last_Key, Find_Form_Table()->Current_Field, used_up_);
  }
  Check(!printer_failed_, "the form went on after a failed printer write");
  Check(Open_Window_Count() == 0, "a window is still open at the start of a key step");
  Form_Table* table = Find_Form_Table();
  Check(table != nullptr, "a key step without a form table");
  Check(table->Field_Count == 9, "the label form has nine fields");
  Check(table->Current_Field >= 1 && table->Current_Field <= table->Field_Count,
        "the current field is a field of the form");
  for (Field_ID id = 1; id <= table->Field_Count; ++id) {
    const Field_Record* field = Find_Field(id);
    Check(field != nullptr, "every field of the form has its record");
    // The lengths form a chain: value text, input positions, mask, capacity, none longer than the
    // next.
    Check(field->Mask.Length() <= Screen_Text::Max_Length &&
              field->Input_Positions <= field->Mask.Length() &&
              field->Value_Text.Length() <= field->Input_Positions,
          "a field text is within its input positions, and so within its capacity");
  }
  const Field_Record& field = Field_Of(table->Current_Field);
  Check(field.Cursor_X >= field.X && field.Cursor_X < field.X + field.Mask.Length(),
        "the field's cursor column lies inside the field");
  pc::Cursor_State cursor = Cursor();
  // Fields count columns and rows from 1, the machine's cursor from 0: column 10, row 3 is cursor
  // 9, 2.
  Check(cursor.Column == field.Cursor_X - 1 && cursor.Row == field.Y - 1,
        "the cursor stands on the current field");
  Check(cursor.Start_Line <= cursor.End_Line, "the cursor is shown while the form waits");
}

bool Checked_Machine::Key_Available() {
  Check(!printer_failed_, "the program went on after a failed printer write");
  // Comes before feeding, so that the last key and the settings are still those the previous pass
  // ended with.
  Watch_For_New_Form();
  if (!Keys_Waiting() || Input_Wanted()) Feed_Or_Press_Esc();
  return Virtual_Machine::Key_Available();
}

// Must come back with a key, so it feeds repeatedly, even when Feed answers true without bringing
// one. Once the input is used up, the limit on Esc bounds the loop.
pc::Key_Press Checked_Machine::Next_Key() {
  while (!Keys_Waiting()) Feed_Or_Press_Esc();
  pc::Key_Press key = Take_Next_Key();
  // Read_Key takes a 3 for Ctrl-Break unless it is the scan code of an extended key; either
  // way the input may then explain an exit code of 255.
  if (key.Char == 3 || (key.Char == 0 && key.Scan == 3)) ctrl_break_sent_ = true;
  return key;
}

void Checked_Machine::Feed_Or_Press_Esc() {
  // After the first false, Feed is not called again.
  if (!used_up_ && Feed()) return;
  used_up_ = true;
  Check(++escapes_after_input_ <= Escapes_Enough, "Esc, pressed again and again, never ends it");
  Push_Key(keys::Esc);
}

// Each pass of the form starts with fresh fields and default hooks; the check goes in at its
// first key wait. Every pass after the first follows an F10, so the labels are all out.
void Checked_Machine::Watch_For_New_Form() {
  Form_Table* table = Find_Form_Table();
  // The hook doubles as the mark of a form already seen: a new pass has the default hook back and
  // so gets past this test.
  if (table == nullptr || !table->Fields_Created || table->Key_Hook == Checking_Key_Hook) return;
  if (form_seen_) {
    Check(The_Form().Last_Key == keys::F10, "a new pass of the form follows only F10");
    // No line was written since the last pass, which is right only if the settings ask for no
    // labels.
    if (!printing_) Check(Expected_Line_Count(Label_Settings) == 0, "F10 printed no labels");
    Check_Printing_Complete();
  }
  form_seen_ = true;
  table->Key_Hook = Checking_Key_Hook;
}

void Checked_Machine::Check_Printing_Complete() {
  if (printing_) Check(lines_printed_ == lines_total_, "a print run stopped short");
  // The next line written then starts a new run with its own settings.
  printing_ = false;
}

pc::Dos_Error Checked_Machine::Open_Printer() {
  return open_error_;
}

pc::Dos_Error Checked_Machine::Write_Printer(std::string_view bytes) {
  Check(!printer_failed_, "a write after a failed one");
  if (!printing_) {
    printing_ = true;
    // Copied at the first line, so later lines are held to the settings the run began with.
    printed_settings_ = Label_Settings;
    lines_printed_ = 0;
    lines_total_ = Expected_Line_Count(Label_Settings);
    // Only a label's first line carries the number, so the rest is formatted once per run; slot 0
    // stays unused.
    for (int line = 1; line < Lines_Per_Label; ++line) {
      label_body_[line] = Expected_Line(Label_Settings, line);
    }
    const Label_Settings_Record& s = Label_Settings;
    Check(s.Start_Num >= 0 && s.Start_Num <= 9999 && s.End_Num >= 0 && s.End_Num <= 9999 &&
              s.Column <= 50,
          "the printed settings are within the form's ranges");
  }
  Check(lines_printed_ < lines_total_, "more lines than the labels have");
  // A failed open shows up again at the first write and takes precedence over a write error.
  pc::Dos_Error error = open_error_;
  if (error == 0 && failing_line_ == 0) error = write_error_;
  // Not reset between runs: two runs of 50 labels use up the 600 lines, and the next write fails.
  if (failing_line_ >= 0) --failing_line_;
  if (error != 0) {
    printer_failed_ = true;
    printer_error_seen_ = error;
    return error;
  }
  int line = static_cast<int>(lines_printed_ % Lines_Per_Label);
  Check(bytes == (line == 0 ? Expected_Line(printed_settings_, lines_printed_) : label_body_[line]),
        "a printed line differs from the independent formatting of the settings");
  ++lines_printed_;
  ++lines_printed_all_;
  return 0;
}

void Checked_Machine::Check_Ending(int code) {
  // Judged first, because a failed write cuts the run short and the completeness check below would
  // then abort.
  if (printer_failed_) {
    Check(code == printer_error_seen_, "a failed printer write ends with its error number");
    std::string report = "Runtime error " + std::to_string(code) + " at ";
    // A search from position 0 only is a test for a prefix; what follows "at" is left open.
    Check(Standard_Output().rfind(report, 0) == 0, "the run-time error report");
    return;
  }
  Check_Printing_Complete();
  switch (code) {
    case 0:
      Check(Open_Window_Count() == 0, "a window is still open at the end");
      Check(Row_Text(12).substr(37, 4) == "Bye!", "\"Bye!\" on row 12 at the end");
      break;
    case 10:
      Check(memory_ever_short_, "a fatal form error with memory to spare");
      break;
    case 255:
      // A Ctrl-Break permits this code but does not demand it; the other endings stay valid after
      // one.
      Check(ctrl_break_sent_, "Ctrl-Break's exit code without a Ctrl-Break");
      break;
    default:
      Check(false, "an exit code the input does not explain");
  }
}

}  // namespace whole_program
