// The whole program on the virtual back end, its input made from the fuzz bytes: the title,
// the key box, the form, F10 printing to the virtual printer, until the input runs out (then
// Esc). whole_program.h lists what is checked.
//
// Input: five header bytes, then operations.
//   0  bit 0 a mouse driver, bit 1 a monochrome display, bits 2-3 the printer: 1 its open
//      fails, 2 its writes fail from a line on
//   1  which error (3, 4 or 5 for the open; 152, 159 or 160 for a write)
//   2-3  the first failing line, low byte first
//   4  the system date
// Operations, one byte each and some with arguments:
//   0-31 and 133-255  a key of the table below; 32-126  that character;
//   127 s  the extended key of scan code s;   128 b  the byte b (3 is Ctrl-Break);
//   129 c r b  a mouse reading at cell column c, row r with buttons b;
//   130 p  press counts (bit 7 the right button, bits 0-1 the count);
//   131 h l  the largest free block, (h * 256 + l) * 16 bytes;
//   132 n  the next key shows up after n % 8 polls.

#include <cstddef>
#include <cstdint>
#include <deque>

#include "tests/fuzz/whole_program.h"

namespace {

struct Key {
  bool Extended;
  std::uint8_t Code;
};

// The keys the form knows, and a few it ignores.
constexpr Key Named_Keys[32] = {
    {false, 13},  {false, 9},   {false, 8},   {false, 27},  {true, 68},   {true, 15},
    {true, 72},   {true, 80},   {true, 75},   {true, 77},   {true, 71},   {true, 79},
    {true, 82},   {true, 83},   {true, 32},   {true, 18},   {true, 115},  {true, 116},
    {true, 73},   {true, 81},   {true, 59},   {true, 28},   {false, 'y'}, {false, 'Y'},
    {false, 'n'}, {false, '0'}, {false, '9'}, {false, '/'}, {false, '.'}, {false, '-'},
    {false, ' '}, {true, 137},
};

class Byte_Reader {
 public:
  Byte_Reader(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
  bool Done() const { return next_ >= size_; }
  std::uint8_t Next() { return next_ < size_ ? data_[next_++] : 0; }

 private:
  const std::uint8_t* data_;
  std::size_t size_;
  std::size_t next_ = 0;
};

class Script_Machine final : public whole_program::Checked_Machine {
 public:
  Script_Machine(const std::uint8_t* data, std::size_t size) : input_(data, size) {
    std::uint8_t flags = input_.Next(), error = input_.Next();
    long failing_line = input_.Next();
    failing_line += input_.Next() * 256L;
    std::uint8_t date = input_.Next();
    if (flags & 1) Set_Mouse_Driver(true, true);
    if (flags & 2) Set_Video_Mode(pc::Mono_Mode);
    constexpr pc::Dos_Error Open_Errors[3] = {3, 4, 5}, Write_Errors[3] = {152, 159, 160};
    if (((flags >> 2) & 3) == 1) Fail_Open(Open_Errors[error % 3]);
    if (((flags >> 2) & 3) == 2) Fail_Write_From(failing_line, Write_Errors[error % 3]);
    Set_Date({static_cast<std::uint16_t>(1900 + date * 179 / 256),
              static_cast<std::uint8_t>(1 + date % 12), static_cast<std::uint8_t>(1 + date % 28)});
  }

  pc::Mouse_Reading Mouse_Read() override {
    if (readings_.empty()) {
      mouse_.Buttons = 0;  // a button is held for the readings that say so
    } else {
      mouse_ = readings_.front();
      readings_.pop_front();
    }
    return mouse_;
  }
  void Mouse_Set_Position(std::int16_t x, std::int16_t y) override {
    mouse_.X = x;
    mouse_.Y = y;
  }
  std::uint16_t Mouse_Press_Count(pc::Mouse_Button button) override {
    auto& counts = presses_[static_cast<int>(button)];
    if (counts.empty()) return 0;
    std::uint16_t count = counts.front();
    counts.pop_front();
    return count;
  }

 protected:
  bool Feed() override {
    if (input_.Done()) return false;
    std::uint8_t op = input_.Next();
    if (op >= 32 && op <= 126) {
      Push_Key(op);
    } else if (op < 32 || op >= 133) {
      Push(Named_Keys[op < 32 ? op : (op - 133) % 32]);
    } else if (op == 127) {
      Push_Extended(input_.Next());
    } else if (op == 128) {
      Push_Key(input_.Next());
    } else if (op == 129) {
      std::uint8_t column = input_.Next(), row = input_.Next(), buttons = input_.Next();
      readings_.push_back({static_cast<std::uint16_t>(buttons & 3),
                           static_cast<std::int16_t>(column % 80 * 8),
                           static_cast<std::int16_t>(row % 25 * 8)});
    } else if (op == 130) {
      std::uint8_t press = input_.Next();
      presses_[press >> 7].push_back(press & 3);
    } else if (op == 131) {
      std::uint32_t high = input_.Next(), low = input_.Next();
      Set_Largest_Free_Block_Checked((high * 256 + low) * 16);
    } else {
      Delay_Next_Key(input_.Next() % 8);
    }
    return true;
  }

 private:
  void Push(Key key) {
    if (key.Extended) {
      Push_Extended(key.Code);
    } else {
      Push_Key(key.Code);
    }
  }

  Byte_Reader input_;
  pc::Mouse_Reading mouse_{};
  std::deque<pc::Mouse_Reading> readings_;
  std::deque<std::uint16_t> presses_[2];
};

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  whole_program::Check_Formatter();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  Script_Machine machine(data, size);
  machine.Run();
  return 0;
}
