/*
 * Runs form code on an in-memory PC with scripted input, then lets a test read what it left
 * behind. Input is queued before Run: keys go to the machine's key queue, and mouse readings wait
 * in a list of their own, tied to the number of keys scripted before them. Run turns the
 * exceptions that end a program into a Run_Outcome, and recognises an engine error by the line it
 * leaves on the screen. Cells are counted from 1 here and are checked before the screen is read.
 */
#include <algorithm>
#include <fstream>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>

#include <tabrino/cp437.h>
#include <tabrino/keys.h>
#include <tabrino/test_driver.h>

#include "screen_svg.h"

namespace tabrino {

namespace {

// What Report_Form_Error leaves: its line from column 1 of row 25, black on light grey, and
// then the end of the program with this code.
constexpr int Error_Row = 25;
constexpr std::uint8_t Error_Attribute = 0x70;
constexpr int Engine_Error_Exit_Code = 10;
// The closing space is part of the prefix, so the error number starts right after it.
constexpr std::string_view Error_Prefix = "Error ";
constexpr std::uint8_t Cursor_Off_Bit = 0x20;

// Mouse positions are in pixels, 8 to a text cell and from 0: cell 1 is 0, cell 80 is 632.
int Pixels(int cell) {
  return (cell - 1) * 8;
}

// Rows past 25 are there when the machine reports a taller screen.
int Screen_Rows(const pc::Machine& machine) {
  // A machine that reports fewer rows than the standard screen still counts as having the standard
  // number.
  return std::max<int>(pc::Standard_Rows, machine.Reported_Rows());
}

void Check_Cell(const pc::Machine& machine, int column, int row) {
  const int rows = Screen_Rows(machine);
  if (column < 1 || column > pc::Columns || row < 1 || row > rows) {
    throw std::out_of_range("no cell at column " + std::to_string(column) + ", row " +
                            std::to_string(row) + " of the " + std::to_string(rows) +
                            "-row screen");
  }
}

// The code points of UTF-8 text; throws on bytes that are not UTF-8.
std::vector<char32_t> Decode_Utf8(std::string_view text) {
  std::vector<char32_t> points;
  for (std::size_t at = 0; at < text.size();) {
    // Kept from before the decoding step, which takes the position by reference, so that the
    // message names the byte where the bad sequence starts.
    const std::size_t start = at;
    char32_t point = 0;
    if (!pc::Next_Utf8(text, at, point)) {
      throw std::invalid_argument("Type: the text is not UTF-8 at byte " + std::to_string(start));
    }
    points.push_back(point);
  }
  return points;
}

Run_Outcome Ended(Run_Outcome::Kind how, int exit_code = 0) {
  Run_Outcome outcome;
  outcome.How = how;
  outcome.Exit_Code = exit_code;
  return outcome;
}

// The outcome of a fatal engine error, when row 25 holds the engine's error line.
std::optional<Run_Outcome> Engine_Error(const Test_Driver& driver) {
  // Three things must hold together: the attribute in column 1, the prefix, and at least one digit
  // after it. Ordinary form text in row 25 is therefore unlikely to pass for an engine error.
  if (driver.Attribute(1, Error_Row) != Error_Attribute) return std::nullopt;
  std::string line = driver.Row_Bytes(Error_Row);
  if (!line.starts_with(Error_Prefix)) return std::nullopt;
  std::size_t digits_end = Error_Prefix.size();
  while (digits_end < line.size() && Is_Digit(line[digits_end])) {
    ++digits_end;
  }
  // Without a digit there is no error number, and stoi would throw.
  if (digits_end == Error_Prefix.size()) return std::nullopt;
  // Drops the blanks that fill the row. The text ends at the latest digit or beyond, so digits_end
  // stays within it.
  line.erase(line.find_last_not_of(' ') + 1);
  return Run_Outcome{.How = Run_Outcome::Fatal_Error,
                     .Exit_Code = Engine_Error_Exit_Code,
                     .Error_Number = std::stoi(line.substr(Error_Prefix.size(), digits_end)),
                     .Error_Text = line};
}

}  // namespace

std::string Describe(const Run_Outcome& outcome) {
  // There is no default label, so a compiler can warn when a new kind of outcome is not handled
  // here.
  switch (outcome.How) {
    case Run_Outcome::Returned:
      return "returned";
    case Run_Outcome::Program_Exit:
      return "exit " + std::to_string(outcome.Exit_Code);
    case Run_Outcome::Fatal_Error:
      return "fatal error " + std::to_string(outcome.Error_Number) + ": " + outcome.Error_Text;
    case Run_Outcome::Script_Ran_Out:
      return "the key script ran out";
  }
  return "unknown outcome";
}

// --- Driver_Machine

void Driver_Machine::Script_Key(pc::Key_Press key) {
  // This count is what places later mouse readings in the script, so keys have to be queued
  // through here and not by Push_Press directly.
  ++keys_scripted_;
  Push_Press(key);
}

void Driver_Machine::Script_Mouse(int column, int row, std::uint16_t buttons, bool at_pointer) {
  const pc::Mouse_Reading reading{buttons, static_cast<std::int16_t>(Pixels(column)),
                                  static_cast<std::int16_t>(Pixels(row))};
  // The reading is stamped with the number of keys scripted so far. After one Press, a Click is
  // stamped 1 and is held back until one key has been read.
  readings_.push_back({reading, keys_scripted_, at_pointer});
}

pc::Mouse_Reading Driver_Machine::Mouse_Read() {
  // Stamps never fall along the list, so checking the front is enough. One call releases at most
  // one reading, which lets the engine see a button go down in one read and come up in a later
  // one.
  if (!readings_.empty() && keys_read_ >= readings_.front().After_Keys) {
    Scripted_Reading next = readings_.front();
    readings_.pop_front();
    // The position is filled in now, not when the script was written, because the form code may
    // have moved the pointer in between.
    if (next.At_Pointer) {
      next.Reading.X = pointer_.X;
      next.Reading.Y = pointer_.Y;
    }
    Push_Mouse(next.Reading);
  }
  return Virtual_Machine::Mouse_Read();
}

void Driver_Machine::Mouse_Set_Position(std::int16_t x, std::int16_t y) {
  // Remembers where the program put the pointer, for readings marked At_Pointer.
  pointer_ = {0, x, y};
  Virtual_Machine::Mouse_Set_Position(x, y);
}

pc::Key_Press Driver_Machine::Next_Key() {
  const pc::Key_Press key = Virtual_Machine::Next_Key();
  // Counted only once the key has been delivered; if the base call throws, the count stays as it
  // was.
  ++keys_read_;
  return key;
}

// --- Test_Driver: start and end

Test_Driver::Test_Driver(Driver_Options options)
    : owned_(std::make_unique<Driver_Machine>()), machine_(*owned_), console_(machine_) {
  Start(options);
}

// Works on the caller's machine and leaves owned_ empty, so that machine must outlive the driver.
Test_Driver::Test_Driver(Driver_Machine& machine, Driver_Options options)
    : machine_(machine), console_(machine_) {
  Start(options);
}

void Test_Driver::Start(Driver_Options options) {
  // The mouse driver is set up first, so it is already present when the engine starts.
  if (options.Mouse) machine_.Set_Mouse_Driver(true, true);
  Start_Up_Form_Engine();
}

Test_Driver::~Test_Driver() = default;

// --- Scripting

Test_Driver& Test_Driver::Press(std::string_view name) {
  machine_.Script_Key(Key_Named(name));
  return *this;
}

Test_Driver& Test_Driver::Type(std::string_view text) {
  // One key press per code point, not per byte. The whole text is decoded before the first key is
  // queued, so invalid UTF-8 throws without leaving half of it in the script.
  for (char32_t point : Decode_Utf8(text)) {
    const std::optional<std::uint8_t> code =
        point < 0x80 ? static_cast<std::uint8_t>(point) : pc::Unicode_To_Cp437(point);
    // "ä" becomes character 0x84 with scan code 0. A character that code page 437 lacks gets
    // character 0 and the scan code Unfit_Character_Scan; both forms also carry the code point.
    machine_.Script_Key(code ? pc::Key_Press{*code, 0, point}
                             : pc::Key_Press{0, pc::Unfit_Character_Scan, point});
  }
  return *this;
}

Test_Driver& Test_Driver::Keys(std::initializer_list<std::string_view> names) {
  std::vector<pc::Key_Press> keys;
  // All names are looked up before any key is queued, so an unknown name throws and leaves the
  // script unchanged.
  for (const std::string_view name : names) keys.push_back(Key_Named(name));
  return Script_Keys(keys);
}

Test_Driver& Test_Driver::Script_Keys(const std::vector<pc::Key_Press>& keys) {
  for (const pc::Key_Press key : keys) machine_.Script_Key(key);
  return *this;
}

Test_Driver& Test_Driver::Move_Mouse_To(int column, int row) {
  Check_Cell(machine_, column, row);
  machine_.Script_Mouse(column, row, 0);
  return *this;
}

Test_Driver& Test_Driver::Click(int column, int row, pc::Mouse_Button button) {
  Check_Cell(machine_, column, row);
  // Bit 0 of the button state is the left button; any other button sets bit 1.
  const std::uint16_t bit = button == pc::Mouse_Button::Left ? 1 : 2;
  machine_.Script_Mouse(column, row, bit);
  machine_.Script_Mouse(column, row, 0, true);  // released where the engine put the pointer
  return *this;
}

Test_Driver& Test_Driver::Set_Date(int year, int month, int day) {
  machine_.Set_Date({static_cast<std::uint16_t>(year), static_cast<std::uint8_t>(month),
                     static_cast<std::uint8_t>(day)});
  return *this;
}

Test_Driver& Test_Driver::Set_Largest_Free_Block(std::uint32_t bytes) {
  machine_.Set_Largest_Free_Block(bytes);
  return *this;
}

// --- Running

Run_Outcome Test_Driver::Run(const std::function<void()>& form_code) {
  try {
    form_code();
  } catch (const pc::Program_Exit& exit) {
    // Both signs are needed: a program that itself exits with code 10, but shows no error line, is
    // reported as Program_Exit. Exceptions other than the two caught here pass through to the
    // caller.
    if (auto error = Engine_Error(*this); error && exit.Code == Engine_Error_Exit_Code) {
      return *error;
    }
    return Ended(Run_Outcome::Program_Exit, exit.Code);
  } catch (const pc::Script_Exhausted&) {
    // The engine's error line waits for a key before the end; a script without one ends here.
    if (auto error = Engine_Error(*this)) return *error;
    return Ended(Run_Outcome::Script_Ran_Out);
  }
  return {};
}

// --- Reading back

std::string Test_Driver::Screen() const {
  std::string screen;
  // Covers the standard rows only, even on a taller screen; Row reads the rows below. Newlines
  // stand between rows, with none after the last.
  for (int row = 1; row <= pc::Standard_Rows; ++row) {
    if (row > 1) screen += '\n';
    screen += Row(row);
  }
  return screen;
}

std::string Test_Driver::Row(int row) const {
  Check_Cell(machine_, 1, row);
  return machine_.Row_Text(row);
}

std::string Test_Driver::Row_Bytes(int row, int column, int count) const {
  Check_Cell(machine_, column, row);
  // Checking both ends covers the cells between. From column 78 a count of 5 would end at column
  // 82, which throws before anything is read.
  Check_Cell(machine_, column + count - 1, row);
  std::string bytes;
  for (int i = 0; i < count; ++i) {
    bytes += static_cast<char>(pc::Cell_Char_Cp437(machine_.Cell_At(column + i, row).Ch));
  }
  return bytes;
}

Screen_Cell Test_Driver::Cell(int column, int row) const {
  Check_Cell(machine_, column, row);
  const pc::Cell cell = machine_.Cell_At(column, row);
  Screen_Cell shown{pc::Cell_Char_Cp437(cell.Ch), {}, static_cast<std::uint8_t>(cell.Attr)};
  // Character 0 shows as a blank on a PC, so the text gets a space instead of a NUL.
  pc::Append_Utf8(shown.Text, cell.Ch == 0 ? U' ' : cell.Ch);
  return shown;
}

std::uint8_t Test_Driver::Attribute(int column, int row) const {
  return Cell(column, row).Attribute;
}

Cursor_View Test_Driver::Cursor() const {
  const pc::Cursor_State cursor = machine_.Cursor();
  // A start line of 0x20 or more with bit 5 set hides the cursor, and so does a start below the
  // end line: 6 to 7 shows, 14 to 0 does not.
  const bool shown =
      (cursor.Start_Line & Cursor_Off_Bit) == 0 && cursor.Start_Line <= cursor.End_Line;
  // The machine counts cursor cells from 0, the driver from 1.
  return {cursor.Column + 1, cursor.Row + 1, shown};
}

const std::vector<pc::Sound_Event>& Test_Driver::Sounds() const {
  return machine_.Sounds();
}

std::size_t Test_Driver::Beeps() const {
  std::size_t tones = 0;
  for (const pc::Sound_Event& event : machine_.Sounds()) {
    // Counts only the starts of tones, so the other sound events do not add to the number.
    if (event.What == pc::Sound_Event::Tone_On) ++tones;
  }
  return tones;
}

const std::string& Test_Driver::Printed() const {
  return machine_.Printed();
}

std::string Test_Driver::Screen_Svg() const {
  // Unlike Screen, the picture includes the rows past 25 when the machine reports them.
  return Screen_As_Svg(machine_, Screen_Rows(machine_));
}

void Test_Driver::Write_Screen_Svg(const std::string& path) const {
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  file << Screen_Svg();
  // Closing flushes the buffer, so a failed last write is seen by the check below. A failed open
  // also leaves the stream in a failed state, so one check serves for both.
  file.close();
  if (!file) throw std::runtime_error("cannot write the screen picture to " + path);
}

}  // namespace tabrino
