/*
 * Answers the machine calls from queues and settings filled beforehand and records what the
 * program does in return. Keys, mouse readings, press counts and display statuses are each taken
 * from the front of their own queue. Keys also carry an arrival number: bytes with the same number
 * came together, which tells a paste from single typing. An exception stands in for the end of the
 * process and for a wait that no script entry can end.
 */
#include <tabrino/cp437.h>
#include <tabrino/virtual_machine.h>

namespace tabrino {
inline namespace pc {

namespace {
constexpr Dos_Error Invalid_Handle = 6;
}  // namespace

Virtual_Machine::Virtual_Machine() = default;

void Virtual_Machine::Push_Key(std::uint8_t byte) {
  Push(byte, ++arrivals_);
}

void Virtual_Machine::Push_Extended(std::uint8_t scan_code) {
  ++arrivals_;
  Push(0, arrivals_);
  Push(scan_code, arrivals_);
}

void Virtual_Machine::Push_Press(Key_Press press) {
  keys_.push_back({press, ++arrivals_, false});
}

void Virtual_Machine::Push_Text(std::string_view text) {
  for (char ch : text) Push_Key(static_cast<std::uint8_t>(ch));
}

void Virtual_Machine::Push_Paste(std::string_view text) {
  ++arrivals_;
  for (char ch : text) Push(static_cast<std::uint8_t>(ch), arrivals_);
}

// Counts bytes, as Read_Key hands them out: a scan code due counts as one.
std::size_t Virtual_Machine::Keys_Left() const {
  std::size_t bytes = Scan_Code_Due() ? 1 : 0;
  // An extended key is one entry but is read as two bytes; a 0 still without its scan code counts
  // as one.
  for (const Scripted_Key& key : keys_) bytes += key.Press.Char == 0 && !key.Scan_Awaited ? 2 : 1;
  return bytes;
}

// A 0 pushed alone takes the next byte pushed as its scan code.
void Virtual_Machine::Push(std::uint8_t byte, std::uint32_t arrival) {
  // The completed key keeps the arrival number of its 0. Pushing 0 and then 59 leaves one entry,
  // not two.
  if (!keys_.empty() && keys_.back().Scan_Awaited) {
    keys_.back().Press.Scan = byte;
    keys_.back().Scan_Awaited = false;
    return;
  }
  keys_.push_back({{byte, 0}, arrival, byte == 0});
}

bool Virtual_Machine::Input_Waiting() {
  if (key_delay_polls_ != 0) return false;
  // Arrival numbers start at 1 and arrival_read_ at 0, so before the first read no queued key
  // counts as the rest of a paste.
  return Scan_Code_Due() || (!keys_.empty() && keys_.front().Arrival == arrival_read_);
}

// The empty script is tested before the delay, so polls with nothing queued do not use the delay
// up. The idle count starts again when a key shows up or a scripted mouse reading is taken.
bool Virtual_Machine::Key_Available() {
  if (keys_.empty() && !Scan_Code_Due()) {
    // A test that forgot a key must fail, not hang in the waiting loop.
    if (++idle_polls_ > Idle_Poll_Limit) throw Script_Exhausted{};
    return false;
  }
  if (key_delay_polls_ > 0) {
    --key_delay_polls_;
    return false;
  }
  idle_polls_ = 0;
  return true;
}

Key_Press Virtual_Machine::Next_Key() {
  if (keys_.empty() || keys_.front().Scan_Awaited) throw Script_Exhausted{};
  Scripted_Key key = keys_.front();
  keys_.pop_front();
  // Must compare before arrival_read_ is overwritten. Each key typed alone starts a burst; the
  // later characters of a paste do not.
  if (key.Arrival != arrival_read_) Start_Burst();
  arrival_read_ = key.Arrival;
  return key.Press;
}

void Virtual_Machine::Set_Mouse_Driver(bool vector_set, bool reset_answers) {
  mouse_vector_ = vector_set;
  mouse_reset_answers_ = reset_answers;
}

void Virtual_Machine::Push_Mouse(Mouse_Reading reading) {
  mouse_script_.push_back(reading);
}

void Virtual_Machine::Push_Mouse_Cell(int column_index, int row_index, std::uint16_t buttons) {
  // Mouse coordinates run in steps of 8 per cell, with cells counted from 0: column 10 gives X 80.
  Push_Mouse({buttons, static_cast<std::int16_t>(column_index * 8),
              static_cast<std::int16_t>(row_index * 8)});
}

void Virtual_Machine::Push_Press_Count(Mouse_Button button, std::uint16_t count) {
  press_counts_[static_cast<int>(button)].push_back(count);
}

bool Virtual_Machine::Mouse_Reset() {
  return mouse_reset_answers_;
}

Mouse_Reading Virtual_Machine::Mouse_Read() {
  if (!mouse_script_.empty()) {
    mouse_ = mouse_script_.front();
    mouse_script_.pop_front();
    idle_polls_ = 0;
  }
  return mouse_;
}

// Leaves the buttons of the current reading alone. With no reading queued, the next Mouse_Read
// returns this position.
void Virtual_Machine::Mouse_Set_Position(std::int16_t x, std::int16_t y) {
  mouse_.X = x;
  mouse_.Y = y;
  positions_set_.push_back({0, x, y});
}

std::uint16_t Virtual_Machine::Mouse_Press_Count(Mouse_Button button) {
  auto& counts = press_counts_[static_cast<int>(button)];
  if (counts.empty()) return 0;
  std::uint16_t count = counts.front();
  counts.pop_front();
  return count;
}

void Virtual_Machine::Set_Adapter_Answers(bool vga_state, bool vga_addressing, bool ega_info) {
  vga_state_ = vga_state;
  vga_addressing_ = vga_addressing;
  ega_info_ = ega_info;
}

std::uint8_t Virtual_Machine::Read_Display_Status() {
  ++status_reads_;
  if (status_script_.empty()) return 0x09;
  std::uint8_t status = status_script_.front();
  status_script_.pop_front();
  return status;
}

void Virtual_Machine::Tone_On(std::uint16_t hertz) {
  // Tones of 18 hertz or less leave no record; 19 is the lowest that does.
  if (hertz > 18) sounds_.push_back({Sound_Event::Tone_On, hertz});
}

void Virtual_Machine::Tone_Off() {
  sounds_.push_back({Sound_Event::Tone_Off, 0});
}

void Virtual_Machine::Wait_Ms(std::uint16_t milliseconds) {
  sounds_.push_back({Sound_Event::Wait, milliseconds});
}

void Virtual_Machine::Fail_Printer_Write(std::size_t write_index, Dos_Error code) {
  failing_write_ = write_index;
  write_error_ = code;
}

Dos_Error Virtual_Machine::Open_Printer() {
  printer_opened_ = open_error_ == 0;
  return open_error_;
}

Dos_Error Virtual_Machine::Write_Printer(std::string_view bytes) {
  // As the real device: a write before any open has no handle.
  if (!printer_opened_) return open_error_ != 0 ? open_error_ : Invalid_Handle;
  // Only successful writes are stored, so the size is the index of this write. With index 2 two
  // writes succeed; the third fails and the size stays at 2, so later ones fail too.
  if (failing_write_ && writes_.size() >= *failing_write_) return write_error_;
  writes_.emplace_back(bytes);
  printed_.append(bytes);
  return 0;
}

void Virtual_Machine::End_Process(int code) {
  throw Program_Exit{code};
}

void Virtual_Machine::Report_And_End(Dos_Error code, Code_Location where) {
  // The message is stored before the throw, so it can still be read once Program_Exit is caught.
  stdout_ += Run_Time_Error_Text(code, where) + "\n";
  throw Program_Exit{code};
}

Cell Virtual_Machine::Cell_At(int column, int row) const {
  // Memory runs row by row from 0 while the arguments count from 1: column 3 of row 2 is at
  // Columns + 2.
  return Visible_Memory()[(row - 1) * Columns + (column - 1)];
}

std::string Virtual_Machine::Row_Text(int row) const {
  std::string text;
  for (int column = 1; column <= Columns; ++column) {
    // A cell holding 0 is shown as a blank, so no NUL gets into the text.
    Append_Utf8(text, Cell_At(column, row).Ch == 0 ? U' ' : Cell_At(column, row).Ch);
  }
  return text;
}

std::string Virtual_Machine::To_String() const {
  std::string picture;
  for (int row = 1; row <= Reported_Rows(); ++row) {
    if (row > 1) picture += '\n';
    picture += Row_Text(row);
  }
  return picture;
}

}  // namespace pc
}  // namespace tabrino
