// The terminal path as a whole: the fuzz bytes are what a terminal sends, read by read, through
// the key decoder and the pointer model into Get_Key and the form, with the same checks as the
// whole program on scripted keys (whole_program.h).
//
// Input: one header byte (bit 0 a monochrome display), then reads: a byte whose bits 0-4 give
// the read's length less one and bits 5-7 the pause before it (0 to 1000 ms), then the bytes.

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>

#include "terminal/key_decoder.h"
#include "terminal/pointer_model.h"
#include "tests/fuzz/whole_program.h"

namespace {

using namespace std::chrono_literals;

constexpr std::chrono::milliseconds Pauses[8] = {0ms, 1ms, 5ms, 10ms, 24ms, 26ms, 100ms, 1000ms};

// Key strings as xterm's terminfo entry gives them, some of them also plain CSI or SS3 forms.
const std::map<std::string, std::string> Terminfo = {
    {"kf1", "\x1bOP"},      {"kf2", "\x1bOQ"},      {"kf10", "\x1b[21~"}, {"kcuu1", "\x1bOA"},
    {"kcud1", "\x1bOB"},    {"kcub1", "\x1bOD"},    {"kcuf1", "\x1bOC"},  {"khome", "\x1bOH"},
    {"kend", "\x1bOF"},     {"kich1", "\x1b[2~"},   {"kdch1", "\x1b[3~"}, {"kcbt", "\x1b[Z"},
    {"kLFT5", "\x1b[1;5D"}, {"kRIT5", "\x1b[1;5C"}, {"kmous", "\x1b[<"},
};

class Terminal_Input_Machine final : public whole_program::Checked_Machine {
 public:
  Terminal_Input_Machine(const std::uint8_t* data, std::size_t size)
      : input_(reinterpret_cast<const char*>(data), size) {
    if (!input_.empty() && (input_.front() & 1)) Set_Video_Mode(pc::Mono_Mode);
    if (!input_.empty()) input_.remove_prefix(1);
    Set_Mouse_Driver(true, true);
    decoder_.Load_Terminfo_Keys([](const char* name) -> const char* {
      auto found = Terminfo.find(name);
      return found == Terminfo.end() ? nullptr : found->second.c_str();
    });
  }

  // Once the input is used up, no button stays held, so that Esc gets through.
  pc::Mouse_Reading Mouse_Read() override {
    pc::Mouse_Reading reading = pointer_.Read();
    if (Input_Used_Up()) reading.Buttons = 0;
    return reading;
  }
  void Mouse_Set_Position(std::int16_t x, std::int16_t y) override { pointer_.Set_Position(x, y); }
  std::uint16_t Mouse_Press_Count(pc::Mouse_Button button) override {
    std::uint16_t count = pointer_.Take_Press_Count(button);
    return Input_Used_Up() ? 0 : count;
  }

 protected:
  bool Input_Wanted() const override { return buttons_held_ != 0 && !Input_Used_Up(); }

  bool Feed() override {
    if (input_.empty()) {
      if (flushed_) return false;
      flushed_ = true;
      now_ += 1s;  // a lone Esc at the end comes through after its delay
      Take_Events();
      return true;
    }
    auto header = static_cast<std::uint8_t>(input_.front());
    input_.remove_prefix(1);
    std::size_t length = std::min<std::size_t>(input_.size(), (header & 31) + 1u);
    now_ += Pauses[header >> 5];
    decoder_.Feed(input_.substr(0, length), now_);
    input_.remove_prefix(length);
    Take_Events();
    return true;
  }

 private:
  // As the terminal back end takes them: keys in order, mouse reports into the pointer.
  void Take_Events() {
    while (auto event = decoder_.Next(now_)) {
      if (event->What == pc::Terminal_Event::Mouse) {
        pointer_.Report(*event);
        buttons_held_ = event->Buttons & 3;
        continue;
      }
      Push_Key(event->Char);
      if (event->Char == 0) Push_Key(event->Scan);
    }
  }

  std::string_view input_;
  pc::Key_Decoder decoder_;
  pc::Pointer_Model pointer_;
  pc::Steady_Time now_{};
  bool flushed_ = false;
  std::uint16_t buttons_held_ = 0;
};

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  whole_program::Check_Formatter();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  Terminal_Input_Machine machine(data, size);
  machine.Run();
  return 0;
}
