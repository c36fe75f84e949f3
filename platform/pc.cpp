/*
 * Keeps the one installed machine that the free functions reach, and the screen, cursor and key
 * logic shared by machines however they get keys or end the process. Drawing goes to the text
 * memory the video mode selects and stays within Reported_Rows. Read_Key and Read_Key_Press share
 * scan_code_due_, so a press half read by one is finished by the other. Ctrl-Break is noticed
 * while a key is read, and is echoed on the screen before Exit.
 */
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <utility>

#include <tabrino/cp437.h>
#include <tabrino/pc.h>

namespace tabrino {
inline namespace pc {

namespace {
Machine* installed = nullptr;
constexpr std::uint8_t Ctrl_Break = 3;
constexpr int Ctrl_Break_Exit_Code = 255;
}  // namespace

void Install(Machine& machine) {
  installed = &machine;
}

// Does nothing for a machine that is not the installed one, so the destructor can call it
// unconditionally.
void Uninstall(Machine& machine) {
  if (installed == &machine) installed = nullptr;
}

Machine* Installed_Machine() {
  return installed;
}

// Takes null as well, so whatever Installed_Machine returned can be put back.
void Reinstall(Machine* machine) {
  installed = machine;
}

Machine& The_Machine() {
  if (installed == nullptr) {
    // A start-up fault of the program itself: nothing can be shown on a screen yet.
    std::fputs(
        "fatal: The_Machine() called before a machine was installed (a Form_Session installs "
        "one)\n",
        stderr);
    std::abort();
  }
  return *installed;
}

// Code 200 at segment 1, offset 2Fh gives "Runtime error 200 at 0001:002F."
std::string Run_Time_Error_Text(Dos_Error code, Code_Location where) {
  char text[48];
  std::snprintf(text, sizeof text, "Runtime error %u at %04X:%04X.", static_cast<unsigned>(code),
                static_cast<unsigned>(where.Segment), static_cast<unsigned>(where.Offset));
  return text;
}

// Both memories start blank in light grey on black (Cell's own start); the monochrome one is
// made when it is first reached, so that a colour screen never has its 64 kB paged in.
Machine::Machine() : colour_memory_(std::make_unique<Text_Memory>()) {}

Machine::~Machine() {
  Uninstall(*this);
}

void Machine::Start_Console() {
  bool text_mode = video_mode_ <= 3 || video_mode_ == Mono_Mode;
  if (!text_mode) video_mode_ = Colour_Text_Mode;
  std::size_t under_cursor = cursor_.Row * Columns + cursor_.Column;
  // Takes the colours found under the cursor without bit 7: 9Eh becomes 1Eh. Clear_Screen later
  // fills with them.
  console_attribute_ = static_cast<std::uint8_t>(Visible_Memory()[under_cursor].Attr & 0x7F);
}

std::uint8_t Machine::Reported_Rows() const {
  std::uint8_t rows = Font_Rows();
  if (rows == 0) return Standard_Rows;
  // The font information may name more rows than text memory holds.
  return std::min(rows, Max_Rows);
}

void Machine::Clear_Screen() {
  Text_Memory& memory = Visible_Memory();
  for (std::size_t i = 0; i < static_cast<std::size_t>(Columns) * Reported_Rows(); ++i) {
    memory[i] = Cell{0x20, console_attribute_};
  }
  Set_Cursor_Position(0, 0);
}

Text_Memory& Machine::Mono_Memory() const {
  if (!mono_memory_) mono_memory_ = std::make_unique<Text_Memory>();
  return *mono_memory_;
}

Text_Memory& Machine::Visible_Memory() {
  return Segment(video_mode_ == Mono_Mode ? Mono_Segment : Colour_Segment);
}

const Text_Memory& Machine::Visible_Memory() const {
  return Segment(video_mode_ == Mono_Mode ? Mono_Segment : Colour_Segment);
}

void Machine::Set_Cursor_Lines(std::uint8_t start, std::uint8_t end) {
  cursor_.Start_Line = start;
  cursor_.End_Line = end;
}

void Machine::Set_Cursor_Position(std::uint8_t column, std::uint8_t row) {
  // A position out of range is ignored whole, not clamped: neither coordinate changes.
  if (column >= Columns || row >= Reported_Rows()) return;
  cursor_.Column = column;
  cursor_.Row = row;
}

Key_Press Machine::Read_Key_Press() {
  // The second half of a press whose first byte Read_Key handed out.
  if (scan_code_due_) return Key_Press{0, *std::exchange(scan_code_due_, std::nullopt)};
  Key_Press key = Next_Key();
  if (key.Char == Ctrl_Break) End_By_Ctrl_Break();
  if (key.Char != 0 && key.Typed == 0) {
    key.Typed = key.Char < 0x80 ? char32_t{key.Char} : Cp437_To_Unicode(key.Char);
  }
  // A key without a character keeps Typed only when its scan code marks a character that Char
  // could not hold.
  if (key.Char == 0 && key.Scan != Unfit_Character_Scan) key.Typed = 0;
  return key;
}

std::uint8_t Machine::Read_Key() {
  if (scan_code_due_) return *std::exchange(scan_code_due_, std::nullopt);
  Key_Press key = Read_Key_Press();
  // An extended key takes two calls: F1 gives 0, then 59. The optional tells a due scan code of 0
  // from none.
  if (key.Char == 0) scan_code_due_ = key.Scan;
  return key.Char;
}

void Machine::Start_Burst() {
  static std::uint32_t bursts = 0;
  burst_number_ = ++bursts;
}

void Machine::End_By_Ctrl_Break() {
  Write_Teletype("^C\r\n");
  Exit(Ctrl_Break_Exit_Code);
}

void Machine::Exit(int code) {
  End_Process(code);
  // Reached only if End_Process returns, so that Exit never does; an exception thrown there passes
  // it by.
  std::abort();
}

void Machine::Run_Time_Error(Dos_Error code, Code_Location where) {
  Report_And_End(code, where);
  std::abort();
}

void Machine::Write_Teletype(std::string_view text) {
  Text_Memory& memory = Visible_Memory();
  int rows = Reported_Rows();
  for (char ch : text) {
    int column = cursor_.Column;
    int row = cursor_.Row;
    if (ch == '\r') {
      column = 0;
    } else if (ch == '\n') {
      ++row;
    } else {
      memory[row * Columns + column].Ch =
          Cp437_Cell_Char(static_cast<std::uint8_t>(ch)) & Cell::Max_Char;
      // Wraps at once, so a text that fills the row and then sends "\r\n" leaves an empty row
      // below it.
      if (++column == Columns) {
        column = 0;
        ++row;
      }
    }
    if (row == rows) {  // scroll up one row, as the BIOS teletype does
      // Runs upwards so that each cell is read before it is overwritten. The bottom row is not a
      // target, so the blanks below keep its own attributes.
      for (int i = 0; i < (rows - 1) * Columns; ++i) memory[i] = memory[i + Columns];
      for (int i = (rows - 1) * Columns; i < rows * Columns; ++i) {
        memory[i] = Cell{0x20, memory[i].Attr};
      }
      row = rows - 1;
    }
    cursor_.Column = static_cast<std::uint8_t>(column);
    cursor_.Row = static_cast<std::uint8_t>(row);
  }
}

}  // namespace pc
}  // namespace tabrino
