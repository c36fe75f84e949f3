// The terminal path as a whole: the fuzz bytes are what a terminal sends, read by read, through
// the terminal back end's input (key decoder, key queue, Ctrl-Break ordering and pointer
// model) into Get_Key and the form, with the same checks as the
// whole program on scripted keys (whole_program.h).
//
// Input: one header byte (bit 0 a monochrome display), then reads: a byte whose bits 0-4 give
// the read's length less one and bits 5-7 the pause before it (0 to 1000 ms), then the bytes.
//
// The same input also chooses a case of the decoder's promise about pauses (known keys cut
// with pauses, then typed text: terminal/key_decoder_test_property.h), which must give its keys
// through the terminal back end's input.

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>

#include "terminal/key_decoder_test_property.h"
#include "terminal/terminal_input.h"
#include "tests/fuzz/whole_program.h"

using namespace tabrino;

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
    pc::Terminal_Input::Take_Break();  // a Ctrl-Break the last run left unread
    if (!input_.empty() && (input_.front() & 1)) Set_Video_Mode(pc::Mono_Mode);
    if (!input_.empty()) input_.remove_prefix(1);
    Set_Mouse_Driver(true, true);
    terminal_.Decoder().Load_Terminfo_Keys([](const char* name) -> const char* {
      auto found = Terminfo.find(name);
      return found == Terminfo.end() ? nullptr : found->second.c_str();
    });
  }

  // Once the input is used up, no button stays held, so that Esc gets through.
  pc::Mouse_Reading Mouse_Read() override {
    pc::Mouse_Reading reading = terminal_.Read_Pointer();
    if (Input_Used_Up()) reading.Buttons = 0;
    return reading;
  }
  void Mouse_Set_Position(std::int16_t x, std::int16_t y) override {
    terminal_.Pointer().Set_Position(x, y);
  }
  std::uint16_t Mouse_Press_Count(pc::Mouse_Button button) override {
    std::uint16_t count = terminal_.Pointer().Take_Press_Count(button);
    return Input_Used_Up() ? 0 : count;
  }
  bool Key_Available() override {
    bool scripted = Checked_Machine::Key_Available();
    return scripted || terminal_.Keys_Waiting() || pc::Terminal_Input::Break_Waiting();
  }

 protected:
  bool Input_Wanted() const override { return Buttons_Held() != 0 && !Input_Used_Up(); }
  bool Keys_Waiting() const override {
    return terminal_.Keys_Waiting() || pc::Terminal_Input::Break_Waiting() ||
           Checked_Machine::Keys_Waiting();
  }
  // The terminal's keys first: the Esc presses after the input come only once it is used up.
  pc::Key_Press Take_Next_Key() override {
    if (pc::Terminal_Input::Take_Break()) return pc::Key_Press{3, 0};
    if (auto key = terminal_.Take_Key()) return *key;
    return Checked_Machine::Take_Next_Key();
  }

  bool Feed() override {
    if (input_.empty()) {
      if (flushed_) return false;
      flushed_ = true;
      now_ += 1s;  // a lone Esc at the end comes through after its delay
      terminal_.Take_Events(now_);
      return true;
    }
    auto header = static_cast<std::uint8_t>(input_.front());
    input_.remove_prefix(1);
    std::size_t length = std::min<std::size_t>(input_.size(), (header & 31) + 1u);
    now_ += Pauses[header >> 5];
    terminal_.Feed(input_.substr(0, length), now_);
    input_.remove_prefix(length);
    return true;
  }

 private:
  std::uint16_t Buttons_Held() const { return terminal_.Pointer().Buttons_Held(); }

  std::string_view input_;
  pc::Terminal_Input terminal_{-1, -1, "C.UTF-8"};
  pc::Steady_Time now_{};
  bool flushed_ = false;
};

// The keys of the case that `data` chooses, through a Terminal_Input: the PC keyboard bytes of
// the keys in the queue, "M" when the pointer moved.
void Check_Pause_Property(const std::uint8_t* data, std::size_t size) {
  std::size_t at = 0;
  key_property::Source next = [&](std::uint32_t bound) -> std::uint32_t {
    std::uint32_t number = 0;
    for (int i = 0; i < 2; ++i) number = number << 8 | (at < size ? data[at++] : 0u);
    return number % bound;
  };
  key_property::Case c = key_property::Draw_Case(next);
  pc::Terminal_Input::Take_Break();
  pc::Terminal_Input input{-1, -1, "C.UTF-8"};
  input.Decoder().Load_Terminfo_Keys(key_property::Xterm_Lookup);
  auto take = [&](pc::Steady_Time now) {
    input.Take_Events(now);
    std::string keys;
    if (pc::Terminal_Input::Take_Break()) keys += '\x03';
    while (auto key = input.Take_Key()) {
      keys += static_cast<char>(key->Char);
      if (key->Char == 0) keys += static_cast<char>(key->Scan);
    }
    if (input.Pointer_Moved()) {
      input.Read_Pointer();
      keys += 'M';
    }
    return keys;
  };
  std::string keys = key_property::Keys_Of(
      c, [&](std::string_view bytes, pc::Steady_Time now) { input.Feed(bytes, now); }, take);
  if (keys != c.Expected) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  whole_program::Check_Formatter();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  Check_Pause_Property(data, size);
  Terminal_Input_Machine machine(data, size);
  machine.Run();
  return 0;
}
